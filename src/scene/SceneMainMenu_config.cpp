// The main menu's settings: a list whose rows change their value at once or open the magic order,
// the auto-save switches, the pad layouts and the languages. Leaving the list writes the settings;
// they take effect at once either way.
#include <algorithm>
#include <memory>
#include <string>

#include "Game.h"
#include "HostApi.h"
#include "Layer.h"
#include "Main.h"
#include "Softkey.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMain.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "scene/ThreadLoad.h"
#include "task/TaskLoad.h"
#include "task/TaskMenuNormal.h"

namespace orv {

namespace {

constexpr int CD_CONFIG = 8500, CD_AUTO_SV = 8510, CD_LANG = 8530;
// These are the item codes startConfig adds, 0 upwards, and chooseConfig switches on them. The
// layout row comes last, so leaving it out shifts no other row.
constexpr int ROW_SOUND = 0, ROW_BGM = 1, ROW_SE = 2, ROW_SPD_TEXT = 3, ROW_SPD_MOVE = 4, ROW_HOKOU = 5,
              ROW_KIOKU = 6, ROW_YURE = 7, ROW_LVUP = 8, ROW_IKKATSU = 9, ROW_MGC = 10, ROW_AUTO_SV = 11,
              ROW_NO_CONF_RES = 12, ROW_CONF_ESC = 13, ROW_LANG = 14, ROW_PTN = 15;
constexpr int SUU_VOL = 5, SUU_SPD_TEXT = 5, SUU_SPD_MOVE = 4;
// Set: no question about a monster already waiting at the office.
constexpr int NO_FLG_NO_CONF_RES = 992;
constexpr int X_SUB = 20, W_SUB = 200, H_ROW = 20;
constexpr int Y_AUTO_SV = 60, Y_LANG = 40;
constexpr int X_PTN = 40, Y_PTN = 10, W_PTN = 160;
constexpr int FRAMES_MUKI = 10;

// Steps to the following value and wraps round: with n = 5, 3 gives 4 and 4 gives 0. A negative or
// too large stored value also restarts at 0.
int next(int v, int n) {
    return v + 1 >= n || v < 0 ? 0 : v + 1;
}

}  // namespace

// ---- Settings list -------------------------------------------------------------------------------

void SceneMainMenu::startConfig() {
    // The menu is on lease and shared with the equipment and magic screens, so leaveConfig has to
    // drop it before the main menu returns.
    menuEquip.take(sprMenuEquip.get());
    // The layout row only on a phone: a screen much longer than it is wide.
    const bool phone = Game::isAfa && !(Main::game && Main::game->isTablet());
    const int n = SUU_CONFIG + (phone ? 1 : 0);
    for (int row = 0; row < n; ++row) menuEquip->addItem(row);
    // At most 11 of the 15 or 16 rows make up a page; the others are reached by paging.
    menuEquip->setPageRow(ROWS_CONFIG);
    menuEquip->startView(0, 0, Game::SCR_W, Game::SCR_H);
    sprMenuEquip->setYohaku(Main::W_WAKU, Main::H_WAKU);
    menuEquip->setPos(0);
    menuEquip->startCd(CD_CONFIG);
    Softkey::push(Game::getString("modoru"), std::nullopt);
}

// The sub-lists come back through phase 830, which clears any text, repaints and reactivates the
// settings list. goTo stores the phase less one and returns false, so it suits only a return
// straight out of update.
bool SceneMainMenu::backToConfig() {
    return goTo(830);
}

// Undoes startConfig: the soft keys are popped and the lease dropped before the settings are
// written. When saveConfig answers true the scene waits before phase 890 looks at the outcome;
// otherwise it goes there directly.
bool SceneMainMenu::leaveConfig() {
    Softkey::pop();
    menuEquip.drop();
    sprMenuEquip->del();
    Layer::repaintAll();
    if (Main::saveConfig()) return wait(890);
    return goTo(890);
}

// Applies the row chosen. Rows that change a value in place end with active(), which redraws the
// list and waits in phase 802 again; rows that open something pause the list first and come back
// through phase 830.
bool SceneMainMenu::chooseConfig(int row) {
    auto active = [this] {
        menuEquip->repaint();
        menuEquip->startCd(CD_CONFIG);
        return wait(802);
    };
    switch (row) {
        case ROW_SOUND:
            if (Main::isSoundOn()) {
                Main::setFlgSound(false);
                Main::stopBgm();
                return active();
            }
            Main::setFlgSound(true);
            // Sounds are loaded the first time they are switched on. The music can start only
            // after that, so the loader runs with the list paused and phase 850 starts it; once
            // loaded, it starts here.
            if (!Game::loadedSound) {
                menuEquip->pause(0);
                runSub(std::make_shared<ThreadLoad>(snSub.get(), true), 850);
                return true;
            }
            SceneField::setBgm();
            return active();
        case ROW_BGM:
            Main::volBgm = next(Main::volBgm, SUU_VOL);
            Main::pauseBgm();
            Main::restartBgm();
            return active();
        case ROW_SE:
            Main::volSe = next(Main::volSe, SUU_VOL);
            // Plays one effect so that the new volume can be judged at once.
            Main::playSe(0);
            return active();
        case ROW_SPD_TEXT: {
            Main::spdText = next(Main::spdText, SUU_SPD_TEXT);
            menuEquip->pause(0);
            // Shows the sample line three times at the new speed. The separator is a backslash
            // followed by n, two characters left for the text code to interpret, not a real line
            // break.
            const std::string line = Game::getString("testspd");
            SceneEvent::startText(line + "\\n" + line + "\\n" + line);
            return wait(830);
        }
        case ROW_SPD_MOVE:
            Main::spdMove = next(Main::spdMove, SUU_SPD_MOVE);
            return active();
        case ROW_HOKOU:
            // Clearing the flag takes effect at once, but setting it needs a confirmation: phase
            // 860 sets it only on answer 0, and any other answer leaves it clear.
            if (Main::getFlg(Main::NO_FLG_OLD_HOKOU)) {
                Main::setFlg(Main::NO_FLG_OLD_HOKOU, false);
                return active();
            }
            menuEquip->pause(0);
            SceneThread::startMenuConfirm(Game::getString("cnfksns"));
            return wait(860);
        case ROW_KIOKU:
            Main::useKioku = !Main::useKioku;
            return active();
        case ROW_YURE:
            Main::yureType = Main::yureType == 1 ? 0 : 1;
            return active();
        case ROW_LVUP:
            Main::skipLvup = Main::skipLvup == 0 ? 1 : 0;
            return active();
        case ROW_IKKATSU:
            Main::flgIkkatsu = !Main::flgIkkatsu;
            return active();
        case ROW_MGC:
            menuEquip->pause(0);
            // No phase is set here, so startMagicOrder has to choose the one that follows.
            startMagicOrder();
            return true;
        case ROW_AUTO_SV:
            menuEquip->pause(0);
            return goTo(1200);
        case ROW_NO_CONF_RES:
            Main::setFlg(NO_FLG_NO_CONF_RES, !Main::getFlg(NO_FLG_NO_CONF_RES));
            return active();
        case ROW_CONF_ESC:
            Main::needConfEsc = !Main::needConfEsc;
            return active();
        case ROW_LANG:
            menuEquip->pause(0);
            return goTo(1500);
        case ROW_PTN:
            menuEquip->pause(0);
            return goTo(1305);
    }
    // An unknown row changes nothing and just reactivates the list.
    return active();
}

bool SceneMainMenu::updateConfig() {
    switch (phase) {
        case 800:
            startConfig();
            return wait(802);
        case 802:
            // The back key is looked at before the list, so it wins if both have an answer.
            if (Softkey::getResult() == 0) return leaveConfig();
            if (menuEquip->getResult() < 0) return wait(802);
            return chooseConfig(menuEquip->getResultCd());
        case 830:
            SceneEvent::stopText();
            Layer::repaintAll();
            // When the lease is already gone there is no list to return to, so the main menu is
            // started instead.
            if (!menuEquip) return restartMain();
            menuEquip->startCd(CD_CONFIG);
            return wait(802);
        case 850:
            SceneField::setBgm();
            return goTo(830);
        case 860: {
            // Waits only while a question exists and is unanswered; if there is none,
            // stopMenuConfirm decides at once.
            if (const TaskMenu* q = SceneThread::getMenuConfirm(); q && q->getResult() < 0) return wait(860);
            if (SceneThread::stopMenuConfirm() == 0) Main::setFlg(Main::NO_FLG_OLD_HOKOU, true);
            return goTo(830);
        }
        case 890:
            // Our stores answer at once; a failed write is told whatever the answer was.
            if (!Main::isSaveOk()) {
                // The message stays until the wait ends, and phase 892 removes it. A successful
                // write skips straight to 892.
                SceneEvent::startText(Game::getString("sverr303"));
                return wait(892);
            }
            return goTo(892);
        case 892:
            SceneEvent::stopText();
            Layer::repaintAll();
            return restartMain();
    }
    return true;
}

// ---- Auto-save, layout and language lists -------------------------------------------------------

void SceneMainMenu::startMenuSub(int n, int cd, int pos, int y) {
    // Opens the list used by both the auto-save switches and the languages. The menu and its layer
    // are created on first use and kept, as the equipment screen shares them; init clears the
    // former rows. Each call pushes soft keys, which the phase that closes the list has to pop.
    if (!menuItem) {
        menuItem = std::make_unique<TaskMenuNormal>(SUU_ITEM_KIND + 1);
        sprMenuItem = std::make_unique<LayerMenu>();
    }
    menuItem->init();
    menuItem->setLayer(sprMenuItem.get());
    for (int i = 0; i < n; ++i) menuItem->addItem(i);
    // All rows share one page, and the page size stays at least 1 even for an empty list. Three
    // rows give a height of 60 plus both borders.
    menuItem->setPageRow(std::max(n, 1));
    menuItem->startView(X_SUB, y, W_SUB, n * H_ROW + 2 * Main::H_WAKU);
    sprMenuItem->setYohaku(Main::W_WAKU, Main::H_WAKU);
    menuItem->setPos(pos);
    menuItem->startCd(cd);
    Softkey::push(Game::getString("modoru"), std::nullopt);
}

// Opens the layout list on the title scene's shared menu. Names and colours go by row, while the
// stored setting is a pattern number, so PTN_HAICHI turns it into the cursor row: pattern 3 sits
// on row 6. A pattern out of range puts the cursor on row 0.
void SceneMainMenu::startLayout() {
    const int n = static_cast<int>(PTN_HAICHI.size());
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(Game::getStrAry("strsPtn", i).value_or(""));
    TaskMenuNormal* m = &SceneMain::menu.open(
        {.texts = names, .view = {.x = X_PTN, .y = Y_PTN, .w = W_PTN, .h = n * H_ROW + 2 * Main::H_WAKU}});
    for (int i = 0; i < n; ++i) SceneMain::menu.text()->setCol(i, colsPtn[static_cast<size_t>(i)]);
    const int p = Main::ptnHaichi;
    const int pos = p >= 0 && p < n ? PTN_HAICHI[static_cast<size_t>(p)] : 0;
    Main::log("SceneMainMenu 1305 ptnHaichi=" + std::to_string(p) + " menuPos=" + std::to_string(pos));
    m->setPos(pos);
    m->start();
    Softkey::push(Game::getString("modoru"), std::nullopt);
}

// The shared menu has to be given back together with its soft keys, or the settings list would
// keep the wrong ones.
void SceneMainMenu::closeLayout() {
    closeMenuShared();
    Layer::repaintAll();
}

bool SceneMainMenu::chooseLayout() {
    TaskMenuNormal* m = SceneMain::menu.get();
    const int row = m->getResultCd();
    // Searches PTN_HAICHI backwards, from row to pattern: row 6 is found at index 3, so it means
    // pattern 3, and row 0 means pattern 6. A row not found counts as the present pattern.
    const auto found = std::find(PTN_HAICHI.begin(), PTN_HAICHI.end(), row);
    const int p = found == PTN_HAICHI.end() ? Main::ptnHaichi : static_cast<int>(found - PTN_HAICHI.begin());
    // Choosing the layout already in use turns nothing and only reactivates the list.
    if (p == Main::ptnHaichi) {
        m->start();
        return wait(1310);
    }
    // The scene is paused before the host is asked, because a turn answered with 2 finishes later.
    Bamen::setPause(true);
    const int res = Game::changeMuki(Game::getHostApi(), p);
    if (res == 0) {
        SceneEvent::startText(Game::getString("mkerr"));
        return wait(1320);
    }
    // Kept aside until phase 1315, so a refused turn leaves ptnHaichi as it was.
    ptnNew = p;
    if (Main::taskLoad) {
        Main::taskLoad->init(FRAMES_MUKI, Game::getString("mking"));
        Main::taskLoad->start();
    }
    // 2: the turn is under way; applying it ends the pause.
    if (res == 2) {
        // The phase is set directly, without wait or goTo, so that the pause set above stays in
        // force until the turn is applied.
        phase = 1315;
        return true;
    }
    Bamen::setPause(false);
    return goTo(1315);
}

bool SceneMainMenu::updateConfigSub() {
    const int sk = Softkey::getResult();
    switch (phase) {
        case 1200:
            Main::noItmPaint = 0;
            startMenuSub(static_cast<int>(Main::autoSvs.size()), CD_AUTO_SV, 0, Y_AUTO_SV);
            // The description box starts below two rows, at 60 + 40 plus both borders. A third
            // switch would make the list run into it.
            Main::sprItem->init(0, Y_AUTO_SV + 2 * H_ROW + 2 * Main::H_WAKU, Game::SCR_W,
                                2 * Main::NY_LINE + 2 * (Main::H_WAKU + Main::H_MOJI));
            Main::sprItem->startCd(CD_AUTO_SV);
            return wait(1210);
        case 1210: {
            if (sk == 0) {
                Softkey::pop();
                menuItem->stop();
                Main::sprItem->del();
                Layer::repaintAll();
                return backToConfig();
            }
            if (menuItem->getResult() < 0) return wait(1210);
            // The clamp keeps the index inside autoSvs. The list then restarts, so several
            // switches can be flipped in one visit, until the back key closes it.
            const int r = std::clamp(menuItem->getResultCd(), 0, static_cast<int>(Main::autoSvs.size()) - 1);
            Main::autoSvs[static_cast<size_t>(r)] = !Main::autoSvs[static_cast<size_t>(r)];
            menuItem->repaint();
            menuItem->startCd(CD_AUTO_SV);
            return wait(1210);
        }
        case 1305:
            startLayout();
            return wait(1310);
        case 1310:
            if (sk == 0) {
                closeLayout();
                return backToConfig();
            }
            if (!SceneMain::menu || SceneMain::menu->getResult() < 0) return wait(1310);
            return chooseLayout();
        case 1315:
            if (Main::taskLoad) Main::taskLoad->stop();
            // The new pattern becomes the setting only here, once the turn has gone through.
            Main::ptnHaichi = ptnNew;
            Layer::repaintAll();
            return goTo(1320);
        // Reached after a refused turn as well as a completed one: removes the error text, if
        // there is one, and reactivates the layout list, which stayed open.
        case 1320:
            SceneEvent::stopText();
            Layer::repaintAll();
            SceneMain::menu->start();
            return wait(1310);
        case 1500: {
            // The cap of 256 keeps the list within the 257 items startMenuSub allocates.
            const int n = std::min(static_cast<int>(Game::getStrAry0("langs").size()), SUU_ITEM_KIND);
            // The inner max keeps the upper bound from going below 0 with no languages, since
            // clamp needs its bounds in order.
            startMenuSub(n, CD_LANG, std::clamp(Main::lang, 0, std::max(n - 1, 0)), Y_LANG);
            return wait(1510);
        }
        case 1510:
            if (sk == 0) {
                Softkey::pop();
                menuItem->stop();
                Layer::repaintAll();
                return backToConfig();
            }
            if (menuItem->getResult() < 0) return wait(1510);
            Main::lang = menuItem->getResultCd();
            // The list and its soft keys go before the notice appears; phase 830 then removes the
            // notice and reactivates the settings list beneath.
            menuItem->stop();
            Softkey::pop();
            // The texts in use stay; the next start reads the language from the settings.
            SceneEvent::startText(Game::getString("langCaution"));
            return wait(830);
    }
    return true;
}

}  // namespace orv
