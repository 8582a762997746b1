#pragma once

namespace plat {

class Clock;
class ImageCodec;
class Stage;
class TextEngine;

// The platform services the host hands to the game before it builds it.
struct Env {
    Clock* clock = nullptr;
    Stage* stage = nullptr;
    // Text rendering and picture files; null where the platform has none (nothing is drawn or read).
    TextEngine* text = nullptr;
    ImageCodec* image = nullptr;
};

Env& env();

}  // namespace plat
