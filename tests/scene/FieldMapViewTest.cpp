// The field's map view on the sample game: the world picture with its markers on the world map,
// the overview with the party marker elsewhere, the marker styles cycled by the right soft key,
// the pulse, the labels by language and their edges, and closing back to walking.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Map.h"
#include "Softkey.h"
#include "layer/LayerBox.h"
#include "layer/LayerImg.h"
#include "layer/LayerText.h"
#include "scene/SceneField.h"
#include "srt/ScrAsm.h"
#include "support/FieldPlay.h"
#include "support/SampleMap.h"
#include "support/TableEdit.h"
#include "task/TaskChar.h"
#include "task/TaskMap.h"

namespace orv {
namespace {

using namespace test;
using SF = SceneField;

struct FieldMapViewTest : ::testing::Test {
    FieldPlay play;
    void SetUp() override { play.newGame(); }
    void TearDown() override { Main::lang = 0; }
    void startOn(int map, int x, int y) {
        Main::addItem(Main::NO_ITEM_MAP, 1);
        play.placeAt(map, x, y, 2);
        play.start(30);
        ASSERT_EQ(FieldPlay::phase(), 105);
    }
    void open() {
        ASSERT_TRUE(Softkey::isSoft(1, Game::getString("map")));
        play.tap(KEY_SOFT2);
        play.frame();
    }
    static std::vector<const TaskMap*> markers() {
        std::vector<const TaskMap*> out;
        if (Main::taskMaps)
            for (const auto& t : *Main::taskMaps) out.push_back(t.get());
        return out;
    }
    static const TaskMap* markerAt(int x, int y) {
        for (const TaskMap* t : markers())
            if (t->getBox().getCenterX() == x && t->getBox().getCenterY() == y) return t;
        return nullptr;
    }
    uint32_t pixel(int x, int y) { return play.screen().getPixel(x, y); }
};

TEST_F(FieldMapViewTest, TheWorldViewShowsTheMinimapWithMarkersAndCyclesItsStyles) {
    Main::setFlg(650, true);
    Main::setFlg(663, true);
    // The start-up makes the minimap; this play starts without it.
    Main::makeBdMap();
    startOn(0, 31, 27);
    open();
    EXPECT_EQ(FieldPlay::phase(), 125);
    EXPECT_TRUE(Softkey::isSoft(0, Game::getString("modoru")));
    EXPECT_TRUE(Softkey::isSoft(1, Game::getString("kirik")));
    EXPECT_FALSE(SF::getMap()->getLayer()->isAlive());
    // Panel 9000: the world minimap at two pixels a tile (four screen pixels).
    ASSERT_NE(Main::bdMap, nullptr);
    const plat::Bitmap& bd = *Main::bdMap;
    for (auto [tx, ty] : {std::pair{100, 100}, std::pair{5, 110}, std::pair{115, 3}})
        EXPECT_EQ(pixel(4 * tx + 1, 4 * ty + 1), bd.getPixel(tx, ty)) << tx << "," << ty;
    // The party in purple at its tile's centre, the hints in red, style 0 outlines.
    const TaskMap* party = markerAt(63, 55);
    ASSERT_NE(party, nullptr);
    const TaskMap* h650 = markerAt(59, 55);
    const TaskMap* h663 = markerAt(61, 25);
    ASSERT_NE(h650, nullptr);
    ASSERT_NE(h663, nullptr);
    EXPECT_EQ(h650->getSizeNow() % 2, 1);
    EXPECT_EQ(markerAt(2 * 29 + 1, 2 * 27 + 1), h650);
    // At the pulse's restart the boxes show at full opacity: the hint's outline red, the party's
    // purple.
    for (int f = 0; f < 12 && h663->getBox().getAlpha() != 255; ++f) play.frame();
    ASSERT_EQ(h663->getBox().getAlpha(), 255);
    const LayerBox& b = h663->getBox();
    EXPECT_EQ(pixel(2 * b.getX(), 2 * b.getY()) & 0xFFFFFFu, 0xFF0000u);
    // The party's bottom-right corner, clear of the neighbouring hint's thick outline.
    const LayerBox& pb = party->getBox();
    EXPECT_EQ(pixel(2 * (pb.getX() + 2), 2 * (pb.getY() + 2)) & 0xFFFFFFu, 0xFF00FFu);

    // "kirik": style 1, 2 (no markers), back to 0.
    const int want[] = {1, 2, 0};
    for (int w : want) {
        play.tap(KEY_SOFT2);
        play.frame();
        EXPECT_EQ(FieldPlay::phase(), 125);
        EXPECT_EQ(Main::getVal(157), w);
        EXPECT_EQ(markers().empty(), w == 2);
    }
    // Any other key closes it.
    play.tap(KEY_ENTER);
    play.frame(2);
    EXPECT_EQ(FieldPlay::phase(), 105);
    EXPECT_TRUE(markers().empty());
    EXPECT_FALSE(Main::spr->isAlive());
    EXPECT_TRUE(SF::getMap()->getLayer()->isAlive());
    EXPECT_TRUE(Softkey::isSoft(1, Game::getString("map")));
}

TEST_F(FieldMapViewTest, APulseGrowsAndFadesOverElevenFrames) {
    Main::setVal(157, 0);
    TaskMap m(TaskMap::TYPE_DRAW, 0xFF0000, 50, 50, 3);
    m.start();
    std::vector<std::pair<int, int>> seen;
    for (int f = 0; f < 12; ++f) {
        Task::updateTask();
        seen.emplace_back(m.getSizeNow(), m.getBox().getAlpha());
    }
    EXPECT_EQ(seen[0], std::pair(5, 230));
    EXPECT_EQ(seen[9], std::pair(23, 5));
    EXPECT_EQ(seen[10], std::pair(3, 255)) << "the pulse starts again";
    EXPECT_EQ(seen[11], std::pair(5, 230));
    TaskMap f(TaskMap::TYPE_FILL, 0xFFFFFF, 50, 50, 3);
    f.start();
    Task::updateTask();
    EXPECT_EQ(f.getSizeNow(), 3);
    EXPECT_EQ(f.getBox().getAlpha(), 230);
    m.stop();
    f.stop();
}

TEST_F(FieldMapViewTest, LabelsByLanguageAndKeptOnTheScreen) {
    for (int no : {4, 25, 33, 38, 45, 64, 68})
        if (static_cast<size_t>(no) < Main::MAP_INF.size())
            Main::MAP_INF[static_cast<size_t>(no)] =
                withCell(Main::MAP_INF[static_cast<size_t>(no)], Main::MI_NAME, Cell::text("Place"));
    Main::setVal(157, 1);
    struct Case {
        int lang;  // Main::lang: 2 ja, 5 es, 6 id
        int map, dx, dy;
    } cases[] = {{5, 38, -25, -10}, {5, 33, -10, 0}, {5, 64, 20, 0}, {6, 38, 0, -10},
                 {6, 64, 20, 0},    {2, 4, 0, -10},  {2, 68, 0, 2},  {5, 25, 10, 0}};
    for (const Case& c : cases) {
        if (static_cast<size_t>(c.map) >= Main::MAP_INF.size()) continue;
        SCOPED_TRACE(std::to_string(c.lang) + "/" + std::to_string(c.map));
        Main::lang = c.lang;
        Main::stopTaskMaps();
        Main::addTaskMap(0xFFFFFF, 100, 100, 3, c.map);
        const LayerText* l = markers().back()->getLabel();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getText(), "Place");
        EXPECT_EQ(l->getX(), 100 + c.dx);
        EXPECT_EQ(l->getY(), 100 + c.dy);
    }
    // At the right and bottom edges the label is moved to end at 240.
    Main::lang = 1;
    Main::stopTaskMaps();
    Main::addTaskMap(0xFFFFFF, 236, 239, 3, 4);
    const LayerText& l = *markers().back()->getLabel();
    const auto sz = l.getTextSize();
    EXPECT_EQ(l.getX(), 240 - sz.width / 2);
    EXPECT_EQ(l.getY(), 240 - sz.height);
    Main::stopTaskMaps();
    Main::addTaskMap(0xFFFFFF, 1, 50, 3, 4);
    EXPECT_EQ(markers().back()->getLabel()->getX(), sz.width / 2);
    Main::stopTaskMaps();
    // Without a name map: no label.
    Main::addTaskMap(0xFFFFFF, 1, 50, 3);
    EXPECT_EQ(markers().back()->getLabel(), nullptr);
    Main::stopTaskMaps();
}

TEST_F(FieldMapViewTest, TheOverviewMarksThePartyAndClosingRepaintsTheMap) {
    // A 30 x 20 stored map of open ground, without events, on an unused map row.
    ASSERT_GT(Main::mapdt.size(), 9u);
    Main::mapdt[9] = std::make_unique<plat::ByteArray>(
        makeBlock(30, 20, std::vector<uint8_t>(600, 32), std::vector<uint8_t>(600, 255)));
    startOn(9, 10, 5);
    ASSERT_EQ(SF::getMap()->getWidth(), 30);
    const uint32_t walking = pixel(240, 240);
    open();
    EXPECT_EQ(FieldPlay::phase(), 127);
    ASSERT_TRUE(Main::sprImg->isAlive());
    EXPECT_EQ(Main::sprImg->getImgSrc(), SF::getMap()->getDungMapSrc());
    ASSERT_EQ(markers().size(), 1u);
    EXPECT_NE(markerAt(84, 44), nullptr);
    // Style 2: the picture without a marker; the next press returns to style 0.
    play.tap(KEY_SOFT2);
    play.tap(KEY_SOFT2);
    EXPECT_TRUE(markers().empty());
    play.tap(KEY_SOFT2);
    play.frame();
    EXPECT_EQ(Main::getVal(157), 0);
    EXPECT_NE(markerAt(84, 44), nullptr);
    play.tap(KEY_SOFT1);
    play.frame(2);
    EXPECT_EQ(FieldPlay::phase(), 105);
    EXPECT_FALSE(Main::sprImg->isAlive());
    EXPECT_TRUE(markers().empty());
    play.frame(2);
    EXPECT_EQ(pixel(240, 240), walking) << "the map drawn anew";
}

// The view opened in the middle of a step: once it closes, the step ends with its arrival checks,
// as after the main menu.
TEST_F(FieldMapViewTest, AStepInterruptedByTheViewStillArrives) {
    ASSERT_GT(Main::mapdt.size(), 9u);
    Main::mapdt[9] = std::make_unique<plat::ByteArray>(
        makeBlock(30, 20, std::vector<uint8_t>(600, 32), std::vector<uint8_t>(600, 255)));
    startOn(9, 10, 5);
    // Stepping on (11, 5) sets flag 900.
    Map& map = *SF::getMap();
    map.setEve(1, 40, 11, 5);
    map.setEvePtn(1, 40, 0, true, -1, 0, 0, 24, 32, 2, false, 0, 0, 0, 0, 0,
                  std::make_shared<const plat::ByteArray>(ScrAsm::assemble(
                      "    FLG_ON 900\n", "fixture", [](const std::string&) { return std::nullopt; })));
    map.updateAllEvent();
    TaskChar& me = *SF::chrControl;
    play.driver().key(KEY_RIGHT, true);
    for (int i = 0; i < 20 && !me.isMoving(); ++i) play.frame();
    play.driver().key(KEY_RIGHT, false);
    ASSERT_TRUE(me.isMoving());
    play.driver().key(KEY_SOFT2, true);
    play.frame();
    play.driver().key(KEY_SOFT2, false);
    play.frame();
    ASSERT_EQ(FieldPlay::phase(), 127);
    EXPECT_FALSE(Main::getFlg(900));
    play.tap(KEY_SOFT1);
    play.frame(4);
    ASSERT_EQ(FieldPlay::phase(), 105);
    EXPECT_EQ(std::pair(me.getMapX(), me.getMapY()), std::pair(11, 5));
    EXPECT_TRUE(Main::getFlg(900)) << "the arrival check of the interrupted step";
}

// Closing the view restarts the map's characters; aboard, the walker must stay hidden under the boat.
TEST_F(FieldMapViewTest, AfterTheViewAboardTheBoatShowsAndTheWalkerStaysHidden) {
    Main::makeBdMap();
    startOn(0, 29, 28);
    Main::setShip(0, 0, 27, 29);
    Main::nowPosX = SF::chrControl->getMapX();
    Main::nowPosY = SF::chrControl->getMapY();
    SF::changeMap(0);
    TaskChar* boat = SF::getMap()->getChr(2, Main::BASE_NO_SHIP);
    ASSERT_NE(boat, nullptr);
    SF::shipOn(boat);
    TaskChar* walker = SF::getMap()->getChr(2, Main::kindControl);
    ASSERT_NE(walker, nullptr);
    play.frame(2);
    ASSERT_EQ(FieldPlay::phase(), 105);
    open();
    ASSERT_EQ(FieldPlay::phase(), 125);
    play.tap(KEY_SOFT1);
    play.frame(2);
    ASSERT_EQ(FieldPlay::phase(), 105);
    EXPECT_EQ(SF::chrControl, boat);
    EXPECT_TRUE(boat->isAlive());
    EXPECT_FALSE(walker->isAlive());
}

}  // namespace
}  // namespace orv
