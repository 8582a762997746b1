#pragma once
// The shared-dungeon screens: the dungeon editor (its floor count, floor list, main menu, floor
// settings and pickers), the browser of uploaded dungeons and the rating of the dungeon just played.
// The host's result is always 0; what the screens hand back is the field's result -99 (enter the
// player-made dungeon held in the model).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scene/ThreadCommon.h"
#include "task/MenuLease.h"

namespace orv {

class EdItem;
class Editor;
class Floor;
class LayerMenu;
class LayerMenuText;
class SceneThread;
class TaskMenuNormal;

class ThreadEdit : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadEdit)
    static constexpr int NO_VAL_OWN = 138;
    static constexpr int FLG_RATE = 697, FLG_TEST = 698, FLG_REPLAY_FREE = 801;
    static constexpr int RES_ED_DUNG = -99;
    static constexpr int SUU_MAX_FLOOR = 10;
    static constexpr int LEN_NM = 10;
    static constexpr int SUU_MAX_ITM_ALL = 100;
    static constexpr int SUU_MAX_ITM_FLR = 16;
    static constexpr int SUU_MAX_ENE_ENC = 20;
    static constexpr int NEED_FLR_PRICE = 500;
    static constexpr int HOUR_RESEND = 8;
    static constexpr int HOUR_REPLAY = 8;

    ThreadEdit();
    ~ThreadEdit() override;
    // type is kept and not used; asrt 1 browse, 2 rate, 3 own uploads, other the editor.
    void init(int type, int asrt);
    int getType() const { return type; }
    int getAsrt() const { return asrt; }
    SceneThread* getSub() const { return snSub.get(); }
    // The editor's menus while they are shown (the floor list stays while the main menu is over it).
    TaskMenuNormal* getMenuCount() const { return menuCount.get(); }
    TaskMenuNormal* getMenuList() const { return menuList.get(); }
    TaskMenuNormal* getMenuMain() const { return menuMain.get(); }
    bool isChanged() const { return changed; }
    // Replaces the registry's dungeon model; a test play of the one that goes can no longer resume.
    static void setModel(std::unique_ptr<Editor> ed);

protected:
    void run() override;

private:
    // Removes the dungeon pane and repaints; nothing follows, so the thread and its host end.
    void finish();

    // ---- The editor's entry, floor count, floor list and main menu (ThreadEdit.cpp) ----------
    void startEditor();
    // The floor list; the floor settings come back here.
    void startFloorList();

    // Bands of the screen: the floor pane at the top, the floor list below it, the dungeon pane at
    // the bottom.
    static constexpr int H_PANE_FLOOR = 72, H_PANE_DUNG = 68;
    static constexpr int CD_FLOOR_LIST = 10110, CD_PANE_DUNG = 10100, CD_PANE_FLOOR = 10200;
    static constexpr int SUU_ROW_COUNT = 8, SUU_ROW_LIST = 4;
    // A text menu of code cd in spr the thread waits on, the cursor on pos, "modoru" on the left
    // soft key (and right, when given, on the right). The window is w wide at x and rows rows high
    // at y; below 0 centres it over the floor pane and the floor list. The map does not draw under
    // a window that reaches the top of the screen or joins the floor pane.
    void openMenu(MenuLease& m, const std::vector<std::string>& texts, int pos, int x, int y, int w, int rows,
                  const std::optional<std::string>& right = std::nullopt, int cd = 0);
    // A text menu of code cd laid out by v the thread waits on, as high as v.rows rows, the cursor
    // on pos, "modoru" on the left soft key (and right, when given, on the right).
    void openText(MenuLease& m, const std::vector<std::string>& texts, TaskMenuNormal::View v, int pos,
                  const std::optional<std::string>& right = std::nullopt, int cd = 0);
    // The menu just opened in m shown over the map and started by code cd, the cursor on pos and
    // the soft keys pushed; the thread waits on it.
    void showPick(MenuLease& m, const TaskMenuNormal::View& v, int pos,
                  const std::optional<std::string>& right, int cd);
    // The waited-on menu's answer: -1 for the left soft key, -2 right, else the row. The menu
    // goes, its soft keys are popped.
    int closeMenu(MenuLease& m);
    // A yes/no question over the screen; yes runs onYes, no onNo (steps named by name).
    void confirm(const std::string& msg, plat::co::Step onYes, plat::co::Step onNo);
    // Runs t in snSub over the frame, then step.
    void runSub(std::shared_ptr<plat::co::Thread> t, plat::co::Step step, const char* name);
    // Roster companions that are gone no longer fight on the floors or guard the boxes.
    void dropLostRoster();
    void queuePictures();
    void edItems();
    void edConf();
    void edConf2();
    void startFloorCount();
    void floorCount2();
    void showFloorList();
    void floorList2();
    // Drops the floor list and its soft keys and both panes.
    void closeFloorList();
    void startMainMenu();
    void mainMenu2();
    void startName();
    void startMuzu();
    void startTest();
    void startUpload();
    void upload2();
    // Closes the editor after a test play, a discard or an upload; the model stays or is emptied.
    void endEditor(bool empty);

    MenuLease menuCount;
    MenuLease menuList;
    MenuLease menuMain;

    // ---- Floor settings and pickers (ThreadEdit_floor.cpp) ------------------------------------
