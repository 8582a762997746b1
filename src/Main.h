#pragma once
// The registry: loaded tables, the whole play state and its rules, all static. Built afresh by its
// constructor, in a fixed order, so a test can make a new one.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace plat::co {
class Thread;
}
namespace plat {
struct SoundEvent;
}

namespace orv {

class Game;
class JGraphics;
class MenuItem;

class Main {
public:
    explicit Main(Game* g);
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // ---- The frame ---------------------------------------------------------------------------
    static inline Game* game = nullptr;
    static void update();

    // ---- Step counters -----------------------------------------------------------------------
    static constexpr std::array<int, 4> PTN_STEP{0, 1, 2, 4};
    static void initStep();
    static void updateStep();
    static bool isStep(int ptn);
    static int getCnt(int ptn);

    // ---- Painters by code (filled by the screens that own the codes) ---------------------------
    using Painter = std::function<void(JGraphics* grp, int x, int y, int w, int h)>;
    using MenuPainter = std::function<void(JGraphics* grp, int cd, int x, int y, int w, int h, int colum,
                                           int row, int pos, MenuItem* itm)>;
    using MenuHook = std::function<void(int cd, int pos, int itmCd)>;
    static inline std::map<int, Painter> painters;
    static inline std::map<int, MenuPainter> menuPainters;
    static inline std::map<int, MenuHook> menuHooks;
    static void paintSprite(JGraphics* grp, int x, int y, int w, int h, int cd);
    static void paintMenu1(JGraphics* grp, int cd, int x, int y, int w, int h, int colum, int row, int pos,
                           MenuItem* itm);
    static void updateMenu(int cd, int pos, int itmCd);

    // ---- Breadcrumb trail, trace log, run parameters ----------------------------------------
    static constexpr size_t MAX_LEN_LOG = 1024;
    static inline std::string logs;
    static inline bool flgSkipLog = false;
    static inline std::string msgErr;
    static void addLog(const std::string& text);
    template <class T>
    static void addLogNull(const std::string& text, const T* value) {
        if (!value) addLog(text + "=NULL");
    }
    static const std::string& getLogs() { return logs; }
    static void log(const std::string& text, bool isTrace = false);
    static void logObj(const std::string& text, const std::map<std::string, std::string>& obj);
    static void logGameData();
    static bool isDebug();
    static bool isMute();
    // Freezes the trail and opens the error screen in the shared thread host.
    static std::shared_ptr<plat::co::Thread> startThreadError(bool skipMsg = false);

    // ---- Step-window test --------------------------------------------------------------------
    // Passes at random with a chance rising from 0 at target - percent % to 1 at target + percent %.
    static bool isOkStep(int now, int target, int percent);

    // ---- Music and effect control ------------------------------------------------------------
    // The sound list: effects below BGM_NO, music n at BGM_NO + n; "" is no sound.
    static constexpr int BGM_NO = 32;
    // clang-format off
    static constexpr std::array<const char*, 39> SOUND_FILE{
        "A5_05158", "A5_02037", "", "", "A5_02035", "A5_06172",
        "A5_06176", "A5_05160", "A5_01028", "A5_03072", "A5_03078", "A5_01027",
        "A5_02041", "A5_06179", "", "A5_03065_magic7", "A5_03075_wind1", "A5_03081_light1",
        "", "A5_03087_poison1", "A5_03090_kyuushuu2", "A5_03091_cure1", "A5_03094_silent", "",
        "", "A5_03098_shoukan2", "A5_03100_worp2", "A5_03069_ice1", "SE_H006", "A5_04120",
        "A5_06181", "", "A16_030", "B16_005", "B16_137", "A16_116",
        "A16_011", "A16_019", "",
    };
    // clang-format on
    // Settings: sound on, music and effect volume steps 0-4.
    static inline bool flgSound = false;
    static inline int volBgm = 2;
    static inline int volSe = 2;
    // The current music number, -1 none; music held off while ngPlayBgm is set.
    static inline int nowBgm = -1;
    static inline bool ngPlayBgm = false;
    static void setNgPlayBgm(bool ng) { ngPlayBgm = ng; }
    static void playBgm(int ix);
    static void restartBgm();
    static void soundCompleteHandler(const plat::SoundEvent& event);
    static void pauseBgm();
    static void stopBgm();
    static void playSe(int ix);
    static void stopSe();
    static void setFlgSound(bool on) { flgSound = on; }
    static bool isSoundOn();

private:
    static inline std::array<int, 4> waitStep{};
    static inline std::array<bool, 4> onStep{};
    static inline std::array<int, 4> cntStep{};
};

}  // namespace orv
