// The menu cursor hook: keeps the selection statics in step with the cursor of the menus that
// stand beside a detail panel, and flags the panels that show them.
#include "Game.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "edit/Editor.h"
#include "edit/Floor.h"
#include "scene/SceneMainMenu.h"
#include "scene/ThreadBtl.h"
#include "scene/ThreadEquip.h"

namespace orv {

namespace {

// A panel that is not open has no layer; the selection is still stored and just not drawn.
void repaint(const std::unique_ptr<Layer>& l) {
    if (l) l->repaint();
}

// A companion code: -1 or a slot without a companion changes nothing.
bool okPal(int itmCd) {
    // The range test has to come first, as isPal is asked about valid slots here.
    return itmCd >= 0 && itmCd < Main::SUU_PAL && Main::isPal(itmCd);
}

void hookSeed(int, int, int itmCd) {
    if (!okPal(itmCd)) return;
    Main::noPalPaint = itmCd;
    repaint(Main::sprUpSts);
}

void hookEquipPal(int, int, int itmCd) {
    if (!okPal(itmCd)) return;
    Main::noPalPaint = itmCd;
    repaint(ThreadEquip::sprDetail);
    // Compares against the slot of the item under the cursor in noItmPaint. The values must be in
    // aryUpSts before sprUpSts is repainted.
    Main::setUpStsWorn(itmCd, Main::getEquipAt(Main::noItmPaint));
    repaint(Main::sprUpSts);
}

void hookOffice(int, int, int itmCd) {
    if (!okPal(itmCd)) return;
    Main::noPalPaint = itmCd;
    repaint(Main::spr);
    // Popping before pushing keeps the stack at the same depth however often the cursor moves,
    // while the second label follows the companion. The menu must therefore have pushed an entry
    // of its own before this runs.
    Softkey::pop();
    Softkey::push(Game::getString("modoru"),
                  Main::hasZanMgc(itmCd) ? Softkey::Label(Game::getString("zanmgc")) : std::nullopt);
}

void hookItem(int, int, int itmCd) {
    Main::noItmPaint = itmCd;
    repaint(Main::sprItem);
    repaint(Main::sprItemTop);
}

void hookQuantity(int, int, int itmCd) {
    Main::suuItmPaint = itmCd;
    repaint(Main::spr2);
}

void hookEntry(int, int, int itmCd) {
    Main::noItmPaint = itmCd;
    repaint(Main::sprItem);
}

void hookEquipChoice(int, int, int itmCd) {
    Main::noItmPaint = itmCd;
    repaint(Main::sprUpSts);
}

// The code is a slot, not a magic number: it is looked up in the companion chosen in noPalPaint,
// so that must be set first. Without a companion the panel gets -1.
void hookMgcSlot(int, int, int itmCd) {
    const Pal* p = Main::getPalPaint(Main::noPalPaint, "updateMenu");
    Main::noItmPaint = p ? p->getMgc(itmCd) : -1;
    repaint(Main::sprItem);
}

void hookFloor(int, int pos, int) {
    // Floors are numbered from 1 for display: cursor position 0 shows floor 1. A position past the
    // last floor leaves floorPaint null.
    Main::noItmPaint = pos + 1;
    Main::floorPaint =
        Main::editor && pos >= 0 && pos < Main::editor->getSuuFloor() ? Main::editor->getFloor(pos) : nullptr;
    repaint(Main::spr2);
}

void hookBox(int, int pos, int) {
    Floor* f = Main::floorPaint;
    // Depends on the floor that hookFloor chose. The pointer refers to the item itself, so it
    // holds only while that item stays in place.
    Main::edItemPaint = f && pos >= 0 && pos < f->getSuuItem() ? &f->getItem(pos) : nullptr;
    repaint(Main::spr);
}

void hookPlayMode(int, int, int itmCd) {
    Main::noItmPaint = itmCd;
    repaint(Main::spr);
}

}  // namespace

// Ties menu codes to hooks. A hook receives the cursor position as its second argument and the
// entry's code as its third; a second assignment to the same menu code would replace the first.
void Main::registerHooks() {
    menuHooks[1005] = hookSeed;
    menuHooks[1050] = hookEquipPal;
    for (int cd : {1012, 1013, 1014}) menuHooks[cd] = hookOffice;
    for (int cd : {3000, 3100, 3200}) menuHooks[cd] = hookItem;
    menuHooks[3010] = [](int, int, int itmCd) { SceneMainMenu::changeKindItem(itmCd); };
    menuHooks[3150] = hookQuantity;
    for (int cd : {4000, 8510}) menuHooks[cd] = hookEntry;
    menuHooks[4100] = hookEquipChoice;
    menuHooks[5005] = hookMgcSlot;
    // The level-up's forget list.
    menuHooks[7100] = hookMgcSlot;
    // Battle command input: the target cursor on the sprites, the magic and item panel.
    menuHooks[1300] = [](int, int, int itmCd) { ThreadBtl::changeSelPal(itmCd); };
    menuHooks[1400] = [](int, int, int itmCd) { ThreadBtl::changeSelEne(itmCd); };
    for (int cd : {4200, 5000}) menuHooks[cd] = hookEntry;
    menuHooks[10110] = hookFloor;
    menuHooks[10500] = hookBox;
    menuHooks[10900] = hookPlayMode;
}

void Main::resetSelection() {
    noPalPaint = 0;
    noItmPaint = 0;
    suuItmPaint = 0;
    posEquipPaint = 0;
    noMgcChgPaint = -1;
    aryUpSts.fill(0);
    wval.fill(0);
    gakuPaint = 0;
    // Cleared together, because edItemPaint refers to an item of floorPaint.
    floorPaint = nullptr;
    edItemPaint = nullptr;
}

}  // namespace orv
