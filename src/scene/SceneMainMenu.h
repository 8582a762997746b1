#pragma once
// The field's main menu: the entry list with the gold box and the companion list, the companion
// screen with its status pages and renaming, quit, quick save, dismount and the item screen with the
// field use of items. One instance lives as long as the field; it ends with -1 (closed), -9 (quit),
// -12 (dismount) or -100 - k (warp k).
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "Bamen.h"
#include "JGraphics.h"
#include "task/MenuLease.h"

namespace plat::co {
class Thread;
}

namespace orv {

class Layer;
class LayerMenu;
class LayerMenuText;
class Pal;
class SceneThread;
class TaskMenu;
class TaskMenuNormal;

class SceneMainMenu : public Bamen {
public:
    ORV_CLASS(SceneMainMenu)
    // Back to the start-up state; the registry calls it when it is (re)built.
    static void clearStatics();
    static constexpr int RES_CLOSE = -1, RES_QUIT = -9, RES_LAND = -12;
    // Entries of the list; 9 is present only while flying.
    static constexpr int E_ITEM = 0, E_MAGIC = 1, E_PAL = 2, E_EQUIP = 3, E_PARTY = 4, E_RECORD = 5,
                         E_CONFIG = 6, E_QUIT = 7, E_SAVE = 8, E_LAND = 9;
    static constexpr int SUU_PG_MGC = 10;
    static constexpr int MAX_SUU_WORP = 16;
    static constexpr int SUU_KIND = 7, SUU_ITEM_KIND = 256;
    static constexpr int KEIZU_JOB = 31;

    SceneMainMenu();
    ~SceneMainMenu() override;

    // ---- Pad layouts ---------------------------------------------------------------------------
    // The row of each layout pattern 0-9 in the layout list, and each row's colour: upright, turned
    // to one side, turned to the other.
    static constexpr std::array<int, 10> PTN_HAICHI{2, 3, 4, 6, 7, 8, 0, 1, 5, 9};
    static constexpr std::array<int, 10> colsPtn{
        JGraphics::WHITE, JGraphics::WHITE,  JGraphics::GREEN,  JGraphics::GREEN,  JGraphics::GREEN,
        JGraphics::GREEN, JGraphics::YELLOW, JGraphics::YELLOW, JGraphics::YELLOW, JGraphics::YELLOW};

    // ---- What the companion status page reads while the menu is on top --------------------------
    static inline int pgMgc = 0;
    static int getPgMgc(const Pal& pal);
    static bool hasPrevMgc(const Pal& pal);
    static bool hasNextMgc(const Pal& pal);
    // Answers whether the main menu is the scene on top of the stack; unset, it is not.
    static inline std::function<bool()> onTop;
    static bool isOnTop() { return onTop && onTop(); }
    // The cursor hook of the item kind tabs: shows the list of kind and describes its cursor item.
    static void changeKindItem(int kind);

    // ---- For the screens and the tests -------------------------------------------------------------
    static SceneMainMenu* get() { return instance; }
    TaskMenuNormal* getMenuMain() const { return menuMain.get(); }
    TaskMenuNormal* getMenuPal() const { return menuPal.get(); }
    TaskMenuNormal* getMenuItemKind() const { return menuItemKind.get(); }
    TaskMenuNormal* getMenuItems(int kind) const;
    TaskMenuNormal* getMenuSort() const { return menuSort.get(); }
    TaskMenuNormal* getMenuWorp() const { return menuWorp.get(); }
    LayerMenuText* getSprMenu() const { return sprMenu.get(); }
    SceneThread* getSub() const { return snSub.get(); }
    // Row colours of the entry list as it was last built.
    int getRowCol(int entry) const;

    // The pass over the whole party, shared with the magic screen.
    void initPalAll(int phaseNext);
    bool nextPalAll();
    void setMenuPalDefo(int mgc);
    void startMenuWorp(int h, int rows);
    void stopMenuWorp();

    // ---- Equipment screen ------------------------------------------------------------------------
    TaskMenuNormal* getMenuEquipSlots() const { return menuEquip.get(); }
    TaskMenuNormal* getMenuEquipItems() const { return menuItem.get(); }
    TaskMenuNormal* getMenuEquipFrom() const { return menuChgMgc.get(); }
    // ---- Field magic and the magic order -----------------------------------------------------------
    // Opens the magic order; the settings screen calls it with its own list left inactive.
    void startMagicOrder();
    TaskMenuNormal* getMenuMagic() const { return menuEquip.get(); }
    TaskMenuNormal* getMenuChgMgc() const { return menuChgMgc.get(); }
    int getPosMgcChg() const { return posMgcChg; }

protected:
    bool update() override;

private:
    bool goTo(int n) {
        phase = n - 1;
        return false;
    }
    // Waits on the menus and soft keys started; the next phase reads them.
    bool wait(int next);
    void makeMenuPal();
    void startMain();
    bool restartMain();
    void endScene(int res);
    void runSub(std::shared_ptr<plat::co::Thread> t, int next);
    bool updateMain();
    bool updatePal();
    bool updateStatus();
    // The status page waits for a fresh key or tap.
    bool waitStatus();
    bool updateItem();
    // Phases of updateItem, given the soft key pressed.
    bool kindAnswered(int sk);
    bool itemAnswered(int sk);
    bool itemTargetAnswered(int sk);
    bool itemAllAnswered(int sk);
    bool openSort();
    bool sortAnswered(int sk);
    bool warpAnswered(int sk);
    bool updateQuit();
    // Renaming: runs the name entry; renamed applies its answer.
    void startRename(int slot);
    void renamed();
    // Item screen.
    void openItems();
    void buildKind(int kind);
    void showKind(int kind);
    void closeItems();
    int kindNow() const;
    TaskMenuNormal* listNow() const;
    void startPalTarget(int cd, bool defo);
    void stopPalTarget();
    void useItem();
    void useSeed(int slot);
    void rebuildKindActive();

