// The picture registry's scaling and holders, the monster-picture cache and the look-ups over enemy
// rows and versus classes.
#include <algorithm>

#include "Bamen.h"
#include "Bitmap.h"
#include "BuiltinImages.h"
#include "Env.h"
#include "Game.h"
#include "ImageCodec.h"
#include "Layer.h"
#include "Main.h"
#include "Num.h"
#include "Pal.h"
#include "layer/LayerBox.h"
#include "layer/LayerImg.h"

namespace orv {

// Holds the pictures and layers shared by the whole program, and scales pictures by Game::zmImg
// before they are stored. Monster pictures live in two parallel arrays, bmpEne for the picture and
// bmpEneNo for its group, where slots near the tail are replaced last. initBmpEne has to size them
// first; addBmpEnePal then queues the party's missing groups in bmpEneWork, and putEneBmp stores a
// picture. The remaining functions work out drops and versus classes from table rows and party
// members.
std::shared_ptr<plat::Bitmap> Main::bmpSys;
std::shared_ptr<plat::Bitmap> Main::bmpWin;
std::unique_ptr<LayerBox> Main::sprRoot;
std::unique_ptr<Layer> Main::sprItem;
std::unique_ptr<Layer> Main::sprItemTop;
std::unique_ptr<Layer> Main::spr;
std::unique_ptr<Layer> Main::spr2;
std::unique_ptr<LayerImg> Main::sprImg;
std::unique_ptr<Layer> Main::sprUpSts;
std::unique_ptr<Bamen> Main::snMain;

// ---- Bring-up ----------------------------------------------------------------------------------

std::shared_ptr<plat::Bitmap> Main::makeBmpSys() {
    plat::ImageCodec* codec = plat::env().image;
    if (!codec) return nullptr;
    std::optional<plat::Bitmap> b = codec->decode(builtinPng("ImageSys"));
    return b ? std::make_shared<plat::Bitmap>(getBitmapDataZoom(*b)) : nullptr;
}

// bmpSys has to be assigned before this call: without it both the system and the window entry stay
// null.
void Main::makeRegistry() {
    for (auto& i : imgs) i.reset();
    imgs[NO_IMG_SYS] = bmpSys;
    bmpWin = bmpSys ? makeWinBmp() : nullptr;
    imgs[NO_IMG_WIN] = bmpWin;
}

// bmpSys and bmpWin share ownership with their registry entries, so clearing imgs alone would not
// free those pictures. The emptied cache ignores putEneBmp until initBmpEne sizes it again.
void Main::dropRegistry() {
    for (auto& i : imgs) i.reset();
    bmpSys.reset();
    bmpWin.reset();
    sprRoot.reset();
    sprItem.reset();
    sprItemTop.reset();
    spr.reset();
    spr2.reset();
    sprImg.reset();
    sprUpSts.reset();
    bmpEne.clear();
    bmpEneNo.clear();
    bmpEneWork.clear();
}

void Main::makePanelLayers() {
    sprItem = std::make_unique<Layer>();
    sprItemTop = std::make_unique<Layer>();
    spr = std::make_unique<Layer>();
    spr2 = std::make_unique<Layer>();
    sprImg = std::make_unique<LayerImg>();
    sprUpSts = std::make_unique<Layer>();
}

// ---- Registry ----------------------------------------------------------------------------------

std::shared_ptr<plat::Bitmap>* Main::getBitmap(int ix) {
    if (ix < 0 || ix >= SUU_IMGS) {
        addLog("getBitmap(" + std::to_string(ix) + ")=NULL");
        return nullptr;
    }
    // The caller gets the slot itself and can replace its picture; the slot may hold null.
    return &imgs[static_cast<size_t>(ix)];
}

plat::Bitmap Main::getBitmapDataZoom(const plat::Bitmap& data) {
    if (Game::zmImg == 1) return data;
    return getBitmapDataZoomXY(data, Game::zmImg, Game::zmImg);
}

plat::Bitmap Main::getBitmapDataZoomXY(const plat::Bitmap& data, double zx, double zy) {
    const int w = num::toInt(data.width() * zx), h = num::toInt(data.height() * zy);
    plat::Bitmap out(w, h, 0x00FFFFFFu);
    // An empty source must stop here, or the clamps below would give index -1.
    if (w <= 0 || h <= 0 || data.width() <= 0 || data.height() <= 0) return out;
    const uint32_t* src = data.data();
    uint32_t* dst = out.data();
    for (int y = 0; y < h; ++y) {
        // Each target row is mapped back to a source row: at zoom 2, row 6 reads row 3. The clamp
        // keeps rounding from reading past the last row.
        const int sy = std::min(num::toInt(y / zy), data.height() - 1);
        const uint32_t* row = src + static_cast<size_t>(sy) * data.width();
        uint32_t* o = dst + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            // Drawn over the transparent canvas: a clear source pixel leaves the canvas as it is.
            const uint32_t p = row[std::min(num::toInt(x / zx), data.width() - 1)];
            o[x] = (p >> 24) ? p : 0x00FFFFFFu;
        }
    }
    return out;
}

// ---- Monster-picture cache ---------------------------------------------------------------------

