/*
 * Drives the dungeon editor as a chain of menu steps: startEditor loads pictures and asks the
 * server, then come the floor count, the floor list and the main menu, which leads out by test,
 * upload or discard. The edited dungeon lives in Main::editor, and the panes point into it, so
 * replacing it goes through setModel. Every openMenu is matched by closing the menu and popping
 * its softkeys. While the main menu is open, the floor list stays paused beneath it with its own
 * softkey pair.
 */
#include "scene/ThreadEdit.h"

#include <algorithm>

#include "Bamen.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "edit/Editor.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneMain.h"
#include "scene/SceneThread.h"
#include "scene/ThreadLoad.h"
#include "scene/ThreadName.h"
#include "scene/ThreadNet.h"
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

constexpr int SUU_TEST = 3;
constexpr int W_MAIN = 128;

// Creates the editor on first use, so callers need no null check. The reference is invalid once
// setModel has replaced the model, so fetch it anew in each step.
Editor& model() {
    if (!Main::editor) Main::editor = std::make_unique<Editor>();
    return *Main::editor;
}

}  // namespace

ThreadEdit::ThreadEdit() : snSub(std::make_unique<SceneThread>()) {}

ThreadEdit::~ThreadEdit() = default;

void ThreadEdit::init(int t, int a) {
    type = t;
    asrt = a;
    sumiMsgReplay = false;
}

void ThreadEdit::run() {
    ThreadCommon::run();
    SceneEvent::stopText();
    if (Bamen* sn = Bamen::getNowScene()) sn->setResult(0);
    // Kind 3 is kind 1 with the own mark set. It is folded into 1 after the mark is stored, so the
    // branches below need not know it.
    Main::setVal(NO_VAL_OWN, asrt == 3 ? 1 : 0);
    if (asrt == 3) asrt = 1;
    if (asrt == 1) {
        startBrowse();
        return;
    }
    if (asrt == 2) {
        Main::setFlg(FLG_RATE, false);
        startRate();
        return;
    }
    startEditor();
}

void ThreadEdit::finish() {
    Main::spr->del();
    Layer::repaintAll();
    Main::log("<ThreadEdit#finish> asrt=" + std::to_string(asrt));
}

// ---- Shared pieces -----------------------------------------------------------------------------

void ThreadEdit::openMenu(MenuLease& m, const std::vector<std::string>& texts, int pos, int x, int y, int w,
                          int rows, const std::optional<std::string>& right, int cd) {
    const int h = 2 * Main::H_WAKU + SceneEvent::H_MENU_ROW * rows;
    // A negative y centres the menu in the band taken by the floor pane and the floor list, not on
    // the whole screen. A menu taller than that band starts at 0. A negative x centres it across
    // the screen: on a width of 240, a menu of 128 starts at 56.
    const int yBand = H_PANE_FLOOR + 2 * Main::H_WAKU + SceneEvent::H_MENU_ROW * SUU_ROW_LIST;
    if (y < 0) y = std::max(0, (yBand - h) / 2);
    openText(m, texts, {.x = x < 0 ? (Game::SCR_W - w) / 2 : x, .y = y, .w = w, .rows = rows}, pos, right,
             cd);
}

// Gives -1 for the left softkey, -2 for the right one and otherwise the menu's result. The result
// is read before the drop, which gives up the menu. The softkey pair is left for the caller to
// pop.
int ThreadEdit::closeMenu(MenuLease& m) {
    const int sk = Softkey::getResult();
    const int res = m.result();
    m.drop();
    if (sk == 0) return -1;
    if (sk == 1) return -2;
    return res;
}

// Any answer but 0 counts as no. The callbacks run inside the step, with the next step already
// cleared, so whatever they name themselves takes effect.
void ThreadEdit::confirm(const std::string& msg, plat::co::Step onYes, plat::co::Step onNo) {
    SceneThread::startMenuConfirm(msg);
    wait();
    next([this, onYes = std::move(onYes), onNo = std::move(onNo)] {
        const int answer = SceneThread::stopMenuConfirm();
        next(nullptr);
        if (answer == 0)
            onYes();
        else
            onNo();
    });
}

// The step runs after the sub-thread has ended and reads its outcome from snSub. The next runSub
// replaces that thread, so the result must be read before then.
void ThreadEdit::runSub(std::shared_ptr<plat::co::Thread> t, plat::co::Step step, const char* name) {
    snSub->init(std::move(t));
    snSub->start();
    wait();
    next(std::move(step), name);
}

// ---- Entry ---------------------------------------------------------------------------------------

