/*
 * Lets the player type and confirm a name and, in modes 1 and 2, pick a look from a setup menu.
 * Most screens are a pair of steps: the first opens the menu or box, pushes soft keys, pauses and
 * waits; the one ending in End checks for an answer, queues itself again if there is none, then
 * closes the screen and pops the keys. Every push needs its matching pop on the way out. The typed
 * text travels in the static wnm, and reaches Main::playerNm only after confirmation in the setup
 * modes.
 */
#include "scene/ThreadName.h"

#include "Bamen.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Softkey.h"
#include "U16.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

constexpr int CD_ENTRY = 12000;
constexpr int CD_BOX = 12100;
constexpr int CD_GRID = 12100;
constexpr int H_ROW = 20;
constexpr int Y_BOX = 76, H_BOX = 56;
constexpr int GRID_COLS = 8, GRID_ROWS = 6;

void show(Layer& l, int x, int y, int w, int h, int cd) {
    // Steps such as procSetup are entered repeatedly, so a layer that is still alive is left as it
    // is.
    if (l.isAlive()) return;
    l.init(x, y, w, h);
    l.startCd(cd);
}

}  // namespace

ThreadName::ThreadName(const std::string& defo, int len, const std::string& title) {
    // wnm, lenMax and msg are static, so constructing another ThreadName replaces the values of an
    // earlier one.
    wnm = defo;
    lenMax = len;
    msg = title == "xxxxx" ? Game::getString("nmfs") : title;
}

ThreadName::~ThreadName() {
    // The text box was given this object as its listener, so the input is cancelled before the
    // object goes away.
    Game::cancelInput(this);
    menu.drop();
}

void ThreadName::init(int p) {
    para = p;
}

std::string ThreadName::whyBad(const std::string& nm, int len) {
    if (nm.empty()) return Game::getString("errinput", {"1"});
    // A negative limit counts as 0; cast directly to size_t it would become enormous and let every
    // length pass. Characters outside the basic plane count as two units, so six of them make 12
    // and fail a limit of 10.
    if (u16::length(nm) > static_cast<size_t>(len < 0 ? 0 : len)) return Game::getString("pwerr0", {len});
    if (std::optional<std::string> ch = Game::checkName(nm)) {
        // A backslash would start message markup: the full-width yen sign stands for it.
        return Game::getString("pwerr1", {*ch == "\\" ? std::string("\xEF\xBF\xA5") : *ch});
    }
    return "";
}

void ThreadName::endInput(const std::string& str) {
    wnm = Game::getStrTrim(str);
    // Set before the pause is lifted, so procInputEnd finds the flag already true when it resumes.
    gotInput = true;
    Bamen::setPause(false);
}

void ThreadName::setResult(int r) {
    // With no current scene the result is dropped.
    if (Bamen* sn = Bamen::getNowScene()) sn->setResult(r);
}

void ThreadName::run() {
    ThreadCommon::run();
    SceneEvent::stopText();
    // Starting from 0 means that a path which ends without setting a result reads as back.
    setResult(0);
    isCmnd = false;
    if (para == 1 || para == 2) {
        isCmnd = para == 2;
        // Decides what a confirmed name leads to: with a step set, the flow returns there; with
        // null, the thread ends with result 1.
        backFromInput = &ThreadName::procSetup;
        NEXT(procSetup);
        return;
    }
    backFromInput = nullptr;
    NEXT(procInput);
}

// ---- Menus and messages ------------------------------------------------------------------------

void ThreadName::openText(const std::vector<std::string>& rows, int pos) {
    if (!sprText) sprText = std::make_unique<LayerMenuText>(3);
    menu.take(sprText.get());
    // Item codes are the row indices, so the answers tested later follow the order of rows.
    for (size_t i = 0; i < rows.size(); ++i) menu->addItem(static_cast<int>(i));
    menu->setPageRow(static_cast<int>(rows.size()));
    // The height is 20 per row plus the top and bottom frame: three rows take 60 plus twice
    // H_WAKU.
    menu->startView(0, 0, Game::SCR_W, static_cast<int>(rows.size()) * H_ROW + 2 * Main::H_WAKU);
    sprText->setYohaku(Main::W_WAKU, Main::H_WAKU);
    sprText->addMojis(rows);
    menu->setPos(pos);
    menu->start();
}

