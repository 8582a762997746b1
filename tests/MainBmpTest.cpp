// The registry's bring-up, its picture slots and the monster-picture cache with its look-ups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Bamen.h"
#include "Bitmap.h"
#include "BuiltinImages.h"
#include "Env.h"
#include "Game.h"
#include "GameData.h"
#include "ImageCodec.h"
#include "JGraphics.h"
#include "Layer.h"
#include "List.h"
#include "Main.h"
#include "Pal.h"
#include "layer/LayerBox.h"
#include "support/FrameDriver.h"
#include "support/SampleData.h"
#include "support/TextSupport.h"

namespace orv {
namespace {

// The colour doubles as a name tag: a test can tell which picture sits in a slot by reading one
// pixel. The 4 by 2 size stands for a picture already stored at double size.
std::shared_ptr<plat::Bitmap> pic(uint32_t c) {
    return std::make_shared<plat::Bitmap>(4, 2, c);
}

// Main's tables are static, so what a test writes there can outlast the fixture. There is no
// TearDown, so tests that fill the game tables empty them again themselves.
class Registry : public ::testing::Test {
protected:
    // Text goes in before the driver is built. If that fails, the fatal assertion leaves SetUp
    // with a null driver and gtest skips the test body.
    void SetUp() override {
        ASSERT_TRUE(test::installText());
        driver = std::make_unique<test::FrameDriver>();
    }
    std::unique_ptr<test::FrameDriver> driver;
};

TEST_F(Registry, BringUpStartsWithTheBlackRootAndTheBuiltInSystemPicture) {
    Layer* first = static_cast<Layer*>(Layer::getNodes()->getRoot());
    EXPECT_EQ(first, Main::sprRoot.get());
    driver->frame();
    const plat::Bitmap& scr = driver->game().getGrp()->getBitmapData();
    EXPECT_EQ(scr.getPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(scr.getPixel(479, 479), 0xFF000000u);

    // Decoding the same PNG again gives the expected values, so the checks hold whatever the
    // picture looks like.
    auto sys = plat::env().image->decode(builtinPng("ImageSys"));
    ASSERT_TRUE(sys);
    const plat::Bitmap* slot4 = Main::getBitmapData(Main::NO_IMG_SYS);
    ASSERT_NE(slot4, nullptr);
    EXPECT_EQ(slot4->width(), sys->width() * 2);
    // Source pixel (121, 0) fills x 242 to 243 and y 0 to 1 in the doubled copy; (243, 1) is the
    // far corner of that block.
    EXPECT_EQ(slot4->getPixel(121 * 2 + 1, 1), sys->getPixel(121, 0));
    const plat::Bitmap* win = Main::getBitmapData(Main::NO_IMG_WIN);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->width(), 480);
    // The skin's background is the strip of the system picture at (120, 0).
    EXPECT_EQ(win->getPixel(20, 20), slot4->getPixel(240 + 20, 20));
    EXPECT_EQ(Main::bmpEne.size(), 100u);
    EXPECT_EQ(Bamen::getSuuNow(), 0);  // the driver leaves the title out
}

// The fixture's driver has no title, so this test installs the text and builds its own driver with
// the last argument true.
TEST(RegistryTitle, TheTitleSceneIsPushedLast) {
    ASSERT_TRUE(test::installText());
    test::FrameDriver fd({}, "en", true);
    ASSERT_EQ(Bamen::getSuuNow(), 1);
    EXPECT_STREQ(Bamen::getScene(0)->className(), "SceneMain");
}

TEST_F(Registry, StoredPicturesAreTwiceTheSizeOnATransparentCanvas) {
    plat::Bitmap src(12, 10, 0xFF102030u);
    src.setPixel(3, 4, 0xFFFF0000u);
    // A fully transparent pixel leaves the canvas showing, which is why it reads back below as
    // 0x00FFFFFF rather than 0.
    src.setPixel(0, 0, 0x00000000u);
    src.setPixel(1, 0, 0x80FFFFFFu);
    Main::setBitmapData(0, src);
    const plat::Bitmap* b = Main::getBitmapData(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width(), 24);
    EXPECT_EQ(b->height(), 20);
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            EXPECT_EQ(b->getPixel(6 + dx, 8 + dy), 0xFFFF0000u);
            EXPECT_EQ(b->getPixel(dx, dy), 0x00FFFFFFu);
            EXPECT_EQ(b->getPixel(2 + dx, dy), 0x80FFFFFFu);
        }
    // The last pixel, (23, 19), comes from source (11, 9), so the doubling reaches the far edge.
    EXPECT_EQ(b->getPixel(23, 19), 0xFF102030u);
}

TEST_F(Registry, WorkQueueAndRecencyChangeOnlyThroughAddWorkAndToTail) {
    Main::initBmpEne(3);
    Main::bmpEneNo = {4, 5, 6};
    Main::bmpEne = {pic(1), pic(2), pic(3)};
    // 9 is not cached, so it is queued, and the second call adds no duplicate.
    Main::addWorkAndToTail(9);
    Main::addWorkAndToTail(9);
    EXPECT_EQ(Main::bmpEneWork, std::vector<int>{9});
    // 4 is cached, so it moves to the tail instead of being queued. Numbers and pictures are
    // parallel lists and must move together: the tail picture still has colour 1.
    Main::addWorkAndToTail(4);
    EXPECT_EQ(Main::bmpEneNo, (std::vector<int>{5, 6, 4}));
    EXPECT_EQ(Main::bmpEne.back()->getPixel(0, 0), 1u);
    EXPECT_EQ(Main::bmpEneWork, std::vector<int>{9});
    // A draw does not move the picture.
    EXPECT_EQ(Main::getMonsBitmapData(5), Main::bmpEne[0].get());
    EXPECT_EQ(Main::bmpEneNo, (std::vector<int>{5, 6, 4}));
    EXPECT_EQ(Main::getMonsBDW(Main::getMonsBitmapData(5)), 2);
    EXPECT_EQ(Main::getMonsBDH(Main::getMonsBitmapData(5)), 1);
    // Uncached: the placeholder of registry slot 29.
    Main::setBitmapData(Main::NO_IMG_NONE, plat::Bitmap(3, 3));
    EXPECT_EQ(Main::getMonsBitmapData(77), Main::getBitmapData(Main::NO_IMG_NONE));
    // A slot whose picture is gone gives null once, then repairs itself and is queued again.
    Main::bmpEne[1].reset();
    // The log is compared as a whole below, so earlier entries have to go first.
    Main::logs.clear();
    EXPECT_EQ(Main::getMonsBitmapData(6), nullptr);
    EXPECT_EQ(Main::getLogs(), "getMonsBitmapData(6)=NULL,");
    Main::clearBmpEneWork();
    Main::addWorkAndToTail(6);
    // The broken slot keeps its place with number -1, so both lists stay the same length and 6
    // counts as uncached again.
    EXPECT_EQ(Main::bmpEneNo, (std::vector<int>{5, -1, 4}));
    EXPECT_EQ(Main::bmpEneWork, std::vector<int>{6});
}

TEST_F(Registry, StoringTakesTheFirstEmptySlotElseTheLeastRecentlyUsed) {
    Main::initBmpEne(3);
    Main::bmpEneNo = {4, -1, 6};
    Main::bmpEne = {pic(1), nullptr, pic(3)};
    // A weak pointer watches the picture without keeping it alive, so expiry shows that the cache
    // let go of it.
    std::weak_ptr<plat::Bitmap> oldest = Main::bmpEne[0];
    // The empty slot at index 1 is used up: 6 moves down, 8 goes to the tail, and 4 survives
    // although it is the oldest.
    Main::putEneBmp(8, plat::Bitmap(5, 5, 0xFF00FF00u));
    EXPECT_EQ(Main::bmpEneNo, (std::vector<int>{4, 6, 8}));
    EXPECT_EQ(Main::bmpEne.back()->width(), 10);
    EXPECT_FALSE(oldest.expired());
    // With no empty slot left, the head of the list, 4, is dropped and its picture freed.
    Main::putEneBmp(9, plat::Bitmap(1, 1));
    EXPECT_EQ(Main::bmpEneNo, (std::vector<int>{6, 8, 9}));
    EXPECT_TRUE(oldest.expired());
    EXPECT_EQ(Main::bmpEne.size(), 3u);
}

TEST_F(Registry, CompanionsQueueTheirPicturesAndGiveTheVersusPlus) {
    plat::ByteArray blob = test::sampleBlob(test::sampleAssetRoot(), "en");
    GameData::read(blob);
    Main::pals[0]->init(5, "a", true);
    Main::pals[3]->init(9, "b", true);
    Main::pals[7]->init(2, "c", true);
    Main::pals[0]->plus = 4;
    Main::pals[3]->plus = 12;
    Main::pals[7]->plus = 30;  // not in the battle party
    Main::pals[0]->flgBtl = Main::pals[3]->flgBtl = true;
    Main::clearBmpEneWork();
    // All three companions are queued in slot order, including the one outside the battle party;
    // only the plus value below is limited to the party, giving 12 and not 30.
    Main::addBmpEnePal();
    EXPECT_EQ(Main::bmpEneWork,
              (std::vector<int>{Main::getImgJob(5), Main::getImgJob(9), Main::getImgJob(2)}));
    EXPECT_EQ(Main::getMaxPls(), 12);
    EXPECT_EQ(Main::getCls(Main::getMaxPls()), 4);
    Main::clearData();
}

TEST_F(Registry, EnemyBestiaryAndClassLookUps) {
    auto list = [](std::vector<int> v) { return Cell::list(std::move(v)); };
    // The drop -56 comes back as item 200, which is -56 + 256: a number above 127 held as a signed
    // byte.
    Row row{Cell::num(7), Cell::num(3), Cell::num(1), Cell::num(0), Cell::num(0), list({30, -56, 10}),
            Cell::num(0), Cell::num(0), list({}),     Cell(),       Cell::num(0), Cell::num(0)};
    EXPECT_EQ(Main::getDrops(row), std::vector<int>{200});
    // With a list in the tenth cell, the drops are its entries without the -1, and nothing from
    // the sixth cell is added.
    Row equip{Cell::num(7), Cell::num(3), Cell::num(1), Cell::num(0),       Cell::num(0), list({30, 5}),
              Cell::num(0), Cell::num(0), list({}),     list({12, -1, 40}), Cell::num(0), Cell::num(0)};
    EXPECT_EQ(Main::getDrops(equip), (std::vector<int>{12, 40}));
    Main::ENE_INF = {row};
    EXPECT_EQ(Main::getImgJob(7), 3);
    // An unknown job gives 0 from both look-ups, so a caller cannot tell it from a real row 0.
    EXPECT_EQ(Main::getImgJob(99), 0);
    EXPECT_EQ(Main::job2eneinf(99), 0);
    Main::ENE_INF.clear();

    // The pairs sit at the class edges: 1 to 5 is class 2, 6 to 10 is class 3, and 21 falls past
    // the last class to 0.
    const std::vector<std::pair<int, int>> cls{{0, 1},  {1, 2},  {5, 2},  {6, 3},
                                               {10, 3}, {11, 4}, {20, 5}, {21, 0}};
    for (auto [pls, c] : cls) EXPECT_EQ(Main::getCls(pls), c) << pls;
    Game::loadString(std::string(ORV_ASSET_ROOT) + "/xml/110/str_en.xml");
    EXPECT_EQ(Main::getClsNm(0), "All battlers");
    EXPECT_EQ(Main::getClsNm(1), "Plus Zero class");
    EXPECT_EQ(Main::getClsNm(3), "Plus up to 10");
    // The string table is static too, so it is dropped here to keep these names out of later
    // tests.
    Game::xmlStrings = nullptr;
}

}  // namespace
}  // namespace orv
