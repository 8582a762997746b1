/*
 * Runs a visit to the inn as a chain of steps, each naming the next through NEXT or a message
 * callback. The first menu leads to a paid stay, to a reward that comes back to the same menu, or
 * straight on; a stay, a refusal and a shortage of gold all go on to the poison cure, which ends
 * the visit. The one field gaku holds the stay's fee first and the cure's fee later, so the stay
 * has to be charged before the cure is priced. init must set the first fee before the thread runs.
 */
#include "scene/ThreadInn.h"

#include <algorithm>
#include <cstdint>

#include "Bamen.h"
#include "Chara.h"
#include "Game.h"
#include "HostApi.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

constexpr int SE_STAY = 13, SE_CURE = 12, SE_REWARD = 4;
constexpr int FADE_FRAMES = 20;

// An item number outside the name table gives an empty name instead of an out-of-range read.
std::string itemName(int no) {
    return no >= 0 && static_cast<size_t>(no) < Main::NM_ITM.size() ? Main::NM_ITM[static_cast<size_t>(no)]
                                                                    : "";
}

std::string marked(const std::string& s) {
    return "\\C[15]" + s + "\\C[14]";
}

// No host API counts as no adverts, which leaves the first menu with just its stay and leave rows.
bool offersAdverts() {
    HostApi* h = Game::getHostApi();
    return h && h->isAdMob();
}

}  // namespace

ThreadInn::ThreadInn() = default;

ThreadInn::~ThreadInn() {
    menu.drop();
}

void ThreadInn::init(int gaku1, int maxGaku) {
    // The product is taken in 64 bits so that a large price cannot overflow before the limits
    // apply. With gaku1 30, four alive and maxGaku 100, 120 becomes 100; with maxGaku -1 it stays
    // 120.
    int64_t fee = static_cast<int64_t>(gaku1) * Main::getSuuAlive();
    if (maxGaku >= 0) fee = std::min<int64_t>(fee, maxGaku);
    // A negative price from a variable would pay the party for staying.
    gaku = static_cast<int>(std::clamp<int64_t>(fee, 0, Main::MAX_GOLD));
}

// Of the draws 0 to 9, one gives 3 pieces, three give 2 and six give 1.
int ThreadInn::piecesOf(int draw) {
    if (draw == 0) return 3;
    return draw <= 3 ? 2 : 1;
}

void ThreadInn::setResult(int r) {
    if (host) host->setResult(r);
}

void ThreadInn::run() {
    ThreadCommon::run();
    host = Bamen::getNowScene();
    procTop();
}

// ---- Menus and the fee box -------------------------------------------------------------------

void ThreadInn::showFee() {
    Main::spr->del();
    Main::gakuPaint = gaku;
    Main::spr->init(0, Game::SCR_H - H_FEE, Game::SCR_W, H_FEE);
    Main::spr->startCd(6100);
    Main::spr->startClip();
}

void ThreadInn::startMenu(const std::vector<int>& cds, const std::vector<std::string>& texts) {
    const int rows = static_cast<int>(cds.size());
    // The height follows the row count: four rows take four times H_MENU_ROW plus the two H_WAKU
    // edges. texts and cds are parallel lists, so entry i of one must belong to entry i of the
    // other.
    menu.open(
        {.texts = texts,
         .view = {.x = 0, .y = 0, .w = Game::SCR_W, .h = 2 * Main::H_WAKU + SceneEvent::H_MENU_ROW * rows},
         .rowH = SceneEvent::H_MENU_ROW,
         .codes = cds});
    menu.text()->startClip();
    Softkey::push(Game::getString("modoru"), std::nullopt);
    menu->start();
    Bamen::setPause(true);
    wait();
}

int ThreadInn::closeMenu() {
    // Both answers are read before the menu and its soft keys are removed. Back wins over whatever
    // row the menu reports, and a missing menu also yields -1.
    const bool back = Softkey::getResult() == 0;
    const int cd = menu ? menu->getResultCd() : -1;
    menu.drop();
    Softkey::pop();
    Main::spr->del();
    return back ? -1 : cd;
}

// ---- The first screen ------------------------------------------------------------------------

void ThreadInn::procTop() {
    SceneEvent::stopText();
    // Rewards lead back here too, but a paid stay never does, so this reset cannot wipe out a
    // result of 1.
    setResult(0);
    // A free stay shows no fee box.
    if (gaku > 0) showFee();
    std::vector<int> cds{CD_STAY};
    std::vector<std::string> texts{Game::getString("inngo")};
    if (offersAdverts()) {
        cds.insert(cds.end(), {CD_REV, CD_EXP2X});
        texts.push_back(itemName(NOITM_REV));
        texts.push_back(Game::getString("exp2x"));
    }
    cds.push_back(CD_LEAVE);
    texts.push_back(Game::getString("yameru"));
    startMenu(cds, texts);
    NEXT(procTopChosen);
}

void ThreadInn::procTopChosen() {
    switch (closeMenu()) {
        case CD_REV:
            NEXT(procRev);
            return;
        case CD_EXP2X:
            NEXT(procExp2x);
            return;
        case CD_STAY:
            // Gold equal to the fee is enough. Too little gold skips the stay but still leads to
            // the cure offer.
            if (Main::getGold() < gaku)
                message(Game::getString("gfusoku"), [this] { procDoku(); });
            else
                NEXT(procStay);
            return;
        // Leave and Back (-1) both land here, so poisoned companions are offered the cure even
        // when the stay is declined.
        default:
            NEXT(procDoku);
            return;
    }
}

