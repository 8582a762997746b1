#pragma once
// The game as the targets meet it: the headless frame, the sample game's tables and English texts,
// made once per process; fresh() puts a new play state in before each input.
namespace orv::fuzz {

// Builds the frame and loads the tables on the first call.
void gameOnce();
// gameOnce, then a fresh play state.
void fresh();

}  // namespace orv::fuzz
