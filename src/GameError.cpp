/*
 * Turns failures into report text: a GameError stores a native stack listing when it is
 * constructed, and errorText later joins type, message, step and that listing. Other exceptions
 * carry no listing, so their text ends after the step.
 */
#include "GameError.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace orv {
namespace {

std::string demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(name);
}

}  // namespace

// Skips two frames, captureBacktrace and this constructor, so the listing starts where the error
// was raised.
GameError::GameError(const std::string& msg) : std::runtime_error(msg), trace_(captureBacktrace(2)) {}

std::string captureBacktrace(int skip, int depth) {
    void* frames[64];
    int n = ::backtrace(frames, std::min(64, skip + depth));
    std::string out;
    char** syms = ::backtrace_symbols(frames, n);
    if (!syms) return out;
    for (int i = skip; i < n; ++i) {
        out += "  at ";
        out += syms[i];
        out += "\n";
    }
    std::free(syms);
    return out;
}

std::string errorText(std::exception_ptr e, const std::string& where) {
    std::string type = "unknown";
    std::string msg;
    std::string trace;
    try {
        // A null e throws nothing and leaves the type "unknown". GameError has to be caught before
        // its base std::exception, or its trace would be lost.
        if (e) std::rethrow_exception(e);
    } catch (const GameError& g) {
        type = "GameError";
        msg = g.what();
        trace = g.backtrace();
    } catch (const std::exception& x) {
        type = demangle(typeid(x).name());
        msg = x.what();
    } catch (...) {
        if (const std::type_info* t = abi::__cxa_current_exception_type()) type = demangle(t->name());
    }
    std::string out = type;
    if (!msg.empty()) out += ": " + msg;
    if (!where.empty()) out += "\n  in " + where;
    if (!trace.empty()) out += "\n" + trace;
    return out;
}

}  // namespace orv