    static inline SceneMainMenu* instance = nullptr;

    MenuLease menuMain;
    MenuLease menuPal;
    std::unique_ptr<LayerMenuText> sprMenu;
    std::unique_ptr<LayerMenu> sprPal;
    std::unique_ptr<Layer> sprDetail;
    std::unique_ptr<SceneThread> snSub;
    std::array<int, 10> rowCols{};
    int noPalNm = 0;
    int noPalSts = 0;
    bool withLand = false;

    // Item screen.
    std::unique_ptr<TaskMenuNormal> menuItemKind;
    std::unique_ptr<LayerMenuText> sprMenuItemKind;
    std::array<std::unique_ptr<TaskMenuNormal>, SUU_KIND> menuItems;
    std::array<std::unique_ptr<LayerMenu>, SUU_KIND> sprMenuItems;
    MenuLease menuSort;
    std::unique_ptr<LayerMenuText> sprMenuSort;
    MenuLease menuWorp;
    std::unique_ptr<LayerMenuText> sprMenuWorp;
    int svPrioMenuPal = 0;
    int noItemUse = -1;
    int phasePalAll = 0;
    int noPalNow = -1;
    Pal* palNow = nullptr;
    std::string msgBuf;

    // ---- Equipment screen ------------------------------------------------------------------------
    bool updateEquip();
    bool chooseEquipPal();
    bool updateEquipSlot();
    bool updateEquipItem();
    bool updateEquipFrom();
    // The slot list of the companion shown, the cursor on the remembered slot, with its soft keys.
    void makeMenuEquip();
    void releaseMenuEquip();
    void startMenuItemEquip(int slot);
    // Offers the other wearers of item no for the slot; false when nobody wears it.
    bool startEquipFrom(int no);
    // After a change: the sound, the candidate list closed, the slot list built again.
    bool remakeMenuEquip();
    void releaseEquipMenus();
    std::unique_ptr<TaskMenuNormal> menuItem;
    std::unique_ptr<LayerMenu> sprMenuItem;
    int ubauEquipAite = -1;
    int noPalEquip = -1;
    // ---- Field magic and the magic order -----------------------------------------------------------
    bool updateMagic();
    bool updateMagicOrder();
    // The spell list of the companion in slot: code 5000 lists spells, 5005 slot indexes.
    void makeMenuMagic(MenuLease& lease, int slot, int cd, LayerMenu* layer, const std::string* right);
    void showMagicHead(int cd);
    void closeMagicHead();
    bool closeSpellList(MenuLease& list, int next);
    bool selectCaster();
    bool nextCaster();
    bool castMagic();
    void startMgcTarget(int panel);
    bool backToSelMgc();
    bool endMagicWarp(int k);
    int costMgc() const;
    void setOrderKeys();
    bool chooseMgcSlot();
    void putDownMgc();
    bool refreshOrder();
    bool forgetAsked();
    // The right key on the spell slots: asks whether to forget the spell under the cursor.
    bool askForget();
    // The right key on the target list of a spell for all: cast on the whole party when the caster
    // can pay and the spell works here, otherwise wait on.
    bool castOnAll();

    // Pool menus shared by the equipment and magic screens.
    MenuLease menuEquip;
    std::unique_ptr<LayerMenu> sprMenuEquip;
    MenuLease menuChgMgc;
    std::unique_ptr<LayerMenu> sprMenuChgMgc;
    int posPalUse = 0;
    int noPalUse = -1;
    int noMgcUse = -1;
    int posMgcChg = -1;
    int menuPosMgcChg = 0;
    int noMgcDel = -1;
    int svPrioMgcPal = 0;

public:
    // ---- Party sub-menu, records, bestiary and settings ----------------------------------------
    // Settings rows: 15, and the pad layout row on a phone.
    static constexpr int SUU_CONFIG = 15;
    static constexpr int ROWS_CONFIG = 11, ROWS_ZUKAN = 14;
    TaskMenuNormal* getMenuConfig() const { return menuEquip.get(); }
    TaskMenuNormal* getMenuZukan() const { return menuZukan.get(); }
    // The auto-save and language lists.
    TaskMenuNormal* getMenuSubConfig() const { return menuItem.get(); }

private:
    bool updateParty();
    bool updateRecord();
    bool updateZukan();
    bool updateConfig();
    bool updateConfigSub();
    void startParty();
    // Releases the title scene's shared menu (the sub-menu, the layouts) and pops its soft keys.
    void closeMenuShared();
    // The records page noItmPaint, waiting for a key (with repeat or without).
    void showRecord();
    void waitRecordKey(bool repeat);
    // A key on the records: back to the main menu, the bestiary, or the other page.
    bool recordKey();
    // +1 for the next key or touch half, -1 for the previous one, 0 for anything else.
    int pageDir() const;
    void startZukan();
    void setZukanKeys();
    // Queues the picture of the entry shown when it is known; true when the loader runs first and
    // the scene goes on at phase next.
    bool needLoadZukan(int next);
    bool showZukanPage();
    // A key on a bestiary page: back to the list, the entry's change hint, or another entry.
    bool zukanKey(int sk);
    void startConfig();
    bool chooseConfig(int row);
    // Back to the settings list, active with its cursor kept.
    bool backToConfig();
    bool leaveConfig();
    void startMenuSub(int n, int cd, int pos, int y);
    void startLayout();
    bool chooseLayout();
    void closeLayout();
    std::unique_ptr<TaskMenuNormal> menuZukan;
    int ptnNew = -1;
};

}  // namespace orv
