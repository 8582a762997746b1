#pragma once
// The registry: loaded tables, the whole play state and its rules, all static. Built afresh by its
// constructor, in a fixed order, so a test can make a new one.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "BuildSettings.h"
#include "ByteArray.h"
#include "Cell.h"
#include "LocalStore.h"

namespace plat {
class Bitmap;
}
namespace plat::co {
class Thread;
}
namespace plat {
struct SoundEvent;
}

namespace orv {

class Bamen;
class Battler;
class BtlAnim;
class Chara;
class Row;
class EdItem;
class Editor;
class Floor;
class Game;
class JGraphics;
class Layer;
class LayerBox;
class LayerFix;
class LayerImg;
class Map;
class MenuItem;
class Pal;
class Row;
class Script;
class TaskChar;
class TaskColTran;
class TaskLoad;
class TaskMap;

// One slot's summary; a fresh row has no date and no map.
struct SaveInf {
    bool umu = false;
    int64_t date = 0;  // milliseconds since 1970-01-01 UTC, 0 none
    double playTime = 0;
    int suuClr = 0;
    int mapNo = 0;
    int cntlChr = -1;
    std::string cntlChrNm;
    int easy = -1;
    bool operator==(const SaveInf&) const = default;
};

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
    // clang-format off
    static constexpr std::array<std::string_view, 39> SOUND_FILE{
        /*  0 */ "A5_05158", "A5_02037", "", "", "A5_02035",
        /*  5 */ "A5_06172", "A5_06176", "A5_05160", "A5_01028", "A5_03072",
        /* 10 */ "A5_03078", "A5_01027", "A5_02041", "A5_06179", "",
        /* 15 */ "A5_03065_magic7", "A5_03075_wind1", "A5_03081_light1", "", "A5_03087_poison1",
        /* 20 */ "A5_03090_kyuushuu2", "A5_03091_cure1", "A5_03094_silent", "", "",
        /* 25 */ "A5_03098_shoukan2", "A5_03100_worp2", "A5_03069_ice1", "SE_H006", "A5_04120",
        /* 30 */ "A5_06181", "", "A16_030", "B16_005", "B16_137",
        /* 35 */ "A16_116", "A16_011", "A16_019", ""};
    // clang-format on
    // Picture registry files under dirImg; "" slots are filled otherwise (4 system, 9 window skin) or
    // stay empty.
    // clang-format off
    static constexpr std::array<std::string_view, 42> FNM_IMGS{
        /*  0 */ "tipUnder.png", "tipAuto.png", "tipOver.png",
        /*  3 */ "chara01_a128_a.png", "", "chara03_aa.png",
        /*  6 */ "animal.png", "chara04_aa.png", "chara01_ba.png",
        /*  9 */ "", "chara06_aa.png", "obj.png",
        /* 12 */ "anime_weapon_dageki_0.png", "anime_magic_fire06.png", "anime_weapon_arrow02.png",
        /* 15 */ "icon.png", "btlbg/battle_bb_field_03_240.png", "btlbg/battle_bb_ocean_01_240.png",
        /* 18 */ "anime_magic_heal01.png", "anime_magic_sub03.png", "btlbg/battle_bb_forest_01_240.png",
        /* 21 */ "btlbg/battle_bb_desert_01_240.png", "anime_weapon_sword_0.png", "anime_magic_sub_0.png",
        /* 24 */ "chara08_a_z_a.png", "btlbg/battle_bb_tower_01_240.png", "btlbg/dung.png",
        /* 27 */ "earth_thunder_ice.png", "chara02_a.png", "no_img.png",
        /* 30 */ "sick.png", "", "zoku/symbol01.png",
        /* 33 */ "zoku/symbol02.png", "zoku/symbol03.png", "zoku/symbol04.png",
        /* 36 */ "zoku/symbol07.png", "zoku/symbol25.png", "touch/mas.png",
        /* 39 */ "touch/ok.png", "touch/ng.png", ""};
    // clang-format on
    // Monster pictures by picture group: "ene/mon_<code>.png" for groups 0-159, group 160 empty.
    // clang-format off
    static constexpr std::array<std::string_view, 161> FNM_ENES{
        "ene/mon_002.png", "ene/mon_052.png", "ene/mon_053.png", "ene/mon_051.png", "ene/mon_197.png",
        "ene/mon_013.png", "ene/mon_161r.png", "ene/mon_168.png", "ene/mon_169.png", "ene/mon_170.png",
        "ene/mon_192.png", "ene/mon_101.png", "ene/mon_127.png", "ene/mon_127r.png", "ene/mon_128.png",
        "ene/mon_128r.png", "ene/mon_170r2.png", "ene/mon_170r.png", "ene/mon_174.png", "ene/mon_160.png",
        "ene/mon_160r.png", "ene/mon_208r.png", "ene/mon_208.png", "ene/mon_141.png", "ene/mon_142.png",
        "ene/mon_143.png", "ene/mon_143r.png", "ene/mon_105.png", "ene/mon_027.png", "ene/mon_025.png",
        "ene/mon_029.png", "ene/mon_140.png", "ene/mon_140r.png", "ene/mon_197r.png", "ene/mon_161.png",
        "ene/mon_097r.png", "ene/mon_097.png", "ene/mon_105r.png", "ene/mon_249.png", "ene/mon_249r.png",
        "ene/mon_209.png", "ene/mon_125.png", "ene/mon_267.png", "ene/mon_264.png", "ene/mon_261.png",
        "ene/mon_164r.png", "ene/mon_164.png", "ene/mon_163r.png", "ene/mon_163.png", "ene/mon_174r.png",
        "ene/mon_173.png", "ene/mon_198.png", "ene/mon_198r.png", "ene/mon_263r.png", "ene/mon_263.png",
        "ene/mon_079.png", "ene/mon_080.png", "ene/mon_215r.png", "ene/mon_194.png", "ene/mon_194r.png",
        "ene/mon_199r.png", "ene/mon_199.png", "ene/mon_178.png", "ene/mon_196.png", "ene/mon_018.png",
        "ene/mon_108.png", "ene/mon_108r.png", "ene/mon_110.png", "ene/mon_110r.png", "ene/mon_119.png",
        "ene/mon_118.png", "ene/mon_177r.png", "ene/mon_177.png", "ene/mon_180r.png", "ene/mon_180.png",
        "ene/mon_167.png", "ene/mon_167r.png", "ene/mon_227.png", "ene/mon_120r.png", "ene/mon_117r.png",
        "ene/mon_248r.png", "ene/mon_162r.png", "ene/mon_162.png", "ene/mon_252.png", "ene/mon_254.png",
        "ene/mon_259r.png", "ene/mon_255r.png", "ene/mon_256r.png", "ene/mon_258r.png", "ene/mon_228.png",
        "ene/mon_228r.png", "ene/mon_176r.png", "ene/mon_176.png", "ene/mon_258.png", "ene/mon_251.png",
        "ene/mon_259.png", "ene/mon_260.png", "ene/mon_257.png", "ene/mon_013r.png", "ene/mon_042.png",
        "ene/mon_042r.png", "ene/mon_026.png", "ene/mon_024.png", "ene/mon_030.png", "ene/mon_028.png",
        "ene/mon_129.png", "ene/mon_269.png", "ene/mon_129r.png", "ene/mon_270r.png", "ene/mon_233.png",
        "ene/mon_233r.png", "ene/mon_100.png", "ene/mon_100r.png", "ene/mon_015.png", "ene/mon_012.png",
        "ene/mon_159.png", "ene/mon_234.png", "ene/mon_159r.png", "ene/mon_234r.png", "ene/mon_239.png",
        "ene/mon_239r.png", "ene/mon_240.png", "ene/mon_240r.png", "ene/mon_133.png", "ene/mon_002r.png",
        "ene/mon_220.png", "ene/mon_150.png", "ene/mon_144r.png", "ene/mon_144.png", "ene/mon_149.png",
        "ene/mon_149r.png", "ene/mon_150r.png", "ene/mon_052r.png", "ene/mon_053r.png", "ene/mon_051r.png",
        "ene/mon_043.png", "ene/mon_210.png", "ene/mon_057.png", "ene/mon_101r.png", "ene/mon_173r.png",
        "ene/mon_075.png", "ene/mon_076.png", "ene/mon_077.png", "ene/mon_076r.png", "ene/mon_077r.png",
        "ene/mon_072r.png", "ene/mon_072.png", "ene/mon_232.png", "ene/mon_231.png", "ene/mon_190r.png",
        "ene/mon_190.png", "ene/mon_195r.png", "ene/mon_238.png", "ene/mon_195.png", "ene/mon_031.png",
        "ene/mon_235.png", "ene/mon_225.png", "ene/mon_094.png", "ene/mon_241.png", "ene/mon_107.png",
        ""};
    // clang-format on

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
        constexpr std::span<const int> tipList() const { return {tips.data(), static_cast<size_t>(suuTips)}; }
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
                                                                     {0xFF00FF, 0xFF00FF},
                                                                     {0xFF00FF, 0xFF00FF},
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
    // A setting of the build (ORV_URL_CURRENT), replaced at start by the environment or the settings
    // file (plat::serverBase); tests point it at their loopback server.
    static inline std::string URL_CURRENT = build::URL_CURRENT;
    static constexpr std::string_view DIR_PHP = "php2/";

