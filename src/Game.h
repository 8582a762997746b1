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
    static inline std::array<bool, 7> aryKey{};
    static inline std::array<bool, 7> svAryKey{};
    // Live key state as input events set it, read by the snapshot when no host is attached.
    std::array<bool, 7> stockAryKey{};
    void updateKeys();

private:
    static inline std::string langStart;
    static inline HostApi* hostApi = nullptr;
    static constexpr const char* VER_DT = "144";

    JGraphics* grp = nullptr;
    std::unique_ptr<Main> main;
    int frameListener = 0;
    int execListener = 0;
};

}  // namespace orv
