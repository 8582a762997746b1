// The versus class head and record panels and the friend list's rows and detail page, painted on
// the sample tables with recorded texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "scene/ThreadFriend.h"
#include "support/PaintFixture.h"
#include "support/PlayState.h"
#include "task/MenuItem.h"

namespace orv {
namespace {

constexpr uint32_t OP = 0xFF000000u;

struct VsPanels : test::SamplePaint {
    void SetUp() override {
        SamplePaint::SetUp();
        for (int ix : Main::CHR_SELECT) Main::setBitmapData(ix, test::coded(288, 256));
        clear();
    }
    void clear() {
        g.setColor(JGraphics::BLACK);
        g.fillRect(0, 0, 240, 240);
        rec.text.drawn.clear();
    }
    void paint(int cd, int h = 240) {
        clear();
        Main::paintSprite(&g, 0, 0, 240, h, cd);
    }
    void row(int itm) {
        clear();
        MenuItem mi;
        mi.setCd(itm);
        Main::paintMenu1(&g, 12300, 0, 0, 236, 56, 0, 0, 0, &mi);
    }
    // Pixels of the 24 x 32 box at (x, y) that are not black: the character picture.
    int picture(int x, int y) const {
        int n = 0;
        for (int yy = y; yy < y + 32; ++yy)
            for (int xx = x; xx < x + 24; ++xx) n += px(xx, yy) != (OP | uint32_t(JGraphics::BLACK));
        return n;
    }
    static std::string s(const char* key) { return Game::getString(key); }
    static std::string pair(const std::string& a, const std::string& b) {
        return Game::getString("friendMain0", {a}) + " " + Game::getString("friendMain1", {b});
    }
};

TEST_F(VsPanels, ClassHeadShowsTheTeamAndThePartysClass) {
    Main::playerNm = "Tess";
    Pal& p = test::joinPal(0, 1, 5, 7);
    p.flgBtl = true;
    paint(9100, 60);
    EXPECT_TRUE(has(s("nmteam")));
    EXPECT_TRUE(has("Tess"));
    EXPECT_TRUE(has("7:" + Game::getString("clsNm2", {10})));
    EXPECT_TRUE(has(s("rectry")));
}

TEST_F(VsPanels, ClassRecordShowsCountsAndRanksOnlyAboveZero) {
    Main::clss = std::vector<std::array<int, Main::SUU_CLS_REC>>{{4, 0, 2, 0, 0, 9, 9, 0, 9, 9}};
    Main::noItmPaint = 0;
    paint(9120, 100);
    EXPECT_TRUE(has(s("clsNm0")));
    for (const char* k : {"sansen", "win1", "win2", "win3", "win4"}) EXPECT_TRUE(has(s(k))) << k;
    EXPECT_TRUE(has("4"));
    EXPECT_TRUE(has(Game::getString("rank", {10})));
    EXPECT_TRUE(has(Game::getString("rank", {1})));
    int ranks = 0;
    for (const auto& d : rec.text.drawn) ranks += d.text.rfind(Game::getString("rank", {""}), 0) == 0;
    EXPECT_EQ(ranks, 2);
    // A class past the reply's rows: five lines of 0, no rank.
    Main::noItmPaint = 3;
    paint(9120, 100);
    EXPECT_TRUE(has(Game::getString("clsNm2", {10})));
    int zeros = 0;
    for (const auto& d : rec.text.drawn) zeros += d.text == "0";
    EXPECT_EQ(zeros, 5);
    for (const auto& d : rec.text.drawn)
        EXPECT_EQ(d.text.find(Game::getString("rank", {""})), std::string::npos);
}

TEST_F(VsPanels, FriendRowAndDetailReadTheListReply) {
    //                          kind id0  id1  ?  right   date               name  chr 8 9 10 11 12
    ThreadFriend::checkData = {{"f0", "0,AAA,111,,Lv 30,2026/12/01 10:00:00,Mira,9,3,4,0,5,2"},
                               {"f1", "0,BBB,222,,x,2026/12/02 11:00:00,Odo,99,x,1,0,2,1"},
                               {"suu", "2"}};
    row(0);
    EXPECT_TRUE(has("Mira"));
    EXPECT_TRUE(has("Lv 30"));
    EXPECT_TRUE(has(pair("8", "7")));
    EXPECT_GT(picture(2, 12), 100);
    // A picture kind outside the sheets draws nothing; a count that does not read shows "?".
    row(1);
    EXPECT_TRUE(has("Odo"));
    EXPECT_TRUE(has(pair("?", "2")));
    EXPECT_EQ(picture(2, 12), 0);

    ThreadFriend::svIxRow = 0;
    ThreadFriend::suuDetail = 2;
    paint(12300);
    EXPECT_TRUE(has("Mira"));
    EXPECT_TRUE(has("2026/12/01"));
    for (const char* k : {"friendMain2", "friendMain3", "friendMain4", "friendMain5", "friendMain6", "sayuu"})
        EXPECT_TRUE(has(s(k))) << k;
    EXPECT_TRUE(has(pair("3", "4")));
    EXPECT_TRUE(has(pair("5", "3")));
    const int ix = Main::W_WAKU + Main::W_MOJI, iy = Main::H_WAKU + Main::H_MOJI;
    EXPECT_GT(picture(ix, iy), 100);
    // One friend on the page: no paging hint.
    ThreadFriend::suuDetail = 1;
    paint(12300);
    EXPECT_FALSE(has(s("sayuu")));
    // A row that is not there draws the window only.
    ThreadFriend::svIxRow = 7;
    paint(12300);
    EXPECT_TRUE(rec.text.drawn.empty());
}

}  // namespace
}  // namespace orv
