#pragma once
// The sample game's maps for tests and benchmarks: the tables read into the registry, the tile sheets
// put into their picture slots, and small stored map blocks made by hand.
#include <cstdint>
#include <vector>

#include "ByteArray.h"
#include "SampleData.h"

namespace orv::test {

// Loads tipUnder.png, tipAuto.png and tipOver.png of the sample art into picture slots 0-2, doubled
// as the registry holds pictures; false when one is missing.
bool loadTileSheets();
// A compressed stored map block [w, h, layer 0, layer 1].
plat::ByteArray makeBlock(int w, int h, const std::vector<uint8_t>& layer0,
                          const std::vector<uint8_t>& layer1);

}  // namespace orv::test