    // ---- Loaded tables (filled by the game data reader; read by row and column constant) -------
    // Stat indexes.
    static constexpr int STS_MHP = 0, STS_MMP = 1, STS_ATK = 2, STS_DEF = 3, STS_AGL = 4, STS_MGC = 5,
                         STS_SPL = 6, SUU_STS = 7;
    // Items: row width depends on the kind (weapon 13, armour 11, kind 2 one, magic item 4, ...).
    static constexpr int II_KIND = 0, II_PRICE = 1, II_STS = 2, II_ZOKU = 3, II_SICK = 4, II_SICK_PAR = 5,
                         II_JOB_FLG = 6, II_JOB = 7, II_PAR = 8, II_CRIT = 9, II_POS = 9, II_REP = 10,
                         II_STONE = 10, II_ALL = 11, II_ANIM = 12, II_USE = 2, II_MGC = 3;
    static inline std::vector<std::string> NM_ITM;
    static inline std::vector<std::string> EX_ITM;
    static inline Table INF_ITM;
    static inline int suuActiveItem = 0;
    // Magic.
    static constexpr int IM_USE = 0, IM_KIND = 1, IM_ANIM = 2, IM_HP = 3, IM_MP = 4, IM_STS = 5, IM_SICK = 6,
                         IM_PAR = 7, IM_VAL = 8, IM_ATK = 9, IM_MGC = 10, IM_RND = 11, IM_SUCCESS = 12,
                         IM_TGT = 13, IM_ZOKU = 14, IM_KEI = 15, IM_SUU = 16;
    static constexpr int TO_ME = 0, TO_PAL1 = 1, TO_PALS = 2, TO_DIE1 = 3, TO_DIES = 4, TO_ENE1 = 5,
                         TO_ENES = 6, TO_ME_ENE1 = 7, TO_ME_ENES = 8, TO_RND_ENE1 = 9, TO_RND_ENES = 10,
                         TO_ALL = 11;
    static inline std::vector<std::string> NM_MGC;
    static inline std::vector<std::string> EX_MGC;
    static inline Table INF_MGC;
    // Ailments (0 is knocked out).
    static constexpr int IS_FIELD = 0, IS_COLOR = 1, IS_ACT = 2, IS_TIME = 3, IS_PAR_RECOV = 4,
                         IS_PAR_WEAK = 5, IS_MGC = 6, IS_DMGS = 7, IS_PRIO = 8, IS_TYPE = 9;
    static inline std::vector<std::string> NM_SICK;
    static inline std::vector<std::string> NM_SICK2;
    static inline Table INF_SICK;
    // Jobs.
    static constexpr int CJ_NEED_LV = 0, CJ_AREAS = 2;
    static constexpr int IJ_SIZE = 0, IJ_KEITOU = 1, IJ_ZOKU = 2;
    static inline std::vector<std::string> NM_JOB;
    static inline std::vector<std::vector<int>> STS_JOB;
    static inline std::vector<std::vector<int>> MGC_JOB;
    static inline std::vector<Cell> EXP_JOB;  // a list (a, b), one job number, or absent
    static inline Table CHG_JOB;
    static inline Table INF_JOB;
    static inline std::vector<std::vector<int>> GROW_JOB;  // built by the new-game set-up
    // Maps, encounter areas, generated floors, enemy groups, enemies.
    static constexpr int MI_LOOP = 0, MI_NM = 1, MI_BGM = 2, MI_BG = 3, MI_NAME = 4, MI_AREA = 5, MI_RND = 6;
    static constexpr int AI_RANGE = 0, AI_GROUP = 1, AI_HOSUU = 2, AI_BG = 3;
    static constexpr int IR_DATA = 0, IR_GROUP = 1, IR_HOSUU = 2, IR_ITEM = 3, IR_BACK = 4;
    static constexpr int GI_ENE = 0, GI_TIP = 4, GI_BGM = 5;
    static constexpr int IE_JOB = 0, IE_IMG = 1, IE_LV = 2, IE_EXP = 3, IE_GOLD = 4, IE_HOKA = 5, IE_NO = 6,
                         IE_IMG_OFS = 7, IE_PAL = 8, IE_EQUIP = 9, IE_NO_SICK = 10, IE_BOSS = 11;
    static inline Table MAP_INF;
    static inline Table AREA_INF;
    static inline Table INF_RND;
    static inline Table GROUP_INF;
    static inline Table ENE_INF;
    // Bestiary: entry n - 1 is the job of bestiary number n, -1 where no enemy names it.
    static constexpr int SUU_ZUKAN = 160;
    static inline std::vector<int> zukan;
    static inline std::vector<int> isEncEne;  // bestiary bits per job
    // Battle animations: picture files [slot, cell width, cell height] and frames, each a header
    // [time, sound] and sprites [file index, cell number, x offset, y offset].
    struct BtlAnmFrame {
        std::array<int, 2> head{};
        std::vector<std::array<int, 4>> sprs;
        bool operator==(const BtlAnmFrame&) const = default;
    };
    struct BtlAnm {
        std::vector<std::array<int, 3>> files;
        std::vector<BtlAnmFrame> frames;
        bool operator==(const BtlAnm&) const = default;
    };
    static inline std::vector<BtlAnm> INF_BTL_ANM;
    // Map blocks and event blocks by map number, kept zlib-compressed; null where a map has none.
    static inline std::vector<std::shared_ptr<plat::ByteArray>> mapdt;
    static inline std::vector<std::shared_ptr<plat::ByteArray>> mapeve;
    static inline std::vector<plat::ByteArray> srtCmns;  // 0 boarding a ship, 1 landing
    // Tile attributes of tile sets 0 and 1: entry t is [terrain class, passability code].
    static inline std::array<std::vector<std::array<int, 2>>, 2> masinf;
    // Reads one stored map block: compressed [w, h, layer 0, layer 1], or null when w * h is 0.
    static std::shared_ptr<plat::ByteArray> baMap(plat::ByteArray& bin);
    static void setTipInf(int ix, plat::ByteArray& bin);
    // Empties every loaded table.
    static void clearData();
    static int job2eneinf(int job);
    static int getImgJob(int job);
    static int eno2job(int eno);
    static int getNoZkn(int job);
    static bool isAriZukan(int n);

