#pragma once

namespace plat {

class Clock;
class Stage;

// The platform services the host hands to the game before it builds it.
struct Env {
    Clock* clock = nullptr;
    Stage* stage = nullptr;
};

Env& env();

}  // namespace plat
