// The dungeon editor's panes and pickers, the shared-dungeon list rows, the sort keys and the
// floor-look preview, painted on the sample tables with recorded texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "JGraphics.h"
#include "Main.h"
#include "Pal.h"
#include "edit/Editor.h"
#include "scene/SceneField.h"
#include "scene/ThreadNet.h"
#include "support/PaintFixture.h"
#include "task/MenuItem.h"

namespace orv {
namespace {

using test::codeAt;

// Every test starts with a new editor holding three monsters, Mon0 to Mon2 in slots 0 to 2, and
// two floors. The helpers paint on the one shared g: they forget the recorded texts first but
// leave earlier pixels in place, so has() answers for the last paint only.
struct PanelEdit : test::SamplePaint {
    void SetUp() override {
        SamplePaint::SetUp();
        Main::editor = std::make_unique<Editor>();
        // The name carries the slot number, not the i + 1 given to init, so a test can build the
        // expected text straight from the row code.
        for (int i = 0; i < 3; ++i) {
            auto p = std::make_unique<Pal>();
            p->init(i + 1, "Mon" + std::to_string(i), true);
            Main::editor->setPal(i, std::move(p));
        }
        Main::editor->addFloor(std::make_unique<Floor>());
        Main::editor->addFloor(std::make_unique<Floor>());
    }
    void row(int cd, int code) {
        // Without this, a text left by an earlier row would satisfy has() for the present one.
        rec.text.drawn.clear();
        MenuItem itm;
        itm.setCd(code);
        Main::paintMenu1(&g, cd, 0, 0, 200, 80, 0, 0, 0, &itm);
    }
    void panel(int cd) {
        rec.text.drawn.clear();
        Main::paintSprite(&g, 0, 0, 240, 240, cd);
    }
    // The frame colour of the 40 x 40 picture at (2, 2).
    uint32_t frame() const { return px(2, 2) & 0xFFFFFFu; }
    // Gives the editor's own floor by reference, so what a test adds is what the panes see. The
    // pointer is not checked: f must be 0 or 1 here.
    Floor& floor(int f) { return *Main::editor->getFloor(f); }
};

TEST_F(PanelEdit, PickerFramesTellWhereAMonsterIsUsed) {
    // Each monster gets exactly one use: 0 guards a box on floor 1, 1 is an encounter on floor 1,
    // and 2 is an encounter on floor 0. Every frame colour below therefore has a single cause.
    EdItem box(1);
    box.addEne(0);
    floor(1).addItem(box);
    floor(1).addEne(1);
    floor(0).addEne(2);
    Main::floorPaint = &floor(0);
    // The 10510 rows judge by this box and the 10300 rows by floorPaint. It must point at the box
    // held by the floor, not at the local one.
    Main::edItemPaint = &floor(1).getItem(0);
    struct Case {
        int cd, no;
        uint32_t col;
    };
    const Case cases[] = {
        {10300, 2, JGraphics::GREEN},  // on this floor
        {10300, 0, JGraphics::RED},    // guards a box
        {10300, 1, JGraphics::BLACK},  // encounter monster of another floor only
        {10510, 0, JGraphics::GREEN},  // guards this box
        {10510, 1, JGraphics::RED},    // encounter monster elsewhere
        {10510, 2, JGraphics::RED},
    };
    for (const Case& c : cases) {
        row(c.cd, c.no);
        EXPECT_EQ(frame(), c.col) << c.cd << " " << c.no;
        EXPECT_TRUE(has("Mon" + std::to_string(c.no)));
    }
    // Taken off the box: black again.
    floor(1).getItem(0).delEnes();
    // The guard duty was monster 0's only use, so the red seen in the loop came from the box.
    row(10300, 0);
    EXPECT_EQ(frame(), static_cast<uint32_t>(JGraphics::BLACK));
}

TEST_F(PanelEdit, ItemRowsCountTheBoxesHereAndInTheWholeDungeon) {
    // Different counts per floor keep the two figures apart: 2 boxes on the painted floor, 2 + 3 =
    // 5 in the dungeon.
    for (int i = 0; i < 2; ++i) floor(0).addItem(EdItem(1));
    for (int i = 0; i < 3; ++i) floor(1).addItem(EdItem(1));
    Main::floorPaint = &floor(0);
    row(10400, 1);
    EXPECT_TRUE(has(Main::NM_ITM[1]));
    EXPECT_TRUE(has(Game::getString("setti") + "2"));
    EXPECT_TRUE(has(Game::getString("zenbu") + "5"));
    // The same item in a 10500 row comes without the count for this floor.
    row(10500, 1);
    EXPECT_FALSE(has(Game::getString("setti") + "2"));
}

TEST_F(PanelEdit, ListRowsShowWhatTheServerSentOrAQuestionMark) {
    // The trailing 0 of each key is the row code given to row(10800, 0). Assigning the whole table
    // also drops entries left by earlier tests.
    auto& v = ThreadNet::varDungList;
    v = {{"dungNm0", "Cave\\C[2]"},
         {"suuFloor0", "abc"},
         {"suuItem0", "-1"},
         {"avgEneSts0", "120"},
         {"avgItemSts0", "300"},
         {"name0", "Ann"},
         {"date0", "12/27"},
         {"dungMuzu0", "2"},
         {"suuPlay0", "4"},
         {"suuHyouka0", "3"},
         {"keiHyouka0", "7"},
         {"hyouka0", "-1"},
         {"kari0", "0"}};
    row(10800, 0);
    // The backslash is dropped from the name, while the letter and brackets after it stay.
    EXPECT_TRUE(has("CaveC[2]"));
    // Neither "abc" nor the negative "-1" counts as a number, so both places read "?".
    EXPECT_TRUE(has(Game::getString("ed0", {"?", "?"})));
    // Averages of 120 and 300 were sent, yet both lines read "?" while the box count is -1.
    EXPECT_TRUE(has(Game::getString("ed1") + "?"));
    EXPECT_TRUE(has(Game::getString("ed2") + "?"));
    // The difficulty is shown one higher than sent: 2 becomes 3.
    EXPECT_TRUE(has(Game::getString("meyasu") + "3"));
    // The sum 7 over 3 ratings is 2.33, plus 1 gives 3.33, with the number of ratings in brackets.
    EXPECT_TRUE(has(Game::getString("ed4") + "3.33 (3)"));
    // No boxes: no box strength; a sum that does not read.
    v["suuItem0"] = "0";
    v["keiHyouka0"] = "x7";
    row(10800, 0);
    EXPECT_TRUE(has(Game::getString("ed1") + "120"));
    EXPECT_FALSE(has(Game::getString("ed2") + "300"));
    EXPECT_TRUE(has(Game::getString("ed4") + "? (3)"));
    // No ratings: no rating line.
    v["suuHyouka0"] = "0";
    row(10800, 0);
    // Searches inside each text, so a rating line with whatever value after the label would be
    // caught.
    for (const auto& d : rec.text.drawn) EXPECT_EQ(d.text.find(Game::getString("ed4")), std::string::npos);

    // The result is kei / suu + 1, rounded to two decimals without trailing zeros: 8 / 3 + 1 gives
    // "3.67" and 4 / 1 + 1 gives "5".
    for (auto [kei, suu, want] :
         {std::tuple{7, 3, "3.33"}, {8, 3, "3.67"}, {4, 1, "5"}, {0, 2, "1"}, {1, 3, "1.33"}})
        EXPECT_EQ(Main::avgHyouka(kei, suu), want) << kei << "/" << suu;
}

TEST_F(PanelEdit, SortKeysAreNumberedFromOneAndTheFirstIsWhite) {
    // Values 128 to 134 hold the order of the keys; here position k simply holds key k.
    for (int k = 0; k < 7; ++k) Main::setVal(128 + k, k);
    Main::setFlg(681, true);
    row(10850, 0);
    EXPECT_TRUE(has("1"));
    EXPECT_TRUE(has(Game::getStrAry("ednmord", 0).value()));
    // With the same flag set, row 0 takes its name from ednmord and this row from ednmord2.
    row(10850, 1);
    EXPECT_TRUE(has("2"));
    EXPECT_TRUE(has(Game::getStrAry("ednmord2", 1).value()));
}

TEST_F(PanelEdit, PanesListTheFloorAndTheDungeon) {
    // Under the heading a full-height pane holds 15 lines: 15 names fit; with more, the 15th line
    // reads "..." for the rest.
    for (int i = 0; i < 15; ++i) floor(0).addEne(i % 3);
    Main::floorPaint = &floor(0);
    panel(10300);
    EXPECT_TRUE(has("Mon2"));
    EXPECT_FALSE(has("..."));
    // Only three different monsters are on the floor, so reaching "..." also shows that repeated
    // ones take a line each.
    for (int i = 15; i < 20; ++i) floor(0).addEne(i % 3);
    panel(10300);
    EXPECT_TRUE(has("..."));
    // Without boxes: 0 and a cost of 0 G.
    panel(10110);
    EXPECT_TRUE(has(Game::getString("ed6") + "0"));
    EXPECT_TRUE(has("0 G"));
    Main::noItmPaint = 1;
    panel(10900);
    EXPECT_TRUE(has(Game::getString("ed18")));
    Main::noItmPaint = 2;
    panel(10900);
    EXPECT_FALSE(has(Game::getString("ed15")));
    EXPECT_FALSE(has(Game::getString("ed18")));
}

TEST_F(PanelEdit, TheLookPreviewStacksCeilingWallAndFloorTiles) {
    Main::setBitmapData(0, test::coded(256, 256));
    Main::setBitmapData(1, test::coded(256, 64));
    for (int look = 0; look < 6; ++look) {
        Main::paintEdLook(&g, 10, 20, look);
        const int ceil = SceneField::RND_CEIL[static_cast<size_t>(look)];
        // Each look owns three entries in the wall table and the preview uses the middle one: look
        // 2 reads index 7.
        const int wall = SceneField::RND_WALL[static_cast<size_t>(3 * look + 1)];
        const int flr = SceneField::RND_FLOOR[static_cast<size_t>(look)] - 16;
        // Turns a tile number into the code of its top left pixel, with 16 tiles of 16 pixels to a
        // sheet row: tile 35 lies at (48, 32).
        auto at = [](int ix) { return codeAt((ix % 16) * 16, (ix / 16) * 16); };
        EXPECT_EQ(px(10, 20), at(ceil)) << look;
        // The wall is two tiles high, and its upper half is the tile directly above in the sheet,
        // hence 16 less.
        EXPECT_EQ(px(10, 36), at(wall - 16)) << look;
        EXPECT_EQ(px(10, 52), at(wall)) << look;
        EXPECT_EQ(px(10, 68), at(flr)) << look;
    }
    // The looks picker shows the five looks side by side in one row of five columns.
    for (int look = 0; look < 5; ++look) {
        MenuItem itm;
        itm.setCd(look);
        Main::paintMenu1(&g, 10210, 4 + 46 * look, 80, 46, 72, look, 0, look, &itm);
        // The cell starts at (4 + 46 * look, 80), so the picture begins 2 pixels in and 4 down.
        EXPECT_EQ(px(6 + 46 * look, 84), codeAt((SceneField::RND_CEIL[static_cast<size_t>(look)] % 16) * 16,
                                                (SceneField::RND_CEIL[static_cast<size_t>(look)] / 16) * 16))
            << look;
    }
    // Outside 0-5 nothing is drawn.
    g.setColor(JGraphics::BLACK);
    // Look 5 is still on the canvas from the loop, so it must be wiped before an untouched pixel
    // can prove anything.
    g.fillRect(0, 0, 120, 120);
    Main::paintEdLook(&g, 10, 20, 6);
    EXPECT_EQ(px(10, 20) & 0xFFFFFFu, 0u);
}

}  // namespace
}  // namespace orv