void ThreadName::closeMenu() {
    // The menu lets go of its layer before that layer is deleted. Both layers are checked because
    // the text menus and the grid share this one lease.
    menu.drop();
    if (sprText) sprText->del();
    if (sprGrid) sprGrid->del();
}

void ThreadName::closeBox() {
    if (sprBox) sprBox->del();
    Layer::repaintAll();
}

void ThreadName::message(const std::string& text, Step step) {
    ThreadCommon::message(text, [this, step] { (this->*step)(); });
}

// ---- The text box ------------------------------------------------------------------------------

void ThreadName::procInput() {
    // The step to return to when whyBad rejects the name. wnm keeps the rejected text, so the box
    // reopens with it for correction.
    backFunc = &ThreadName::procInput;
    if (!sprInput) sprInput = std::make_unique<Layer>();
    show(*sprInput, 0, 0, Game::SCR_W, Game::SCR_H, CD_ENTRY);
    Main::noItmPaint = lenMax;
    // The screens below must not take the soft keys while the box is open.
    Softkey::push(std::nullopt, std::nullopt);
    // Cleared before the box opens; clearing it afterwards could wipe out an answer that had
    // already arrived.
    gotInput = false;
    Game::startInput(this, wnm, lenMax, Main::X_INPUT_BOX, Main::Y_INPUT_BOX);
    Bamen::setPause(true);
    wait();
    NEXT(procInputEnd);
}

void ThreadName::procInputEnd() {
    // Only the box's own closing goes on; a pause cleared by a screen before it is waited out.
    if (!gotInput) {
        Bamen::setPause(true);
        wait();
        NEXT(procInputEnd);
        return;
    }
    Softkey::pop();
    if (sprInput) sprInput->del();
    Layer::repaintAll();
    const std::string err = whyBad(wnm, lenMax);
    if (!err.empty()) {
        message(err, backFunc);
        return;
    }
    message(Game::getString("cnfokit", {wnm}), &ThreadName::procConfirm);
}

void ThreadName::procConfirm() {
    SceneEvent::paintText(Game::getString("cnfokit", {wnm}));
    // The cursor starts on the second row, which returns to typing, so accepting the name takes a
    // deliberate move.
    openText({Game::getString("yes"), Game::getString("iie"), Game::getString("cnslinput")}, 1);
    Softkey::push(std::nullopt, std::nullopt);
    Bamen::setPause(true);
    wait();
    NEXT(procConfirmEnd);
}

// On false the pause and wait are already set up, and the caller must queue its own step again and
// return. A null menu leaves only the soft keys to answer.
bool ThreadName::answered(const TaskMenu* m) {
    if ((m && m->getResult() >= 0) || Softkey::getResult() >= 0) return true;
    Bamen::setPause(true);
    wait();
    return false;
}

void ThreadName::procConfirmEnd() {
    if (!answered(menu.get())) {
        NEXT(procConfirmEnd);
        return;
    }
    // Read before closeMenu, which drops the menu. It is -1 when a soft key gave the answer.
    const int r = menu ? menu->getResult() : -1;
    closeMenu();
    Softkey::pop();
    SceneEvent::stopText();
    Layer::repaintAll();
    if (r == 0) {
        setResult(1);
        if (!backFromInput) return;
        Main::playerNm = wnm;
        // Result 1 is kept for finishing the whole setup, so a name confirmed on the way back to
        // the menu leaves it at 0.
        setResult(0);
        // Captured by value: reading the member pointer inside the lambda trips a false
        // maybe-uninitialized warning in the sanitizer build.
        const Step back = backFromInput;
        next([this, back] { (this->*back)(); });
        return;
    }
    if (r == 1) {
        NEXT(procInput);
        return;
    }
    if (isCmnd) NEXT(procSetup);
}

// ---- The setup menu ----------------------------------------------------------------------------

