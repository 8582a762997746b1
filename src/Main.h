#pragma once
// The registry: loaded tables, the whole play state and its rules, all static. Built afresh by its
// constructor, in a fixed order, so a test can make a new one.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class Bitmap;
}
namespace plat::co {
class Thread;
}

namespace orv {

class Editor;
class Game;
class JGraphics;
class Layer;
class LayerFix;
class MenuItem;
class TaskColTran;
class TaskLoad;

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

    // ---- Limits, asset lists and literal tables (fixed; nothing writes them) -----------------
    static constexpr int LEN_NM = 5;
    static constexpr int LEN_NM2 = 10;
    static constexpr int LEN_PNM = 10;
    static constexpr int SUU_PARTY = 4;
    static constexpr int MAX_SIZE = 5;
    static constexpr int SUU_PAL = 20;
    static constexpr int SUU_AZK = 100;
    static constexpr int SUU_ABLE_AZK = 10;
    static constexpr int SUU_BMP_ENE = 100;
    static constexpr int SUU_KIND_ITEM = 256;
    static constexpr int MAX_SUU_ITEM = 99;
    static constexpr int MAX_SUU_MAGIC = 20;
    static constexpr int MAX_GOLD = 999999999;
    static constexpr int SUU_SHIP = 16;
    static constexpr int BASE_NO_SHIP = 47;
    static constexpr int SUU_SAVE = 9;
    static constexpr int SUU_SCRIPT = 8;
    static constexpr int NUM_STEP = 4;
    static constexpr int PAR_2PAL = 40;
    static constexpr int PAR_BONUS = 0;
    static constexpr int SERVICE_DROP_UP = 480;
    static constexpr int NX_PAL_EQUIP = 32;
    static constexpr int WCHR = 24;
    static constexpr int HCHR = 32;
    static constexpr int W_WAKU = 4;
    static constexpr int H_WAKU = 4;
    static constexpr int W_MOJI = 2;
    static constexpr int H_MOJI = 2;

    // Sound files: entries below BGM_NO are effects, music n is entry BGM_NO + n; "" is no sound.
    static constexpr int BGM_NO = 32;
    static constexpr std::array<std::string_view, 39> SOUND_FILE{"A5_05158",
                                                                 "A5_02037",
                                                                 "",
                                                                 "",
                                                                 "A5_02035",
                                                                 "A5_06172",
                                                                 "A5_06176",
                                                                 "A5_05160",
                                                                 "A5_01028",
                                                                 "A5_03072",
                                                                 "A5_03078",
                                                                 "A5_01027",
                                                                 "A5_02041",
                                                                 "A5_06179",
                                                                 "",
                                                                 "A5_03065_magic7",
                                                                 "A5_03075_wind1",
                                                                 "A5_03081_light1",
                                                                 "",
                                                                 "A5_03087_poison1",
                                                                 "A5_03090_kyuushuu2",
                                                                 "A5_03091_cure1",
                                                                 "A5_03094_silent",
                                                                 "",
                                                                 "",
                                                                 "A5_03098_shoukan2",
                                                                 "A5_03100_worp2",
                                                                 "A5_03069_ice1",
                                                                 "SE_H006",
                                                                 "A5_04120",
                                                                 "A5_06181",
                                                                 "",
                                                                 "A16_030",
                                                                 "B16_005",
                                                                 "B16_137",
                                                                 "A16_116",
                                                                 "A16_011",
                                                                 "A16_019",
                                                                 ""};
    // Picture registry files under dirImg; "" slots are filled otherwise (4 system, 9 window skin) or
    // stay empty.
    static constexpr std::array<std::string_view, 42> FNM_IMGS{"tipUnder.png",
                                                               "tipAuto.png",
                                                               "tipOver.png",
                                                               "chara01_a128_a.png",
                                                               "",
                                                               "chara03_aa.png",
                                                               "animal.png",
                                                               "chara04_aa.png",
                                                               "chara01_ba.png",
                                                               "",
                                                               "chara06_aa.png",
                                                               "obj.png",
                                                               "anime_weapon_dageki_0.png",
                                                               "anime_magic_fire06.png",
                                                               "anime_weapon_arrow02.png",
                                                               "icon.png",
                                                               "btlbg/battle_bb_field_03_240.png",
                                                               "btlbg/battle_bb_ocean_01_240.png",
                                                               "anime_magic_heal01.png",
                                                               "anime_magic_sub03.png",
                                                               "btlbg/battle_bb_forest_01_240.png",
                                                               "btlbg/battle_bb_desert_01_240.png",
                                                               "anime_weapon_sword_0.png",
                                                               "anime_magic_sub_0.png",
                                                               "chara08_a_z_a.png",
                                                               "btlbg/battle_bb_tower_01_240.png",
                                                               "btlbg/dung.png",
                                                               "earth_thunder_ice.png",
                                                               "chara02_a.png",
                                                               "no_img.png",
                                                               "sick.png",
                                                               "",
                                                               "zoku/symbol01.png",
                                                               "zoku/symbol02.png",
                                                               "zoku/symbol03.png",
                                                               "zoku/symbol04.png",
                                                               "zoku/symbol07.png",
                                                               "zoku/symbol25.png",
                                                               "touch/mas.png",
                                                               "touch/ok.png",
                                                               "touch/ng.png",
                                                               ""};
    // Monster pictures by picture group: "ene/mon_<code>.png" for groups 0-159, group 160 empty.
    static constexpr int SUU_FNM_ENES = 161;
    static const std::array<std::string, SUU_FNM_ENES> FNM_ENES;

