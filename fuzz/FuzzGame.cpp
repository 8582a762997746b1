/*
 * Keeps one game frame for the whole process and swaps only the play and save state between
 * inputs, so an input does not pay for a new frame.
 */
#include "FuzzGame.h"

#include <memory>
#include <string>

#include "Game.h"
#include "Main.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "support/SampleData.h"

namespace orv::fuzz {

void gameOnce() {
    static std::unique_ptr<test::FrameDriver> fd;
    if (fd) return;
    fd = std::make_unique<test::FrameDriver>();
    Game::loadString((test::sampleAssetRoot() / "xml" / Game::VER_XML / "str_en.xml").string());
    test::loadPlayState();
}

void fresh() {
    // Makes this function usable as the first call in a process.
    gameOnce();
    Main::makePlayState();
    Main::makeSaveState();
    Main::easyHard = 0;
    Main::vals.assign(160, 0);
    Main::numVerSave = 2.45;
}

}  // namespace orv::fuzz