void Main::initBmpEne(int n) {
    const size_t k = n > 0 ? static_cast<size_t>(n) : 0;
    bmpEne.assign(k, nullptr);
    // A group of -1 marks a free slot.
    bmpEneNo.assign(k, -1);
}

int Main::getAriEneBmp(int group) {
    for (size_t i = 0; i < bmpEneNo.size(); ++i) {
        if (bmpEneNo[i] != group) continue;
        if (!bmpEne[i]) {
            // The picture is gone: the slot is empty again, so the group is loaded anew.
            bmpEneNo[i] = -1;
            return -1;
        }
        return static_cast<int>(i);
    }
    return -1;
}

// A cached group moves to the tail so that it is replaced last; a missing one is queued once.
void Main::addWorkAndToTail(int group) {
    if (std::find(bmpEneWork.begin(), bmpEneWork.end(), group) != bmpEneWork.end()) return;
    int ix = getAriEneBmp(group);
    if (ix >= 0)
        toTailEneBmp(ix);
    else
        bmpEneWork.push_back(group);
}

void Main::addBmpEnePal() {
    for (const auto& p : pals)
        if (p && p->ari()) addWorkAndToTail(getImgJob(p->job));
}

void Main::toTailEneBmp(int ix) {
    if (ix < 0 || static_cast<size_t>(ix) >= bmpEne.size()) return;
    // Both arrays turn alike, so a picture keeps its group: groups 5, 7, 9 with ix 0 become 7, 9,
    // 5.
    std::rotate(bmpEne.begin() + ix, bmpEne.begin() + ix + 1, bmpEne.end());
    std::rotate(bmpEneNo.begin() + ix, bmpEneNo.begin() + ix + 1, bmpEneNo.end());
}

void Main::putEneBmp(int group, const plat::Bitmap& data) {
    if (bmpEne.empty()) return;
    auto empty = std::find_if(bmpEneNo.begin(), bmpEneNo.end(), [](int g) { return g < 0; });
    // With no free slot, slot 0 is given up: adding 3 to groups 4, 8, 6 leaves 8, 6, 3.
    const int ix = empty == bmpEneNo.end() ? 0 : static_cast<int>(empty - bmpEneNo.begin());
    bmpEne[static_cast<size_t>(ix)].reset();
    toTailEneBmp(ix);
    bmpEne.back() = std::make_shared<plat::Bitmap>(getBitmapDataZoom(data));
    bmpEneNo.back() = group;
}

void Main::setEneBmpAt(int ix, const plat::Bitmap& data) {
    if (ix < 0 || static_cast<size_t>(ix) >= bmpEne.size()) return;
    bmpEne[static_cast<size_t>(ix)] = std::make_shared<plat::Bitmap>(getBitmapDataZoom(data));
    // Here the slot index doubles as the group number, and the order stays as it is.
    bmpEneNo[static_cast<size_t>(ix)] = ix;
}

// The cache keeps ownership, so the pointer must not be used after its slot is replaced. Looking a
// picture up does not move it to the tail.
const plat::Bitmap* Main::getMonsBitmapData(int group) {
    for (size_t i = 0; i < bmpEneNo.size(); ++i) {
        if (bmpEneNo[i] != group) continue;
        addLogNull("getMonsBitmapData(" + std::to_string(group) + ")", bmpEne[i].get());
        return bmpEne[i].get();
    }
    return getBitmapData(NO_IMG_NONE);
}

int Main::getMonsBDW(const plat::Bitmap* data) {
    // Stored pictures are already zoomed, so dividing gives the unscaled width: 96 at zoom 2 is
    // 48.
    return data ? num::toInt(data->width() / Game::zmImg) : 0;
}

int Main::getMonsBDH(const plat::Bitmap* data) {
    return data ? num::toInt(data->height() / Game::zmImg) : 0;
}

// ---- Enemy rows and versus classes -------------------------------------------------------------

std::vector<int> Main::getDrops(const Row& row) {
    std::vector<int> items;
    for (int it : row[IE_EQUIP].ints())
        if (it >= 0) items.push_back(it);
    const Cell& hoka = row[IE_HOKA];
    if (hoka.size() > 2) {
        int it = hoka[1];
        // A negative number is brought back into the unsigned byte range: -56 becomes 200.
        items.push_back(it < 0 ? it + 256 : it);
    }
    return items;
}

int Main::getMaxPls() {
    int max = 0;
    for (const auto& p : pals)
        if (p && p->ari() && p->flgBtl) max = std::max(max, p->plus);
    return max;
}

// Finds the first entry above pls, which needs RANKS to ascend from index 1. A pls equal to an
// entry falls in the next class, and one that no entry exceeds gives 0.
int Main::getCls(int pls) {
    for (size_t i = 1; i < RANKS.size(); ++i)
        if (pls < RANKS[i]) return static_cast<int>(i);
    return 0;
}

std::string Main::getClsNm(int cls) {
    // getCls compares with a strict less-than, so the entry minus 1 is the highest plus of the
    // class: an entry of 10 puts 9 in the name.
    const int p = at(RANKS, cls, "versus class") - 1;
    if (p < 0) return Game::getString("clsNm0");
    if (p == 0) return Game::getString("clsNm1");
    return Game::getString("clsNm2", {p});
}

}  // namespace orv
