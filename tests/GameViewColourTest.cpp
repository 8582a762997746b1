// The view's colour transform tints everything inside the game view (the screen bitmap, the text
// box, the promotion panel) and leaves the pad on the stage as it is.
#include <gtest/gtest.h>

#include "Game.h"
#include "Main.h"
#include "support/HostRun.h"

namespace orv {
namespace {

TEST(ViewColour, CoversTheWholeViewNotThePad) {
    test::HostRun run;
    run.to(70);
    ASSERT_NE(Main::game, nullptr);
    Game& game = *Main::game;
    Game::startInput(nullptr, "", 8, 10, 20);
    plat::Container* pr = game.findByName("pr");
    ASSERT_NE(pr, nullptr);
    pr->setRect(20, 20, 0xFFFFFFFFu);
    pr->x = 300;
    pr->y = 300;
    pr->visible = true;
    run.to(71);
    const plat::Bitmap plain = run.loop().renderStage();
    game.setColTran(0, 0, 0, 1, 0, 200, 0, 0);  // everything shows as one green
    const plat::Bitmap tinted = run.loop().renderStage();
    auto at = [&](const plat::Bitmap& b, double vx, double vy) {
        double sx, sy;
        game.globalMatrix().apply(vx, vy, sx, sy);
        return b.getPixel(static_cast<int>(sx), static_cast<int>(sy));
    };
    const double inBox[2] = {10 * 2 + 3, 20 * 2 + 3}, inPr[2] = {305, 305}, inScreen[2] = {200, 400};
    for (const double* p : {inBox, inPr, inScreen}) {
        SCOPED_TRACE(p[0]);
        EXPECT_NE(at(plain, p[0], p[1]), 0xFF00C800u);
        EXPECT_EQ(at(tinted, p[0], p[1]), 0xFF00C800u);
    }
    // The pad keeps its own colours.
    double px, py;
    run.padCentre(0, px, py);
    ASSERT_GE(px, 0);
    int same = 0, differ = 0;
    for (int dy = -10; dy <= 10; ++dy)
        for (int dx = -10; dx <= 10; ++dx) {
            const int x = static_cast<int>(px) + dx, y = static_cast<int>(py) + dy;
            (plain.getPixel(x, y) == tinted.getPixel(x, y) ? same : differ)++;
        }
    EXPECT_EQ(differ, 0);
    // A shot of the game screen shows the view as the player sees it.
    plat::Bitmap view;
    game.presentView(view);
    EXPECT_EQ(view.getPixel(200, 400), 0xFF00C800u);
    Game::stopInput();
}

}  // namespace
}  // namespace orv
