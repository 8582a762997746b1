#pragma once

namespace plat {

class Clock;
class ImageCodec;
class Stage;
class TextEngine;
class Sound;
class Stores;
class UniformRandom;

// The platform services the host hands to the game before it builds it.
struct Env {
    Clock* clock = nullptr;
    Stage* stage = nullptr;
    // Text rendering and picture files; null where the platform has none (nothing is drawn or read).
    TextEngine* text = nullptr;
    ImageCodec* image = nullptr;
    // Sound, the named local stores and the general random source (null: the operating system's).
    Sound* sound = nullptr;
    Stores* stores = nullptr;
    UniformRandom* uniform = nullptr;
};

Env& env();

}  // namespace plat