void ThreadName::procSetup() {
    Layer::repaintAll();
    if (!sprBox) sprBox = std::make_unique<Layer>();
    show(*sprBox, 0, Y_BOX, Game::SCR_W, H_BOX, CD_BOX);
    std::vector<std::string> rows{Game::getString("nmfs0"), Game::getString("nmfs1")};
    // The deciding row and the second soft key exist only in mode 1. In mode 2 the menu is left by
    // the back key alone.
    if (para == 1) rows.push_back(Game::getString("kettei"));
    openText(rows, posSetup);
    Softkey::push(Game::getString("modoru"),
                  para == 1 ? Softkey::Label(Game::getString("nmfs2")) : Softkey::Label(std::nullopt));
    Bamen::setPause(true);
    wait();
    NEXT(procSetupEnd);
}

void ThreadName::procSetupEnd() {
    if (!answered(menu.get())) {
        NEXT(procSetupEnd);
        return;
    }
    // Both answers are read before the menu and keys are closed, and the soft keys are tested
    // first, so they win over a menu choice.
    const int sk = Softkey::getResult();
    const int r = menu ? menu->getResult() : -1;
    closeMenu();
    Softkey::pop();
    if (sk == 0) {
        setResult(0);
        closeBox();
        // A new look shows on the field at once.
        if (isCmnd) SceneField::changeControl(0, true);
        return;
    }
    if (sk == 1) {
        setResult(-1);
        closeBox();
        return;
    }
    // Remembered so that the menu reopens with the cursor on the row last chosen.
    if (r >= 0) posSetup = r;
    switch (r) {
        case 0:
            NEXT(procGrid);
            return;
        case 1:
            backFromInput = &ThreadName::procSetup;
            NEXT(procInput);
            return;
        case 2:
            // A negative playerChr means no look has been chosen. The look is checked before the
            // name, and either lack leads back to the menu after a message.
            if (Main::playerChr < 0) {
                message(Game::getString("nmfs3"), &ThreadName::procSetup);
                return;
            }
            if (Main::playerNm.empty()) {
                message(Game::getString("nmfs4"), &ThreadName::procSetup);
                return;
            }
            SceneThread::startMenuConfirm(Game::getString("cnfok"));
            wait();
            NEXT(procKetteiEnd);
            return;
        default:
            NEXT(procSetup);
    }
}

void ThreadName::procKetteiEnd() {
    if (!answered(SceneThread::getMenuConfirm())) {
        NEXT(procKetteiEnd);
        return;
    }
    const int answer = SceneThread::stopMenuConfirm();
    // Only the first answer completes the setup with result 1; any other reopens the menu with
    // look and name kept.
    if (answer == 0) {
        closeBox();
        setResult(1);
        return;
    }
    NEXT(procSetup);
}

// ---- The character grid ------------------------------------------------------------------------

void ThreadName::procGrid() {
    if (!sprGrid) sprGrid = std::make_unique<LayerMenu>();
    menu.take(sprGrid.get());
    // Item codes are character numbers, which lets procGridEnd store the chosen code directly. A
    // page holds 8 by 6, or 48, of them.
    for (int i = 0; i < Main::SUU_CHR_KIND; ++i) menu->addItem(i);
    menu->setSuuColum(GRID_COLS);
    menu->setPageCR(GRID_COLS, GRID_ROWS);
    menu->startView(0, 0, Game::SCR_W, Game::SCR_H);
    sprGrid->setYohaku(Main::W_WAKU, Main::H_WAKU);
    if (Main::playerChr >= 0) menu->setPos(Main::playerChr);
    menu->startCd(CD_GRID);
    Softkey::push(Game::getString("modoru"), std::nullopt);
    Bamen::setPause(true);
    wait();
    NEXT(procGridEnd);
}

void ThreadName::procGridEnd() {
    if (!answered(menu.get())) {
        NEXT(procGridEnd);
        return;
    }
    const int sk = Softkey::getResult();
    MenuItem* itm = menu && menu->getResult() >= 0 ? menu->getResultItem() : nullptr;
    const int cd = itm ? itm->getCd() : -1;
    closeMenu();
    Softkey::pop();
    // The back key, or a code outside the known characters, leaves the present look unchanged.
    if (sk != 0 && cd >= 0 && cd < Main::SUU_CHR_KIND) Main::playerChr = cd;
    NEXT(procSetup);
}

void ThreadName::clearStatics() {
    wnm.clear();
    lenMax = 10;
    msg.clear();
}

}  // namespace orv
