// The field's music through the whole app headless: each map asks for its music on entry, the same
// music is never restarted, it loops, and a script's hold keeps map changes silent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bamen.h"
#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "scene/SceneField.h"
#include "scene/SceneMain.h"
#include "support/FakeSound.h"
#include "support/HostRun.h"
#include "support/TitlePlay.h"

namespace orv {
namespace {

using V = std::vector<std::string>;

std::string music(int n) {
    return std::string(Main::SOUND_FILE[static_cast<size_t>(Main::BGM_NO + n)]);
}

// The cottage and the town share music 2; the world has music 4.
constexpr int COTTAGE = 5, TOWN = 1, WORLD = 0;

struct FieldMusic : test::TitlePlay {
    FieldMusic() { answers.sound = true; }
    void SetUp() override {
        for (std::string_view v : Main::SOUND_FILE)
            if (!v.empty()) snd.files.insert(Game::getParam("dirSound", "") + std::string(v) + ".mp3");
        test::TitlePlay::SetUp();
        if (HasFatalFailure()) return;
        // What the title played before the field starts.
        before = snd.asks.size();
        play();
        ASSERT_EQ(Main::nowMap, COTTAGE);
        ASSERT_TRUE(Main::flgSound);
    }
    // The asks since play started, from position from on.
    V asksFrom(size_t from) const { return snd.asksFrom(before + from); }
    size_t asked() const { return snd.asks.size() - before; }
    size_t before = 0;
    void enter(int noMap, int x, int y) {
        Main::nowPosX = x;
        Main::nowPosY = y;
        SceneField::changeMap(noMap);
        ASSERT_EQ(Main::nowMap, noMap);
        run.loop().frames(2);
    }
};

TEST_F(FieldMusic, EachMapAsksForItsMusicOnceAndTheSameMusicGoesOn) {
    EXPECT_EQ(Main::getBgm(), 2);
    EXPECT_EQ(asksFrom(0), V{"start " + music(2) + " 50"});
    // The file is opened under the asset root, not the working folder.
    ASSERT_EQ(snd.streamed.size(), 1u);
    EXPECT_EQ(snd.streamed[0].rfind(plat::env().assets->root().string(), 0), 0u) << snd.streamed[0];

    Main::playBgm(2);
    enter(TOWN, 12, 8);
    EXPECT_EQ(asked(), 1u);

    // It ends and starts again from its beginning.
    snd.finish(snd.last());
    run.loop().frames(1);
    EXPECT_EQ(asksFrom(1), (V{"end " + music(2), "start " + music(2) + " 50"}));

    enter(WORLD, 31, 27);
    EXPECT_EQ(asksFrom(3), (V{"stop " + music(2), "start " + music(4) + " 50"}));
    EXPECT_EQ(Main::getBgm(), 4);
}

TEST_F(FieldMusic, HeldBackMusicKeepsMapChangesSilentUntilTheNextChange) {
    // What the script's stop command does: stop and hold.
    Main::stopBgm();
    Main::setNgPlayBgm(true);
    enter(WORLD, 31, 27);
    enter(COTTAGE, 17, 11);
    EXPECT_EQ(asksFrom(1), V{"stop " + music(2)});
    EXPECT_EQ(Main::getBgm(), -1);
    // Releasing starts nothing; the next map change plays its music.
    Main::setNgPlayBgm(false);
    run.loop().frames(2);
    EXPECT_EQ(asked(), 2u);
    enter(WORLD, 31, 27);
    EXPECT_EQ(asksFrom(2), V{"start " + music(4) + " 50"});
}

// The app's own headless sound platform: the sample game's music files open.
TEST(FieldMusicFiles, TheSampleMusicOpensFromTheAssetRoot) {
    test::HostRun run;
    run.toIdle();
    Main::setFlgSound(true);
    Main::playBgm(2);
    EXPECT_EQ(Main::getLogs().rfind("channel:[object SoundChannel]", 0), 0u)
        << Main::getLogs().substr(0, 200);
    ASSERT_GE(Game::channels.size(), 1u);
    EXPECT_NE(Game::channels[0], nullptr);
    Main::stopBgm();
    Main::setFlgSound(false);
}

}  // namespace
}  // namespace orv
