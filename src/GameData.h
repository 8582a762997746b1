#pragma once
// The game data blob: fourteen sections in a fixed order, no header and no checksum. The reader
// fills the registry's loaded tables; the writer (used by the sample-data builder and the tests)
// writes the same tables back in the same layout.
#include <functional>
#include <span>
#include <vector>

#include "ByteArray.h"
#include "Cell.h"

namespace orv {

class GameData {
public:
    // Reads sections 1-14 in order. betweenEnemiesAndAilments runs after section 9 (the loader
    // re-makes the monster-picture cache there). Any fault raises GameError naming the section; the
    // tables of earlier sections stay filled. Bytes after section 14 are not read.
    static void read(plat::ByteArray& bin, const std::function<void()>& betweenEnemiesAndAilments = {});
    static void readSection(int no, plat::ByteArray& bin);

    // Writes sections 1-14 from the registry's tables. inactiveItems marks items whose kind byte is
    // stored as kind + 10. Raises GameError for a value that does not fit its field.
    static void write(plat::ByteArray& bin, const std::vector<bool>& inactiveItems = {});
    static void writeSection(int no, plat::ByteArray& bin, const std::vector<bool>& inactiveItems = {});

    // One row by layout codes, cells appended in order.
    static void readRow(plat::ByteArray& bin, std::span<const int> codes, Row& row);
    // The cells of row from firstCol on, one per code.
    static void writeRow(plat::ByteArray& bin, std::span<const int> codes, const Row& row,
                         size_t firstCol = 0);
};

}  // namespace orv
