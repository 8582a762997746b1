#pragma once
// The registry: loaded tables, the whole play state and its rules, all static. Built afresh by its
// constructor, in a fixed order, so a test can make a new one.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace plat::co {
class Thread;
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

    // ---- Play time (banked around pauses by the document object) -------------------------------
    // Milliseconds played, and the clock time when play time was last banked.
    static inline int64_t playTime = 0;
    static inline int64_t lastTime = 0;

private:
    static inline std::array<int, 4> waitStep{};
    static inline std::array<bool, 4> onStep{};
    static inline std::array<int, 4> cntStep{};
};

}  // namespace orv