    // ---- Painters by code (filled by the screens that own the codes) ---------------------------
    using Painter = std::function<void(JGraphics* grp, int x, int y, int w, int h)>;
    using MenuPainter = std::function<void(JGraphics* grp, int cd, int x, int y, int w, int h, int colum,
                                           int row, int pos, MenuItem* itm)>;
    using MenuHook = std::function<void(int cd, int pos, int itmCd)>;
    static inline std::map<int, Painter> painters;
    static inline std::map<int, MenuPainter> menuPainters;
    static inline std::map<int, MenuHook> menuHooks;
    static void paintSprite(JGraphics* grp, int x, int y, int w, int h, int cd);
    // The logical rectangle (left, top, right, bottom) that the painter of cd at (x, y, w, h)
    // certainly covers with opaque pixels; empty when none is certain.
    static std::array<int, 4> opaqueArea(int cd, int x, int y, int w, int h);
    static void paintMenu1(JGraphics* grp, int cd, int x, int y, int w, int h, int colum, int row, int pos,
                           MenuItem* itm);
    static void updateMenu(int cd, int pos, int itmCd);

    // ---- Menu rows, cursor hook, panels and their selection statics ----------------------------
    // What the rows and panels show, set by the screens and the cursor hook before a repaint.
    // noPalPaint: a party slot (in battle a party position); noItmPaint: the entry shown, -1 none;
    // suuItmPaint: the shop quantity; posEquipPaint: the equipment slot being changed.
    static inline int noPalPaint = 0;
    static inline int noItmPaint = 0;
    static inline int suuItmPaint = 0;
    static inline int posEquipPaint = 0;
    static inline int noMgcChgPaint = -1;
    static inline std::array<int, 7> aryUpSts{};
    static inline std::array<double, 10> wval{};
    static inline int gakuPaint = 0;
    static inline Floor* floorPaint = nullptr;
    static inline EdItem* edItemPaint = nullptr;
    // Every exact panel code, every menu code and every code the cursor hook serves.
    static const std::vector<int> PAINT_CODES;
    static const std::vector<int> MENU_CODES;
    static const std::vector<int> HOOK_CODES;
    // Fills painters, menuPainters and menuHooks with the rows, hooks and panels built so far.
    static void registerRows();
    static void registerItemRows();
    static void registerHooks();
    static void registerPanels();
    static void registerPalPanels();
    static void registerItemPanels();
    // ---- Companion office, storage and inn panels --------------------------------------------
    // The office's side panels (6000, 6010, 6002, 6003, 6004), the fusion preview (6020) and the
    // inn's fee box (6100).
    static void registerJobPanels();
    // ---- Text-entry panels and the hero-choice row ---------------------------------------------
    // The name entry (12000), the hand-over code boxes (12010, 12012), the player box (12100) and the
    // character grid's cells (menu code 12100).
    static void registerInputPanels();
    // The screen height of the entry panels' first guidance line, whatever their rectangle.
    static constexpr int Y_INPUT_GUIDE = 76;
    // Where the entry screens place the platform's text box (logical pixels).
    static constexpr int X_INPUT_BOX = 20, Y_INPUT_BOX = 48;

    // ---- Dungeon editor and shared-dungeon panels and rows -------------------------------------
    // The editor's panes (10100-10500, 10510), the play-mode explanation (10900), the looks, monster
    // and item pickers (rows 10210, 10300, 10510, 10400, 10500), the shared-dungeon list (10800) and
    // its sort keys (10850).
    static void registerEditPanels();
    // A 16 x 64 column of the ceiling, wall and floor tiles of generated-floor look pos (0-5; other
    // values draw nothing).
    static void paintEdLook(JGraphics* grp, int x, int y, int pos);
    // The average rating kei / suu on the 1-5 scale, rounded to hundredths, at most 4 characters.
    static std::string avgHyouka(int kei, int suu);

    // ---- Records, bestiary and monster panels --------------------------------------------------
    // The play records (7500), the summon ranks (7501), the bestiary page (7700), the lineage page
    // (7707), the contract job page (7770) and the monster picture (7777).
    static void registerRecordPanels();
    static void registerZukanPanels();
    // Fills wval[3-9] from the play state: the win rate, the bestiary, joined and item counts and
    // their percentages in tenths. The records screen calls it when it opens.
    static void makeWval();
    // A record percentage in tenths: "33.1", and a whole one without a fraction ("50").
    static std::string strWvalPer(double v);
    // The maps of each summon rank, by rank.
    static const std::array<std::vector<int>, 9> MAP_SUMMONS;

    // The status page of party slot no, or of storage slot no when stored.
    static void paintStsPage(JGraphics* grp, int x, int y, int w, int h, int no, bool stored);
    static void resetSelection();
    // The magic the companion in party slot noPal has still to learn, last learn slot first; empty
    // for an empty slot (and while there is no party yet).
    static std::vector<int> getZanMgc(int noPal);
    static bool hasZanMgc(int noPal);
    // The companion in party slot no, or null with a trace line when the slot is outside or empty.
    static Pal* getPalPaint(int no, const char* who);
    // The battler at pos of group, or null with a trace line when there is none.
    static Battler* getBattlerPaint(int group, int pos);
    // Whether no names a row of the item (spell) tables; false with a trace line otherwise.
    static bool isItmPaint(int no, const std::string& who);
    static bool isMgcPaint(int no, const std::string& who);
    // Three quarters of the list price, the fraction dropped.
    static int getSellPrice(int no);

