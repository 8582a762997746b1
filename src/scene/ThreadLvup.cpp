/*
 * Applies a companion's earned levels as a chain of steps: up1 raises the level and records the
 * gains, viewSts puts up the panel, magic and magic2 handle newly learned magic, and checkNext
 * either starts another raise or lets the thread finish. When too much magic is known, the
 * magicForget steps loop, one slot per round, until the count fits. init must come before run,
 * since it supplies the companion. With needView false the gain and learning texts are skipped,
 * but the forget dialogue still appears.
 */
#include "scene/ThreadLvup.h"

#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "task/TaskMenuNormal.h"

namespace orv {

namespace {

std::string nmMgc(int m) {
    // The sign is tested before the cast because a negative number would turn into a huge index. A
    // number outside the table gives an empty name.
    return m >= 0 && static_cast<size_t>(m) < Main::NM_MGC.size() ? Main::NM_MGC[static_cast<size_t>(m)] : "";
}

}  // namespace

ThreadLvup::ThreadLvup(ThreadBtl* battle) : btl(battle) {}

ThreadLvup::~ThreadLvup() {
    // Members are destroyed in reverse order, so sprMenu would go before the menu that took it.
    // Dropping the menus here first avoids that.
    releaseMenus();
}

void ThreadLvup::init(int no, bool view) {
    noPal = no;
    Main::noPalPaint = no;
    pal = Main::getPal(no);
    needView = view;
}

bool ThreadLvup::checkUp(const Pal& p) {
    return p.getLv() < Pal::MAX_LV && p.exp >= p.getExpOfLv(p.getLv() + 1);
}

std::string ThreadLvup::str(const std::string& key, const std::vector<std::string>& args) {
    if (btl) return btl->btlStr(key, args);
    return Game::getString(key, std::vector<Game::StrArg>(args.begin(), args.end()));
}

// Callers queue the step that follows with NEXT; checkNext queues none, so its text is the last
// thing shown.
void ThreadLvup::startText(const std::string& text) {
    SceneThread::startText(text);
    wait();
}

std::vector<int> ThreadLvup::usableSlots() const {
    std::vector<int> out;
    for (int ix = 0; ix < Pal::SUU_MGC; ++ix)
        if (pal->getMgc(ix) >= 0) out.push_back(ix);
    return out;
}

bool ThreadLvup::fadesQuiet() const {
    return !needView && !btl;
}

void ThreadLvup::releaseMenus() {
    menu.drop();
    menu2.drop();
    if (sprMenu) sprMenu->del();
}

// ---- The raise -------------------------------------------------------------------------------

void ThreadLvup::run() {
    if (Main::game) Main::game->initTouch();
    if (Softkey::getSuu() > 0) Softkey::pop();
    ThreadCommon::run();
    // Without a companion from init there is nothing to raise, so the thread logs this and ends
    // with no step queued.
    if (!pal) {
        addLog("ThreadLvup pal=NULL");
        return;
    }
    up1();
}

void ThreadLvup::up1() {
    if (btl) btl->setViewSprs(true);
    // A copy, because changeLv may rewrite sts and the gains are the difference. With a first stat
    // of 40 before and 46 after, ups[0] is 6.
    const std::array<int, 7> old = pal->sts;
    svLv = pal->getLv();
    // Several levels can be gained in one go, so ups and svLv span the whole jump and not just its
    // last level.
    pal->changeLv(pal->getLvOfExp());
    for (size_t i = 0; i < ups.size(); ++i) ups[i] = pal->sts[i] - old[i];
    pal->setZouHpMp(ups[0], ups[1]);
    viewSts();
}

void ThreadLvup::viewSts() {
    if (btl) btl->setViewSprs(false);
    Main::spr->init(0, 0, Game::SCR_W, 160);
    Main::spr->startCd(CD_PANEL);
    Main::spr->startClip();
    if (!needView) {
        magic();
        return;
    }
    startText(str("lvup", {pal->getName(), std::to_string(pal->getLv())}));
    NEXT(magic);
}

void ThreadLvup::magic() {
    std::string lines;
    for (int ix = 0; ix < Pal::SUU_MGC; ++ix) {
        const int m = pal->getMgc(ix);
        // Only magic that is new since svLv is announced: the slot must hold something now and
        // nothing at the old level. After a jump from 4 to 7, a slot filled at 6 is listed and one
        // filled at 3 is skipped.
        if (m < 0 || pal->getMgcAtLv(ix, svLv) >= 0) continue;
        if (!lines.empty()) lines += "\\n";  // the message line break
        lines += str("oboeta", {nmMgc(m)});
    }
    if (lines.empty()) {
        magicEnd();
        return;
    }
    if (!needView) {
        magic2();
        return;
    }
    startText(lines);
    NEXT(magic2);
}

void ThreadLvup::magic2() {
    if (pal->getSuuMgc() <= Main::MAX_SUU_MAGIC) {
        magicEnd();
        return;
    }
    // This fade-in is paired with the fade-out in magicForget, which runs once the count is back
    // within the limit.
    if (fadesQuiet()) Main::fadein(1, false);
    startText(str("ngoboe0", {std::to_string(Main::MAX_SUU_MAGIC)}));
    NEXT(magicForget);
}

// ---- The forget dialogue ---------------------------------------------------------------------

void ThreadLvup::magicForget() {
    Main::spr->del();
    // Counted afresh in each round, as magicForget5 comes back here after a slot is forgotten. If
    // the limit were 8 and 10 were known, the dialogue would run twice, with over at 2 and then 1.
    const int over = pal->getSuuMgc() - Main::MAX_SUU_MAGIC;
    if (over <= 0) {
        if (fadesQuiet()) Main::fadeout(1, false);
        magicEnd();
        return;
    }
    startText(str("ngoboe1", {std::to_string(over)}));
    NEXT(magicForget2);
}

void ThreadLvup::magicForget2() {
    // The list has no back key; an empty pair over the caller's keys leaves them for it to pop.
    Softkey::push(std::nullopt, std::nullopt);
    SceneEvent::stopText();
    Layer::repaintAll();
    Main::noItmPaint = -1;
    Main::sprItem->init(0, 160, Game::SCR_W, 40);
    Main::sprItem->startCd(CD_DETAIL);
    if (!sprMenu) sprMenu = std::make_unique<LayerMenuText>(Pal::SUU_MGC);
    menu.take(sprMenu.get());
    const std::vector<int> slots = usableSlots();
    // Each item carries its slot number, not its row. With slots 0, 2 and 5 usable, the second row
    // returns 2, which magicForget3 can use directly as a slot.
    for (int ix : slots) menu->addItem(ix);
    menu->setSuuColum(2);
    menu->setPageCR(2, 8);
    menu->startView(0, 0, Game::SCR_W, 160);
    sprMenu->setYohaku(Main::W_WAKU, Main::H_WAKU);
    for (size_t k = 0; k < slots.size(); ++k) {
        const int ix = slots[k];
        sprMenu->addMoji(nmMgc(pal->getMgc(ix)));
        // Marks magic whose learning level equals the present level. setCol takes the row k, while
        // mgcLvs is indexed by the slot ix.
        if (pal->mgcLvs[static_cast<size_t>(ix)] == pal->getLv())
            sprMenu->setCol(static_cast<int>(k), JGraphics::YELLOW);
    }
    showList();
}

void ThreadLvup::showList() {
    menu->startCd(CD_FORGET);
    Bamen::setPause(true);
    wait();
    NEXT(magicForget3);
}

void ThreadLvup::magicForget3() {
    ixForget = menu->getResultCd();
    // A result that names no filled slot puts the list up again, so the dialogue can't be left
    // without a choice.
    if (ixForget < 0 || ixForget >= Pal::SUU_MGC || pal->getMgc(ixForget) < 0) {
        showList();
        return;
    }
    menu->pause(0);
    // The cursor starts on the second row, which goes back, so forgetting takes a deliberate move.
    // Only result 0 forgets; any other result returns to the list.
    menu2
        .open({.texts = {Game::getString("wasureru", {nmMgc(pal->getMgc(ixForget))}),
                         Game::getString("modoru")},
               .view = {.x = 0, .y = 190, .w = Game::SCR_W, .h = 50},
               .pos = 1})
        .start();
    Bamen::setPause(true);
    wait();
    NEXT(magicForget4);
}

void ThreadLvup::magicForget4() {
    const int answer = menu2->getResultCd();
    menu2.drop();
    if (answer != 0) {
        showList();
        Layer::repaintAll();
        return;
    }
    // The name is looked up through the slot, so the text has to be built before forgetMgc changes
    // that slot.
    startText(str("wasureta", {nmMgc(pal->getMgc(ixForget))}));
    pal->forgetMgc(ixForget);
    NEXT(magicForget5);
}

void ThreadLvup::magicForget5() {
    sprMenu->del();
    menu.drop();
    Main::sprItem->del();
    // Takes off the empty key pair pushed in magicForget2. The next round pushes its own, so
    // pushes and pops stay balanced.
    Softkey::pop();
    magicForget();
}

// ---- The end ---------------------------------------------------------------------------------

void ThreadLvup::magicEnd() {
    Main::spr->del();
    SceneEvent::stopText();
    Layer::repaintAll();
    checkNext();
}

void ThreadLvup::checkNext() {
    if (pal->getLv() >= Pal::MAX_LV) {
        if (needView) startText(str("lvmax2"));
        return;
    }
    // Reads the experience again after the raise, and starts over from up1 if a further level is
    // already due.
    if (checkUp(*pal)) up1();
}

void ThreadLvup::clearStatics() {
    ups.fill(0);
    svLv = 0;
}

}  // namespace orv
