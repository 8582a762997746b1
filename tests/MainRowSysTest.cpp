// Menu rows of the settings, the auto-save and language lists, the versus classes, the save slots
// and the bestiary list on the sample tables.
#include <gtest/gtest.h>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "scene/SceneMainMenu.h"
#include "support/PaintFixture.h"
#include "task/MenuItem.h"

namespace orv {
namespace {

constexpr uint32_t OP = 0xFF000000u;

struct SysRows : test::SamplePaint {
    void clear() {
        g.setColor(JGraphics::BLACK);
        g.fillRect(0, 0, 240, 240);
        rec.text.drawn.clear();
    }
    // Paints row pos of menu code cd (item code itm) into the cell (0, 0, 236, h).
    void row(int cd, int pos, int itm = 0, int h = 20) {
        clear();
        MenuItem mi;
        mi.setCd(itm);
        Main::paintMenu1(&g, cd, 0, 0, 236, h, 0, pos, pos, &mi);
    }
    int count(int x0, int y0, int x1, int y1, int col) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += px(x, y) == (OP | uint32_t(col));
        return n;
    }
    bool anyDrawn() const { return count(0, 0, 240, 240, JGraphics::BLACK) < 240 * 240; }
    static std::string s(const char* key) { return Game::getString(key); }
    static std::string a(const char* key, int ix) { return Game::getStrAry(key, ix).value_or("?"); }
};

TEST_F(SysRows, SettingsRowsShowTheCurrentValues) {
    Main::volBgm = 3;
    Main::volSe = 0;
    Main::spdText = 4;
    Main::spdMove = 1;
    Main::useKioku = true;
    Main::yureType = 0;
    Main::skipLvup = 0;
    Main::flgIkkatsu = false;
    Main::needConfEsc = true;
    Main::lang = 2;
    Main::setFlg(Main::NO_FLG_OLD_HOKOU, true);
    Main::setFlg(992, false);
    struct Case {
        int row;
        std::string label, value;
    };
    const Case cases[] = {
        {1, s("volbgm"), a("STR_VOLS", 3)},
        {2, s("volse"), a("STR_VOLS", 0)},
        {3, s("spdmsg"), a("SPD_MSGS", 4)},
        {4, s("spdmv"), a("SPD_MOVE", 1)},
        {5, s("idoukansei"), s("nashi")},
        {6, s("cmndpos"), "ON"},
        {7, s("yureType"), "OFF"},
        {8, s("showLvup"), "ON"},
        {9, s("jikaikara"), "OFF"},
        {10, s("sortmgc"), ""},
        {11, s("autosv"), ""},
        {12, s("cnfg200525"), s("ari")},
        {13, s("needConfEsc"), "ON"},
        {14, s("langHead"), a("langs", 2)},
    };
    for (const Case& c : cases) {
        row(8500, c.row);
        ASSERT_FALSE(c.label.empty()) << c.row;
        EXPECT_TRUE(has(c.label)) << c.row;
        if (c.value.empty())
            EXPECT_EQ(rec.text.drawn.size(), 1u) << c.row;
        else
            EXPECT_TRUE(has(c.value)) << c.row << " " << c.value;
    }
    // The values follow the statics on the next repaint.
    Main::setFlg(Main::NO_FLG_OLD_HOKOU, false);
    Main::skipLvup = 1;
    row(8500, 5);
    EXPECT_TRUE(has(s("ari")));
    row(8500, 8);
    EXPECT_TRUE(has("OFF"));
}

TEST_F(SysRows, TheSoundRowNamesWhatChoosingItDoes) {
    Main::setFlgSound(false);
    row(8500, 0);
    EXPECT_TRUE(has(s("soundon")));
    EXPECT_EQ(rec.text.drawn.size(), 1u);
    // Sound on but the effects not loaded still counts as off.
    Main::setFlgSound(true);
    row(8500, 0);
    EXPECT_EQ(has(s("soundoff")), Main::isSoundOn());
    EXPECT_EQ(has(s("soundon")), !Main::isSoundOn());
}

TEST_F(SysRows, TheLayoutRowNamesThePatternInItsListColour) {
    struct Case {
        int ptn, listRow, col;
    };
    for (const Case& c : {Case{6, 0, JGraphics::WHITE}, Case{0, 2, JGraphics::GREEN},
                          Case{9, 9, JGraphics::YELLOW}, Case{3, 6, JGraphics::YELLOW}}) {
        Main::ptnHaichi = c.ptn;
        row(8500, 15);
        EXPECT_TRUE(has(a("strsPtn", c.listRow))) << c.ptn;
        EXPECT_GT(count(0, 0, 236, 20, c.col), 20) << c.ptn;
    }
    Main::ptnHaichi = 6;
}

TEST_F(SysRows, AutoSaveAndLanguageRows) {
    Main::autoSvs = {true, false};
    row(8510, 0);
    EXPECT_TRUE(has(a("autosvs", 0)));
    EXPECT_TRUE(has("ON"));
    row(8510, 1);
    EXPECT_TRUE(has(a("autosvs", 1)));
    EXPECT_TRUE(has("OFF"));
    row(8510, 2);
    EXPECT_FALSE(anyDrawn());
    row(8530, 6);
    EXPECT_EQ(rec.text.texts(), std::vector<std::string>{a("langs", 6)});
}

TEST_F(SysRows, ClassRowsRunFromTheTopClassAndNeedRecords) {
    // Not fetched: every row blank.
    for (int pos = 0; pos < 6; ++pos) {
        row(9100, pos);
        EXPECT_FALSE(anyDrawn()) << pos;
    }
    // Three rows of records: classes 5 to 3 blank, 2 to 0 drawn.
    Main::clss = std::vector<std::array<int, Main::SUU_CLS_REC>>{
        {0, 0, 0, 0, 2, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
    for (int pos = 0; pos < 3; ++pos) {
        row(9100, pos);
        EXPECT_FALSE(anyDrawn()) << pos;
    }
    struct Case {
        int pos;
        std::string name;
        bool mark;
    };
    for (const Case& c : {Case{3, Game::getString("clsNm2", {5}), true}, Case{4, s("clsNm1"), false},
                          Case{5, s("clsNm0"), true}}) {
        row(9100, c.pos);
        EXPECT_TRUE(has(c.name)) << c.pos;
        EXPECT_EQ(has(s("marksumi")), c.mark) << c.pos;
    }
    // A full set: the top row is class 5.
    Main::clss->resize(6, std::array<int, Main::SUU_CLS_REC>{});
    row(9100, 0);
    EXPECT_TRUE(has(Game::getString("clsNm2", {20})));
    EXPECT_FALSE(has(s("marksumi")));
}

TEST_F(SysRows, SaveRowsDrawThePictureOnlyForAKnownCharacter) {
    // Every sheet a coded picture, so a copy shows as non-black pixels in the picture's place.
    for (int ix : Main::CHR_SELECT) Main::setBitmapData(ix, test::coded(288, 256));
    SaveInf& inf = Main::infSave[0];
    inf = SaveInf{};
    inf.umu = true;
    inf.date = 1'700'000'000'000;
    inf.playTime = 61 * 60000.0;
    inf.mapNo = 1;
    inf.cntlChrNm = "Aster";
    inf.easy = 2;
    auto picture = [&] { return 24 * 32 - count(4, 16, 28, 48, JGraphics::BLACK); };
    struct Case {
        int kind;
        bool pic, name;
    };
    for (const Case& c :
         {Case{9, true, true}, Case{-1, false, false}, Case{48, false, true}, Case{47, true, true}}) {
        inf.cntlChr = c.kind;
        row(8000, 0, 0, 76);
        EXPECT_EQ(picture() > 100, c.pic) << c.kind;
        EXPECT_EQ(has("Aster"), c.name) << c.kind;
        // The rest of the summary is drawn whatever the character.
        for (const std::string& t :
             {s("nichiji"), s("playtm"), s("nanido"), a("NM_EASY", 2), Game::getFmtTime(inf.playTime)})
            EXPECT_TRUE(has(t)) << c.kind << " " << t;
        EXPECT_GT(count(0, 0, 236, 16, JGraphics::GREEN), 0) << c.kind;  // the map's name
    }
    // An unused slot: the one gray text.
    Main::infSave[1] = SaveInf{};
    row(8000, 1, 0, 76);
    EXPECT_EQ(rec.text.texts(), std::vector<std::string>{s("errnodt")});
    EXPECT_GT(count(0, 0, 236, 76, JGraphics::GRAY), 0);
}

TEST_F(SysRows, BestiaryRowShowsTheEntryNumberAndItsJob) {
    // No job at the number: its number and the unknown mark.
    row(7500, 4, -1);
    EXPECT_TRUE(has("5:"));
    EXPECT_TRUE(has(s("hatena5")));
    const int job = 4;
    Main::onEne(job, Main::IS_ENE_PAL);
    row(7500, 0, job);
    EXPECT_TRUE(has("1:"));
    EXPECT_TRUE(has(Main::NM_JOB[job]));
    EXPECT_TRUE(has(s("marksumi")));
}

}  // namespace
}  // namespace orv
