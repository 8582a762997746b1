// The settings of one floor of the dungeon being built: its size, start, complexity, tile set and
// encounter rate, and the pickers of its encounter monsters, boxes and box guards.
#include <algorithm>

#include "Bamen.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Softkey.h"
#include "edit/Editor.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/ThreadEdit.h"
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

constexpr int SUU_SET = 8, COLS_SET = 2, ROWS_SET = 4;
constexpr int SUU_POS = 9, COLS_POS = 3;
constexpr int SUU_DIFF = 16, SUU_LOOKS = 5;
constexpr int ROWS_VALUE = 4;
constexpr int H_LOOKS = 2 * Main::H_WAKU + 72;
// The pickers: a side panel on the left, the list on the right; the item list leaves room for the
// box-count pane under it.
constexpr int W_SIDE = 80, H_COST = 40;
constexpr int ROWS_PAL = 4, ROWS_ITEM = 6, ROWS_BOX = 12;
// CD_ENC and CD_GUARD also tell monsPick2 which of its two lists it is serving, so they must stay
// different.
constexpr int CD_LOOKS = 10210, CD_ENC = 10300, CD_ITEM = 10400, CD_BOX = 10500, CD_GUARD = 10510;
constexpr int CD_PANE_COST = 10110;

// The editor is made on first use and owned by Main, so later steps fetch the same model as long
// as Main keeps it.
Editor& model() {
    if (!Main::editor) Main::editor = std::make_unique<Editor>();
    return *Main::editor;
}

// Codes 0 to n - 1, so upTo(3) gives 0, 1, 2. A negative n is raised to 0 before the cast, which
// would otherwise turn it into a huge size.
std::vector<int> upTo(int n) {
    std::vector<int> v(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
    return v;
}

std::vector<std::string> numbers(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back(std::to_string(i));
    return v;
}

std::vector<std::string> strAry(const char* key, int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back(Game::getStrAry(key, i).value_or(""));
    return v;
}

// A picker's list right of the side panel, h high.
TaskMenuNormal::View side(int rows, int h = Game::SCR_H) {
    return {.x = W_SIDE, .y = 0, .w = Game::SCR_W - W_SIDE, .h = h, .rows = rows};
}

void showPanel(Layer& l, int x, int y, int w, int h, int cd) {
    l.del();
    l.init(x, y, w, h);
    l.startCd(cd);
    l.startClip();
}

}  // namespace

// ---- Shared pieces -----------------------------------------------------------------------------

void ThreadEdit::openGrid(MenuLease& m, const std::vector<int>& cds, int cd, const TaskMenuNormal::View& v,
                          int pos, const std::optional<std::string>& right) {
    m.openDrawn(cds, cd, v);
    showPick(m, v, pos, right, cd);
}

void ThreadEdit::openText(MenuLease& m, const std::vector<std::string>& texts, TaskMenuNormal::View v,
                          int pos, const std::optional<std::string>& right, int cd) {
    // The height is worked out here from the row count, which is why callers leave h unset and the
    // view is taken by value.
    v.h = 2 * Main::H_WAKU + SceneEvent::H_MENU_ROW * v.rows;
    m.open({.texts = texts, .view = v, .rowH = SceneEvent::H_MENU_ROW});
    showPick(m, v, pos, right, cd);
}

void ThreadEdit::showPick(MenuLease& m, const TaskMenuNormal::View& v, int pos,
                          const std::optional<std::string>& right, int cd) {
    LayerMenu& spr = *m->getLayer();
    // The map stays off the windows: the band below the floor pane joins it in one band from the
    // top, the pickers on the right take the right edge (with the pane under the item list).
    if (v.y == H_PANE_FLOOR && v.w == Game::SCR_W)
        spr.startClipDir(0);
    else if (v.x > 0 && v.x + v.w >= Game::SCR_W)
        spr.startClipDir(1);
    else
        spr.startClip();
    // A remembered cursor may lie past the end of the list: position 5 in a list of 3 becomes 2,
    // and an empty list gives 0.
    m->setPos(std::clamp(pos, 0, std::max(0, m->getSuuItem() - 1)));
    // This pair stays on the soft-key stack until an answer step pops it, so each opened menu
    // needs exactly one pop.
    Softkey::push(Game::getString("modoru"), right);
    m->startCd(cd);
    waitPick();
}

// wait() does not hold up the caller: the code after it still runs, which lets the openers draw
// their panes and name the next step once the menu is up.
void ThreadEdit::waitPick() {
    Bamen::setPause(true);
    wait();
}

// Puts the open picker back to taking input without opening it again, so no second soft-key pair
// is pushed; the caller must name the answer step again.
void ThreadEdit::resumePick(int cd) {
    if (menuPick) menuPick->startCd(cd);
    waitPick();
}

