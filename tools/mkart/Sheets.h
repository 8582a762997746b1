#pragma once
// The picture painters. Each adds its finished pictures, under their paths relative to the asset
// root, to one list; the sound makers do the same with encoded files.
#include <cstdint>
#include <string>
#include <vector>

#include <cstddef>  // Bitmap.h uses size_t

#include "Bitmap.h"

namespace orv::mkart {

struct Picture {
    std::string path;  // relative to the asset root
    plat::Bitmap bmp;
};
using Pictures = std::vector<Picture>;

struct SoundFile {
    std::string path;
    std::vector<uint8_t> bytes;
};

// Tile sheets: tipUnder.png (plain lower tiles), tipAuto.png (autotiles), tipOver.png (upper tiles).
// What each tile value shows is listed in tools/TileLegend.h.
void drawTiles(Pictures& out);
// Character sheets, the ship and bird sheet, the object sheet and the face of the message window
// (no_img.png, which also stands for a monster picture not yet loaded).
void drawCharacters(Pictures& out);
// The 160 monster pictures.
void drawMonsters(Pictures& out);
// Effect-animation sheets.
void drawEffects(Pictures& out);
// Battle backgrounds.
void drawBackgrounds(Pictures& out);
// System picture, item icons, ailment icons, element symbols, touch markers, logo and lettering.
void drawInterface(Pictures& out);

// The contact sheets: every monster with its code, and every other sheet at its own size.
plat::Bitmap contactMonsters(const Pictures& all);
plat::Bitmap contactSheets(const Pictures& all);

// Effects and music, encoded as MP3.
void makeSounds(std::vector<SoundFile>& out);

// Where the monster of picture group g is written (relative to the asset root).
std::string monsterPath(int group);

}  // namespace orv::mkart
