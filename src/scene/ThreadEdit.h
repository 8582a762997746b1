#pragma once
// The shared-dungeon screens: the dungeon editor (its floor count, floor list, main menu, floor
// settings and pickers), the browser of uploaded dungeons and the rating of the dungeon just played.
// The host's result is always 0; what the screens hand back is the field's result -99 (enter the
// player-made dungeon held in the model).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "scene/ThreadCommon.h"

namespace orv {

class Editor;
class Floor;
class LayerMenu;
class TaskMenuNormal;
class SceneThread;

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

protected:
    void run() override;

private:
    // Removes the dungeon pane and repaints; nothing follows, so the thread and its host end.
    void finish();

    // ---- The editor's entry, floor count, floor list and main menu (ThreadEdit.cpp) ----------
    void startEditor();
    // The floor list; the floor settings come back here.
    void startFloorList();

    // ---- Floor settings and pickers (ThreadEdit_floor.cpp) ------------------------------------
    // Opens the settings of floor ixFloor with the cursor on the first entry.
    void startFloorSet();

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
    TaskMenuNormal* getMenuOrd() const { return menuOrd.menu; }
    TaskMenuNormal* getMenuList() const { return menuList.menu; }
    TaskMenuNormal* getMenuPlay() const { return menuPlay.menu; }
    TaskMenuNormal* getMenuRate() const { return menuRate.menu; }

private:
    // A menu of the browser with its window; both go back to their pools when it is dropped, at
    // the latest with the thread.
    struct BrowseMenu {
        TaskMenuNormal* menu = nullptr;
        std::unique_ptr<LayerMenu> spr;
        BrowseMenu();
        ~BrowseMenu();
        BrowseMenu(const BrowseMenu&) = delete;
        BrowseMenu& operator=(const BrowseMenu&) = delete;
        void drop();
    };
    // Shows the map again and ends.
    void close();
    // Runs the request para in snSub; then gets the host's result inside a step.
    void runNet(int para, std::function<void(int)> then, const char* name);
    // The scene pause, then step.
    void waitMenu(void (ThreadEdit::*step)(), const char* name);
    // The soft key pressed (sk 0 or 1) or the code of the row chosen (row); with neither, the menu
    // (code cd) takes input again, step comes back and the answer is false.
    bool choiceOf(const BrowseMenu& bm, int cd, void (ThreadEdit::*step)(), const char* name, int& sk,
                  int& row);
    // A message read to its end, then closed, then step.
    void say(const std::string& text, std::function<void()> step, const char* name);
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

    BrowseMenu menuOrd, menuList, menuPlay, menuRate;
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
