#pragma once
// The targets that act on the live field: a new game on the sample game's field, started through
// the real frame as the title starts it, and a player who reads every message, takes the second row
// of every question (which gives a retry question up) and types a short text (a valid hand-over code) into
// every box.
#include <functional>
#include <memory>

#include "support/FieldPlay.h"

namespace orv::fuzz {

// A fresh field for one input, started and settled.
std::unique_ptr<test::FieldPlay> field();
// Plays at most `frames` frames while more() holds; the number of frames run.
int answer(test::FieldPlay& play, int frames, const std::function<bool()>& more);
// The error screen has been asked for (its text is set before it opens).
bool errorScreen();

}  // namespace orv::fuzz
