#pragma once
// The runtime facade: build switches, screen constants, versions, parameters and the frame.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Obj.h"

namespace orv {

class HostApi;
class JGraphics;
class Main;

class Game : public Obj {
public:
    ORV_CLASS(Game)

    // ---- Build switches ----------------------------------------------------------------------
    static constexpr bool isAndroid = true;
    static constexpr bool ariJoy = isAndroid;
    static constexpr bool isAfa = true;
    static constexpr bool isAfi = false;

    // ---- Screen and general constants --------------------------------------------------------
    static constexpr int SCR_W = 240;
    static constexpr int SCR_H = 240;
    static constexpr int SCR_W2 = 120;
    static constexpr int SCR_H2 = 120;
    static constexpr double zmImg = 2;
    static inline int FPS = 40;
    static constexpr std::array<std::array<int, 2>, 4> DIR{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
    static constexpr std::array<std::array<int, 2>, 8> DIR8{
        {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
    static constexpr int MAX_INT = 999999999;
    static constexpr const char* VER = "2.45";
    static constexpr const char* VER_VIEW = "3.0.5";
    static constexpr const char* VER_XML = "110";
    static inline const std::vector<int> NG_SV_MAPS{};

    // ---- Parameters and data folder ----------------------------------------------------------
    static inline std::map<std::string, std::string> PARAMS;
    static inline int SUU_DT = 0;
    static inline std::string dirDt;
    static std::string getParam(const std::string& key, const std::string& defo);
    static void makeDirData();
    // The language code in use ("en", "ja", ...): the start-up language until the string tables
    // choose one.
    static std::string getLang();

    // ---- Construction and the frame ----------------------------------------------------------
    explicit Game(const std::string& lang);
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    JGraphics* getGrp() { return grp; }
    void update();

    // ---- Host ---------------------------------------------------------------------------------
    // Null until the host object is attached.
    static HostApi* getHostApi() { return hostApi; }
    static void setHostApi(HostApi* h) { hostApi = h; }

    // ---- Logical keys -------------------------------------------------------------------------
    // 0 Enter, 1 Up, 2 Right, 3 Down, 4 Left, 5 soft key 1, 6 soft key 2; direction d is key d + 1.
    static inline const std::array<std::vector<int>, 7> ANY_KEYS{{
        {32, 88, 13},  // space, X, Enter
        {38, 87},      // up arrow, W
        {39, 68},      // right arrow, D
        {40, 83},      // down arrow, S
        {37, 65},      // left arrow, A
        {90},          // Z
        {67},          // C
    }};
    static constexpr int KEYWAIT_FIRST = 5;
    // Key code to logical key, -1 for codes without one.
    static inline std::array<int, 256> ariKey{};
    static inline std::array<bool, 7> aryKey{};
    static inline std::array<bool, 7> svAryKey{};
    static inline int cntKeyRepeat = 0;
    static inline bool onKeyRepeat = false;
    static inline bool needNoRepeat = false;
    // Live key state as input events set it, read by the snapshot when no host is attached.
    std::array<bool, 7> stockAryKey{};
    // Pad releases held back until the next snapshot has seen the press.
    std::array<bool, 7> aryJoyUps{};

    void makeKeys();
    void updateKeys();
    static void noRepeat();
    static void startKeyRepeat(bool on);

    static bool isPressedEnter() { return aryKey[0]; }
    static bool isPressedUp() { return aryKey[1]; }
    static bool isPressedRight() { return aryKey[2]; }
    static bool isPressedDown() { return aryKey[3]; }
    static bool isPressedLeft() { return aryKey[4]; }
    static bool isPressedSoft1() { return aryKey[5]; }
    static bool isPressedSoft2() { return aryKey[6]; }
    static bool isPressedNoRepeatEnter() { return aryKey[0] && !svAryKey[0]; }
    static bool isPressedNoRepeatSoft1() { return aryKey[5] && !svAryKey[5]; }
    static bool isPressedNoRepeatSoft2() { return aryKey[6] && !svAryKey[6]; }
    static bool isPressedRepeatUp() { return aryKey[1] && onKeyRepeat; }
    static bool isPressedRepeatRight() { return aryKey[2] && onKeyRepeat; }
    static bool isPressedRepeatDown() { return aryKey[3] && onKeyRepeat; }
    static bool isPressedRepeatLeft() { return aryKey[4] && onKeyRepeat; }
    static bool isPressedAnyRepeat() { return isAnyKey() && onKeyRepeat; }
    static bool isAnyKey();
    static bool isAnyKeyNoRepeat();

    // Keyboard events of the view; codes without a logical key are ignored.
    void onKeyDown(int code);
    void onKeyUp(int code);
    // The pad's own buttons when there is no host: a press counts at once, a release after the next
    // snapshot, so a tap shorter than a frame is still seen.
    void joyEnterDown(bool downed);
    void joyDirDown(int ix, bool downed);
    void joySoftDown(int ix, bool downed);

    // ---- Touch on the game view ---------------------------------------------------------------
    // Positions are in view pixels (twice the logical ones).
    bool flgTouch = false;
    double xTouch = 0;
    double yTouch = 0;
    bool flgTouchSelected = false;
    double xTouchSelected = 0;
    double yTouchSelected = 0;
    bool flgTouchedPrev = false;
    bool flgTouchedNext = false;
    bool sv_flgTouchedPrev = false;
    bool sv_flgTouchedNext = false;
    static inline int cntTouchRepeat = 0;

    void startTouch();
    void initTouch();
    // Pointer handlers of the view. targetIsView: the event is aimed at the view itself, not at a
    // child that takes pointer input of its own. Pointer out is handled as onTouchUp.
    void onTouchDown(bool targetIsView, double x, double y);
    void onTouchMove(bool targetIsView, double x, double y);
    void onTouchUp(bool targetIsView, double x, double y);

    bool isTouch() const;
    double getTouchX() const { return xTouch / 2; }
    double getTouchY() const { return yTouch / 2; }
    bool isTouchSelected() const;
    double getTouchSelectedX() const { return xTouchSelected / 2; }
    double getTouchSelectedY() const { return yTouchSelected / 2; }
    bool isTouchRepeat() const;
    bool isPrevKeyOrTouch() const;
    bool isNextKeyOrTouch() const;
    bool isPrevKeyOrTouchThread() const;
    bool isNextKeyOrTouchThread() const;
    void clearTouchThread();

    // ---- Text input box -----------------------------------------------------------------------
    // The box is open.
    static inline bool isInput = false;
    static void stopInput();

private:
    static inline std::string langStart;
    static inline HostApi* hostApi = nullptr;
    static constexpr const char* VER_DT = "144";

    void setTouchHalves(double x);

    JGraphics* grp = nullptr;
    std::unique_ptr<Main> main;
    int frameListener = 0;
    int execListener = 0;
};

}  // namespace orv
