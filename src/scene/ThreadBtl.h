#pragma once
// The battle thread. Only what the field already sets of it is here so far.
namespace orv {

class ThreadBtl {
public:
    // True from the start of a random encounter's battle script to the end of that battle.
    static inline bool isEncount = false;
};

}  // namespace orv