void ThreadEdit::dropPick() {
    menuPick.drop();
    Softkey::pop();
}

// Also used with no picker open, by startBoxPick and startGuard. The step runs only once the
// message is over, after a repaint.
void ThreadEdit::refuse(const Refusal& r, plat::co::Step step) {
    if (menuPick) menuPick->pause(0);
    say(r.text(), [step = std::move(step)] {
        Layer::repaintAll();
        step();
    });
}

void ThreadEdit::showFloorPane() {
    Main::floorPaint = floor;
    Main::noItmPaint = ixFloor + 1;
    showPanel(*Main::spr2, 0, 0, Game::SCR_W, H_PANE_FLOOR, CD_PANE_FLOOR);
}

// Takes both shared panes off the screen and leaves the building of the new screen to a later
// step. That step must therefore rely on members, not on locals of the caller.
void ThreadEdit::afresh(plat::co::Step step, const char* name) {
    Main::spr->del();
    Main::spr2->del();
    Layer::repaintAll();
    wait(1);
    next(std::move(step), name);
}

// ---- The settings menu -------------------------------------------------------------------------

void ThreadEdit::startFloorSet() {
    // Entering here starts at the first entry; floorSet alone keeps posMenuFloor, so coming back
    // from a setting lands on the entry just used.
    posMenuFloor = 0;
    floorSet();
}

void ThreadEdit::floorSet() {
    afresh([this] { showFloorSet(); }, "showFloorSet");
}

void ThreadEdit::showFloorSet() {
    floor = model().getFloor(ixFloor);
    openText(menuSet, strAry("edmenus", SUU_SET),
             {.x = 0, .y = H_PANE_FLOOR, .w = Game::SCR_W, .columns = COLS_SET, .rows = ROWS_SET},
             posMenuFloor);
    showFloorPane();
    showPanel(*Main::spr, 0, Game::SCR_H - H_PANE_DUNG, Game::SCR_W, H_PANE_DUNG, CD_PANE_DUNG);
    NEXT(floorSet2);
}

void ThreadEdit::floorSet2() {
    const int res = closeMenu(menuSet);
    Softkey::pop();
    // -1 means the player backed out; other negative results carry no choice and only bring the
    // menu up again.
    if (res == -1) {
        Main::spr2->del();
        Main::spr->del();
        Layer::repaintAll();
        startFloorList();
        return;
    }
    if (res < 0 || res >= SUU_SET) {
        floorSet();
        return;
    }
    posMenuFloor = res;
    Main::spr->del();
    Layer::repaintAll();
    switch (res) {
        // The pickers share posMenuPal as their cursor, so it is reset on entry, lest a position
        // from one list carry over into another.
        case 5:
            posMenuPal = 0;
            startEncPick();
            return;
        case 6:
            posMenuPal = 0;
            startBoxPick();
            return;
        case 7:
            posMenuBox = 0;
            posMenuPal = 0;
            startGuard();
            return;
        default:
            // Width and height are one entry, with V_H reached from V_W, so the later entries are
            // one behind their kind: entry 1 starts kind 2 and entry 4 starts kind 5. The kinds
            // must keep the menu's order.
            startValue(res == 0 ? V_W : res + 1);
            return;
    }
}

// ---- Value settings ----------------------------------------------------------------------------

void ThreadEdit::startValue(int kind) {
    kindValue = kind;
    afresh([this] { showValue(); }, "showValue");
}

void ThreadEdit::showValue() {
    const int kind = kindValue;
    // Indexed by the kind, so the prompts must stand in the order of the kind numbers, 0 to 5.
    static constexpr const char* PROMPTS[] = {"edmsg0", "edmsg1", "edmsg2", "edmsg3", "edmsg4", "edmsg5"};
    SceneEvent::paintText(Game::getString(PROMPTS[kind]));
    const TaskMenuNormal::View band{.x = 0, .y = H_PANE_FLOOR, .w = Game::SCR_W, .rows = ROWS_VALUE};
    // Labels for width and height alike. The menu answers with the index, not the size on the
    // label, and setWix and setHix take that index.
    auto sizes = [] {
        std::vector<std::string> v;
        for (int ix = 0; ix < Floor::SUU_IX; ++ix) v.push_back(std::to_string(Floor::getMenuW(ix)));
        return v;
    };
    switch (kind) {
        case V_W:
            openMenu(menuSet, sizes(), floor->getWix(), 0, H_PANE_FLOOR, Game::SCR_W, ROWS_VALUE);
            break;
        case V_H:
            openMenu(menuSet, sizes(), floor->getHix(), 0, H_PANE_FLOOR, Game::SCR_W, ROWS_VALUE);
            break;
        case V_POS:
            openText(menuSet, strAry("STR_POS", SUU_POS),
                     {.x = band.x, .y = band.y, .w = band.w, .columns = COLS_POS, .rows = SUU_POS / COLS_POS},
                     floor->getPos());
            break;
        case V_DIFF:
            openMenu(menuSet, numbers(SUU_DIFF), floor->getDiffIx(), 0, H_PANE_FLOOR, Game::SCR_W,
                     ROWS_VALUE);
            break;
        case V_LOOKS:
            openGrid(menuSet, upTo(SUU_LOOKS), CD_LOOKS,
                     {.x = band.x, .y = band.y, .w = band.w, .h = H_LOOKS, .columns = SUU_LOOKS, .rows = 1},
                     floor->getLooks());
            break;
        default:
            openMenu(menuSet, numbers(Floor::SUU_IX), floor->getEncIx(), 0, H_PANE_FLOOR, Game::SCR_W,
                     ROWS_VALUE);
            break;
    }
    // The panes after the menu, so that its band from the top leaves them drawn.
    showFloorPane();
    NEXT(value2);
}