public:
    // What a picker's choice did: key names the refusal's message ("" when the model changed or
    // nothing happened), arg its argument (-1 none). A refusal leaves the model as it was.
    struct Refusal {
        std::string key;
        int arg = -1;
        bool refused() const { return !key.empty(); }
        std::string text() const;
    };
    // The items a box may hold: the player's sorted lists 0 to 5 in order, each item held, ever
    // obtained, of list price above 0 and not 241-244.
    static std::vector<int> getOfferItems();
    // The shallowest floor (1-based) item no may be placed on.
    static int getNeedFloor(int no);
    // Roster index no onto floor f's encounter list, or off it when it is there.
    static Refusal pickEnc(Editor& ed, Floor& f, int no);
    // A new box holding item no at the end of floor ixF's boxes.
    static Refusal pickBox(Editor& ed, int ixF, int no);
    // Roster index no onto box's guards, or off them when it is there.
    static Refusal pickGuard(Editor& ed, EdItem& box, int no);
    // The floor settings menu or a value setting, and a picker, while shown.
    TaskMenuNormal* getMenuSet() const { return menuSet.get(); }
    TaskMenuNormal* getMenuPick() const { return menuPick.get(); }

private:
    // Opens the settings of floor ixFloor with the cursor on the first entry.
    void startFloorSet();
    // The value settings: width, height, start position, complexity, tile set, encounter rate.
    static constexpr int V_W = 0, V_H = 1, V_POS = 2, V_DIFF = 3, V_LOOKS = 4, V_ENC = 5;
    // A menu the thread waits on: one item per code, drawn by the menu code cd, laid out by v;
    // "modoru" on the left soft key.
    void openGrid(MenuLease& m, const std::vector<int>& cds, int cd, const TaskMenuNormal::View& v, int pos,
                  const std::optional<std::string>& right = std::nullopt);
    void waitPick();
    // The picker takes input again after a choice or a message.
    void resumePick(int cd);
    // The picker and its soft keys go.
    void dropPick();
    // The refusal's message over the paused picker (if any); once read, all repaints and step
    // follows.
    void refuse(const Refusal& r, plat::co::Step step);
    // "edmsg6" over the paused picker; yes runs clear; either way resume follows.
    void clearAsk(plat::co::Step clear, plat::co::Step resume);
    void showFloorPane();
    // The panes go and the map repaints the screen for a frame, so nothing of the screen before
    // shows through the windows of the next; then step.
    void afresh(plat::co::Step step, const char* name);
    void floorSet();
    void showFloorSet();
    void floorSet2();
    void startValue(int kind);
    void showValue();
    void value2();
    void startEncPick();
    void showEncPick();
    void monsPick2(int cd);
    void startBoxPick();
    void showBoxPick();
    void boxPick2();
    void startGuard();
    void showBoxes();
    void guardBox2();
    void showGuardPick();

    MenuLease menuSet;
    MenuLease menuPick;
    int kindValue = V_W;

    // ---- Browser and rating (ThreadEdit_browse.cpp) -------------------------------------------
    void startBrowse();
    void startRate();

public:
    using Vars = std::map<std::string, std::string>;
    static constexpr int CD_ORD = 10850, CD_LIST = 10800, CD_PLAY = 10900;
    static constexpr int NO_VAL_ORD = 128, NO_FLG_ORD_ASC = 680, SUU_ORD = 7;
    static constexpr int MODE_KARI = 4, MODE_REPLAY = 3;
    // Sort key i becomes the first key with its direction reversed; the keys ranked before it
    // move down one.
    static void chooseOrd(int i);
    // Whether a reply's keika holds the replay wait in force (a number below 8 while flag 801 is
    // clear); "" or anything that is not a number holds none.
    static bool isReplayWait(const std::string& keika);
    // A download as a fresh model, checked whole before anything else sees it: null with the first
    // fault in why when the reply is unsound. author is the chosen list row's; kari a trial play.
    static std::unique_ptr<Editor> readDung(const Vars& get, bool kari, const std::string& author,
                                            std::string& why);
    // The browser's menus while they are shown (null otherwise).
    TaskMenuNormal* getMenuOrd() const { return menuOrd.get(); }
    TaskMenuNormal* getMenuDung() const { return menuDung.get(); }
    TaskMenuNormal* getMenuPlay() const { return menuPlay.get(); }
    TaskMenuNormal* getMenuRate() const { return menuRate.get(); }

private:
    // Shows the map again and ends.
    void close();
    // Runs the request para in snSub; then gets the host's result inside a step.
    void runNet(int para, std::function<void(int)> then);
    // The scene pause, then step.
    void waitMenu(void (ThreadEdit::*step)(), const char* name);
    // The soft key pressed (sk 0 or 1) or the code of the row chosen (row); with neither, the menu
    // (code cd) takes input again, step comes back and the answer is false.
    bool choiceOf(const MenuLease& bm, int cd, void (ThreadEdit::*step)(), const char* name, int& sk,
                  int& row);
    // A message read to its end, then closed, then step.
    void say(const std::string& text, std::function<void()> step);
    void procOrd();
    void procOrd1();
    void search();
    void search2(int res);
    void showList();
    void waitList();
    void procList();
    void reopenList();
    void askPlay();
    void confPlay(const char* key, bool movie);
    void confPlay1();
    void afterReward(int res);
    void choosePlay();
    void choosePlay1();
    void download();
    void download2();
    void rate1();
    void rate2();
    // Field key of the chosen list row in the list reply ("" when absent).
    const std::string& rowVar(const char* key) const;

    MenuLease menuOrd, menuDung, menuPlay, menuRate;
    int ixRow = 0;
    bool withMovie = false;

    int type = 0;
    int asrt = 0;
    bool changed = false;
    int posMenu = 0, posMenuMain = 0, posMenuFloor = 0, posMenuPal = 0, posMenuBox = 0;
    int ixFloor = 0;
    Floor* floor = nullptr;
    int suu = 0;
    std::unique_ptr<SceneThread> snSub;
    int nowPg = 0, posOrd = 0;
    bool sumiMsgReplay = false;
};

}  // namespace orv
