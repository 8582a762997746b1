#pragma once
// The runtime facade: build switches, screen constants, versions, parameters and the frame.
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "Bitmap.h"
#include "LocalStore.h"
#include "Obj.h"
#include "Sound.h"
#include "gfx/ColorTransform.h"

namespace plat {
struct LocalDate;
class Label;
class UniformRandom;
}  // namespace plat
#include "Container.h"
#include "HostSettings.h"
#include "Obj.h"
#include "TextField.h"

namespace orv {

class HostApi;
class JGraphics;
class ListenerInput;
class Main;
class MvSoft;
struct PadGroups;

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
    // The friend-invite page; a setting that the host takes from its settings at start-up.
    static inline std::string URL_SHOUTAI = HostSettings{}.URL_SHOUTAI;

    // ---- Parameters and data folder ----------------------------------------------------------
    static inline std::map<std::string, std::string> PARAMS;
    static inline int SUU_DT = 0;
    static inline std::string dirDt;
    static std::string getParam(const std::string& key, const std::string& defo);
    static void makeDirData();

    // ---- Construction and the frame ----------------------------------------------------------
    explicit Game(const std::string& lang);
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    JGraphics* getGrp() { return grp.get(); }
    void update();
    // The key and touch repeat, the soft keys and the sound notice back to their start-up state;
    // the registry's list calls it (the view's own parts stay: they outlive the registry).
    static void clearStatics();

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

    // ---- String tables, languages and fonts --------------------------------------------------
    // An argument of a look-up: a text, or a whole number in base-10 digits.
    struct StrArg {
        std::string s;
        StrArg(const char* v) : s(v ? v : "") {}
        StrArg(std::string v) : s(std::move(v)) {}
        StrArg(std::string_view v) : s(v) {}
        template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
        StrArg(T v) : s(std::to_string(v)) {}
    };
    using StrTable = std::unordered_map<std::string, std::string>;
    static constexpr const char* MOJI_SP = "_";
    // The installed table; null until one is installed, and null again to have the loader reload it.
    static inline std::shared_ptr<const StrTable> xmlStrings;
    static inline std::string nmFont;
    static inline bool loadedFont = false;
    // Parses and installs a string table; a malformed one raises GameError and installs nothing.
    static void setString(std::string_view xml);
    // setString of a file; a missing or unreadable file raises GameError.
    static void loadString(const std::string& path);
    static bool isLoadedStrings() { return xmlStrings != nullptr; }
    static std::string getString(const std::string& key, const std::vector<StrArg>& args = {});
    static std::string g(const std::string& key, const std::vector<StrArg>& args = {}) {
        return getString(key, args);
    }
    static std::vector<std::string> getStrAry0(const std::string& key);
    // Item ix of the comma list of key; no text (unlike an empty item) when ix lies outside it.
    static std::optional<std::string> getStrAry(const std::string& key, int ix);
    // The language code in use: the setting, else the device language, else "en".
    static std::string getLang();
    static bool isJa() { return getLang() == "ja"; }
    // Japanese and Chinese: written without spaces, so lines break between any two characters.
    static bool isCjkLang() {
        const std::string l = getLang();
        return l == "ja" || l == "zh" || l == "zht";
    }
    // Half-width font mode (simplified Chinese).
    static bool isFontHankaku() { return getLang() == "zh"; }

    // ---- Text and number utilities -----------------------------------------------------------
    static std::string getMae0(int val, int keta);
    static std::string getFmtDate(const plat::LocalDate& dt);
    // Play time in milliseconds as hours and minutes.
    static std::string getFmtTime(double val);
    static std::string getStrCut(const std::string& str, int keta);
    static std::string getStrTrim(const std::string& str);
    static int addLimit(int val, int zoubun, int max = MAX_INT);
    static int getMukiHantai(int muki);
    static void paintTextRight(JGraphics* grp, std::string_view str, int x, int y, int w);
    static void paintTextCenter(JGraphics* grp, std::string_view str, int x, int y, int w);
    // Replaces the text of a field; the new text takes the field's current format.
    static void setText(plat::Label& txt, const std::string& str);

    // ---- Screen copies -----------------------------------------------------------------------
    // One slot per background-restore layer of the registry.
    static constexpr int SUU_HC = 8;
    static inline std::vector<std::unique_ptr<plat::Bitmap>> imgHc;
    static void makeHc(int ix, int w, int h);
    static void copyHc(int ix, int x, int y, int w, int h);
    static void fixHc(int ix, int x, int y, int w, int h);

    // ---- Colour transform of the game view ---------------------------------------------------
    static constexpr plat::gfx::ColorTransform coltranNormal{};
    static constexpr plat::gfx::ColorTransform coltranBlack{0, 0, 0, 1, 0, 0, 0, 0};
    void clearColTran() { colorTransform = coltranNormal; }
    void blackColTran() { colorTransform = coltranBlack; }
    void setColTran(double mulR, double mulG, double mulB, double mulA, double ofsR, double ofsG, double ofsB,
                    double ofsA);
    // What the view applies to every pixel it shows (the screen bitmap, the text box and the
    // promotion panel; the pad lies outside the view).
    const plat::gfx::ColorTransform& getColTran() const { return colorTransform; }
    // The view as it is shown: its content and children through the colour transform.
    void presentView(plat::Bitmap& out) const;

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
    // The same from a source of the caller's choice (player ids draw from the operating system).
    static std::string makePswd(int n, plat::UniformRandom& r);
    // The first character outside the hand-over code alphabet, or none.
    static std::optional<std::string> checkPswd(const std::string& text);
    // The first character that a name may not hold, or none.
    static std::optional<std::string> checkName(const std::string& text);