void ThreadEdit::value2() {
    const int res = closeMenu(menuSet);
    Softkey::pop();
    SceneEvent::stopText();
    const int kind = kindValue;
    // Backing out of the height returns to the width, which has been stored by then; the other
    // kinds return to the settings menu without a change.
    if (res == -1) {
        if (kind == V_H)
            startValue(V_W);
        else
            floorSet();
        return;
    }
    if (res < 0) {
        startValue(kind);
        return;
    }
    switch (kind) {
        case V_W:
            floor->setWix(res);
            break;
        case V_H:
            floor->setHix(res);
            break;
        case V_POS:
            floor->setPos(res);
            break;
        case V_DIFF:
            floor->setDiffIx(res);
            break;
        case V_LOOKS:
            floor->setLooks(res);
            break;
        default:
            floor->setEncIx(res);
            break;
    }
    Main::spr2->repaint();
    if (kind == V_W)
        startValue(V_H);
    else
        floorSet();
}

// ---- Encounter monsters ------------------------------------------------------------------------

void ThreadEdit::startEncPick() {
    afresh([this] { showEncPick(); }, "showEncPick");
}

void ThreadEdit::showEncPick() {
    Main::floorPaint = floor;
    showPanel(*Main::spr, 0, 0, W_SIDE, Game::SCR_H, CD_ENC);
    openGrid(menuPick, upTo(model().getSuuPal()), CD_ENC, side(ROWS_PAL), posMenuPal,
             Game::getString("edclr"));
    next([this] { monsPick2(CD_ENC); });
}

// The encounter picker (cd CD_ENC) and the guard picker of box posMenuBox share their steps.
void ThreadEdit::monsPick2(int cd) {
    const bool enc = cd == CD_ENC;
    // Captures by value, since refuse and clearAsk call it after this step has returned. It names
    // monsPick2 again with the same cd, which keeps the loop on the same list.
    auto resume = [this, cd] {
        resumePick(cd);
        next([this, cd] { monsPick2(cd); });
    };
    const int sk = Softkey::getResult();
    // Leaving the encounter picker ends in the settings menu, leaving the guard picker in the box
    // list, where posMenuBox still marks the same box.
    if (sk == 0) {
        dropPick();
        Main::spr->del();
        Layer::repaintAll();
        if (enc)
            floorSet();
        else
            startGuard();
        return;
    }
    if (sk == 1) {
        // Without the reset the same key press would be found again when this step next runs.
        Softkey::reset();
        if ((enc ? floor->getSuuEne() : floor->getItem(posMenuBox).getSuuEne()) == 0) {
            resume();
            return;
        }
        clearAsk(
            [this, enc] {
                if (enc)
                    floor->delEnes();
                else
                    floor->getItem(posMenuBox).delEnes();
            },
            resume);
        return;
    }
    if (!menuPick || menuPick->getResult() < 0) {
        resume();
        return;
    }
    posMenuPal = menuPick->getPos();
    const int no = menuPick->getResultCd();
    // Both rules work as a switch: a monster already in the list is taken out before any test, so
    // a removal is not refused. With 3 chosen, picking one of them leaves 2.
    const Refusal r = enc ? pickEnc(model(), *floor, no) : pickGuard(model(), floor->getItem(posMenuBox), no);
    if (r.refused()) {
        refuse(r, resume);
        return;
    }
    Main::spr->repaint();
    menuPick->repaint();
    resume();
}

// Both answers repaint and resume the picker, which is paused under the question; only a yes runs
// clear first.
void ThreadEdit::clearAsk(plat::co::Step clear, plat::co::Step resume) {
    if (menuPick) menuPick->pause(0);
    confirm(
        Game::getString("edmsg6"),
        [clear, resume] {
            clear();
            Layer::repaintAll();
            resume();
        },
        [resume] {
            Layer::repaintAll();
            resume();
        });
}