    // ---- Counted arrays and the version of the data being read ---------------------------------
    // The save version of the blob being read, as a number; the companion record's gates read it.
    static inline double numVerSave = 2.45;
    // A count (signed 16 bits), then every element.
    static void bools2ba(const std::vector<bool>& a, plat::ByteArray& ba);
    static void bytes2ba(std::span<const int> a, plat::ByteArray& ba);
    static void shorts2ba(std::span<const int> a, plat::ByteArray& ba);
    static void ints2ba(std::span<const int> a, plat::ByteArray& ba);
    // Fill the first count entries of the target and return the count; below version 0.24 no count
    // is stored and the whole target is read. A count beyond the target or below 0 raises GameError.
    static int ba2bools(std::vector<bool>& a, plat::ByteArray& ba);
    static int ba2bytes(std::span<int> a, plat::ByteArray& ba);
    static int ba2shorts(std::span<int> a, plat::ByteArray& ba);
    static int ba2ints(std::span<int> a, plat::ByteArray& ba);

    // ---- Job statistics, difficulty scaling and bestiary marks ---------------------------------
    static constexpr int IS_ENE_ENC = 1, IS_ENE_WIN = 2, IS_ENE_PAL = 4, IS_ENE_KS = 8, IS_ENE_ITM = 16,
                         IS_ENE_RES = 32;
    // Difficulty 0-3, -1 before it is chosen.
    static inline int easyHard = -1;
    // The screen layout setting (patterns 0-9).
    static inline int ptnHaichi = 0;
    static int getJobStsByLv(int job, int ix, int lv);
    // The panels' lineage and magic name lists, joined with ", ".
    static std::string getKeiNmsByJob(int job);
    static std::string getMgcNmsByJob(int job, int from, int count);
    static int getSuuAbleAzk();
    // The older capacity rule, for saves that stored none.
    static int getSuuAbleAzk200313();
    static bool isEne(int job, int mask);
    static void onEne(int job, int mask);
    static void offEne(int job, int mask);
    static bool isTate();
    static int getValOfGameLv(int val);
    static int addPerOf(int val, int n);
    static int getActFace(int no);
    // New-game steps: bestiary cleared, the first companions made.
    static void initReki();
    static void setFirstJob();

    // ---- Item bag, equipment and item sorting --------------------------------------------------
    static inline std::array<int, SUU_KIND_ITEM> itms{};
    static inline std::array<bool, SUU_KIND_ITEM> isGetItm{};
    static constexpr int SUU_ITM_SORT = 7;
    struct ItmSort {
        int no = 0, price = 0, zan = 0, equip = 0, up = 0;
        // The sort key of that name ("price", "zan", "equip", "up").
        int key(std::string_view field) const;
    };
    static inline std::array<std::vector<ItmSort>, SUU_ITM_SORT> aryItmSort;
    // The player's key order per list, primary key first.
    static inline std::array<std::vector<int>, SUU_ITM_SORT> itmSorts;
    static void initItems();
    // The item was ever obtained, whether any is held now or not.
    static bool ariItem(int no);
    static int getItem(int no);
    static int getSuuItmStock(int no) { return getItem(no); }
    static void setItem(int no, int val);
    static void addItem(int no, int val);
    static void decItem(int no, int val);
    static void calcItem(int no, int val);
    // Item rows differ in width by kind: a column the row lacks reads as 0 or as no list.
    static int getItmCol(int no, int col);
    static const std::vector<int>& getItmList(int no, int col);
    // Stat bonus ix of an equipment item (0 for other kinds); the stat an armour piece raises per
    // level, -1 for none.
    static int getItmSts(int no, int ix);
    static int getItmStone(int no);
    static bool isEquip(int no);
    static int getEquipAt(int no);
    static bool okEquipAt(int no, int at) { return getEquipAt(no) == at; }
    static int getTotalEquip(int no);
    static int getSuuItmEquip(int no);
    static std::vector<int> getPalsItmEquip(int no);
    static int getSuuItmEquipParty(int no);
    static int getEquip(int noPal, int pos);
    // False, with nothing changed, when the piece worn in the slot is another item held 99 times:
    // it could not go back to the stock.
    static bool equip(int noPal, int noItm);
    static bool equipOff(Pal& pal, int pos);
    static void equipOffAll(Pal& pal);
    static bool okJob(int job, int noItm);
    static bool okJobPal(int noPal, int noItm);
    static int getBuyPriceOfInf(const Row& row);
    static int getBuyPrice(int no);
    static bool usableItmField(int no);
    static bool usableItmBtl(int no);
    static std::string getExItm(int no);
    static void initItmSort();
    static void initSortItem();
    static void sortItem(int kind);
    static void sortEquips(std::vector<int>& ary);

    // ---- Party and storage ---------------------------------------------------------------------
    // Companion slots (always made), party order (slot numbers, -1 none) and storage (null empty).
    static std::array<std::unique_ptr<Pal>, SUU_PAL> pals;
    static inline std::array<int, SUU_PAL> palSort{};
    static std::array<std::unique_ptr<Pal>, SUU_AZK> azks;
    // Builds the companions, party, storage and bag afresh; called by the constructor.
    static void makePlayState();
    static void initPals();
    static Pal* getPal(int no);
    static bool isPal(int no);
    static void setPal(int no, bool val, bool skipParty = false);
    static int getSuuPal();
    static int getEmptyPos();
    static int getSuuAlive();
    static int getSuuAliveParty();
    static int getSuuBtl();
    static int getSizeBtl();
    static int getSizeAll();
    static void recovParty();
    static void reliveParty(bool needAll = false);
    static void pal2azk(int no);
    static Pal* azk2pal(int ix);
    static int getSuuAzk();
    static void recovPalSort();

    // ---- Player ids (read by the player-made dungeon's owner id) -------------------------------
    // Eight random characters and the creation time in seconds, made at a new game.
    static inline std::string playerID0;
    static inline int playerID1 = 0;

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

    // ---- Game values, flags and the drop-rate bonus -----------------------------------------
    static constexpr int SUU_VAL = 160;
    static constexpr int SUU_FLG = 999;
    // Numbers run below this; one from it on raises GameError. A write grows the table to the
    // number, and a load reads at most this many entries.
    static constexpr int MAX_NO_VAL_FLG = 10000;
    static inline std::vector<int> vals;
    static inline std::vector<bool> flgs;
    // Past the end: 0 or false; a write there grows the table. Negative numbers read 0 and their
    // writes are dropped with a trace line.
    static int getVal(int no);
    static void setVal(int no, int val);
    static int getSuuClr();
    static bool getFlg(int no);
    // Setting flag 72 or 119 to true also sets and clears their companion flags.
    static void setFlg(int no, bool val);
    static void initVals();
    static void initFlgs();
    // The bonus clock: a monotonic millisecond time, 0 until a bonus is started or resumed.
    static inline int64_t tmStartDropUp = 0;
    static void startDropUp(int zan, int upPer);
    static void startDropUpPlay();
    // Seconds left; -1 once when the bonus has just run out, 0 when none runs.
    static int getDropUpZan();
    static int getDropUpPer();
    static bool isStartDropUp();

