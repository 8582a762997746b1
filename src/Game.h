#pragma once
// The runtime facade: build switches, screen constants, versions, parameters and the frame.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LocalStore.h"
#include "Obj.h"
#include "Sound.h"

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

    // ---- Sound channels ------------------------------------------------------------------------
    // Channel 0 carries the music, streamed from its file at each start; channel 1 the effects,
    // preloaded into numbered slots.
    using SoundHandler = std::function<void(const plat::SoundEvent&)>;
    static constexpr std::array<double, 5> VOL_SES{0.2, 0.4, 0.6, 0.8, 1};
    static constexpr std::array<double, 5> VOL_BGMS{0.1, 0.3, 0.5, 0.7, 0.9};
    static inline std::vector<plat::SoundClipPtr> sounds;
    static inline std::vector<plat::SoundInstancePtr> channels;
    static inline bool loadedSound = false;
    static void makeSound(int suu, int suuChannel);
    static void setSound(int ix, plat::SoundClipPtr sound);
    static void stopSound(int channel);
    static void playSound(int channel, int ix, SoundHandler handler, int volSe);
    static void startSound(int channel, const std::string& fnm, SoundHandler handler, int volBgm);

    // ---- Random numbers, codes and name checks ------------------------------------------------
    static constexpr int MT_N = 624;
    static constexpr int MT_M = 397;
    static constexpr uint32_t MATRIX_A = 0x9908b0dfU;
    static constexpr uint32_t UPPER_MASK = 0x80000000U;
    static constexpr uint32_t LOWER_MASK = 0x7fffffffU;
    static constexpr const char* MOJI_PSWD =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-";
    static constexpr const char* MOJI_PSWD2 =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Characters a name may not hold, each as UTF-8.
    static const std::vector<std::string>& NG_CHARS();
    // Any number: cut to a whole number, taken modulo 2^32.
    static void MersenneTwisterInitialize(double seed);
    static int32_t MersenneTwisterGetInt32();
    static int getRandomPlus(int n);
    // getRandomPlus's reduction of one signed output v: |v| (in 64 bits) modulo n; 0 for n = 0.
    static int randomPlusOf(int32_t v, int n);
    // The target position of each item of a shuffle of n items (one draw per item).
    static std::vector<int> shuffleOrder(int n);
    template <class T>
    static std::vector<T> shuffle(const std::vector<T>& list) {
        std::vector<int> to = shuffleOrder(static_cast<int>(list.size()));
        std::vector<const T*> at(list.size());
        for (size_t k = 0; k < list.size(); ++k) at[static_cast<size_t>(to[k])] = &list[k];
        std::vector<T> res;
        res.reserve(list.size());
        for (const T* p : at) res.push_back(*p);
        return res;
    }
    // n characters of the player-id alphabet from the platform's general random source.
    static std::string makePswd(int n);
    // The first character outside the hand-over code alphabet, or none.
    static std::optional<std::string> checkPswd(const std::string& text);
    // The first character that a name may not hold, or none.
    static std::optional<std::string> checkName(const std::string& text);

    // ---- Local stores and the rating store ----------------------------------------------------
    static inline std::string SAVE_PATH = "/";
    // The platform's default store path.
    static constexpr const char* DEFAULT_PATH = "";
    static inline std::function<void(int)> lisSave;
    static inline plat::LocalStorePtr objSave;
    // True for the names the game keeps stores under: "info", "config", "data0"-"data8", "hyouka".
    static bool isStoreName(const std::string& name);
    // Raises GameError when the name is not one of those or the store cannot be opened.
    static plat::LocalStorePtr loadObject(const std::string& name);
    // 0 written, 1 failed.
    static int saveObject(const plat::LocalStorePtr& store, std::function<void(int)> listener);
    static int getHyouka();
    static void setHyouka(int v);
    static int getHyoukaSts();
    static void setHyoukaSts(int v);

private:
    static inline std::string langStart;
    static inline HostApi* hostApi = nullptr;
    static void recovSound();
    static inline bool toldSilent = false;
    static plat::LocalStorePtr openHyouka();
    static constexpr const char* VER_DT = "144";

    JGraphics* grp = nullptr;
    std::unique_ptr<Main> main;
    int frameListener = 0;
    int execListener = 0;
};

}  // namespace orv