    static constexpr std::array<int, 6> RANKS{0, 1, 6, 11, 16, 21};
    // ROOT[n] = floor(10 * sqrt(n + 1)), by integer square root so no rounding can creep in.
    static constexpr std::array<int, 100> ROOT = [] {
        std::array<int, 100> r{};
        for (int n = 0; n < 100; ++n) {
            int v = 100 * (n + 1), s = 0;
            while ((s + 1) * (s + 1) <= v) ++s;
            r[n] = s;
        }
        return r;
    }();
    static constexpr std::array<int, 5> TIP2BG{16, 16, 17, 20, 21};
    static constexpr std::array<int, 6> CHR_SELECT{3, 8, 5, 7, 10, 28};
    struct ShipInf {
        int type;                 // 0 ship (event layer 2), 1 bird (event layer 3)
        std::array<int, 1> tips;  // terrain classes for the passability test
        int suuTips;
        int speed;
        int stepPar;             // encounter step percent while aboard
        std::array<int, 5> img;  // registry slot, x, y, width, height
    };
    static constexpr std::array<ShipInf, 4> INF_SHIP{{{0, {2}, 1, 2, 50, {6, 0, 0, 24, 32}},
                                                      {0, {2}, 1, 2, 40, {6, 0, 0, 24, 32}},
                                                      {0, {0}, 1, 1, 70, {6, 144, 0, 24, 32}},
                                                      {1, {0}, 0, 1, 0, {6, 216, 0, 24, 32}}}};
    // World-map hints: flag, tile x, tile y.
    static constexpr std::array<std::array<int, 3>, 21> HINTS{
        {{650, 29, 27},  {654, 44, 78},  {656, 92, 86}, {658, 112, 10}, {659, 51, 86}, {660, 112, 8},
         {661, 82, 112}, {662, 18, 100}, {663, 30, 12}, {665, 18, 43},  {666, 57, 46}, {667, 97, 88},
         {668, 30, 8},   {669, 42, 99},  {670, 13, 96}, {671, 62, 117}, {672, 43, 66}, {673, 108, 66},
         {674, 5, 20},   {675, 63, 25},  {676, 76, 77}}};
    // Minimap marker colours by marker kind (own warp, other warp, player, ship, hint) and view style.
    static constexpr std::array<std::array<int, 2>, 5> COL_TASK_MAP{{{0xFF0000, 0xFF0000},
                                                                     {0xFFFFFF, 0xFFFFFF},
                                                                     {0x800080, 0x800080},
                                                                     {0x800080, 0x800080},
                                                                     {0xFF0000, 0xFF0000}}};
    // New-game companions by slot: job, level, (unread), equipment of slots 0-4 (-1 none); an empty
    // row is no companion.
    static inline const std::vector<std::vector<int>> FIRST_JOB{{4, 1, 0, -1, -1, -1, -1, 219}, {}};
    static constexpr std::string_view UNIQUE_NM =
        "23456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01";
    static constexpr std::array<std::string_view, 7> NM_STS{"MHP", "MMP", "ATK", "DEF", "AGL", "MGC", "SPR"};
    static constexpr std::array<std::string_view, 2> NM_STS2{"HP", "MP"};
    static constexpr std::array<std::string_view, 2> NM_STS3{"H:", "M:"};
    static constexpr std::array<int, 6> COL_ZOKU{0xFF0000, 0x00FF00, 0xFFFFFF, 0x660000, 0xFFFF00, 0x888888};
    static constexpr std::array<int, 6> COLNO_ZOKU{11, 5, 14, 16, 15, 4};
    static constexpr std::array<int, 4> ANM2INF{0, 9, 10, 11};
    static constexpr std::array<int, 5> COL_BACK{0xC0C0C0, 0x5046A0, 0xA04669, 0x808020, 0x46A050};
    static constexpr std::array<int, 20> COL_MAP{
        0x000000, 0x0000FF, 0x0000FF, 0x000000, 0xAABB66, 0xAA8844, 0x000000, 0x00AA66, 0x008800, 0x000000,
        0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x44AA66, 0xBBAA88, 0x000000};
    static constexpr std::array<int, 8> SRC_X{0, 4, 236, 236, 236, 4, 0, 0};
    static constexpr std::array<int, 8> SRC_Y{0, 0, 0, 4, 236, 236, 236, 4};
    // Item list sort keys: record field names and orders by list and key number; all numeric.
    static constexpr int SORT_ASC = 0;
    static constexpr int SORT_DESC = 1;
    static inline const std::vector<std::vector<std::string_view>> SORT_FIELD_ITM{
        {"price", "zan"},
        {"price", "zan", "equip", "up"},
        {"price", "zan", "equip", "up"},
        {"price", "zan", "equip", "up"},
        {"price", "zan", "equip", "up"},
        {"price", "zan", "equip", "up"},
        {"zan"}};
    static inline const std::vector<std::vector<int>> SORT_OPT_ITM{
        {SORT_ASC, SORT_DESC},
        {SORT_ASC, SORT_DESC, SORT_DESC, SORT_DESC},
        {SORT_ASC, SORT_DESC, SORT_DESC, SORT_DESC},
        {SORT_ASC, SORT_DESC, SORT_DESC, SORT_DESC},
        {SORT_ASC, SORT_DESC, SORT_DESC, SORT_DESC},
        {SORT_ASC, SORT_DESC, SORT_DESC, SORT_DESC},
        {SORT_DESC}};