    // ---- Where the player stands ---------------------------------------------------------------
    static inline int nowMap = 0;
    static inline int nowPosX = 0;
    static inline int nowPosY = 0;
    // 0: the player character is controlled; facing -1 is the map's default.
    static inline int kindControl = 0;
    static inline int mukiControl = -1;

    // ---- Warps, gold and completion counts -----------------------------------------------------
    // Each warp: arrival map, x, y, the map it is named after, ship 0's x and y after the warp.
    static constexpr int SUU_WORP_COLUM = 6;
    // The save counts warps in one signed byte.
    static constexpr int MAX_WORP = 127;
    static inline std::vector<std::array<int, SUU_WORP_COLUM>> worps;
    static void initWorp();
    static void addWorp(int map, int x, int y, int nmMap, int shipX, int shipY);
    static int getWorpColum(int no, int clm);
    static void startWorp(int no);
    static bool usableMap();
    static bool usableWorldMap();
    static bool isVisited(int map);
    static int getSuuEneAll(int asrt);
    static int getGold() { return gold; }
    // Kept within 0 and MAX_GOLD.
    static void setGold(int val);
    static void decGold(int val);
    // Returns what was really added.
    static int addGold(int val);
    // Battle-menu cursors per companion slot, by menu kind; not saved.
    static constexpr int POS_CMND_FIRST = 0, POS_CMND_AITE = 1, POS_CMND_MIKATA = 2, POS_CMND_MGC = 3,
                         POS_CMND_ITM = 4, SUU_POS_CMND = 8;
    static inline std::array<std::array<int, SUU_POS_CMND>, SUU_PAL> posCmnd{};
    // Setting: remember the battle-menu cursors.
    static inline bool useKioku = true;
    static void initCmnd();
    static void initCmnd1(int i);
    static int getPosCmnd(int party, int kind);
    // A negative val (a cancelled menu) keeps the entry.
    static void setPosCmnd(int party, int kind, int val);
    // What the warp and the map characters need of the field scene: whether the player rides a
    // ship, and leaving it; whether a character is the one the player steers, the encounter test
    // after its step (true: a battle starts) and forgetting a character that goes.
    struct FieldLink {
        std::function<bool()> ridesShip;
        std::function<void()> shipOff;
        // Plain functions: a character may go after the link itself, at the end of the run.
        bool (*steers)(const TaskChar&);
        bool (*encount)(const TaskChar&);
        void (*forget)(const TaskChar&);
    };
    static inline FieldLink fieldLink{};

    // ---- Ships ---------------------------------------------------------------------------------
    // Map and tile of each ship; map -1: the ship lies nowhere.
    static inline std::array<int, SUU_SHIP> shipMaps{};
    static inline std::array<int, SUU_SHIP> shipXs{};
    static inline std::array<int, SUU_SHIP> shipYs{};
    static void setShip(int ix, int map, int x, int y);
    static void delShip(int ix);
    static void initShip();

    // ---- Script pool and stack -----------------------------------------------------------------
    // The pool entry for depth d is always entry d, so a script below the top is never reused.
    static std::array<std::unique_ptr<Script>, SUU_SCRIPT> srtObjs;
    static inline std::array<Script*, SUU_SCRIPT> srts{};
    static inline int suuSrt = 0;
    // The root script of the running event.
    static inline Script* eveSrt = nullptr;
    static void makeSrt();
    // The pool entry at the current depth, cleared; null when the stack is full.
    static Script* getNextSrt();
    static Script* getNowSrt();
    // Pushes and initialises srt; ignored when the stack is full.
    static void startSrt(Script* srt);
    // True when the last script of the event has ended.
    static bool endSrt();
    static bool isEvent() { return flgEvent; }
    // The next pool script filled from byte code, not pushed; null when the stack is full.
    static Script* startSrtObj(const plat::ByteArray& bytes);
    // Starts srt as an event of chr, set off by aite, on map (each may be null); it does not run it.
    static void startEventSrt(Script* srt, TaskChar* chr, TaskChar* aite, Map* map);

    // ---- Field services: ships, the party walker, map events, event end ---------------------------
    // Ship i's event on map when the ship lies on map noMap; for noMap -1 only the ship the party
    // rides (a ship that lies nowhere is -1 too).
    static void setShips(int noMap, Map* map);
    static void setShip1(int i, int noMap, Map* map);
    static void delShip1(int i, int noMap, Map* map);
    // The party-walker event of control kind kind, at (0, 0).
    static void startMainEvent(Map* map, int kind);
    // Page 0 of event (sou, no): the walking picture of player character look.
    static void setWalkChr(int look, Map* map, int sou, int no);
    // The events of a stored map from its compressed event data (left as it is).
    static void setEveByData(Map* map, const plat::ByteArray* bin);
    // Ends the running event: the flag goes, the map's characters move again.
    static void stopEvent();

    // ---- Event start and the running event ------------------------------------------------------
    // The event's character, the partner that set it off and its map (null when none).
    static inline TaskChar* eveChr = nullptr;
    static inline TaskChar* eveAite = nullptr;
    static inline Map* eveMap = nullptr;
    // Set by tile writes of a script; the interpreter redraws the event map once after the run.
    static inline bool needRepaintMap = false;
    // Byte script srt as an event; false when the pool is used up.
    static bool startEvent(const plat::ByteArray& srt, TaskChar* chr, TaskChar* aite, Map* map);
    // Runs the root script once: false when it ended (the event is then over), true when it waits
    // (the field's event scene takes over) or no event runs.
    static bool step1();

    // ---- Battle animations, world minimap and fades --------------------------------------------
    // By animation number; null where the table has no entry.
    static std::vector<std::unique_ptr<BtlAnim>> animTasks;
    // One opaque pixel per tile of the world map, 120 x 120, white where no tile falls.
    static constexpr int SIZE_BD_MAP = 120;
    static inline std::shared_ptr<plat::Bitmap> bdMap;
    // The animations, then the minimap; false (no minimap) without an animation table.
    static bool makes();
    static bool makeBtlAnim();
    // A missing world-map block raises GameError.
    static void makeBdMap();
    // Black over time frames; modal holds the scenes until the fade ends.
    static void fadeout(int time, bool modal);

