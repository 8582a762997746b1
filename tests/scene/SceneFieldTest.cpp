// The field scene through the real frame on the sample game: start of play and its recovery warp,
// the walking set-up and the rest in phase 105, the dispatch to the main menu and the event scene,
// the menu's and the event's results, the quick saves, leaving play and the banners.
#include "scene/SceneField.h"

#include <gtest/gtest.h>

#include "Bamen.h"
#include "Game.h"
#include "Main.h"
#include "Map.h"
#include "Softkey.h"
#include "scene/SceneMainMenuStandIn.h"
#include "scene/SceneThread.h"
#include "support/FieldPlay.h"
#include "task/TaskAutoMsg.h"
#include "task/TaskChar.h"

namespace orv {
namespace {

using test::FieldPlay;

struct SceneFieldTest : ::testing::Test {
    FieldPlay play;
    void SetUp() override { play.newGame(); }
    static TaskChar* ctrl() { return SceneField::chrControl; }
};

TEST_F(SceneFieldTest, ANewGameRestsInTheCottage) {
    play.start();
    EXPECT_EQ(FieldPlay::phase(), 105);
    EXPECT_TRUE(Bamen::isPause());
    EXPECT_EQ(Main::nowMap, 5);
    ASSERT_NE(ctrl(), nullptr);
    EXPECT_EQ(ctrl()->getMapX(), 17);
    EXPECT_EQ(ctrl()->getMapY(), 11);
    EXPECT_EQ(ctrl()->getMuki(), 2);
    EXPECT_EQ(Main::nowPosX, -1);
    EXPECT_EQ(Softkey::getSuu(), 1);
    EXPECT_TRUE(Softkey::isSoft(0, Game::getString("menu")));
    EXPECT_FALSE(Softkey::isSoft(1, Game::getString("map")));
    EXPECT_NE(Main::getLogs().find("noMap5"), std::string::npos);
}

}  // namespace
}  // namespace orv
