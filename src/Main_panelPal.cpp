// Companion status panels: the status page, the heads of the equipment and magic screens, the
// stat previews, the level-up gains and the formation and auto-battle side panels.
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "scene/ThreadFormation.h"
#include "scene/ThreadLvup.h"

namespace orv {

namespace {

// Draws the companion windows: status page, equipment and magic heads, stat previews, level-up
// gains and side panels. Most painters fetch the companion through palShown, stop after the frame
// if there is none, and place Main's shared stat blocks one below another. The previews also rely
// on Main::aryUpSts, and the level-up panel on ThreadLvup::ups, which must match the companion and
// item on show. The status page takes its companion number as an argument and works for both
// current and stored companions.
constexpr int NY = Main::NY_LINE;
constexpr int IN_X = Main::W_WAKU + Main::W_MOJI;
constexpr int IN_Y = Main::H_WAKU + Main::H_MOJI;
constexpr int H_TOP = 50;
constexpr int W_LEFT = 110;
constexpr int W_LEFT_EQUIP = 64;

// The result can be null, so every caller checks it before drawing anything of the companion.
Pal* palShown(const char* who) {
    return Main::getPalPaint(Main::noPalPaint, who);
}

void paintStsHead(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const Pal* p = palShown("paintSprite 4000");
    if (!p) return;
    Main::paintPalStsTop(grp, x + IN_X, y + IN_Y, w - 2 * IN_X, H_TOP, *p);
    // The slot list lies beside the stats from x 116; the stat change preview needs the 46 pixels
    // between them, so the stat column ends there.
    Main::paintPalStsLeft(grp, x + IN_X, y + IN_Y + H_TOP + 4, W_LEFT_EQUIP, 7 * NY, *p);
}

void paintEquipHead(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const Pal* p = palShown("paintSprite 4050");
    if (!p) return;
    // The frame is green for a companion whose flgBtl is set and black for the others.
    Main::paintMons(grp, p->job, x + IN_X, y + IN_Y, 48, 48, p->flgBtl ? JGraphics::GREEN : JGraphics::BLACK);
    Main::paintPalStsLeft(grp, x + IN_X, y + IN_Y + 52, w - 2 * IN_X, 7 * NY, *p);
}

void paintUpSts(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWinBack(grp, x, y, w, h);
    const Pal* p = palShown("paintSprite 4100");
    if (!p) return;
    const int noItm = Main::noItmPaint;
    // -1 is a real choice here, previewing the stats with the item removed, whereas the item
    // panels treat it as nothing to show.
    const bool takeOff = noItm == -1;
    // The range is tested before okJobPal, so that call never receives a number outside the item
    // table. An item it refuses gets no preview.
    if (!takeOff && (noItm < 0 || static_cast<size_t>(noItm) >= Main::INF_ITM.size() ||
                     !Main::okJobPal(Main::noPalPaint, noItm)))
        return;
    for (int i = 0; i < Main::SUU_STS; ++i) {
        const int up = Main::aryUpSts[static_cast<size_t>(i)];
        // aryUpSts is what the stat loses in the exchange. With 5 there and 8 on the new item, d
        // is 3 and a stat of 40 previews as 43; taking the item off gives -5 and previews 35.
        const int d = takeOff ? -up : Main::getItmSts(noItm, i) - up;
        // Unchanged stats leave their row empty. Rows are placed by i, so the others stay level
        // with the stat column.
        if (d == 0) continue;
        const int ty = y + i * NY;
        grp->setColor(JGraphics::WHITE);
        grp->drawString("->", x + Main::W_MOJI, ty);
        // Removal is always red, even where losing a negative value raises the stat.
        grp->setColor(takeOff || d < 0 ? JGraphics::RED : JGraphics::YELLOW);
        // Widened to 64 bits before adding, so the sum cannot overflow an int.
        grp->drawStringRight(std::to_string(static_cast<int64_t>(p->getSts(i)) + d), x, ty, w - Main::W_MOJI);
    }
}

void paintSeed(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWinBack(grp, x, y, w, h);
    const Pal* p = palShown("paintSprite 4105");
    if (!p) return;
    int raised = -1;
    // Finds the first stat with a non-zero entry; only that one gets a maximum line.
    for (int i = 0; i < Main::SUU_STS && raised < 0; ++i)
        if (Main::aryUpSts[static_cast<size_t>(i)] != 0) raised = i;
    // "+" and two digits; the stat column keeps the rest.
    constexpr int W_GAIN = 20;
    // Eight lines high, one more than the usual seven, to hold the maximum line beneath the raised
    // stat.
    Main::paintPalStsLeft(grp, x + Main::W_MOJI, y, w - W_GAIN - Main::W_MOJI, 8 * NY, *p, raised);
    for (int i = 0; i < Main::SUU_STS; ++i) {
        const int up = Main::aryUpSts[static_cast<size_t>(i)];
        if (up == 0) continue;
        // The figure shown is the gain getAddSts returns for up, not up itself; a result of 0 or
        // less appears as a grey +0.
        const int g = p->getAddSts(i, up);
        // Rows after the raised stat move down one line to clear its maximum. If stat 2 is raised,
        // its gain is on row 2, the maximum on row 3 and stat 3 on row 4.
        const int ty = y + i * NY + (raised >= 0 && i > raised ? NY : 0);
        grp->setColor(g > 0 ? JGraphics::YELLOW : JGraphics::GRAY);
        grp->drawStringRight("+" + std::to_string(g > 0 ? g : 0), x, ty, w - Main::W_MOJI);
    }
    if (raised < 0) return;
    grp->setColor(JGraphics::GREEN);
    grp->drawStringRight("(MAX " + std::to_string(p->getMaxSts(raised)) + ")", x, y + (raised + 1) * NY,
                         w - Main::W_MOJI);
}

void paintMgcHead(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const Pal* p = palShown("paintSprite 5000");
    if (!p) return;
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    Main::paintPalStsTop(grp, tx, y + IN_Y, tw, H_TOP, *p);
    Main::paintPalStsHpMp(grp, tx, y + IN_Y + H_TOP + 4, tw, 2 * NY, *p);
    // The offset adds up the blocks above: H_TOP and a gap of 4, then two HP and MP lines and
    // another gap of 4.
    Main::paintPalStsLeft(grp, tx, y + IN_Y + H_TOP + 4 + 2 * NY + 4, W_LEFT, 7 * NY, *p);
}

void paintMgcChgHead(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const Pal* p = palShown("paintSprite 5005");
    if (!p) return;
    const int tx = x + IN_X;
    Main::paintPalStsTop(grp, tx, y + IN_Y, w - 2 * IN_X, H_TOP, *p);
    int ty = y + IN_Y + H_TOP + 4;
    const int m = Main::noMgcChgPaint;
    grp->setColor(JGraphics::WHITE);
    // The spell name takes a line only when the number is valid; otherwise the prompt moves up
    // into its place.
    if (m >= 0 && static_cast<size_t>(m) < Main::NM_MGC.size()) {
        grp->drawString("[" + Main::NM_MGC[static_cast<size_t>(m)] + "]", tx, ty);
        ty += NY;
    }
    grp->drawString(Game::getString("choosechgmgc"), tx, ty);
}

void paintLvup(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const Pal* p = palShown("paintSprite 7000");
    if (!p) return;
    const int half = w / 2;
    Main::paintMons(grp, p->job, x + half, y + IN_Y, half - IN_X, h - 2 * IN_Y, -1);
    const int tx = x + IN_X;
    for (int i = 0; i < Main::SUU_STS; ++i) {
        const int ty = y + IN_Y + i * NY;
        // sts already includes the gain, so the old value is found by subtraction: 25 now with a
        // gain of 3 reads 22 -> 25. The gains must therefore be applied before this panel is
        // painted.
        const int now = p->sts[static_cast<size_t>(i)], up = ThreadLvup::ups[static_cast<size_t>(i)];
        grp->setColor(JGraphics::WHITE);
        grp->drawString(Main::NM_STS[static_cast<size_t>(i)], tx, ty);
        grp->drawStringRight(std::to_string(static_cast<int64_t>(now) - up), tx, ty, 60);
        // A stat without a gain shows its single value and no arrow.
        if (up == 0) continue;
        grp->drawString("->", tx + 64, ty);
        grp->drawStringRight(std::to_string(now), tx + 64, ty, half - 64 - IN_X);
    }
}

void paintFormation(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    const int tx = x + IN_X;
    int ty = y + IN_Y;
    grp->setColor(JGraphics::WHITE);
    if (!ThreadFormation::strTitle.empty())
        grp->drawStringW(Game::getString(ThreadFormation::strTitle), tx, ty, w - 2 * IN_X);
    // Advances even without a title, so the figures keep their position.
    ty += NY + 2;
    for (int no : ThreadFormation::aryPals) {
        const Pal* p = Main::getPalPaint(no, "paintSprite 8600");
        // A companion that cannot be fetched takes no row, and the next one moves up into its
        // place.
        if (!p) continue;
        Main::paintMons(grp, p->job, tx, ty, 40, 40, JGraphics::BLACK);
        // A job outside the table counts as size 0, and sizes of 0 and 1 get no label.
        const int size = p->job >= 0 && static_cast<size_t>(p->job) < Main::INF_JOB.size()
                             ? Main::INF_JOB[static_cast<size_t>(p->job)].numOr0(Main::IJ_SIZE)
                             : 0;
        if (size > 1) {
            grp->setColor(JGraphics::WHITE);
            grp->drawStringW(Game::getString("size") + std::to_string(size), tx + 44, ty + 14,
                             x + w - IN_X - tx - 44);
        }
        ty += 42;
    }
}

void paintAutoSide(JGraphics* grp, int x, int y, int w, int h) {
    Main::paintWin(grp, x, y, w, h);
    grp->setColor(JGraphics::WHITE);
    grp->drawStringW(Game::getString("autobtl"), x + IN_X, y + IN_Y, w - 2 * IN_X);
}

}  // namespace

// With stored false, no is looked up through getPalPaint; with stored true it indexes azks. The
// same layout serves both, apart from the magic block at the bottom.
void Main::paintStsPage(JGraphics* grp, int x, int y, int w, int h, int no, bool stored) {
    paintWin(grp, x, y, w, h);
    const Pal* src = nullptr;
    if (!stored) {
        // Range, pointer and ari() are tested in that order, as each test depends on the one
        // before. A failure is logged and leaves an empty window.
        src = getPalPaint(no, "paintSprite 1100");
    } else if (no >= 0 && no < SUU_AZK && azks[static_cast<size_t>(no)] &&
               azks[static_cast<size_t>(no)]->ari()) {
        src = azks[static_cast<size_t>(no)].get();
    } else {
        log("<Main#paintSprite 1200> no stored companion: no=" + std::to_string(no), true);
    }
    if (!src) return;
    // A stored companion is never a battle member: its frame is drawn black from a copy, so the
    // painter leaves the play state alone.
    Pal shown = *src;
    if (stored) shown.flgBtl = false;
    const int tx = x + IN_X, tw = w - 2 * IN_X;
    int ty = y + IN_Y;
    paintPalStsTop(grp, tx, ty, tw, H_TOP, shown);
    ty += H_TOP + 4;
    paintPalStsLeft(grp, tx, ty, W_LEFT, 7 * NY, shown);
    // The right column starts 6 pixels after the left one and takes all the width up to the right
    // inset.
    const int rx = tx + W_LEFT + 6, rw = x + w - IN_X - rx;
    paintPalStsHpMp(grp, rx, ty, rw, 2 * NY, shown);
    paintPalStsEquip(grp, rx, ty + 2 * NY + 4, rw, Pal::SUU_ITEM * NY, shown);
    // The equipment begins 2 * NY + 4 below ty, so five rows of it end exactly here, and more
    // would run into the magic block. That block gets the height left down to the bottom inset.
    const int my = ty + 7 * NY + 4;
    if (stored)
        paintPalStsMagicAzk(grp, tx, my, tw, y + h - IN_Y - my, shown);
    else
        paintPalStsMagic(grp, tx, my, tw, y + h - IN_Y - my, shown);
}

// paintStsPage needs a companion number and the stored flag, which painters of this form do not
// receive, so it is not entered here.
void Main::registerPalPanels() {
    painters[4000] = paintStsHead;
    painters[4050] = paintEquipHead;
    painters[4100] = paintUpSts;
    painters[4105] = paintSeed;
    painters[5000] = paintMgcHead;
    painters[5005] = paintMgcChgHead;
    painters[7000] = paintLvup;
    painters[8600] = paintFormation;
    painters[8610] = paintAutoSide;
}

}  // namespace orv
