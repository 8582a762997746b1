#pragma once

namespace plat {

class Clock;
class Stage;
class Sound;
class Stores;
class UniformRandom;

// The platform services the host hands to the game before it builds it.
struct Env {
    Clock* clock = nullptr;
    Stage* stage = nullptr;
    // Sound, the named local stores and the general random source (null: the operating system's).
    Sound* sound = nullptr;
    Stores* stores = nullptr;
    UniformRandom* uniform = nullptr;
};

Env& env();

}  // namespace plat