    // ---- Local stores and the rating store ----------------------------------------------------
    static inline std::string SAVE_PATH = "/";
    // The platform's default store path.
    static constexpr const char* DEFAULT_PATH = "";
    // True for the names the game keeps stores under: "info", "config", "data0"-"data8", "hyouka".
    static bool isStoreName(const std::string& name);
    // Raises GameError when the name is not one of those or the store cannot be opened.
    static plat::LocalStorePtr loadObject(const std::string& name);
    // 0 written, 1 failed. The write is synchronous and never pending, so the listener, kept for
    // the callers' form, is never called.
    static int saveObject(const plat::LocalStorePtr& store, std::function<void(int)> listener);
    // The stores in one transaction, all or none; 0 written, 1 failed.
    static int saveObjects(const std::vector<plat::LocalStorePtr>& stores, std::function<void(int)> listener);
    // The store file every write fails on (it is left as it is), or none.
    static std::optional<std::string> unusableStore();
    // Traces what the stores' first open found, once the trace is on.
    static void traceStores();
    static int getHyouka();
    static void setHyouka(int v);
    static int getHyoukaSts();
    static void setHyoukaSts(int v);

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
    // A listener going away closes its box without being told.
    static void cancelInput(const ListenerInput* lis);
    static std::string getMoji();
    static void setMoji(const std::string& text);
    static plat::TextField* getInputBox() { return txtInput.get(); }

    // ---- Screen fit, on-screen pad and soft keys ----------------------------------------------
    // The reference screen the view is fitted by: 480 x 800 upright, 800 x 480 lying.
    static constexpr int SIZE_SCR0 = 480;
    static constexpr int SIZE_SCR1 = 800;
    // Pad buttons are named this prefix and their logical key.
    static constexpr const char* NM_BTN = "abcd";
    // The used stage area is never longer than 1280 / 720 times its shorter side.
    static constexpr int ASPECT_LONG = 1280;
    static constexpr int ASPECT_SHORT = 720;
    static constexpr int PAD_GAP = 4;
    // The two soft-key buttons; null until the first layout.
    static inline std::array<MvSoft*, 2> softs{};
    static inline int selectedSoft = -1;
    // The labels the two soft keys were last given: a label while the button is shown, none while
    // it is hidden.
    static inline std::array<std::optional<std::string>, 2> softLabels{};
    // Asks the host to apply layout pattern ptn: 0 not supported (pattern 6 laid out), 1 laid out
    // at once, 2 laid out once the stage has turned. 0 without a host.
    static int changeMuki(HostApi* host, int ptn = 0);
    // Lays out the view and the pad for pattern ptn on a stage of w x h pixels.
    void changeMuki2(int ptn, int w, int h);
    // Fits the view to w x h (0: the stage's side), centred horizontally, top at 0.
    void initFit(int w = 0, int h = 0);
    static void setSoftKey1(const std::string& label);
    static void setSoftKey2(const std::string& label);
    static void setSoftKey(int ix, const std::string& label);
    // Hides both soft keys and lets go of their keys, held by the pad or by a finger.
    static void clearSoftKey();
    // The pad's groups, found by name on the stage.
    static constexpr const char* NM_JOY_STICK = "baseJoyStick";
    static constexpr const char* NM_JOY_BTNS = "baseJoyBtns";

    // ---- Fonts of fields outside the screen --------------------------------------------------
    // Gives the field the embedded font, when one was loaded and the run names it.
    static void setEmbedFont(plat::Label& field);

    // ---- Promotion panel ---------------------------------------------------------------------
    void makePr();
    static void startPr(int ix = -1);
    static void stopPr();
    static void reloadPr();
    plat::Container& getPr() { return pr; }

private:
    void fitScr(double w, double h);
    void makePad();
    void chouseiBtnTxt();
    std::unique_ptr<PadGroups> pad;
    plat::Container pr{"pr"};

    static inline std::unique_ptr<plat::TextField> txtInput;
    static inline ListenerInput* lisInput = nullptr;
    static void dropInput();
    HostApi* flaRoot = nullptr;
    plat::Container gamen{"gamen"};

    static inline std::string langStart;
    static inline HostApi* hostApi = nullptr;
    static void recovSound();
    static inline bool toldSilent = false;
    static plat::LocalStorePtr openHyouka();
    static constexpr const char* VER_DT = "144";

    void setTouchHalves(double x);

    std::unique_ptr<JGraphics> grp;
    std::unique_ptr<Main> main;
    int frameListener = 0;
    int execListener = 0;
    // An error escaping the frame's update or paint pass: a breadcrumb and a trace line, at most
    // once a second for the same error, so that one raised every frame is seen without flooding.
    void noteEscaped(const char* pass, std::exception_ptr e);
    std::map<std::string, int64_t> escapedAt;
};

}  // namespace orv
