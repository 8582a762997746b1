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

UniformRandom& uniformRandom() {
    static OsRandom os;
    UniformRandom* r = env().uniform;
    return r ? *r : os;
}

}  // namespace plat
