#pragma once
// A fuzz target: ORV_FUZZ_TARGET(name) { ... } with `data` and `size` in scope, answering 0. Built
// with libFuzzer (ORV_LIBFUZZER) the target is the program's entry; built into the tests it is
// registered under its name, for the run over its seed corpus in fuzz/corpus/<name>/.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace orv::fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

// Every target built into this program, by name.
std::map<std::string, Target>& targets();

struct Register {
    Register(const char* name, Target t) { targets()[name] = t; }
};

// A property that does not hold ends the process as a crash does, so the fuzzer keeps the input.
[[noreturn]] void fail(const char* target, const char* what);

}  // namespace orv::fuzz

#define ORV_FUZZ_CHECK(cond)                             \
    do {                                                 \
        if (!(cond)) ::orv::fuzz::fail(__FILE__, #cond); \
    } while (0)

#ifdef ORV_LIBFUZZER
#define ORV_FUZZ_TARGET(name)                                                 \
    static int orvFuzz_##name(const uint8_t* data, size_t size);              \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        return orvFuzz_##name(data, size);                                    \
    }                                                                         \
    static int orvFuzz_##name(const uint8_t* data, size_t size)
#else
#define ORV_FUZZ_TARGET(name)                                                         \
    static int orvFuzz_##name(const uint8_t* data, size_t size);                      \
    static const ::orv::fuzz::Register orvFuzzRegister_##name(#name, orvFuzz_##name); \
    static int orvFuzz_##name(const uint8_t* data, size_t size)
#endif