    // ---- Ailments and magic rules --------------------------------------------------------------
    static std::string getNmSick(const Pal& pal);
    static std::string getNmOfSick(int ix);
    static int getColSick(const Pal& pal);
    static bool isSickOkToPal(int no);
    // An enemy (group not 0) resists noSick outside player-made dungeons when its row lists it.
    static bool strongEne2Sick(int group, int noEne, int noSick);
    static bool isMgcToEne(int no);
    static bool isMgcAll(int no);
    static bool isMgcRelife(int no);
    static bool isMgcToMe(int no);
    static bool isMgcOther(int no);
    static bool usableMgcField(int no);
    static bool usableMgcBtl(int no);
    // A battle runs in the shared thread host.
    static bool isBtl();
    static bool usableMgcBtlOrField(int no);
    static bool usableMgcTo(int no, const Chara& chr);
    // With pal null: some companion passes.
    static bool usableMgcFieldTo(int no, const Pal* pal);
    static bool usableMgcBtlTo(int no, const Battler* chr);
    // Amounts of 0 or more. act may be null (an item); groups below 0 are no battle sides.
    static int getMgcVal(int mgc, int v, const Chara* act, const Chara* aite);
    static int getMgcToHp(int mgc, const Chara* act, const Chara& aite, int actGroup = -1,
                          int aiteGroup = -1);
    static int getMgcToMp(int mgc, const Chara* act, const Chara& aite);
    static int getMgcToSts(int mgc, int ixSts, const Chara* act, const Chara& aite);
    // The ailments cured, in list order; no list when the magic names no ailment.
    static std::optional<std::vector<int>> recovSickMgc(int mgc, Chara& aite);
    // The cast outside battle; false when it failed.
    static bool doMgcFieldTo(int no, const Pal* palFrom, Pal& palTo);

    // ---- Recruiting and new companions ---------------------------------------------------------
    // 0: the enemy may join; -1 versus battle or its job already in a slot, -2 waiting at the office,
    // -5 never joins, -3 its flag is off, -4 its bestiary mask does not match.
    static int isOk2Pal0(int ene);
    // 0: it joins (one draw); -101 versus, -102 player-made dungeon, -100 the roll failed.
    static int isOk2PalPar(int ene, int par);
    static void ene2pal(int ene, int pos, bool skipParty = false);
    static void setFirstEquip(int ene, int pos);
    static std::string getUniqueName(const std::string& nm);
    static void goodbye(int pos);

    // ---- New game, rebirth ---------------------------------------------------------------------
    static inline bool needEnd = false;
    static inline std::string verStart;
    static inline int stepNow = 0;
    // The chosen player character (the ids sit with the player-made dungeon's owner id).
    static inline int playerChr = 9;
    // The save slot in use, -1 none.
    static inline int posSave = -1;
    static void initIDNm();
    static void makeGrowJob();
    static int getSuuItmAll();
    static void initGame();
    static void reborn();

    // Builds the play state of this block afresh; called by the constructor and the destructor.
    static void makeGameState();
    static void dropGameState();

private:
    static inline int gold = 0;
    static inline bool flgEvent = false;
    static bool isUniqueName(const std::string& nm);

public:
    // ---- Step-window test --------------------------------------------------------------------
    // Passes at random with a chance rising from 0 at target - percent % to 1 at target + percent %.
    static bool isOkStep(int now, int target, int percent);

    // ---- Music and effect control ------------------------------------------------------------
    // Settings: sound on, music and effect volume steps 0-4.
    static inline bool flgSound = false;
    static inline int volBgm = 2;
    static inline int volSe = 2;
    // The current music number, -1 none; music held off while ngPlayBgm is set.
    static inline int nowBgm = -1;
    static inline bool ngPlayBgm = false;
    static void setNgPlayBgm(bool ng) { ngPlayBgm = ng; }
    static bool isNgPlayBgm() { return ngPlayBgm; }
    static int getBgm() { return nowBgm; }
    static void playBgm(int ix);
    static void restartBgm();
    static void soundCompleteHandler(const plat::SoundEvent& event);
    static void pauseBgm();
    static void stopBgm();
    static void playSe(int ix);
    static void stopSe();
    static void setFlgSound(bool on) { flgSound = on; }
    static bool isSoundOn();
    // ---- Play time (banked around pauses by the document object) -------------------------------
    // Milliseconds played, and the clock time when play time was last banked.
    static inline int64_t playTime = 0;
    static inline int64_t lastTime = 0;

    // ---- Store access, slot index and settings ------------------------------------------------
    // Status of the last store write: 0 written, 1 failed, 2 pending (counted as failed).
    static inline int resSaveConf = 0;
    using SaveInf = orv::SaveInf;
    static inline std::array<SaveInf, SUU_SAVE> infSave{};
    static inline bool existSave = false;
    // The player was told that the store file cannot be used (once a run).
    static inline bool toldUnusable = false;
    static inline std::string verInfSave;
    // Settings kept in the store "config" under the same names (the others sit with their users).
    static inline bool existConfig = false;
    static inline int spdMove = 1;
    static inline std::array<bool, 2> autoSvs{true, false};
    static inline bool skipConfPtn = false;
    static inline int yureType = 1;
    static inline bool needConfEsc = false;
    static inline int skipLvup = 0;
    // Write operations return false (nothing to wait for); isSaveOk() tells the outcome.
    static void onSaveConf(int status);
    static bool isSaveOk() { return resSaveConf == 0; }
    static bool saveInf();
    static bool delSaveInf(int pos);
    static bool loadInf();
    // Rows of slots the index calls empty but whose blob reads are filled from the blob (and a save
    // then exists); true when any was. Once the tables are loaded.
    static bool repairInf();
    static void initSave();
    static double getVerInfSave();
    static bool saveConfig();
    static bool loadConfig();
    static void initConfig();
    // Quick and automatic saves are allowed where the player stands.
    static bool isSvQuick();
    // Sets the index and write state to its program-start values; called by the constructor.
    static void makeSaveState();

private:
    static inline std::function<void()> funcSaveErr;
    // The stores of the write under way, each with its keys from before it (put back on failure).
    static inline std::vector<std::pair<plat::LocalStorePtr, std::map<std::string, plat::StoreValue>>>
        stackSave;
    // Writes the stores in one transaction.
    static bool save(const std::vector<plat::LocalStorePtr>& stores, std::function<void()> check);
    // Traces the outcome of the write just made, as the write answered it.
    static void logSaved(const char* who);
    // The index's keys into its store.
    static void putInf(plat::LocalStore& so);
    static void errSaveInf();
    static void endSaveConfig();
    static void initSaveInf(int no);
    static void rollBack();
    // The store, or null with a trace line; openForWrite also takes the snapshot for the rollback
    // (and counts a store that does not open as a failed write), after those already taken.
    static plat::LocalStorePtr openSave(const std::string& name, const char* who);
    static plat::LocalStorePtr openForWrite(const std::string& name, const char* who);
    static void stackData(const std::map<std::string, plat::StoreValue>& from, plat::LocalStore& to);
    // The summary block of the nine rows, and its reader by the stored index's version.
    static void infSave2ba(plat::ByteArray& ba);
    static std::array<SaveInf, SUU_SAVE> ba2infSave(plat::ByteArray& ba, double ver);
    static std::optional<SaveInf> readSlotSummary(int pos);

public:
    // A version text as a number ("2.4" is above "2.37"); 0 when it is not one.
    static double verNum(std::string_view text);
    // The text is a version as the game writes one: a number and nothing else.
    static bool isVerText(std::string_view text);

