#pragma once
// The walking field: the one tile map, the character the player controls, the phase machine that
// hands control to events, the main menu and the save screens and takes it back, the map change,
// ships and the banners; and the random-encounter test after each step.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Bamen.h"
#include "Script.h"

namespace orv {

class Floor;
class Map;
class SceneEvent;
class SceneMainMenu;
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
    // Gives Main's field link, its control query and the save screen's map hooks this field's
    // statics; make() calls it. A test that sets the map and the control by hand calls it too.
    static void link();
    // drop(), then the map, the control and the floor generator's state back to their start-up
    // state; the registry's list calls it.
    static void clearStatics();
    // Play begins (after a new game, a load or taken-over data): the drop-bonus clock resumes, the
    // field is pushed and the screen fades in over 20 frames.
    static void startPlay();
    // Pops the top soft-key pair, phase 119, pushes the event scene.
    void initEvent();
    // As initEvent, for an event whose first command opened another screen: the event scene goes
    // below that screen, waiting for its result.
    void initEventUnder();
    static SceneMainMenu* getMenu() { return snMenu; }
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
    // map without a block, or a negative number while the player-made dungeon fails its check.
    // True when pictures were queued (never for generated or player-made floors).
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

    // ---- Generated floors: cave and room-maze builders, their stairs, boxes and room edges ----
    using Pos = std::array<int, 2>;
    using Rows = std::vector<std::vector<int>>;
    // Tile sets of the cave by set 0-5; a wall piece's lower half is the piece + 16.
    static constexpr std::array<int, 6> RND_CEIL{9, 12, 13, 14, 15, 13};
    static constexpr std::array<int, 6> RND_FLOOR{32, 16, 33, 211, 24, 32};
    static constexpr std::array<int, 6> RND_FLOOR2{33, 17, 32, 212, 24, 33};
    static constexpr std::array<int, 18> RND_WALL{50,  51,  53,  18,  19,  21,  82, 83, 85,
                                                  114, 115, 116, 119, 120, 121, 82, 83, 85};
    static constexpr std::array<int, 12> RND_WORP{217, 233, 217, 233, 217, 233, 217, 233, 217, 233, 233, 217};
    // Places inside a cave cell: the start, stairs in a room, a box left and right.
    static constexpr Pos POS_EVE_OFS0{0, 2}, POS_EVE_OFS1{1, 2}, POS_EVE_OFS2{0, 3}, POS_EVE_OFS3{1, 3};
    static constexpr std::array<Pos, 2> POS_ITM_OFSS{POS_EVE_OFS2, POS_EVE_OFS3};
    // Edge tiles of void rooms over floor: [layer-1 tile, void neighbours as DIR8 directions...].
    struct EdgeTip {
        int tip;
        std::array<int, 2> dirs;
        int suu;
    };
    static constexpr std::array<EdgeTip, 12> RND_MAP2_TIP1{{{182, {4, 2}, 2},
                                                            {183, {6, 4}, 2},
                                                            {199, {0, 6}, 2},
                                                            {198, {2, 0}, 2},
                                                            {170, {4, 0}, 1},
                                                            {187, {6, 0}, 1},
                                                            {202, {0, 0}, 1},
                                                            {185, {2, 0}, 1},
                                                            {169, {3, 0}, 1},
                                                            {171, {5, 0}, 1},
                                                            {203, {7, 0}, 1},
                                                            {201, {1, 0}, 1}}};
    // At most 31 boxes: box 16 + i stays below the ships' event numbers.
    static constexpr int MAX_RND_ITEM = 31;
    static constexpr int FLG_RND_FIRST = 168, FLG_RND_LAST = 183;
    static constexpr int VAL_FLOOR = 151, VAL_DUNG_MODE = 152, VAL_FLOOR_LAST = 153;

    // Generator state, overwritten by every build, never saved.
    static inline Rows aryRnd;
    static inline std::vector<int> aryRoom;
    static inline Rows maprand0, maprand1;
    static inline int ixCeil = 0, ixFloor = 0, ixWall = 0, ixWorp = 0;
    static inline int rndW = 0;  // the grid's width that room cell numbers are counted in
    // Maze: block size, room map size, rooms across and down, start, goal and current room.
    static inline int wRndMap2 = 3, hRndMap2 = 3, wRndMap2b = 9, hRndMap2b = 9, rndMazeW = 0, rndMazeH = 0;
    static inline Pos startPosRndMap2{}, goalPosRndMap2{};
    static inline int xRndMap2 = 0, yRndMap2 = 0;
    static inline bool cnctUp = false, cnctRight = false, cnctDown = false, cnctLeft = false;
    static inline bool madeRndMap2 = false;
    // Repetitions taken by the last maze carving.
    static inline int suuRepRnd2 = 0;
    // Stairs and boxes of the floor just built.
    static inline std::optional<Pos> posRndPrev, posRndNext;
    static inline std::vector<std::optional<Pos>> posRndItms;
    static inline int suuFloorRnd = 1;
    // The map the floor is being built into, during a build only.
    static inline Map* mapRnd = nullptr;
    // The built scripts of the floor's events. Those of the floor before are kept one build longer:
    // a stairs script is still running when its warp builds the next floor.
    static inline std::vector<std::unique_ptr<Script>> srtsRnd, srtsRndOld;

