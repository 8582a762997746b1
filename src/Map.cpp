/*
 * Holds the current map as two layers of byte tiles and answers which tiles can be walked on. A
 * map comes in either as a compressed block through init or as rows of numbers through initOld;
 * both check the data first, then let initCommon reset the characters, size and view, and copy the
 * tiles last. The grid is allocated once at its largest size, so rows lie maxMapW apart whatever
 * the map's width. The walking tests read tiles through getSou, which settles wrapping and edges,
 * and then look up the tile's attributes. In the upper layer 255 means no tile.
 */
#include "Map.h"

#include <algorithm>
#include <exception>

#include "ByteArray.h"
#include "Event.h"
#include "GameError.h"
#include "JGraphics.h"
#include "Main.h"
#include "layer/LayerImg.h"
#include "task/TaskChar.h"
#include "task/TaskTouch.h"

namespace orv {

namespace {

std::string mapLabel(int noMap) {
    return noMap >= 0 ? "map " + std::to_string(noMap) : "map";
}

}  // namespace

Map::Map(int maxW, int maxH, int maxMapW, int maxMapH, int maxChr)
    : maxMapW(std::max(maxMapW, 1)), maxMapH(std::max(maxMapH, 1)), maxW(maxW), maxH(maxH) {
    // The members are at least 1, while the parameters of the same name may be 0 or negative;
    // hence the this-> here.
    for (auto& m : mass) m.assign(static_cast<size_t>(this->maxMapW) * this->maxMapH, 255);
    scratch = std::make_unique<plat::ByteArray>();
    for (auto& g : grp) g = std::make_unique<JGraphics>(maxW + MAS_SIZE_2, maxH + MAS_SIZE_2);
    // Two more than the whole tiles that fit, for tiles partly in view: a width of 240 with tiles
    // of 16 would give 17.
    kasW = maxW / MAS_SIZE + 2;
    kasH = maxH / MAS_SIZE + 2;
    layerMap = std::make_unique<LayerImg>();
    layerMap->makeChilds(SUU_CHILD + kasW * kasH);
    layerMap->init(0, 0, maxW, maxH);
    // The layer shows the buffer from one tile in, which leaves a margin around the view for
    // drawing. It keeps a pointer to that buffer's picture.
    layerMap->setImgSrc(&grp[noOff]->getBitmapData());
    layerMap->setPosSrc(MAS_SIZE, MAS_SIZE);
    // A still field draws nothing again: its buffer, its figures and what lies over it are unchanged.
    layerMap->setSkipStill(true);
    initKasane();
    for (int i = 0; i < maxChr; ++i) chrs.push_back(std::make_unique<TaskChar>());
    // The route search sees the running characters of a layer.
    chrTiles = [this](int sou, std::vector<std::array<int, 2>>& out) {
        // Tiles are added to out without clearing it, so a caller can gather several layers. Both
        // the event and its character must be alive to count.
        if (sou < 0 || sou >= TaskChar::SUU_SOU) return;
        for (const auto& e : eves[static_cast<size_t>(sou)])
            if (e && e->isAlive() && e->chr && e->chr->isAlive())
                out.push_back({e->chr->getMapX(), e->chr->getMapY()});
    };
}

Map::~Map() {
    // An event's map goes with the map.
    if (Main::eveMap == this) Main::eveMap = nullptr;
}

// ---- Loading ---------------------------------------------------------------------------------

void Map::checkTables(const TipInf& masinf0, const TipInf& masinf1, const std::string& what) const {
    // A tile is one byte, so 256 entries give every possible tile value its own.
    if (masinf0.size() != 256 || masinf1.size() != 256)
        throw GameError(what + ": tile attribute tables need 256 entries, not " +
                        std::to_string(masinf0.size()) + " and " + std::to_string(masinf1.size()));
}

void Map::init(const plat::ByteArray* baMap, const plat::Bitmap* img0, const plat::Bitmap* img1,
               const plat::Bitmap* img2, const TipInf& masinf0, const TipInf& masinf1, bool isLoop,
               int noMap) {
    const std::string what = mapLabel(noMap);
    if (!baMap) throw GameError(what + ": no stored map block");
    checkTables(masinf0, masinf1, what);
    // Inflated into a scratch copy, so the stored block stays compressed and untouched.
    scratch->bytes() = baMap->bytes();
    try {
        // The cap is the largest block two size bytes can describe: 2 + 2 * 255 * 255 = 130052
        // bytes.
        scratch->uncompress(2 + 2 * static_cast<size_t>(255) * 255);
    } catch (const std::exception& e) {
        throw GameError(what + ": stored map block does not inflate: " + e.what());
    }
    const auto& b = scratch->bytes();
    if (b.size() < 2) throw GameError(what + ": stored map block too short");
    const int w = b[0], h = b[1];
    // The block is width, height, then all of layer 0 and all of layer 1, one byte a tile. A map
    // of 20 x 15 needs exactly 2 + 2 * 300 = 602 bytes.
    const size_t need = 2 + 2 * static_cast<size_t>(w) * h;
    if (w * h == 0 || b.size() != need)
        throw GameError(what + ": stored map block of " + std::to_string(w) + " x " + std::to_string(h) +
                        " holds " + std::to_string(b.size()) + " bytes, not " + std::to_string(need));
    if (w > maxMapW || h > maxMapH)
        throw GameError(what + ": " + std::to_string(w) + " x " + std::to_string(h) + " exceeds the grid");
    // From here on state changes. The checks come before it, so a rejected block leaves the flags
    // and the present map as they were.
    for (int i = 29; i <= 39; ++i) Main::setFlg(i, false);
    initCommon(img0, img1, img2, masinf0, masinf1, isLoop, w, h);
    // Copied row by row because the block is packed and the grid is not: with w = 20 and maxMapW =
    // 100, row 3 of layer 0 goes from offset 60 to offset 300.
    const uint8_t* p = b.data() + 2;
    for (int sou = 0; sou < 2; ++sou)
        for (int y = 0; y < h; ++y, p += w)
            std::copy(p, p + w, mass[sou].begin() + static_cast<ptrdiff_t>(y) * maxMapW);
    scratch->clear();
}

void Map::initOld(const Rows& map0, const Rows& map1, const plat::Bitmap* img0, const plat::Bitmap* img1,
                  const plat::Bitmap* img2, const TipInf& masinf0, const TipInf& masinf1, bool isLoop) {
    const std::string what = "generated map";
    checkTables(masinf0, masinf1, what);
    // The sizes are capped before the cast, so a huge count cannot turn into a negative or small
    // int and slip past the limits below.
    const int h = static_cast<int>(std::min<size_t>(map0.size(), 1u << 20));
    const int w = h > 0 ? static_cast<int>(std::min<size_t>(map0[0].size(), 1u << 20)) : 0;
    if (w == 0 || h == 0) throw GameError(what + ": no rows");
    if (w > maxMapW || h > maxMapH)
        throw GameError(what + ": " + std::to_string(w) + " x " + std::to_string(h) + " exceeds the grid");
    if (map1.size() != map0.size()) throw GameError(what + ": the layers differ in height");
    for (const Rows* rows : {&map0, &map1})
        for (size_t y = 0; y < rows->size(); ++y) {
            const auto& r = (*rows)[y];
            if (r.size() != static_cast<size_t>(w))
                throw GameError(what + ": row " + std::to_string(y) + " is not " + std::to_string(w) +
                                " long");
            for (int v : r)
                if (v < 0 || v > 255)
                    throw GameError(what + ": tile " + std::to_string(v) + " outside 0-255");
        }
    // Clears fewer flags than init does: 29 to 31 keep their values on a generated map.
    for (int i = 32; i <= 39; ++i) Main::setFlg(i, false);
    initCommon(img0, img1, img2, masinf0, masinf1, isLoop, w, h);
    for (int sou = 0; sou < 2; ++sou) {
        const Rows& rows = sou == 0 ? map0 : map1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                mass[sou][static_cast<size_t>(y) * maxMapW + x] = static_cast<uint8_t>(rows[y][x]);
    }
}

// Keeps pointers to the pictures and attribute tables, not copies, so they must outlive their use
// by this map. Tiles of an earlier, larger map remain in the grid beyond w and h, where getSou
// does not read.
void Map::initCommon(const plat::Bitmap* img0, const plat::Bitmap* img1, const plat::Bitmap* img2,
                     const TipInf& masinf0, const TipInf& masinf1, bool isLoop, int w, int h) {
    clearChr();
    mapWidth = w;
    mapHeight = h;
    mapImg = {img0, img1, img2};
    masinf = {&masinf0, &masinf1};
    loop = isLoop;
    viewWidth = w * MAS_SIZE;
    viewHeight = h * MAS_SIZE;
    setRange(0, 0, maxW, maxH);
    setViewPos(0, 0);
    ofsX = ofsY = 0;
}

// ---- Model -----------------------------------------------------------------------------------

int Map::getSou(int sou, int x, int y) const {
    if (mapWidth <= 0 || mapHeight <= 0 || sou < 0 || sou > 1) return 255;
    if (loop) return cell(sou, getRoundMapX(x), getRoundMapY(y));
    // Outside a map that does not loop, the ground repeats its nearest edge tile and the upper
    // layer is empty: on a 20 x 15 map, x = -3, y = 5 reads the ground at 0, 5.
    if (outMapTrue(x, y)) {
        if (sou != 0) return 255;
        return cell(0, std::clamp(x, 0, mapWidth - 1), std::clamp(y, 0, mapHeight - 1));
    }
    return cell(sou, x, y);
}

// Coordinates are not wrapped here as they are in getSou, so even on a looping map the caller must
// pass a place inside it.
bool Map::setSou(int sou, int val, int x, int y) {
    if (sou < 0 || sou > 1 || val < 0 || val > 255 || outMapTrue(x, y)) {
        Main::log("<Map#setSou> ignored sou=" + std::to_string(sou) + " val=" + std::to_string(val) +
                  " x=" + std::to_string(x) + " y=" + std::to_string(y));
        return false;
    }
    mass[sou][static_cast<size_t>(y) * maxMapW + x] = static_cast<uint8_t>(val);
    return true;
}

bool Map::isTooreruSou(int sou, int x, int y) const {
    const int v = getSou(sou, x, y);
    switch (getPass(sou, v)) {
        case 0:
            return true;
        case 2:
            // Pass 2 depends on the tile above: it is open just on the ground layer, and when the
            // ground there has pass 0.
            return sou == 0 && getPass(0, getSou(0, x, y - 1)) == 0;
        case 3:
            // Pass 3 opens the top tile of a vertical run: with the same tile at y = 4, 5 and 6,
            // only 4 can be entered. In the ground's top row without looping, getSou repeats the
            // tile itself, so it stays closed.
            return getSou(sou, x, y - 1) != v;
        default:
            return false;
    }
}

bool Map::isTooreru(int x, int y) const {
    if (mapWidth <= 0 || outMap(x, y)) return false;
    const int u = getSou(1, x, y);
    // An upper tile decides alone, unless its pass is 2; then, as where there is none, the ground
    // decides.
    if (u < 255 && getPass(1, u) != 2) return isTooreruSou(1, x, y);
    return isTooreruSou(0, x, y);
}

// No list means the ordinary walking test. An empty list accepts any ground without an upper tile,
// and a filled one only ground whose attribute it contains; the pass values are not asked in
// either case.
bool Map::isTooreruGeo(int x, int y, std::optional<std::span<const int>> geos) const {
    if (!geos) return isTooreru(x, y);
    if (mapWidth <= 0 || outMap(x, y)) return false;
    if (getSou(1, x, y) < 255) return false;
    if (geos->empty()) return true;
    return std::ranges::find(*geos, getTip(0, getSou(0, x, y))) != geos->end();
}

// Like isTooreruGeo, but with a list given, an upper tile does not block the place.
bool Map::isTooreruGeoUnder(int x, int y, std::optional<std::span<const int>> geos) const {
    if (!geos) return isTooreru(x, y);
    if (mapWidth <= 0 || outMap(x, y)) return false;
    if (geos->empty()) return true;
    return std::ranges::find(*geos, getTip(0, getSou(0, x, y))) != geos->end();
}

bool Map::isCounterSou(int sou, int x, int y) const {
    // The attribute value 254 marks a counter tile, in either layer's table.
    return getTip(sou, getSou(sou, x, y)) == 254;
}

bool Map::isCounter(int x, int y) const {
    if (mapWidth <= 0 || outMap(x, y)) return false;
    // One layer is enough: an upper tile that is no counter still lets the ground below count.
    if (getSou(1, x, y) < 255 && isCounterSou(1, x, y)) return true;
    return isCounterSou(0, x, y);
}

}  // namespace orv