    // Named items, flags, values and magic.
    static constexpr int NO_ITEM_MAP = 117;
    static constexpr int NO_ITEM_SUZU = 130;
    static constexpr int NO_ITEM_CAPA = 132;
    static constexpr int NO_ITEM_LUCK = 54;
    static constexpr int NO_ITEM_LUCK2 = 169;
    static constexpr int NO_ITEM_KEIZU0 = 160;
    static constexpr int NO_ITEM_DEC99 = 190;
    static constexpr int NO_ITEM_HOUGYOKU = 241;
    static constexpr std::array<int, 3> NO_ITEM_HIHOUS{30, 59, 71};
    static constexpr int NO_FIELD_ALL = 0;
    static constexpr int NO_FLG_COMP_ENE = 315;
    static constexpr int NO_FLG_COMP_ITM = 316;
    static constexpr int NO_FLG_OLD_HOKOU = 994;
    static constexpr int NO_VAL_EXP2X = 154;
    static constexpr int NO_MGC_ESA = 92;

    // Store keys and the game server.
    static constexpr std::string_view KEY_SV_INFO = "info";
    static constexpr std::string_view KEY_SV_CONFIG = "config";
    static constexpr std::string_view KEY_SV_DATA = "data";
    static inline std::string URL_CURRENT = "http://127.0.0.1:8080/";
    static constexpr std::string_view DIR_PHP = "php2/";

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

