// The picture registry's slots that the frame needs, the window skin and window painting, the loading
// bar and the screen fade, and the message settings and inserts.
#include <cmath>

#include "Bamen.h"
#include "Bitmap.h"
#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Num.h"
#include "edit/Editor.h"
#include "gfx/Raster.h"
#include "layer/LayerFix.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadJob.h"
#include "task/TaskColTran.h"
#include "task/TaskLoad.h"

namespace orv {

// An empty slot holds null, so getBitmapData can return null for a valid number too. The slots
// share ownership, so a holder of a copied pointer keeps its picture when the slot is replaced.
std::array<std::shared_ptr<plat::Bitmap>, Main::SUU_IMGS> Main::imgs;
std::array<std::unique_ptr<LayerFix>, Main::SUU_SPR_FIX> Main::sprFix;
std::unique_ptr<Layer> Main::sprLoad;
std::unique_ptr<TaskLoad> Main::taskLoad;
std::unique_ptr<TaskColTran> Main::taskColTran;
std::unique_ptr<Editor> Main::editor;

namespace {

constexpr int PAINT_WIN = 1000;

// Entry n of a name list, "" outside it.
std::string nameOf(const std::vector<std::string>& names, int n) {
    // The sign is tested before the cast, because a negative number turned into size_t would
    // become a huge index.
    return n >= 0 && static_cast<size_t>(n) < names.size() ? names[static_cast<size_t>(n)] : std::string();
}

// The message inserts read the loaded tables, the game values and the fusion hints.
Main::MsgSource tableSource() {
    Main::MsgSource s;
    s.itemName = [](int n) { return nameOf(Main::NM_ITM, n); };
    s.suuJob = [] { return static_cast<int>(Main::NM_JOB.size()); };
    s.jobName = [](int n) { return nameOf(Main::NM_JOB, n); };
    s.suuMap = [] { return static_cast<int>(Main::MAP_INF.size()); };
    s.mapName = [](int n) {
        if (n < 0 || static_cast<size_t>(n) >= Main::MAP_INF.size()) return std::string();
        return Main::MAP_INF[static_cast<size_t>(n)][Main::MI_NAME].str();
    };
    s.groupNames = [](int g) {
        std::string out;
        if (g < 0 || static_cast<size_t>(g) >= Main::GROUP_INF.size()) return out;
        const Row& row = Main::GROUP_INF[static_cast<size_t>(g)];
        // The columns from GI_ENE up to, but not including, GI_TIP hold enemy numbers. An entry
        // outside the enemy table is skipped, and so adds no stray blank between the names.
        for (int c = Main::GI_ENE; c < Main::GI_TIP; ++c) {
            const int e = row[static_cast<size_t>(c)];
            if (e < 0 || static_cast<size_t>(e) >= Main::ENE_INF.size()) continue;
            if (!out.empty()) out += ' ';
            out += nameOf(Main::NM_JOB, Main::ENE_INF[static_cast<size_t>(e)][Main::IE_JOB]);
        }
        return out;
    };
    s.hint = [](int n) {
        // Both job tables must cover n before the hint is asked for; they are loaded data and may
        // differ in length.
        if (n < 0 || static_cast<size_t>(n) >= Main::NM_JOB.size() ||
            static_cast<size_t>(n) >= Main::INF_JOB.size())
            return std::string();
        return ThreadJob::getHintMsg(n);
    };
    s.value = [](int n, int& v) {
        // The result tells an unusable number from a value that is really 0. For a negative number
        // getVal would give 0 as well, and from its own limit on it throws.
        if (n < 0 || n >= Main::SUU_VAL) return false;
        v = Main::getVal(n);
        return true;
    };
    return s;
}
constexpr int PAINT_LOAD = 2000;

// Draws the loading strip: text on the left and the bar at the right end, 2 pixels in from the
// edge. With w = 240 the bar starts at x + 238 - W_BAR. Before makeLoadParts and after
// dropViewParts there is no task, and just the blue ground is painted.
void paintLoad(JGraphics* grp, int x, int y, int w, int h) {
    grp->setColor(JGraphics::BLUE);
    grp->fillRect(x, y, w, h);
    if (!Main::taskLoad) return;
    grp->setColor(JGraphics::AQUA);
    grp->drawString(Main::taskLoad->getMsg(), x + 2, y + 2);
    const int bx = x + w - 2 - TaskLoad::W_BAR;
    grp->fillRect(bx, y + 2, Main::taskLoad->getWidth(), 12);
    grp->drawRect(bx, y + 2, TaskLoad::W_BAR, 12);
}

}  // namespace

// ---- Picture registry ------------------------------------------------------------------------

const plat::Bitmap* Main::getBitmapData(int ix) {
    // A number outside the registry is logged and gives null, while an empty slot gives null
    // without a log line.
    if (ix < 0 || ix >= SUU_IMGS) {
        addLog("getBitmap(" + std::to_string(ix) + ")=NULL");
        addLog("getBitmapData(" + std::to_string(ix) + ")=NULL");
        return nullptr;
    }
    return imgs[static_cast<size_t>(ix)].get();
}

// Stores its own copy, passed through getBitmapDataZoom, so the caller's picture need not outlive
// the call. When getBitmap gives no slot for ix, nothing is stored.
void Main::setBitmapData(int ix, const plat::Bitmap& data) {
    if (std::shared_ptr<plat::Bitmap>* slot = getBitmap(ix))
        *slot = std::make_shared<plat::Bitmap>(getBitmapDataZoom(data));
}

// Builds the window picture from pieces of the system picture, back to front: first the ground in
// 20 x 3 pieces of 12 x 84, covering 240 x 252, then the four edges, then the corners. The edges
// run from 4 to 235 in steps of 4, leaving the ends free. The corners come last so that they lie
// over whatever they share with the edges.
std::shared_ptr<plat::Bitmap> Main::makeWinBmp() {
    const plat::Bitmap* sys = getBitmapData(NO_IMG_SYS);
    if (!sys) return nullptr;
    JGraphics g(Game::SCR_W, Game::SCR_H);
    for (int by = 0; by < 3; ++by)
        for (int bx = 0; bx < 20; ++bx) g.drawImageRange(sys, bx * 12, by * 84, 120, 0, 12, 84);
    for (int i = 4; i <= 232; i += 4) {
        g.drawImageRange(sys, i, 0, 124, 84, 4, 4);
        g.drawImageRange(sys, i, 236, 124, 92, 4, 4);
        g.drawImageRange(sys, 0, i, 120, 88, 4, 4);
        g.drawImageRange(sys, 236, i, 128, 88, 4, 4);
    }
    g.drawImageRange(sys, 0, 0, 120, 84, W_WAKU, H_WAKU);
    g.drawImageRange(sys, 236, 0, 128, 84, W_WAKU, H_WAKU);
    g.drawImageRange(sys, 236, 236, 128, 92, W_WAKU, H_WAKU);
    g.drawImageRange(sys, 0, 236, 120, 92, W_WAKU, H_WAKU);
    return std::make_shared<plat::Bitmap>(std::move(g.getBitmapData()));
}

void Main::initWinBmp() {
    // Without a system picture the slot becomes null; opaqueArea then reports an empty area.
    imgs[NO_IMG_WIN] = makeWinBmp();
}

// Gives null outside the range, and also before makeViewParts has filled the slots or after
// dropViewParts has emptied them.
LayerFix* Main::getSprFix(int ix) {
    return ix >= 0 && ix < SUU_SPR_FIX ? sprFix[static_cast<size_t>(ix)].get() : nullptr;
}

// ---- Windows ---------------------------------------------------------------------------------

void Main::paintWinBack2(JGraphics* grp, int x, int y, int w, int h, int kind) {
    // Kind 0 is the texture, -1 is black, and 1 upward picks a colour from COL_BACK. Any other
    // kind paints nothing and leaves what was there before.
    if (kind == 0) {
        // Copied from the same position, so the texture is fixed to the screen and repaints join.
        grp->drawImageRange(imgs[NO_IMG_WIN].get(), x, y, x, y, w, h);
    } else if (kind == -1) {
        grp->setColor(JGraphics::BLACK);
        grp->fillRect(x, y, w, h);
    } else if (kind >= 1 && kind < static_cast<int>(COL_BACK.size())) {
        grp->setColor(COL_BACK[static_cast<size_t>(kind)]);
        grp->fillRect(x, y, w, h);
    }
}

void Main::paintWinBack(JGraphics* grp, int x, int y, int w, int h) {
    paintWinBack2(grp, x, y, w, h, 0);
}

std::array<int, 4> Main::opaqueArea(int cd, int x, int y, int w, int h) {
    // A plain window copies its inside from the window picture, which is drawn over opaque white.
    if (cd >= 1100 && cd < 1300) return {0, 0, 0, 0};  // status pages, drawn by their own painter
    // A painter counts as the plain window just when the registered function is paintWin itself. A
    // wrapper or lambda around it would not match, and the area would be reported as empty.
    const auto it = painters.find(cd);
    const auto* fn = it == painters.end() ? nullptr : it->second.target<decltype(&Main::paintWin)>();
    const plat::Bitmap* win = imgs[NO_IMG_WIN].get();
    if (!fn || *fn != &Main::paintWin || !win || !plat::gfx::wholeOpaque(*win)) return {0, 0, 0, 0};
    // The result is left, top, right and bottom, not a width and height: for x = 10 and w = 100
    // the sides are 10 + W_WAKU and 110 - W_WAKU.
    return {num::add(x, W_WAKU), num::add(y, H_WAKU), num::add(num::add(x, w), -W_WAKU),
            num::add(num::add(y, h), -H_WAKU)};
}

// The ground fills just the part inside the frame, so the frame thickness comes off twice in each
// direction.
void Main::paintWin2(JGraphics* grp, int x, int y, int w, int h, int kind) {
    paintWinBack2(grp, x + W_WAKU, y + H_WAKU, w - 2 * W_WAKU, h - 2 * H_WAKU, kind);
    paintWinWaku(grp, x, y, w, h);
}

// ---- Fades and messages ----------------------------------------------------------------------

void Main::fadein(int time, bool modal) {
    // Without a game or a fade task, as after dropViewParts, the call returns at once and a modal
    // caller does not wait.
    if (!game || !taskColTran) return;
    game->blackColTran();
    taskColTran->init(time, 1, 1, 1, 1, 0, 0, 0, 0);
    taskColTran->start();
    // The pause is set before the wait begins, and it is not lifted here.
    if (modal) {
        Bamen::setPause(true);
        taskColTran->startWait();
    }
}

int Main::getAutoTimeMsg(int len) {
    // A fixed 5 plus half the speed value for each unit of length: a length of 20 at a speed value
    // of 3 gives 5 + 30 = 35. The cast keeps the halves until num::toInt.
    return num::toInt(5 + static_cast<double>(len) * getMsgSpd() / 2);
}

// ---- Construction ----------------------------------------------------------------------------

void Main::makeViewParts() {
    SceneEvent::snBtl = std::make_unique<SceneThread>();
    for (int i = 0; i < SUU_SPR_FIX; ++i) sprFix[static_cast<size_t>(i)] = std::make_unique<LayerFix>(i);
    Game::makeHc(0, 6, 6);
    playerNm.clear();
    msgSource = tableSource();
    spdText = 2;
    // opaqueArea compares the entry with paintWin, so the function has to be registered directly.
    painters[PAINT_WIN] = paintWin;
    painters[PAINT_LOAD] = paintLoad;
}

void Main::makeLoadParts() {
    // The layer is made first because the load task is given a raw pointer to it. The fade task
    // takes game, which has to be set by then.
    sprLoad = std::make_unique<Layer>();
    sprLoad->init(0, 0, Game::SCR_W, 20);
    taskLoad = std::make_unique<TaskLoad>(sprLoad.get());
    taskColTran = std::make_unique<TaskColTran>(game);
}

void Main::dropViewParts() {
    SceneEvent::clearStatics();
    SceneThread::clearStatics();
    // The load task goes before sprLoad, the layer it was given a pointer to.
    taskLoad.reset();
    taskColTran.reset();
    sprLoad.reset();
    for (auto& f : sprFix) f.reset();
    editor.reset();
}

}  // namespace orv