void ThreadEdit::setModel(std::unique_ptr<Editor> ed) {
    // The panes' floor and box belong to the model that goes.
    Main::floorPaint = nullptr;
    Main::edItemPaint = nullptr;
    Main::edEnes.clear();
    // The assignment destroys the old model, which is why the pointers into it are cleared first.
    Main::editor = std::move(ed);
    // A leftover test flag would make startEditor try to resume with the new model.
    Main::setFlg(FLG_TEST, false);
}

void ThreadEdit::startEditor() {
    // The flag is read and cleared at once, so one test run allows one resume.
    const bool resume = Main::getFlg(FLG_TEST);
    Main::setFlg(FLG_TEST, false);
    // Only the player's own dungeon being built resumes: after a download, a discard, a new game or
    // another player's save there is nothing of the player's to go back to.
    if (resume && model().getMode() == Editor::EDITING && model().isOwn()) {
        // Resumed work counts as changed, so backing out of the floor count asks first.
        changed = true;
        dropLostRoster();
        posMenu = 0;
        startFloorList();
        return;
    }
    posMenu = posMenuMain = posMenuFloor = posMenuPal = posMenuBox = 0;
    model().init();
    changed = false;
    queuePictures();
    // Named ahead of the early return, so edItems follows whether or not there are pictures to
    // load.
    NEXT(edItems);
    if (Main::bmpEneWork.empty()) return;
    auto t = std::make_shared<ThreadLoad>(nullptr, false, &Main::bmpEneWork);
    t->start();
    join(t);
}

void ThreadEdit::queuePictures() {
    // Pictures left in the queue from elsewhere would otherwise be loaded along with the roster's.
    Main::clearBmpEneWork();
    const Editor& ed = model();
    for (int i = 0; i < ed.getSuuPal(); ++i)
        if (const Pal* p = ed.getPal(i)) Main::addWorkAndToTail(Main::getImgJob(p->job));
}

// Removes enemies from floors and item boxes when their roster number no longer leads to a
// companion, so that later steps do not meet a number without an entry.
void ThreadEdit::dropLostRoster() {
    Editor& ed = model();
    auto lost = [&ed](int no) {
        if (ed.getPal(no)) return false;
        Main::log("<ThreadEdit#dropLostRoster> roster entry gone: no=" + std::to_string(no));
        return true;
    };
    for (int f = 0; f < ed.getSuuFloor(); ++f) {
        Floor* fl = ed.getFloor(f);
        if (!fl) continue;
        // Runs backwards because a removal moves the later entries down. Going upwards, removing
        // entry 1 would put entry 2 in its place and skip it.
        for (int k = fl->getSuuEne() - 1; k >= 0; --k)
            if (lost(fl->getEne(k))) fl->delEne(k);
        for (int j = 0; j < fl->getSuuItem(); ++j) {
            EdItem& box = fl->getItem(j);
            for (int k = box.getSuuEne() - 1; k >= 0; --k)
                if (lost(box.getEne(k))) box.delEne(k);
        }
    }
}

void ThreadEdit::edItems() {
    Main::initSortItem();
    for (int k = 0; k < Main::SUU_ITM_SORT; ++k) Main::sortItem(k);
    NEXT(edConf);
}

void ThreadEdit::edConf() {
    auto net = std::make_shared<ThreadNet>();
    net->init(ThreadNet::MODE_DUNG_CONF);
    runSub(
        net, [this] { edConf2(); }, "edConf2");
}

void ThreadEdit::edConf2() {
    // A negative result ends the editor before any floor menu opens.
    if (snSub->getResult() < 0) {
        finish();
        return;
    }
    // A missing or unreadable entry gives no value, and the editor then goes on without asking.
    auto it = ThreadNet::varDungList.find("keika");
    const std::optional<int> keika =
        it == ThreadNet::varDungList.end() ? std::nullopt : NetReply::toInt(it->second);
    // Only a value below the limit brings the question. One equal to it passes.
    if (keika && *keika < HOUR_RESEND) {
        confirm(
            Game::getString("edcnf", {HOUR_RESEND, *keika}), [this] { startFloorCount(); },
            [this] { finish(); });
        return;
    }
    startFloorCount();
}

// ---- Floor count ---------------------------------------------------------------------------------

void ThreadEdit::startFloorCount() {
    Editor& ed = model();
    // The mode matters later too: startEditor resumes only a dungeon that is in EDITING.
    if (ed.isEmpty()) ed.setMode(Editor::EDITING);
    SceneEvent::paintText(Game::getString("edflr0"));
    std::vector<std::string> rows;
    for (int n = 1; n <= SUU_MAX_FLOOR; ++n) rows.push_back(Game::getString("edflrs", {n}));
    // Rows count from 0 and floors from 1, so a dungeon of 3 floors puts the cursor on row 2.
    openMenu(menuCount, rows, ed.getSuuFloor() - 1, 0, 0, Game::SCR_W, SUU_ROW_COUNT);
    NEXT(floorCount2);
}

