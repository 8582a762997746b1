#include "Random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

#include "Env.h"

namespace plat {

double OsRandom::next() {
    uint64_t bits = 0;
    auto* p = reinterpret_cast<unsigned char*>(&bits);
    size_t got = 0;
    while (got < sizeof bits) {
        ssize_t n = getrandom(p + got, sizeof bits - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("no operating-system random source");
        }
        got += static_cast<size_t>(n);
    }
    // 53 random bits give every double in [0, 1) on a grid of 2^-53.
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

GeneralRandom::GeneralRandom() {
    OsRandom os;
    for (uint64_t& w : state) w = static_cast<uint64_t>(os.next() * 0x1.0p53) ^ 0x9E3779B97F4A7C15ULL;
}

// xoshiro256**: a draw costs a few instructions where the operating system's costs a system call.
double GeneralRandom::next() {
    auto rotl = [](uint64_t x, int k) { return (x << k) | (x >> (64 - k)); };
    const uint64_t result = rotl(state[1] * 5, 7) * 9;
    const uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = rotl(state[3], 45);
    return static_cast<double>(result >> 11) * 0x1.0p-53;
}

UniformRandom& uniformRandom() {
    static GeneralRandom general;
    UniformRandom* r = env().uniform;
    return r ? *r : general;
}

}  // namespace plat
