#pragma once
#include <string>

#include "co/Thread.h"

namespace orv {

// A thread of the cooperative package that can show a waited-on message: the one home of that
// step for the game's scene threads and the server clients alike.
class ThreadText : public plat::co::Thread {
public:
    const char* className() const override { return "ThreadText"; }

protected:
    // A message with the soft keys blanked, so that they cannot cut it short; once it has been read
    // they come back and step follows.
    void message(const std::string& text, plat::co::Step step);
};

}  // namespace orv
