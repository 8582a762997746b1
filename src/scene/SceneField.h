#pragma once
// The walking field: the one tile map, the character the player controls, the phase machine that
// hands control to events, the main menu and the save screens and takes it back, the map change,
// ships and the banners; and the random-encounter test after each step.
#include <memory>
#include <string>
#include <vector>

#include "Bamen.h"

namespace orv {

class Map;
class SceneEventStandIn;
class SceneMainMenuStandIn;
class SceneThread;
class TaskAutoMsg;
class TaskChar;
class TaskMenu;
class TaskScroll;

class SceneField : public Bamen {
public:
    ORV_CLASS(SceneField)

    // ---- The scene and its phases ---------------------------------------------------------------
    SceneField();
    ~SceneField() override;
    // The one field scene of the run, built once (again after drop()).
    static SceneField* make();
    static SceneField* get() { return instance.get(); }
    static void drop();
    // Play begins (after a new game, a load or taken-over data): the drop-bonus clock resumes, the
    // field is pushed and the screen fades in over 20 frames.
    static void startPlay();
    // Pops the top soft-key pair, phase 119, pushes the event scene.
    void initEvent();
    static SceneMainMenuStandIn* getMenu() { return snMenu; }
    // The scene hosting the last quick save; its result is 1 when the game was saved.
    SceneThread* getSaveScene() const { return snSave.get(); }
    static int getNoWorp() { return noWorp; }
    static inline bool isRnd = false;

    // ---- Map change, ships and control --------------------------------------------------------
    static inline Map* map = nullptr;
    static Map* getMap() { return map; }
    static inline TaskChar* chrControl = nullptr;
    static inline TaskScroll* taskScr = nullptr;
    static int getNoMap();
    // Refused (trace and breadcrumb, nothing torn down) for a number outside the map rows, a stored
    // map without a block, and generated or player-made floors; true when pictures were queued.
    static bool changeMap(int noMap);
    // Why noMap cannot be entered, "" when it can.
    static std::string whyNotMap(int noMap);
    static void setBgm();
    static bool startControl(TaskChar* chr);
    static void changeControl(int kind, bool isCmnd = false);
    static void shipOn(TaskChar* chrShip);
    static void shipOff(TaskChar* chrShip);
    static int getNowNoShip();
    static void aliveControl() {}
    // The ship the party rode when the last map change began, -1 none.
    static int getNoShipChg() { return noShip; }
    static void scroll(int dir, int suu, int spd, bool modal);
    static void pauseMap();
    static void restartMap();
    static void stopMsgMapNm();
    static void hideDropUp();
    static TaskAutoMsg* getMsgMapNm() { return taskMsg.get(); }
    static TaskAutoMsg* getMsgDropUp() { return taskMsgDropUp.get(); }
    static bool usableMap();

    // ---- Random encounters ----------------------------------------------------------------------
    // For the step chr has just finished: true when a battle was started (or would have been, had
    // the script pool had room).
    static bool checkEncount(const TaskChar* chr);
    static void initEnc();

protected:
    bool update() override;

private:
    struct Area {
        const std::vector<int>* range;  // null: the whole map
        const std::vector<int>* groups;
        int hosuu;
        int bg;
    };
    static bool checkEncount2(const TaskChar& chr);
    static int getExpArea(const std::vector<int>& groups);
    static int getExpNeed();

    // Phase n runs next, in this frame.
    bool goTo(int n) {
        phase = n - 1;
        return false;
    }
    void startPlayPhase();
    bool needRecovery() const;
    void walkSetUp();
    bool dispatch();
    bool menuResult();
    bool eventResult();
    void startSave(int mode);
    void refreshDropUp();
    static void popAll();
    static void subChgMap(int mapBefore);
    static void showMapName(int mapBefore);
    static TaskChar* getChrPal();

    static inline std::unique_ptr<SceneField> instance;
    static inline SceneMainMenuStandIn* snMenu = nullptr;
    static inline SceneEventStandIn* snEvent = nullptr;
    static inline int noWorp = -999;
    static inline bool svMoving = false;
    static inline bool needAutoSrt = false;
    static std::unique_ptr<TaskAutoMsg> taskMsg;
    static std::unique_ptr<TaskAutoMsg> taskMsgDropUp;
    static inline int noShip = -1;

    std::unique_ptr<Map> ownMap;
    std::unique_ptr<TaskScroll> ownScr;
    std::unique_ptr<SceneMainMenuStandIn> ownMenu;
    std::unique_ptr<SceneEventStandIn> ownEvent;
    std::unique_ptr<SceneThread> snSub;
    std::unique_ptr<SceneThread> snSave;
    TaskMenu* menuConf = nullptr;
};

}  // namespace orv