void ThreadEdit::floorCount2() {
    const int res = closeMenu(menuCount);
    Softkey::pop();
    if (res == -1) {
        // With nothing changed there is nothing to lose, so the question is skipped.
        if (!changed) {
            SceneEvent::stopText();
            finish();
            return;
        }
        confirm(
            Game::getString("edcnf0"), [this] { finish(); }, [this] { startFloorCount(); });
        return;
    }
    if (res < 0) {
        startFloorCount();
        return;
    }
    Editor& ed = model();
    const int n = res + 1;
    // Set by any choice, even the present count or a reduction that is then declined.
    changed = true;
    posMenu = 0;
    // Picking row 4 asks for 5 floors. A dungeon of 3 gets two new ones, and one that has 5
    // already goes straight to the list.
    if (n >= ed.getSuuFloor()) {
        while (ed.getSuuFloor() < n) ed.addFloor(std::make_unique<Floor>());
        SceneEvent::stopText();
        startFloorList();
        return;
    }
    // The callback runs in a later step, so the wanted count has to be kept in a field.
    suu = n;
    confirm(
        Game::getString("edcnf1"),
        [this] {
            model().delFloor(suu);
            Layer::repaintAll();
            startFloorList();
        },
        [this] { startFloorCount(); });
}

// ---- Floor list ----------------------------------------------------------------------------------

void ThreadEdit::startFloorList() {
    // The windows let what is under them show through: the map redraws the screen for a frame
    // first, so nothing of the screens before stays under the panes.
    afresh([this] { showFloorList(); }, "showFloorList");
}

void ThreadEdit::showFloorList() {
    Editor& ed = model();
    const int n = ed.getSuuFloor();
    // The remembered row may lie past the end after floors were removed. The inner max keeps the
    // upper bound from falling below 0 when there are no floors, which std::clamp does not allow.
    posMenu = std::clamp(posMenu, 0, std::max(0, n - 1));
    Main::noItmPaint = posMenu + 1;
    Main::floorPaint = n > 0 ? ed.getFloor(posMenu) : nullptr;
    std::vector<std::string> rows;
    for (int k = 1; k <= n; ++k) rows.push_back(Game::getString("edflrs2", {k}));
    // The list first: its band from the top keeps the map off, and the panes shown after it lie
    // over it.
    openMenu(menuList, rows, posMenu, 0, H_PANE_FLOOR, Game::SCR_W, SUU_ROW_LIST, Game::getString("menu"),
             CD_FLOOR_LIST);
    Main::spr2->init(0, 0, Game::SCR_W, H_PANE_FLOOR);
    Main::spr2->startCd(CD_PANE_FLOOR);
    Main::spr2->startClip();
    Main::spr->init(0, Game::SCR_H - H_PANE_DUNG, Game::SCR_W, H_PANE_DUNG);
    Main::spr->startCd(CD_PANE_DUNG);
    Main::spr->startClip();
    NEXT(floorList2);
}

void ThreadEdit::floorList2() {
    const int sk = Softkey::getResult();
    // The right softkey opens the main menu over the list. The list is only paused and its softkey
    // pair stays pushed, so the way back must remove both.
    if (sk == 1) {
        posMenu = menuList ? std::max(0, menuList->getPos()) : 0;
        if (menuList) menuList->pause(0);
        NEXT(startMainMenu);
        return;
    }
    const int res = closeMenu(menuList);
    Softkey::pop();
    if (res == -1) {
        Main::spr2->del();
        Main::spr->del();
        Layer::repaintAll();
        startFloorCount();
        return;
    }
    // A result without a floor behind it just builds the list again.
    if (res < 0 || res >= model().getSuuFloor()) {
        startFloorList();
        return;
    }
    posMenu = res;
    // Only the lower pane goes here. The upper one stays up while the chosen floor is edited.
    Main::spr->del();
    Layer::repaintAll();
    ixFloor = res;
    floor = model().getFloor(res);
    startFloorSet();
}

// Undoes what showFloorList put up: the menu, its softkey pair and both panes. endEditor needs it
// because the main menu leaves the list open.
void ThreadEdit::closeFloorList() {
    menuList.drop();
    Softkey::pop();
    Main::spr2->del();
    Main::spr->del();
    Layer::repaintAll();
}

// ---- Main menu -----------------------------------------------------------------------------------