// ---- Boxes -------------------------------------------------------------------------------------

void ThreadEdit::startBoxPick() {
    if (getOfferItems().empty()) {
        refuse({"ederr3"}, [this] { floorSet(); });
        return;
    }
    afresh([this] { showBoxPick(); }, "showBoxPick");
}

void ThreadEdit::showBoxPick() {
    // Built again here, since this runs in a later step than startBoxPick's check. The item
    // numbers serve as the codes that pickBox receives.
    const std::vector<int> offer = getOfferItems();
    Main::floorPaint = floor;
    showPanel(*Main::spr, 0, 0, W_SIDE, Game::SCR_H, CD_ITEM);
    openGrid(menuPick, offer, CD_ITEM, side(ROWS_ITEM, Game::SCR_H - H_COST), posMenuPal,
             Game::getString("del"));
    // Under the list and inside its band, so after it.
    showPanel(*Main::spr2, W_SIDE, Game::SCR_H - H_COST, Game::SCR_W - W_SIDE, H_COST, CD_PANE_COST);
    NEXT(boxPick2);
}

// Unlike the monster pickers, choosing here only adds: picking the same item again asks for
// another box, and the right soft key takes boxes away.
void ThreadEdit::boxPick2() {
    auto resume = [this] {
        resumePick(CD_ITEM);
        NEXT(boxPick2);
    };
    auto repaint = [this] {
        Main::spr->repaint();
        Main::spr2->repaint();
        menuPick->repaint();
    };
    const int sk = Softkey::getResult();
    if (sk == 0) {
        dropPick();
        Main::spr->del();
        Main::spr2->del();
        Layer::repaintAll();
        floorSet();
        return;
    }
    if (sk == 1) {
        Softkey::reset();
        // Removes the box at the end of the floor's list without asking: from 3 boxes, index 2
        // goes. With none the key changes nothing.
        if (floor->getSuuItem() > 0) {
            floor->delItem(floor->getSuuItem() - 1);
            repaint();
        }
        resume();
        return;
    }
    if (!menuPick || menuPick->getResult() < 0) {
        resume();
        return;
    }
    const Refusal r = pickBox(model(), ixFloor, menuPick->getResultCd());
    if (r.refused()) {
        refuse(r, resume);
        return;
    }
    posMenuPal = menuPick->getPos();
    repaint();
    resume();
}

// ---- Guards ------------------------------------------------------------------------------------

void ThreadEdit::startGuard() {
    if (floor->getSuuItem() == 0) {
        showFloorPane();
        refuse({"ederr9"}, [this] { floorSet(); });
        return;
    }
    afresh([this] { showBoxes(); }, "showBoxes");
}

void ThreadEdit::showBoxes() {
    Main::floorPaint = floor;
    // Needs the box that startGuard has checked for: with none the upper bound would be -1, below
    // the lower one, which std::clamp does not allow.
    posMenuBox = std::clamp(posMenuBox, 0, floor->getSuuItem() - 1);
    // Points at the floor's own box, not a copy, and is set anew in showGuardPick once posMenuBox
    // has changed.
    Main::edItemPaint = &floor->getItem(posMenuBox);
    std::vector<int> cds;
    for (int j = 0; j < floor->getSuuItem(); ++j) cds.push_back(floor->getItem(j).getItem());
    showPanel(*Main::spr, 0, 0, W_SIDE, Game::SCR_H, CD_BOX);
    openGrid(menuPick, cds, CD_BOX, side(ROWS_BOX), posMenuBox);
    NEXT(guardBox2);
}

void ThreadEdit::guardBox2() {
    const int sk = Softkey::getResult();
    // The row index is used, not getResultCd(): two boxes may hold the same item and so share a
    // code.
    const int res = menuPick ? menuPick->getResult() : -1;
    if (sk != 0 && (res < 0 || res >= floor->getSuuItem())) {
        resumePick(CD_BOX);
        NEXT(guardBox2);
        return;
    }
    // Both ways out close the list, and res was read beforehand because the menu is gone after
    // this.
    dropPick();
    if (sk == 0) {
        Main::spr->del();
        Layer::repaintAll();
        floorSet();
        return;
    }
    posMenuBox = res;
    afresh([this] { showGuardPick(); }, "showGuardPick");
}

void ThreadEdit::showGuardPick() {
    Main::edItemPaint = &floor->getItem(posMenuBox);
    showPanel(*Main::spr, 0, 0, W_SIDE, Game::SCR_H, CD_GUARD);
    openGrid(menuPick, upTo(model().getSuuPal()), CD_GUARD, side(ROWS_PAL), posMenuPal,
             Game::getString("edclr"));
    next([this] { monsPick2(CD_GUARD); });
}

}  // namespace orv