    // ---- Save blob ----------------------------------------------------------------------------
    // Format version of the state last saved or loaded, and of the game's start.
    static inline std::string verSave;
    static inline std::string pswdLoaded;
    // Code of the blob section being read (-1000 before the first) and the error of a failed load.
    static inline int errPos = -1000;
    static inline std::string err;
    // The save screens' progress text, and the prefix the marks of one save or load follow.
    static inline std::string saveErrCd = "null";
    static inline std::string svErrCd = "null";
    // Facing and map position of the character the player controls; false when there is none.
    static inline std::function<bool(int& muki, int& x, int& y)> getControl;
    // Received and stored bodies are inflated to at most this many bytes.
    static constexpr size_t MAX_INFLATE = 4u << 20;
    static bool saveData(int pos);
    static int loadData(int pos);
    // 0 read; the integer part of a newer version (nothing changed); raises on damaged data.
    static int ba2nowData(plat::ByteArray& ba, const std::optional<std::string>& over = std::nullopt);
    static std::optional<plat::Bytes> getLoadBa(int pos);
    static double getVerSave() { return verNum(verSave); }
    static void nowData2ba(plat::ByteArray& ba);

    // ---- Hand-over and error-report body ------------------------------------------------------
    static plat::Bytes getSendData(const std::string& text);
    // None when the body was taken over, else the text to show.
    static std::optional<std::string> setSendData(const plat::Bytes& reply);

private:
    static inline int infStackPos = -1;
    static inline std::optional<SaveInf> infStackSave;
    static void errSaveData();
    static void markSave(int n);
    static void markRead(int n);
    static std::optional<std::string> setSendDataSub(plat::ByteArray& ba);
    // Runs read and then puts back everything a blob read writes, whether read raised or not.
    static void keepingPlayState(const std::function<void()>& read);
    static std::string getHktgVerErrMsg();

public:
    // ---- Menus and soft keys ------------------------------------------------------------------
    static constexpr int SUU_MENU = 5;
    static constexpr int SUU_MENU_ITEM = 110;
    static constexpr int SUU_SOFTKEY = 8;
    // The pooled list menus and the soft-key stack; called by the constructor and the destructor.
    static void makeMenus();
    static void dropMenus();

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

    // ---- Drawing helpers: frames, fitted texts, gauges, item rows, record lines ---------------
    static void paintWin(JGraphics* grp, int x, int y, int w, int h);
    // The frame alone: eight pieces, each one copy from the skin's border.
    static void paintWinWaku(JGraphics* grp, int x, int y, int w, int h);
    static void paintBitmap(JGraphics* grp, const plat::Bitmap* bmp, int x, int y, int sx, int sy, int w,
                            int h);
    // The longest prefix of whole characters that fits w at the current size ("" when none does).
    static std::string getLimitW(JGraphics* grp, const std::string& str, int w);
    // Drawn at the largest size from 12 down that fits w; the port is at size 12 afterwards.
    static void paintStringW(JGraphics* grp, const std::string& str, int w, int x, int y);
    // Wrapped at spaces, else between characters, into at most two lines; returns 1 or 2.
    static int paintTextCR(JGraphics* grp, int x, int y, int w, int ny, const std::string& str,
                           int maxLines = 2);
    // A bar of hp x w / mhp (hp clamped to 0 and mhp); none for mhp 0 or below.
    static void paintZan(JGraphics* grp, int hp, int mhp, int x, int y, int w, int h);
    static void paintZanWaku(JGraphics* grp, int hp, int mhp, int x, int y, int w, int h, int col,
                             int colWaku);
    // Items outside the table draw nothing and leave a trace line.
    static void paintItmIcon(JGraphics* grp, int x, int y, int noItm);
    static void paintItmMenu(JGraphics* grp, int x, int y, int w, int h, int noItm, int col,
                             bool skipIcon = false);
    static void paintSelSuu(JGraphics* grp, int price, const std::string& msg, int x, int y, int w, int h);
    static void paintSelSuuKei(JGraphics* grp, int price, int x, int y, int w, int h);
    static void paintReki1(JGraphics* grp, int x, int y, const std::string& sub, int val,
                           const std::string& foot, int wLeft = 60);
    // A value below 0 reads "---".
    static void paintReki2(JGraphics* grp, int x, int y, int val, const std::string& foot, int w);

    // ---- Companion status blocks (lines 14 apart) --------------------------------------------
    static constexpr int NY_LINE = 14;
    static void paintPalStsTop(JGraphics* grp, int x, int y, int w, int h, const Pal& pal);
    static void paintPalStsLeft(JGraphics* grp, int x, int y, int w, int h, const Pal& pal, int ixUp = -1);
    static void paintPalStsHpMp(JGraphics* grp, int x, int wy, int w, int h, const Pal& pal);
    static void paintPalStsEquip(JGraphics* grp, int x, int wy, int w, int h, const Pal& pal);
    static void paintPalStsEquip1(JGraphics* grp, int x, int wy, int w, int h, int pos, int noItm);
    // A page of the main menu while it is on top, else the compact list.
    static void paintPalStsMagic(JGraphics* grp, int x, int y, int w, int h, const Pal& pal);
    static void paintPalStsMagicAzk(JGraphics* grp, int x, int y, int w, int h, const Pal& pal);
    static void paintMagicLeft(JGraphics* grp, int x, int y, int w, int suuMax, const Pal& pal);
    static void paintZokus(JGraphics* grp, int x, int y, const Pal& pal);
    static void paintZokusRight(JGraphics* grp, int x, int y, const Pal& pal);
    // The item compared over the party, at most six companions, then "hoka".
    // With onPicture the pictures start at y and each comparison is drawn over the foot of its
    // picture (a window too low for the line above them).
    static void paintPalEquips(JGraphics* grp, int noItm, int y, bool onPicture = false);
    static void paintPalEquip(JGraphics* grp, int noItm, const Pal& pal, int x, int y,
                              bool onPicture = false);
    // The learned spells in slot order.
    static std::vector<int> getLearnedMgcs(const Pal& pal);

    // ---- Character, monster and bestiary pictures --------------------------------------------
    static constexpr int SUU_CHR_KIND = 48;
    // The standing frame facing down; a kind outside 0-47 (saves, friends, the server) draws nothing.
    static void paintChr(JGraphics* grp, int kind, int x, int y);
    // The job's picture cut to the box, outlined in colWaku unless it is -1.
    static void paintMons(JGraphics* grp, int kind, int x, int y, int w, int h, int colWaku);
    static void paintZukanNm(JGraphics* grp, int no, int ene, int x, int y, int w, bool isStarLeft = false,
                             bool isNmOk = false);
    static std::string getStrMonsArea(int job);
    // Returns the y below the lines drawn.
    static int paintMonsMagic(JGraphics* grp, int job, int x, int y, int w);
    static void paintMas0(JGraphics* grp, int x, int y, int ixBmp, int ix);