// ---- The stay ----------------------------------------------------------------------------------

void ThreadInn::procStay() {
    Main::pauseBgm();
    Main::playSe(SE_STAY);
    // The healing and the payment wait for the next step, once the screen has faded out.
    Main::fadeout(FADE_FRAMES, true);
    wait();
    NEXT(procStayed);
}

void ThreadInn::procStayed() {
    setResult(1);
    for (int i = 0; i < Main::SUU_PAL; ++i) {
        // Slots can be empty, so this test has to come before getPal is dereferenced. Fallen
        // companions are restored as well, although init priced the stay by the living ones alone.
        if (!Main::isPal(i)) continue;
        Pal& p = *Main::getPal(i);
        // HP above 0 also lifts the fall; other ailments stay.
        p.setHp(p.getSts(Main::STS_MHP));
        p.setMp(p.getSts(Main::STS_MMP));
    }
    Main::decGold(gaku);
    Main::fadein(FADE_FRAMES, true);
    wait();
    NEXT(procStayEnd);
}

void ThreadInn::procStayEnd() {
    Main::restartBgm();
    NEXT(procDoku);
}

// ---- The poison cure ---------------------------------------------------------------------------

int ThreadInn::countDoku() {
    // Counts ailments, not companions: one companion with two kinds of poison adds 2. The index
    // into sicks is the ailment's kind, and the fallen are left out.
    int n = 0;
    for (int i = 0; i < Main::SUU_PAL; ++i) {
        if (!Main::isPal(i)) continue;
        const Pal& p = *Main::getPal(i);
        if (!p.isAlive()) continue;
        for (size_t k = 0; k < p.sicks.size(); ++k)
            if (p.sicks[k] && Chara::isSickDoku(static_cast<int>(k))) ++n;
    }
    return n;
}

void ThreadInn::procDoku() {
    const int n = countDoku();
    // Without poison no next step is set, and the visit ends with the result the stay left.
    if (n == 0) return;
    // Replaces the stay's fee, so getFee reports the cure from here on. Three poison ailments cost
    // 3 * 8 = 24.
    gaku = n * GAKU_DOKU;
    showFee();
    startMenu({0, 1}, {Game::getString("gdkgo"), Game::getString("yameru")});
    NEXT(procDokuChosen);
}

void ThreadInn::procDokuChosen() {
    // Code 0 is the cure; 1 and Back end the visit, and a result of 1 from an earlier stay
    // remains.
    if (closeMenu() != 0) return;
    if (Main::getGold() < gaku) {
        message(Game::getString("gfusoku"), [] { SceneEvent::stopText(); });
        return;
    }
    Main::playSe(SE_CURE);
    setResult(1);
    // The tests match those of countDoku, so exactly the ailments that were charged for are
    // lifted. Change both loops together.
    for (int i = 0; i < Main::SUU_PAL; ++i) {
        if (!Main::isPal(i)) continue;
        Pal& p = *Main::getPal(i);
        if (!p.isAlive()) continue;
        for (size_t k = 0; k < p.sicks.size(); ++k)
            if (p.sicks[k] && Chara::isSickDoku(static_cast<int>(k))) p.offSick(static_cast<int>(k));
    }
    Main::decGold(gaku);
    SceneEvent::stopText();
}

// ---- Advert rewards ----------------------------------------------------------------------------

void ThreadInn::procRev() {
    // Only an answer of 1 leads to the gift; any other returns to the first menu with nothing
    // given.
    confReward(Game::getString("rewrcvcnf", {itemName(NOITM_REV)}), [this](int r) {
        if (r == 1)
            NEXT(procRevGive);
        else
            NEXT(procTop);
    });
}

void ThreadInn::procRevGive() {
    const int n = piecesOf(Game::getRandomPlus(10));
    Main::addItem(NOITM_REV, n);
    Main::playSe(SE_REWARD);
    const std::string name = marked(itemName(NOITM_REV));
    std::string text;
    // English has separate texts for one piece and for several; the other languages use one text
    // with the number in it.
    if (Game::getLang() == "en")
        text = n == 1 ? Game::getString("tnirsuu1", {name}) : Game::getString("tnirsuus", {name, n});
    else
        text = Game::getString("tnirsuu", {name, n});
    message(text, [this] { procTop(); });
}

void ThreadInn::procExp2x() {
    std::string msg = Game::getString("exp2xConf", {EXP2X_FROM, EXP2X_TO});
    const int left = Main::getVal(Main::NO_VAL_EXP2X);
    // The battles still left are mentioned only when there are some.
    if (left > 0) msg += "\\n" + Game::getString("exp2xZan", {left});
    confReward(
        msg,
        [this](int r) {
            if (r == 1)
                NEXT(procExp2xGive);
            else
                NEXT(procTop);
        },
        "yameru");
}

void ThreadInn::procExp2xGive() {
    // The + 1 makes the upper end reachable: a draw of 0 to 10 on top of 20 gives 20 to 30.
    const int gain = EXP2X_FROM + Game::getRandomPlus(EXP2X_TO - EXP2X_FROM + 1);
    const int now = Game::addLimit(Main::getVal(Main::NO_VAL_EXP2X), gain);
    Main::setVal(Main::NO_VAL_EXP2X, now);
    Main::playSe(SE_REWARD);
    message(Game::getString("exp2xComp", {marked(std::to_string(gain))}) + "\\n" +
                Game::getString("exp2xZan", {now}),
            [this] { procTop(); });
}

}  // namespace orv
