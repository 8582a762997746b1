#pragma once
// The sample game's story played on keys by a PlayThrough, in segments per area: the hollow from a
// new game, then the lighthouse, the Old Mine and the Tidal Shrine, each continued from the save the
// one before wrote into its folder. Each segment checks the play state at its milestones and
// records them (a PNG each); "" when it played through, else what went wrong.
#include <filesystem>
#include <string>
#include <vector>

#include "support/PlayThrough.h"

namespace orv::test {

// The segments in the story's order.
const std::vector<std::string>& storySegments();
// The folder a segment plays on: a copy of the folder of the segment before it (under root), or a
// fresh one for the first.
std::filesystem::path segmentFolder(const std::filesystem::path& root, const std::string& segment);
// Plays a segment from the title: the first makes a new game, the others continue from the save.
std::string playSegment(PlayThrough& p, const std::string& segment);
// The curve's levels of the party arriving at a stage of the story (0 the world, 1 the hollow, ...).
std::vector<int> curveLevels(int difficulty, int stage);

}  // namespace orv::test