    // ---- Registry bring-up: the run-long objects the constructor makes ----------------------
    // The first and lowest layer: the black full-screen box.
    static std::unique_ptr<LayerBox> sprRoot;
    // Shared panel layers, made once and started by the screens that use them.
    static std::unique_ptr<Layer> sprItem;
    static std::unique_ptr<Layer> sprItemTop;
    static std::unique_ptr<Layer> spr;
    static std::unique_ptr<Layer> spr2;
    static std::unique_ptr<LayerImg> sprImg;
    static std::unique_ptr<Layer> sprUpSts;
    // The first scene, pushed last.
    static std::unique_ptr<Bamen> snMain;
    // False leaves the scene stack empty (tests of single screens).
    static inline bool startTitle = true;
    // The system picture scaled for the registry; null when it cannot be decoded.
    static std::shared_ptr<plat::Bitmap> makeBmpSys();
    // Empty registry slots, then the system picture in slot 4 and the window skin in slot 9.
    static void makeRegistry();
    static void dropRegistry();
    static void makeLoadParts();
    static void makePanelLayers();

    // ---- Picture registry: holders, scaling and the monster-picture cache --------------------
    static constexpr int NO_IMG_NONE = 29;
    // The system picture and the window skin, as stored (twice the logical size).
    static std::shared_ptr<plat::Bitmap> bmpSys;
    static std::shared_ptr<plat::Bitmap> bmpWin;
    // The holder of slot ix; null, with a breadcrumb, for a number outside the registry.
    static std::shared_ptr<plat::Bitmap>* getBitmap(int ix);
    // The picture scaled by zmImg without smoothing onto a fully transparent canvas.
    static plat::Bitmap getBitmapDataZoom(const plat::Bitmap& data);
    // Monster pictures by use, least recently used first, and the group each slot holds (-1 none).
    static inline std::vector<std::shared_ptr<plat::Bitmap>> bmpEne;
    static inline std::vector<int> bmpEneNo;
    // Groups screens need that are not cached, each once, in the order asked.
    static inline std::vector<int> bmpEneWork;
    static void initBmpEne(int n);
    static void addWorkAndToTail(int group);
    static void toTailEneBmp(int ix);
    static void clearBmpEneWork() { bmpEneWork.clear(); }
    // addWorkAndToTail for the picture of every occupied companion slot, in slot order.
    static void addBmpEnePal();
    // Stores a loaded picture of group: takes the first empty slot from the least recently used
    // end, else slot 0, and appends it as the most recently used.
    static void putEneBmp(int group, const plat::Bitmap& data);
    // The all-at-once store: slot ix holds group ix (ignored past the cache).
    static void setEneBmpAt(int ix, const plat::Bitmap& data);
    // The picture of group without changing the order of use; registry picture 29 when uncached.
    static const plat::Bitmap* getMonsBitmapData(int group);
    static int getMonsBDW(const plat::Bitmap* data);
    static int getMonsBDH(const plat::Bitmap* data);
    // The items an enemy row can drop: its equipment, then the second other-drop entry when the
    // list has more than two (bytes stored signed: negative + 256).
    static std::vector<int> getDrops(const Row& row);
    // Versus classes by the plus of the strongest battle member.
    static int getMaxPls();
    static int getCls(int pls);
    static std::string getClsNm(int cls);
    // Setting: load every monster picture at start-up.
    static inline bool flgIkkatsu = false;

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
    // Every screen and step class's statics back to their start-up state, in one list, so that a
    // rebuilt registry starts clean; the constructor calls it first.
    static void clearStatics();
    // Those of the registry itself that the constructor's steps do not make afresh.
    static void clearOwnStatics();

    // ---- Random encounters and the battle start ------------------------------------------------
    static constexpr int STEP_PAR = 20;
    // Starts a battle against group noEneGroup on background noBack as an event (not run yet);
    // false when the script pool had no room and nothing started.
    static bool startBtl(int noEneGroup, int noBack, bool escapable);

    // ---- Battles in the player-made dungeon ---------------------------------------------------
    // The roster companions of the random encounter being started (owned by the editor's model).
    static inline std::vector<const Pal*> edEnes;
    // As startBtl, for the player-made dungeon: noType -1 a random encounter against enes, else
    // the guards of box noType of the current floor.
    static bool startBtlEd(int noType, std::vector<const Pal*> enes, int noBack, bool escapable);
    // Map 67 must exist: the dungeon's exits and its lost battles lead there. Raises GameError.
    static void checkEdBack();

    // ---- Map view markers ----------------------------------------------------------------------
    static constexpr int VAL_MAP_TYPE = 157;
    // The world view's markers: visited places, the party, ships, story hints.
    static void startTaskMaps();
    // The overview's party marker at the overview's zoom.
    static void startTaskMapDung(double zoom);
    // The next marker style: 0 outlines, 1 filled and labelled, 2 none.
    static void changeMapType();
    static void addTaskMap(int col, int x, int y, int size, int noMap = -1);
    static void stopTaskMaps();
    // Panel 9000.
    static void registerMapPanels();
    // The markers now shown; null before the first view.
    static std::unique_ptr<std::vector<std::unique_ptr<TaskMap>>> taskMaps;

    // ---- Step sequencer recovery ---------------------------------------------------------------
    // Gives the controlled character its player step script again; a sequencer enabled without a
    // listener calls it.
    static void recovPuppet();

    // ---- Event start at a tile, boarding and landing -------------------------------------------
    // True when an event started (and, from a tile, still runs after its first slice); false at
    // once while an event runs.
    static bool checkAndStartEvent(Map* map, int x, int y, TaskChar* chr, int kind);
    static bool checkLanding(Map* map, int x, int y, TaskChar* chr, int infShip, int kind);
    static bool checkRiding(Map* map, TaskChar* chr, TaskChar* ship, int kind);
    // What set the running event off; nothing reads it.
    static inline int eveType = 0;

    // ---- Versus records by class ---------------------------------------------------------------
    // One row of ten numbers per class of RANKS (battles, four win counts, their five ranking
    // places); none until the server sent them. Kept for the run, never saved.
    static constexpr int SUU_CLS_REC = 10;
    static inline std::optional<std::vector<std::array<int, SUU_CLS_REC>>> clss;
    // ---- Menu rows of the bestiary, save slots, settings and versus classes --------------------
    // Rows 7500, 8000, 8500, 8510, 8530 and 9100.
    static void registerSysRows();

    // ---- Who may wear an item, and what is worn in its place -----------------------------------
    // The companion slots in party order whose job may wear noItm.
    static std::vector<int> getPalsOkJob(int noItm);
    // aryUpSts becomes the bonuses of what companion noPal wears in equipment slot pos (all 0 for
    // an empty or unknown slot).
    static void setUpStsWorn(int noPal, int pos);

    // ---- Versus class and friend panels and the friend rows --------------------------------------
    // The class head (9100), the class record (9120), the friend detail (12300) and the friend
    // list's rows (menu code 12300).
    static void registerVsPanels();

private:
    static int getAriEneBmp(int group);
    static plat::Bitmap getBitmapDataZoomXY(const plat::Bitmap& data, double zx, double zy);
    static inline std::array<int, 4> waitStep{};
    static inline std::array<bool, 4> onStep{};
    static inline std::array<int, 4> cntStep{};
};

}  // namespace orv
