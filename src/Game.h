#pragma once
// The runtime facade: build switches, screen constants, versions, parameters and the frame.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Container.h"
#include "Obj.h"
#include "TextField.h"

namespace orv {

class HostApi;
class JGraphics;
class ListenerInput;
class Main;

// The game view: a display container whose child "gamen" shows the screen bitmap.
class Game : public Obj, public plat::Container {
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
    static inline std::array<bool, 7> aryKey{};
    static inline std::array<bool, 7> svAryKey{};
    // Live key state as input events set it, read by the snapshot when no host is attached.
    std::array<bool, 7> stockAryKey{};
    void updateKeys();

    // ---- Host lookups and device queries ------------------------------------------------------
    // Attaches the host (null detaches it); getHostApi gives it from then on.
    void setRoot(HostApi* host);
    HostApi* getAfa() const { return ariJoy && !isAfi && isAfa ? flaRoot : nullptr; }
    HostApi* getAfi() const { return flaRoot; }
    // The stage's longer side is at most 1.6 times its shorter side.
    bool isTablet() const;
    static bool isTablet(int w, int h);
    // The version of an iPhone operating system text ("iPhone OS 12.4 ..."), else 0.
    static double getVer_iOS();
    static double getVer_iOS(const std::string& os);

    // ---- Text input box -----------------------------------------------------------------------
    static inline bool isInput = false;
    void makeInput();
    // Opens the box at logical (x, y) with the text defo; typing is held to suuMax UTF-16 units
    // and refuses the double quote.
    static void startInput(ListenerInput* lis, const std::string& defo, int suuMax, int x, int y);
    // Closes the box and tells the listener; nothing when it is not open.
    static void stopInput();
    static std::string getMoji();
    static void setMoji(const std::string& text);
    static plat::TextField* getInputBox() { return txtInput.get(); }

private:
    static inline std::unique_ptr<plat::TextField> txtInput;
    static inline ListenerInput* lisInput = nullptr;
    static void dropInput();
    HostApi* flaRoot = nullptr;
    // The 480 x 480 screen until the graphics port provides its own bitmap.
    plat::Bitmap screenBmp{SCR_W * 2, SCR_H * 2, 0xFF000000u};
    plat::Container gamen{"gamen"};

    static inline std::string langStart;
    static inline HostApi* hostApi = nullptr;
    static constexpr const char* VER_DT = "144";

    JGraphics* grp = nullptr;
    std::unique_ptr<Main> main;
    int frameListener = 0;
    int execListener = 0;
};

}  // namespace orv