    // Builds floor value 151 of generated map noMap into m: tiles, the player's start, the floor
    // events, values 151 and 153. prevMap is the map left (0 from the field start); muki the facing of
    // the controlled character (down when there is none), read by the maze's room moves.
    static void makeRndFloor(Map& m, int noMap, int prevMap, int muki);
    // Cave.
    static void makeRandomMap(int x0, int y0, int w, int h, int suu, int type);
    static void makeRnd(int x0, int y0, int w, int h, int suu);
    static void make3D(int w, int h);
    static std::optional<Pos> getPosRoom(int ofsx, int ofsy);
    // Maze.
    static void makeRandomMap2(int x0, int y0, int w, int h, int type, int nw, int nh, int kind);
    static void makeRnd2(int x0, int y0, int w, int h);
    static void intoRandomMap2(int x0, int y0, int muki, int kind);
    static void make3D2();
    static void make3D3();
    static void make3D2sub(int x0, int y0, int w, int h, int tip, int tip2, int tip3);
    static void make3D2sub2(int tip0, int tip1, int tip2);
    static std::optional<Pos> getPosRoom2(int ix);
    // A floor tile of the room other than from, drawn from those reached from it over floor, plain
    // ones (nothing drawn over them) first; none when there is no other.
    static std::optional<Pos> otherFreeTile(const Pos& from);
    // Floor events: placement before the map takes the layers, then the events and their scripts.
    static void makeRandomEve(int prev, int next, int flg, int boss, int suuItem, int suuFloor, int svMap);
    static void makeRandomEve2(int prev, int next, int flg, int boss, const std::vector<int>* itms,
                               const std::vector<int>* backs);
    static Pos makeRandomEve2sub();
    static void startRandomEve(int prev, int next, int flg, int boss, const std::vector<int>* backs);
    static void addSrtEdBack(Script& srt, int first);
    static void clearFlgsRandom(Script& srt);
    static void startRandomEveItem(const std::vector<int>* itms);
    static void startRandomEve2();
    static void startRandomEve2sub(int x, int y, int no);
    // A floor event on mapRnd with page 0 the stairs page (not passable, no picture) or, with a box
    // flag of 0 or more, the box page shown while that flag is off; srt becomes the page's script.
    static void setEveRnd(int sou, int no, int x, int y, int boxFlg, std::unique_ptr<Script> srt);
    // Whether the floor being built has a way on (a map, or a floor below).
    static bool hasWayOn(int next, int suuFloor);
    // One floor build into m: the floor before's events stop, the stairs and boxes are forgotten,
    // and mapRnd points at m until the build ends.
    struct FloorBuild {
        explicit FloorBuild(Map& m);
        ~FloorBuild();
        FloorBuild(const FloorBuild&) = delete;
        FloorBuild& operator=(const FloorBuild&) = delete;
    };
    // The map takes the two built layers.
    static void takeFloorLayers(Map& m);

    // ---- Player-made dungeon floors ----------------------------------------------------------
    // Where the dungeon's exits (and a lost battle in it) put the party, facing down.
    static constexpr int ED_BACK_NO = 67, ED_BACK_X = 7, ED_BACK_Y = 7;
    static constexpr int BG_ED_BOX = 25;
    static constexpr int FLG_ED_FIRST = 700, FLG_ED_LAST = 799;
    // Builds floor value 151 of the editor's dungeon into m as a cave; prevMap is the map left.
    static void makeEdFloor(Map& m, int prevMap);
    // The box events of the player-made floor just placed, flags from firstNoFlg on.
    static void startRandomEveItemEd(int firstNoFlg, const Floor& floor);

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
    static bool checkEncountEd();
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
    void leaveWalk();
    // The map view: the world picture with its markers on map 0, else the map's overview.
    void openMapView();
    bool mapViewKey();
    bool closeMapView();
    double zoomMapDung = 1;
    void startSave(int mode);
    void refreshDropUp();
    static void popAll();
    // Takes the field's own soft-key pair off, wherever it lies: a script may have pushed its own
    // pair on it before the event scene starts.
    void popOwnSoft();
    // Where the field's pair lies on the soft-key stack; -1 while it is not there.
    int depthSoft = -1;
    static void subChgMap(int mapBefore);
    static void showMapName(int mapBefore);
    static TaskChar* getChrPal();

    static inline std::unique_ptr<SceneField> instance;
    static inline SceneMainMenu* snMenu = nullptr;
    static inline SceneEvent* snEvent = nullptr;
    static inline int noWorp = -999;
    static inline bool svMoving = false;
    static inline bool needAutoSrt = false;
    static std::unique_ptr<TaskAutoMsg> taskMsg;
    static std::unique_ptr<TaskAutoMsg> taskMsgDropUp;
    static inline int noShip = -1;

    std::unique_ptr<Map> ownMap;
    std::unique_ptr<TaskScroll> ownScr;
    std::unique_ptr<SceneMainMenu> ownMenu;
    std::unique_ptr<SceneEvent> ownEvent;
    std::unique_ptr<SceneThread> snSub;
    std::unique_ptr<SceneThread> snSave;
};

}  // namespace orv
