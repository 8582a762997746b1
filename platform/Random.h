#pragma once
// The platform's general random source: uniform draws in [0, 1), apart from the game's own stream.

#include <cstdint>

namespace plat {

class UniformRandom {
public:
    virtual ~UniformRandom() = default;
    // A draw in [0, 1).
    virtual double next() = 0;
};

// Draws from the operating system's random source, for anything secret (player ids).
class OsRandom : public UniformRandom {
public:
    double next() override;
};

// The general source: a fast generator seeded once from the operating system, so no run repeats
// another; not for secrets.
class GeneralRandom : public UniformRandom {
public:
    GeneralRandom();
    double next() override;

private:
    uint64_t state[4];
};

// The source in use: the one set in Env, else the general source.
UniformRandom& uniformRandom();

}  // namespace plat
