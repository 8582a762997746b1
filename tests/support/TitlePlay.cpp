#include "support/TitlePlay.h"

#include "Bamen.h"
#include "Env.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "support/TextSupport.h"

namespace orv::test {

void TitlePlay::SetUp() {
    plat::env().sound = &snd;
    run.toIdle();
    // The title stand-in loads its font next; play starts once it idles for good.
    for (int i = 0; i < 500 && !(Main::snMain->getPhase() == 2 && Bamen::getSuuNow() == 1); ++i) frames(1);
    ASSERT_EQ(Bamen::getNowScene(), Main::snMain.get());
    Main::initGame();
}

void TitlePlay::TearDown() {
    Main::setFlgSound(false);
    plat::env().sound = nullptr;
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