    // ---- Input switches ----------------------------------------------------------------------
    // False silences the touch, tap and touch-repeat queries of the game view.
    static inline bool useTouch = true;

    // ---- Settings: language -------------------------------------------------------------------
    // 0 automatic, 1 en, 2 ja, 3 zh, 4 zht, 5 es, 6 id.
    static inline int lang = 0;

    // ---- Picture registry, window skin and window painting -------------------------------------
    static constexpr int SUU_IMGS = 42;
    static constexpr int NO_IMG_SYS = 4;
    static constexpr int NO_IMG_WIN = 9;
    static constexpr int SUU_SPR_FIX = 8;
    // Pictures held at twice their logical size; an empty slot holds null.
    static std::array<std::shared_ptr<plat::Bitmap>, SUU_IMGS> imgs;
    // Null for an empty slot; a number outside the registry also leaves breadcrumbs.
    static const plat::Bitmap* getBitmapData(int ix);
    // Stores a picture of logical size, scaled by 2 without smoothing.
    static void setBitmapData(int ix, const plat::Bitmap& data);
    // The 240 x 240 window skin cut from the system picture (slot 4); null without one.
    static std::shared_ptr<plat::Bitmap> makeWinBmp();
    // Slot 9 from slot 4.
    static void initWinBmp();
    static std::array<std::unique_ptr<LayerFix>, SUU_SPR_FIX> sprFix;
    static LayerFix* getSprFix(int ix);
    // A window: the background of kind (0 skin, -1 black, 1-4 COL_BACK) inside the frame, then the frame.
    static void paintWin2(JGraphics* grp, int x, int y, int w, int h, int kind);
    // The skin background at the same screen position, without a frame.
    static void paintWinBack(JGraphics* grp, int x, int y, int w, int h);
    static void paintWinBack2(JGraphics* grp, int x, int y, int w, int h, int kind);

    // ---- Loading bar and screen fade ---------------------------------------------------------
    static std::unique_ptr<Layer> sprLoad;
    static std::unique_ptr<TaskLoad> taskLoad;
    static std::unique_ptr<TaskColTran> taskColTran;
    // Black, then a fade to the identity over time frames; modal holds the scenes until it ends.
    static void fadein(int time, bool modal);

    // ---- Messages ----------------------------------------------------------------------------
    // Message speed setting 0-4, the text's speed pattern.
    static inline int spdText = 2;
    static int getMsgSpd() { return spdText; }
    // Frames an auto-mode page waits after len visible characters.
    static int getAutoTimeMsg(int len);
    static inline std::string playerNm;
    static std::unique_ptr<Editor> editor;
    // Where the message inserts read the tables and the play state; an unset source, or a number it
    // does not know, inserts nothing.
    struct MsgSource {
        std::function<std::string(int no)> itemName;  // "" outside the item table
        std::function<int()> suuJob;
        std::function<std::string(int no)> jobName;
        std::function<int()> suuMap;
        std::function<std::string(int no)> mapName;
        // Game value no; false outside the value list.
        std::function<bool(int no, int& val)> value;
        // The job names of the enemies of encounter group no, single blanks between; "" outside.
        std::function<std::string(int no)> groupNames;
        // The fusion hint of job no; "" outside the job table.
        std::function<std::string(int no)> hint;
    };
    static inline MsgSource msgSource;
    // Builds and drops the parts above; called by the constructor and the destructor.
    static void makeViewParts();
    static void dropViewParts();

private:
    static inline std::array<int, 4> waitStep{};
    static inline std::array<bool, 4> onStep{};
    static inline std::array<int, 4> cntStep{};
};

}  // namespace orv
