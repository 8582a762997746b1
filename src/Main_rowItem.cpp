// Menu rows of the item, shop, equipment and magic menus and of the battle party. The colour of a
// row says whether it can be used, bought, sold or worn now.
#include <algorithm>

#include "Battler.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "task/MenuItem.h"

namespace orv {

namespace {

constexpr int COL_ORANGE = 0xCC8800;

bool okItm(int no) {
    return Main::isItmPaint(no, "paintMenu1");
}

bool okMgc(int no) {
    return Main::isMgcPaint(no, "paintMenu1");
}

int costOf(int mgc) {
    return Main::INF_MGC[static_cast<size_t>(mgc)].numOr0(Main::IM_USE);
}

int textY(int y, int h) {
    return y + (h - JGraphics::SIZE_DEFO) / 2;
}

void paintItems(JGraphics* grp, int, int x, int y, int w, int h, int, int, int, MenuItem* itm) {
    const int no = itm->getCd();
    if (!okItm(no)) return;
    const int col = Main::getItem(no) <= 0     ? JGraphics::GRAY
                    : Main::usableItmField(no) ? JGraphics::WHITE
                                               : JGraphics::AQUA;
    Main::paintItmMenu(grp, x, y, w, h, no, col);
}

void paintBuy(JGraphics* grp, int, int x, int y, int w, int h, int, int, int, MenuItem* itm) {
    const int no = itm->getCd();
    if (!okItm(no)) return;
    const int price = Main::getBuyPrice(no);
    const int ty = textY(y, h);
    Main::paintItmIcon(grp, x + Main::W_MOJI, ty, no);
    grp->setColor(Main::getGold() < price ? JGraphics::GRAY : JGraphics::WHITE);
    grp->drawStringW(Main::NM_ITM[static_cast<size_t>(no)], x + Main::W_MOJI + 14, ty, w - 80);
    grp->drawStringRight(std::to_string(price), x, ty, w - Main::W_MOJI);
}

void paintSell(JGraphics* grp, int, int x, int y, int w, int h, int, int, int, MenuItem* itm) {
    const int no = itm->getCd();
    if (!okItm(no)) return;
    const int p = Main::getSellPrice(no);
    const int n = Main::getItem(no);
    const int ty = textY(y, h);
    Main::paintItmIcon(grp, x + Main::W_MOJI, ty, no);
    grp->setColor(n <= 0 ? JGraphics::GRAY : p > 0 ? JGraphics::WHITE : JGraphics::AQUA);
    // Columns from the right, sized for the widest end text and count of this language, so that
    // every row's columns line up: the end (total or "urenai"), the count, the unit price in 40
    // pixels, and the name in what is left (at most 116).
    const std::string kakeru = Game::getString("kakeru"), urenai = Game::getString("urenai");
    const int right = x + w - Main::W_MOJI;
    const int wEnd =
        std::max(grp->stringWidth(urenai), grp->stringWidth(Game::getString("equal") + "9999999"));
    const int kx = right - wEnd - 4 - grp->stringWidth(kakeru + std::to_string(Main::MAX_SUU_ITEM));
    const int px = kx - 4 - 40;
    const int nx = x + Main::W_MOJI + 14;
    grp->drawStringW(Main::NM_ITM[static_cast<size_t>(no)], nx, ty, std::min(116, px - 2 - nx));
    if (p > 0) grp->drawStringRight(std::to_string(p), px, ty, 40);
    grp->drawString(kakeru + std::to_string(n), kx, ty);
    const int64_t total = static_cast<int64_t>(p) * n;
    const std::string end = p > 0 ? Game::getString("equal") + std::to_string(total) : urenai;
    grp->drawStringRight(end, x, ty, right - x);
}

void paintSlot(JGraphics* grp, int, int x, int y, int w, int h, int, int, int pos, MenuItem* itm) {
    Main::paintPalStsEquip1(grp, x + Main::W_MOJI, textY(y, h), w, h, pos, itm->getCd());
}

void paintEquipChoice(JGraphics* grp, int, int x, int y, int w, int h, int, int, int, MenuItem* itm) {
    const int no = itm->getCd();
    const Pal* p = Main::getPalPaint(Main::noPalPaint, "paintMenu1");
    if (!p) return;
    if (no == -1) {
        const bool empty = p->getItem(Main::posEquipPaint) < 0;
        grp->setColor(empty ? JGraphics::AQUA : JGraphics::GREEN);
        grp->drawString(Game::getString("hazusu"), x + Main::W_MOJI, textY(y, h));
        return;
    }
    if (!okItm(no)) return;
    const int col = !Main::okJobPal(Main::noPalPaint, no) ? JGraphics::AQUA
                    : Main::getItem(no) > 0               ? JGraphics::WHITE
                                                          : JGraphics::SILVER;
    Main::paintItmMenu(grp, x, y, w, h, no, col);
}

void paintBtlItems(JGraphics* grp, int, int x, int y, int w, int h, int, int, int, MenuItem* itm) {
    if (!okItm(itm->getCd())) return;
    Main::paintItmMenu(grp, x, y, w, h, itm->getCd(), JGraphics::YELLOW, true);
}

// The caster of the spell rows: in battle the party member, elsewhere the companion.
const Chara* caster() {
    if (Main::isBtl()) return Main::getBattlerPaint(0, Main::noPalPaint);
    return Main::getPalPaint(Main::noPalPaint, "paintMenu1");
}

void paintSpell(JGraphics* grp, int x, int ty, int w, int mgc, int col, int colCost) {
    grp->setColor(col);
    grp->drawStringW(Main::NM_MGC[static_cast<size_t>(mgc)], x + Main::W_MOJI, ty, w - 26);
    const int cost = costOf(mgc);
    if (cost <= 0) return;
    grp->setColor(colCost);
    grp->drawStringRight(":" + std::to_string(cost), x, ty, w - Main::W_MOJI);
}

void paintSpells(JGraphics* grp, int, int x, int y, int w, int h, int, int, int, MenuItem* itm) {
    const int mgc = itm->getCd();
    if (mgc < 0 || !okMgc(mgc)) return;
    const Chara* c = caster();
    if (!c) return;
    if (Main::usableMgcBtlOrField(mgc))
        paintSpell(grp, x, textY(y, h), w, mgc, JGraphics::YELLOW,
                   costOf(mgc) > c->getMp() ? JGraphics::RED : JGraphics::YELLOW);
    else
        paintSpell(grp, x, textY(y, h), w, mgc, JGraphics::GRAY, JGraphics::GRAY);
}

void paintMgcSlot(JGraphics* grp, int, int x, int y, int w, int h, int, int, int, MenuItem* itm) {
    const Pal* p = Main::getPalPaint(Main::noPalPaint, "paintMenu1");
    if (!p) return;
    const int mgc = p->getMgc(itm->getCd());
    if (mgc < 0 || !okMgc(mgc)) return;
    const int col = itm->isAlive() ? JGraphics::YELLOW : JGraphics::GRAY;
    paintSpell(grp, x, textY(y, h), w, mgc, col, col);
}

void paintBtlParty(JGraphics* grp, int, int x, int y, int w, int h, int, int, int, MenuItem* itm) {
    const Battler* b = Main::getBattlerPaint(0, itm->getCd());
    if (!b) return;
    const int s = b->getTopPrioSick();
    int colSick = -1;
    if (s >= 0 && static_cast<size_t>(s) < Main::INF_SICK.size())
        colSick = Main::INF_SICK[static_cast<size_t>(s)].numOr0(Main::IS_COLOR);
    const bool well = colSick < 0;
    const int ty = textY(y, h);
    grp->setColor(well ? JGraphics::WHITE : colSick);
    int bx = x + Main::W_MOJI;
    grp->drawString(Main::getLimitW(grp, b->nm, 60), bx, ty);
    bx += 62;
    // The two blocks share what the cell leaves after the name; "/999" takes 24 of the last 26
    // pixels, so that it stays clear of the next block's label.
    const int wBlock = std::min(60, (x + w - Main::W_MOJI - bx) / 2), wNow = wBlock - 26;
    for (int i = 0; i < 2; ++i, bx += wBlock) {
        const int colBlock = i == 0 ? JGraphics::YELLOW : JGraphics::GREEN;
        std::string label(Main::NM_STS3[static_cast<size_t>(i)]);
        if (i == 0 && !well && static_cast<size_t>(s) < Main::NM_SICK2.size())
            label = Main::NM_SICK2[static_cast<size_t>(s)];
        const int now = b->getHpMp(i), max = b->getSts(i);
        grp->setColor(well ? colBlock : colSick);
        // A long ailment name is squeezed to leave room for three digits.
        grp->drawStringW(label, bx, ty, wNow - grp->stringWidth("999") - 1);
        const int colNow = now < (max >> 1) ? JGraphics::RED : now < max ? COL_ORANGE : colBlock;
        grp->setColor(well ? colNow : colSick);
        grp->drawStringRight(std::to_string(now), bx, ty, wNow);
        grp->setColor(well ? colBlock : colSick);
        grp->drawStringRight("/" + std::to_string(max), bx + wNow, ty, 24);
    }
}

}  // namespace

bool Main::isItmPaint(int no, const std::string& who) {
    if (no >= 0 && static_cast<size_t>(no) < INF_ITM.size() && static_cast<size_t>(no) < NM_ITM.size())
        return true;
    log("<Main#" + who + "> no item: no=" + std::to_string(no), true);
    return false;
}

bool Main::isMgcPaint(int no, const std::string& who) {
    if (no >= 0 && static_cast<size_t>(no) < INF_MGC.size() && static_cast<size_t>(no) < NM_MGC.size())
        return true;
    log("<Main#" + who + "> no magic: no=" + std::to_string(no), true);
    return false;
}

int Main::getSellPrice(int no) {
    if (no < 0 || static_cast<size_t>(no) >= INF_ITM.size()) return 0;
    return static_cast<int>(static_cast<int64_t>(getItmCol(no, II_PRICE)) * 3 / 4);
}

Battler* Main::getBattlerPaint(int group, int pos) {
    if (group >= 0 && group < Battler::SUU_GROUP && pos >= 0 && pos < Battler::SUU_MEMBER &&
        Battler::member[static_cast<size_t>(group)][static_cast<size_t>(pos)])
        return Battler::member[static_cast<size_t>(group)][static_cast<size_t>(pos)].get();
    log("<Main#paint> no battler: pos=" + std::to_string(pos), true);
    return nullptr;
}

void Main::registerItemRows() {
    menuPainters[1300] = paintBtlParty;
    menuPainters[3000] = paintItems;
    menuPainters[3100] = paintBuy;
    menuPainters[3200] = paintSell;
    menuPainters[4000] = paintSlot;
    menuPainters[4100] = paintEquipChoice;
    menuPainters[4200] = paintBtlItems;
    menuPainters[5000] = paintSpells;
    menuPainters[5005] = paintMgcSlot;
}

}  // namespace orv
