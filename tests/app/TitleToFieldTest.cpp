// The end-to-end fixtures' way into play: the real program from its first frame, through the title
// with keys into the field, with nothing of the title left behind; once in a fresh process, as a
// real start is.
#include <gtest/gtest.h>

#include "Bamen.h"
#include "Game.h"
#include "Main.h"
#include "scene/SceneField.h"
#include "support/SaveRun.h"
#include "support/TitlePlay.h"

namespace orv {
namespace {

struct TitleToField : test::TitlePlay {};

TEST_F(TitleToField, TheFieldPlaysAtTheChosenDifficultyWithOnlyItsOwnSoftKeys) {
    play();
    EXPECT_EQ(Main::easyHard, 1);
    EXPECT_EQ(Main::nowMap, 5);
    EXPECT_EQ(Game::softLabels[0], std::optional<std::string>(Game::getString("menu")));
    EXPECT_EQ(Main::playerNm, Game::getString("nmmst"));
    shot("title_to_field.png");
}

// Pushing the field over the idle title leaves the title's menu, its layer and its soft keys: what
// the check must see.
TEST(TitleLeftovers, AFieldPushedOverTheStartScreenLeavesTheTitleBehind) {
    test::HostRun run;
    run.toIdle();
    Main::initGame();
    SceneField::startPlay();
    run.loop().frames(30);
    const std::string left = test::titleLeftovers();
    EXPECT_NE(left.find("the title's pool menu"), std::string::npos) << left;
    EXPECT_NE(left.find("left soft key"), std::string::npos) << left;
}

TEST(TitleToFieldFresh, AFreshProcessReachesTheFieldThroughTheTitle) {
    const int rc = test::inChild([] {
        test::HostRun run;
        const test::TitleAnswers a{true, 0};
        if (!test::titleToDifficulty(run, a).empty()) return 1;
        if (!test::difficultyToField(run, a).empty()) return 2;
        if (!test::titleLeftovers().empty()) return 3;
        return Main::easyHard == 0 && Main::flgSound && Bamen::getSuuNow() == 2 ? 0 : 4;
    });
    EXPECT_EQ(rc, 0);
}

}  // namespace
}  // namespace orv
