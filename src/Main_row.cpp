// Menu rows of the companion lists: party, auto-battle modes, the office lists, jobs, storage and
// the companions to equip a bought item. Rows keep no state; they read the item code, the play
// state and the selection statics.
#include <algorithm>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "scene/ThreadJob.h"
#include "task/MenuItem.h"

namespace orv {

namespace {

constexpr int NY = Main::NY_LINE;
constexpr int SIZE_HEAD = 40;
constexpr int W_NAME = 66;
constexpr int W_GAUGE = 40, H_GAUGE = 8;
// Right edge of fitted partner texts: this far before the screen's right edge.
constexpr int CUT_RIGHT = 12;

int frameOf(const Pal& p) {
    return p.flgBtl ? JGraphics::GREEN : JGraphics::BLACK;
}

// Picture w x w, then the name cut to 66 (less in a narrow cell, where it stops 4 pixels before the
// level) and the level right-aligned on the first line; returns the x where the text column starts.
int paintHeadLine(JGraphics* grp, const Pal& p, int x, int y, int w, int size) {
    Main::paintMons(grp, p.job, x + 2, y + 2, size, size, frameOf(p));
    const int tx = x + size + 6, right = x + w - Main::W_MOJI;
    const std::string lv = "LV" + std::to_string(p.getLv());
    grp->setColor(JGraphics::WHITE);
    const int wName = std::min(W_NAME, right - tx - grp->stringWidth(lv) - 4);
    grp->drawString(Main::getLimitW(grp, p.getName(), wName), tx, y + 2);
    grp->drawStringRight(lv, tx, y + 2, right - tx);
    return tx;
}

int zokusWidth(const Pal& p) {
    int n = 0;
    for (int e = 0; e < 6; ++e) n += p.getZoku(e) > 0;
    return n * 18;
}

// The plus and the element levels up to right; where both do not fit, the plus is squeezed.
void paintPlusZokus(JGraphics* grp, const Pal& p, int tx, int ty, int right) {
    int zx = tx;
    if (p.plus > 0) {
        grp->setColor(JGraphics::WHITE);
        const std::string plus = "+" + std::to_string(p.plus);
        zx +=
            grp->drawStringW(plus, tx, ty, std::min(grp->stringWidth(plus), right - tx - zokusWidth(p) - 4)) +
            4;
    }
    Main::paintZokus(grp, zx, ty, p);
}

const std::string& jobName(int job) {
    static const std::string none;
    return job >= 0 && static_cast<size_t>(job) < Main::NM_JOB.size() ? Main::NM_JOB[static_cast<size_t>(job)]
                                                                      : none;
}

int needLv(int job) {
    if (job < 0 || static_cast<size_t>(job) >= Main::CHG_JOB.size()) return 0;
    return Main::CHG_JOB[static_cast<size_t>(job)].numOr0(Main::CJ_NEED_LV);
}

void paintParty(JGraphics* grp, int, int x, int y, int w, int, int, int, int, MenuItem* itm) {
    const Pal* p = Main::getPalPaint(itm->getCd(), "paintMenu1");
    if (!p) return;
    const int tx = paintHeadLine(grp, *p, x, y, w, SIZE_HEAD);
    const int right = x + w - Main::W_MOJI;
    for (int i = 0; i < 2; ++i) {
        const int ty = y + 2 + (i + 1) * NY;
        grp->setColor(JGraphics::WHITE);
        const char* label = i == 0 ? "HP" : "MP";
        grp->drawString(label, tx, ty);
        // Right-aligned before the gauge, and squeezed rather than run into the label.
        const int vx = tx + grp->stringWidth(label) + 2;
        grp->drawStringRight(std::to_string(p->getHpMp(i)) + "/" + std::to_string(p->getSts(i)), vx, ty,
                             right - W_GAUGE - 4 - vx);
        Main::paintZanWaku(grp, p->getHpMp(i), p->getSts(i), right - W_GAUGE, ty + 2, W_GAUGE, H_GAUGE,
                           JGraphics::GREEN, JGraphics::AQUA);
    }
    const int ty = y + 2 + 3 * NY;
    int sx = tx;
    grp->setColor(JGraphics::WHITE);
    if (p->plus > 0) {
        const std::string plus = "+" + std::to_string(p->plus);
        grp->drawString(plus, sx, ty);
        sx += grp->stringWidth(plus) + 4;
    }
    const std::string joutai = Game::getString("joutai");
    grp->drawString(joutai, sx, ty);
    grp->setColor(Main::getColSick(*p));
    grp->drawString(Main::getNmSick(*p), sx + grp->stringWidth(joutai) + 2, ty);
}

void paintAuto(JGraphics* grp, int, int x, int y, int w, int, int, int, int, MenuItem* itm) {
    const Pal* p = Main::getPalPaint(itm->getCd(), "paintMenu1");
    if (!p) return;
    const int tx = paintHeadLine(grp, *p, x, y, w, SIZE_HEAD);
    static constexpr int COLS[3]{JGraphics::LIME, JGraphics::PURPLE, JGraphics::YELLOW};
    grp->setColor(p->auto_ >= 0 && p->auto_ < 3 ? COLS[p->auto_] : JGraphics::WHITE);
    Game::paintTextCenter(grp, Game::getStrAry("autos", p->auto_).value_or(""), tx, y + 2 + NY + 7, 96);
}

void paintOffice(JGraphics* grp, int cd, int x, int y, int w, int, int, int, int, MenuItem* itm) {
    const int no = itm->getCd();
    const Pal* p = Main::getPalPaint(no, "paintMenu1");
    if (!p) return;
    const int tx = paintHeadLine(grp, *p, x, y, w, SIZE_HEAD);
    grp->setColor(JGraphics::WHITE);
    const int right = x + w - Main::W_MOJI;
    grp->drawStringW(p->getJobName(), tx, y + 2 + NY, std::min(98, right - tx));
    paintPlusZokus(grp, *p, tx, y + 2 + 2 * NY, right);
    const int ty = y + 2 + 3 * NY;
    if (cd == 1012) {
        const int err = ThreadJob::getErrKsFrom(no);
        grp->setColor(JGraphics::RED);
        if (err == -1) grp->drawStringW(Game::getString("ks0"), tx, ty, right - tx);
        if (err == -2)
            grp->drawStringW(Game::getString("ks1", {std::to_string(needLv(p->job))}), tx, ty, right - tx);
        return;
    }
    if (cd != 1013) return;
    const int wText = Game::SCR_W - CUT_RIGHT - tx;
    const int err = ThreadJob::getErrKsAite(no, ThreadJob::getNoMoto());
    if (err >= 0) {
        const std::string ks2 = Game::getString("ks2");
        const int job = ThreadJob::getKsKind(ThreadJob::getNoMoto(), no);
        if (!Main::isEne(job, Main::IS_ENE_PAL)) {
            grp->setColor(JGraphics::YELLOW);
            grp->drawString("New!", tx, ty);
        } else {
            grp->setColor(JGraphics::WHITE);
            grp->drawString(ks2, tx, ty);
        }
        const int nx = tx + grp->stringWidth(ks2) + 4;
        grp->setColor(JGraphics::GREEN);
        grp->drawStringW(ThreadJob::getYosouName(no), nx, ty, Game::SCR_W - CUT_RIGHT - nx);
        return;
    }
    std::string text;
    if (err == -3)
        text = Game::getString("ks3");
    else if (err == -1)
        text = Game::getString("ks0");
    else if (err == -9)
        text = Game::getString("ks4");
    else
        text = Game::getString("ks1", {std::to_string(needLv(p->job))});
    grp->setColor(JGraphics::RED);
    grp->drawStringW(text, tx, ty, wText);
}

void paintWearer(JGraphics* grp, int, int x, int y, int w, int, int, int, int, MenuItem* itm) {
    const Pal* p = Main::getPalPaint(itm->getCd(), "paintMenu1");
    if (!p) return;
    grp->setColor(JGraphics::WHITE);
    grp->drawStringW(p->getName(), x + Main::W_MOJI, y + 2, w - 2 * Main::W_MOJI);
}

void paintJob(JGraphics* grp, int, int x, int y, int w, int h, int, int, int, MenuItem* itm) {
    const int job = itm->getCd();
    if (job < 0 || static_cast<size_t>(job) >= Main::NM_JOB.size()) {
        Main::log("<Main#paintMenu1> no job: no=" + std::to_string(job), true);
        return;
    }
    const int ty = y + (h - JGraphics::SIZE_DEFO) / 2;
    grp->setColor(JGraphics::WHITE);
    grp->drawString(jobName(job), x + Main::W_MOJI, ty);
    if (!Main::isEne(job, Main::IS_ENE_PAL)) {
        grp->setColor(JGraphics::YELLOW);
        grp->drawStringRight("New!", x, ty, w - Main::W_MOJI);
    }
}

void paintStorage(JGraphics* grp, int, int x, int y, int w, int, int, int, int, MenuItem* itm) {
    const int no = itm->getCd();
    if (no < 0 || no >= Main::SUU_AZK) {
        Main::log("<Main#paintMenu1> no storage slot: no=" + std::to_string(no), true);
        return;
    }
    const Pal* p = Main::azks[static_cast<size_t>(no)].get();
    if (!p || !p->ari()) return;
    Main::paintMons(grp, p->job, x + 2, y + 2, 32, 32, JGraphics::BLACK);
    const int tx = x + 38, right = x + w - Main::W_MOJI;
    grp->setColor(JGraphics::WHITE);
    grp->drawString(p->getName(), tx, y + 2);
    grp->drawStringRight("LV" + std::to_string(p->getLv()), tx, y + 2, right - tx);
    std::string line = p->getJobName();
    if (p->plus > 0) line += "+" + std::to_string(p->plus);
    grp->drawString(line, tx, y + 2 + NY);
}

void paintEquipPal(JGraphics* grp, int, int x, int y, int w, int, int, int, int, MenuItem* itm) {
    const Pal* p = Main::getPalPaint(itm->getCd(), "paintMenu1");
    if (!p) return;
    const int tx = paintHeadLine(grp, *p, x, y, w, 20);
    const int pos = Main::getEquipAt(Main::noItmPaint);
    const int worn = pos >= 0 ? p->getItem(pos) : -1;
    if (worn < 0 || static_cast<size_t>(worn) >= Main::NM_ITM.size()) return;
    grp->setColor(JGraphics::GREEN);
    Main::paintStringW(grp, Main::NM_ITM[static_cast<size_t>(worn)], w - 30, tx, y + 2 + NY);
}

}  // namespace

Pal* Main::getPalPaint(int no, const char* who) {
    if (no >= 0 && no < SUU_PAL && isPal(no)) return getPal(no);
    log(std::string("<Main#") + who + "> no companion: no=" + std::to_string(no), true);
    return nullptr;
}

std::vector<int> Main::getZanMgc(int noPal) {
    std::vector<int> out;
    if (noPal < 0 || noPal >= SUU_PAL || !isPal(noPal)) return out;
    const Pal& p = *getPal(noPal);
    for (int i = Pal::SUU_MGC - 1; i >= 0; --i) {
        const int lv = p.mgcLvs[static_cast<size_t>(i)];
        if (lv > 0 && lv > p.getLv()) out.push_back(p.mgcs[static_cast<size_t>(i)]);
    }
    return out;
}

bool Main::hasZanMgc(int noPal) {
    return !getZanMgc(noPal).empty();
}

void Main::registerRows() {
    menuPainters[1000] = paintParty;
    menuPainters[1005] = paintParty;
    menuPainters[1010] = paintAuto;
    for (int cd : {1012, 1013, 1014}) menuPainters[cd] = paintOffice;
    menuPainters[1019] = paintWearer;
    menuPainters[1020] = paintJob;
    menuPainters[1022] = paintStorage;
    menuPainters[ThreadJob::CD_OSS] = [](JGraphics* grp, int, int x, int y, int w, int h, int, int, int,
                                         MenuItem* itm) {
        ThreadJob::paintOss(grp, itm->getCd(), x, y, w, h);
    };
    menuPainters[1050] = paintEquipPal;
    registerItemRows();
    registerSysRows();
}

}  // namespace orv