void ThreadEdit::startMainMenu() {
    std::vector<std::string> rows;
    for (int i = 0; i < 5; ++i) rows.push_back(Game::getStrAry("edmenu", i).value_or(""));
    openMenu(menuMain, rows, posMenuMain, -1, -1, W_MAIN, static_cast<int>(rows.size()));
    NEXT(mainMenu2);
}

void ThreadEdit::mainMenu2() {
    const int res = closeMenu(menuMain);
    Softkey::pop();
    // The main menu's pair is already popped. The paused list and its pair go too, since
    // startFloorList opens a fresh one.
    if (res < 0) {
        menuList.drop();
        Softkey::pop();
        startFloorList();
        return;
    }
    posMenuMain = res;
    switch (res) {
        case 0:
            startName();
            return;
        case 1:
            startMuzu();
            return;
        case 2:
            startTest();
            return;
        case 3:
            confirm(
                Game::getString("edcnf2"), [this] { startUpload(); }, [this] { startMainMenu(); });
            return;
        // Row 4, the last one, throws the dungeon away after a confirmation.
        default:
            confirm(
                Game::getString("edcnf0"), [this] { endEditor(true); }, [this] { startMainMenu(); });
            return;
    }
}

void ThreadEdit::startName() {
    // The empty pair covers the list's softkeys during the name entry and is popped first thing
    // afterwards.
    Softkey::push(std::nullopt, std::nullopt);
    auto t = std::make_shared<ThreadName>(model().getNm(), LEN_NM, Game::getStrAry("edmenu", 0).value_or(""));
    t->init(0);
    runSub(
        t,
        [this] {
            Softkey::pop();
            // Any result but 1 leaves the old name in place.
            if (snSub->getResult() == 1) model().setNm(ThreadName::getNm());
            Layer::repaintAll();
            startMainMenu();
        },
        nullptr);
}

void ThreadEdit::startMuzu() {
    std::vector<std::string> rows;
    for (int i = 0; i < 5; ++i) rows.push_back(Game::getStrAry("STR_MUZU", i).value_or(""));
    // menuMain is free for reuse, as mainMenu2 has closed it. posMenuMain is left alone, so the
    // main menu reopens on the same row.
    openMenu(menuMain, rows, model().getMuzu(), -1, -1, W_MAIN, static_cast<int>(rows.size()));
    next([this] {
        const int res = closeMenu(menuMain);
        Softkey::pop();
        if (res >= 0) {
            model().setMuzu(res);
            // The lower pane is still up and is redrawn after the setting changes.
            Main::spr->repaint();
        }
        startMainMenu();
    });
}

void ThreadEdit::startTest() {
    std::vector<std::string> rows;
    for (int k = 1; k <= SUU_TEST; ++k) rows.push_back(Game::getString("edmenu" + std::to_string(k)));
    openMenu(menuMain, rows, 0, -1, -1, W_MAIN, SUU_TEST);
    next([this] {
        const int res = closeMenu(menuMain);
        Softkey::pop();
        if (res < 0) {
            startMainMenu();
            return;
        }
        // The mode counts from 0 while the labels count from 1: choosing edmenu2 stores 1.
        model().modeTest = res;
        if (SceneMain::snField) SceneMain::snField->setResult(RES_ED_DUNG);
        // The flag and the kept model belong together. endEditor(false) leaves the dungeon in
        // Main::editor, and startEditor uses the flag to return to it.
        Main::setFlg(FLG_TEST, true);
        endEditor(false);
    });
}

// ---- Upload --------------------------------------------------------------------------------------

void ThreadEdit::startUpload() {
    // Outside debug mode a dungeon that fails isAriMons is not sent. The player gets a message and
    // returns to the main menu.
    if (!model().isAriMons() && !Main::isDebug()) {
        message(Game::getString("ederr12"), [this] {
            SceneEvent::stopText();
            startMainMenu();
        });
        return;
    }
    Softkey::push(std::nullopt, std::nullopt);
    auto net = std::make_shared<ThreadNet>();
    net->init(ThreadNet::MODE_DUNG_SEND);
    runSub(
        net, [this] { upload2(); }, "upload2");
}

void ThreadEdit::upload2() {
    // Popped before the result is checked, because both outcomes must remove the pair pushed by
    // startUpload.
    Softkey::pop();
    if (snSub->getResult() < 0) {
        startMainMenu();
        return;
    }
    endEditor(true);
}

void ThreadEdit::endEditor(bool empty) {
    // The panes are taken down before the model is replaced, because they show floors that belong
    // to it.
    closeFloorList();
    SceneEvent::stopText();
    // Upload and discard leave an empty dungeon behind, while a test run keeps the model.
    if (empty) setModel(std::make_unique<Editor>());
    finish();
}

}  // namespace orv
