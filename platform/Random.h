#pragma once
// The platform's general random source: uniform draws in [0, 1), apart from the game's own stream.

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

// The source in use: the one set in Env, else the operating system's.
UniformRandom& uniformRandom();

}  // namespace plat
