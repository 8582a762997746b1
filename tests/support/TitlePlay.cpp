/*
 * Takes the whole app to the field in two stages: SetUp() stops at the difficulty list, and play()
 * picks a row and goes on. State a test sets between the two is what the field starts from.
 */
#include "support/TitlePlay.h"

#include "Env.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "scene/SceneField.h"
#include "support/Steps.h"
#include "support/TextSupport.h"

namespace orv::test {

void TitlePlay::SetUp() {
    plat::env().sound = &snd;
    const std::string err = titleToDifficulty(run, answers);
    ASSERT_EQ(err, "");
}

void TitlePlay::play(int n) {
    // A failed ASSERT leaves only this function, so a caller carries on unless it checks for
    // itself.
    ASSERT_EQ(difficultyToField(run, answers), "");
    EXPECT_EQ(titleLeftovers(), "");
    frames(n);
}

void TitlePlay::playInTown(int x, int y) {
    constexpr int MAP_TOWN = 1, FLG_WELCOMED = 102;
    // Written before play(), while the title still waits.
    Main::nowMap = MAP_TOWN;
    Main::nowPosX = x;
    Main::nowPosY = y;
    Main::setFlg(FLG_WELCOMED, true);
    play();
    ASSERT_EQ(Main::nowMap, MAP_TOWN);
    ASSERT_NE(SceneField::chrControl, nullptr);
}

void TitlePlay::TearDown() {
    Main::setFlgSound(false);
    // snd is a member of the fixture, so the environment must let go of it before the fixture is
    // destroyed.
    plat::env().sound = nullptr;
}

bool TitlePlay::until(const std::function<bool()>& pred, int n) {
    return test::until(run, pred, n);
}

bool TitlePlay::walkIntoEvent(int code, int n, int after) {
    run.loop().key(code, true);
    for (int i = 0; i < n && !Main::isEvent(); ++i) frames(1);
    run.loop().key(code, false);
    // These frames run before the result is taken, so an event that ends within them yields false.
    frames(after);
    return Main::isEvent();
}

void TitlePlay::press(int code) {
    run.loop().key(code, true);
    frames(1);
    run.loop().key(code, false);
    frames(1);
}

const plat::Bitmap& TitlePlay::screen() {
    return Main::game->getGrp()->getBitmapData();
}

void TitlePlay::shot(const std::string& name) {
    EXPECT_FALSE(writePng(screen(), name).empty()) << name;
}

}  // namespace orv::test
