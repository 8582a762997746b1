// Companion office, storage and inn panels: the side panels beside the office's companion lists,
// the fusion result preview and the inn's fee box.
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "scene/ThreadJob.h"

namespace orv {

namespace {

// Draws the side panels beside companion lists, a preview of a predicted companion, and a fee box.
// The side panels share paintSide and differ in heading key, colour and log name, while the stat
// and spell blocks come from Main's common painters. The companion number, the prediction and the
// fee are read from shared state at paint time and must be set beforehand.
constexpr int NY = Main::NY_LINE;
constexpr int IN_X = Main::W_WAKU + Main::W_MOJI;
constexpr int IN_Y = Main::H_WAKU + Main::H_MOJI;
// The side panel keeps its heading tight so eight spell names and the mark fit below the stats.
constexpr int Y_SIDE_HEAD = Main::H_WAKU;
// The heading gets 12 pixels; raising this pushes both stats and spells down.
constexpr int Y_SIDE_STS = Y_SIDE_HEAD + 12;
constexpr int SUU_SIDE_MGC = 8;
constexpr int H_TOP = 50;
constexpr int W_LEFT = 110;

void paintSide(JGraphics* grp, int x, int y, int w, int h, const char* key, int col, const char* who) {
    Main::paintWin(grp, x, y, w, h);
    grp->setColor(col);
    grp->drawStringW(Game::getString(key), x + IN_X, y + Y_SIDE_HEAD, w - 2 * IN_X);
    const Pal* p = Main::getPalPaint(Main::noPalPaint, who);
    // Without a companion, the frame and heading remain on screen.
    if (!p) return;
    const int tw = w - 2 * IN_X;
    Main::paintPalStsLeft(grp, x + IN_X, y + Y_SIDE_STS, tw, 7 * NY, *p);
    // Starts where the seven stat lines end; this offset and the height passed above must change
    // together.
    Main::paintMagicLeft(grp, x + IN_X, y + Y_SIDE_STS + 7 * NY, tw, SUU_SIDE_MGC, *p);
}

void paintYosou(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const Pal* p = ThreadJob::getYosouPal();
    // A prediction must exist and also answer ari(); otherwise the frame stays empty and the case
    // is logged.
    if (!p || !p->ari()) {
        Main::log("<Main#paintSprite 6020> no prediction", true);
        return;
    }
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    Main::paintPalStsTop(grp, tx, y + IN_Y, tw, H_TOP, *p);
    const int ty = y + IN_Y + H_TOP + 4;
    // Less IN_X because tx already lies that far in, so the column ends at x + W_LEFT, where the
    // right one begins.
    Main::paintPalStsLeft(grp, tx, ty, W_LEFT - IN_X, 7 * NY, *p);
    const int rx = x + W_LEFT, rw = w - W_LEFT - IN_X;
    Main::paintPalStsHpMp(grp, rx, ty, rw, 2 * NY, *p);
    Main::paintPalStsEquip(grp, rx, ty + 2 * NY + 4, rw, 5 * NY, *p);
}

void paintFee(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    // The amount must be in gakuPaint before painting; nothing is calculated here.
    const int fee = Main::gakuPaint;
    const int gold = Main::getGold();
    grp->setColor(JGraphics::WHITE);
    grp->drawString(Game::getString("ryoukin"), tx, y + IN_Y);
    grp->drawStringRight(std::to_string(fee) + " G", tx, y + IN_Y, tw);
    grp->drawString(Game::getString("shojig") + ":", tx, y + IN_Y + NY);
    // Red only if the gold falls short: a fee of 50 with 50 gold stays yellow, 51 turns red.
    grp->setColor(fee > gold ? JGraphics::RED : JGraphics::YELLOW);
    grp->drawStringRight(std::to_string(gold) + " G", tx, y + IN_Y + NY, tw);
}

}  // namespace

void Main::registerJobPanels() {
    painters[6000] = [](JGraphics* g, int x, int y, int w, int h) {
        paintSide(g, x, y, w, h, "cmndseija2", JGraphics::YELLOW, "paintSprite 6000");
    };
    painters[6010] = [](JGraphics* g, int x, int y, int w, int h) {
        paintSide(g, x, y, w, h, "cmndseija3", JGraphics::GREEN, "paintSprite 6010");
    };
    painters[6002] = [](JGraphics* g, int x, int y, int w, int h) {
        paintSide(g, x, y, w, h, "cmndseija4", JGraphics::RED, "paintSprite 6002");
    };
    painters[6003] = [](JGraphics* g, int x, int y, int w, int h) {
        paintSide(g, x, y, w, h, "cmndseija1", JGraphics::RED, "paintSprite 6003");
    };
    painters[6004] = [](JGraphics* g, int x, int y, int w, int h) {
        paintSide(g, x, y, w, h, "cmndseija0", JGraphics::RED, "paintSprite 6004");
    };
    painters[6020] = paintYosou;
    painters[6100] = paintFee;
}

}  // namespace orv
