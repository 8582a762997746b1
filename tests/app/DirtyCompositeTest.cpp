// The window's picture drawn again only where the stage changed is, frame after frame, the picture
// a whole repaint gives: on the still title, a still field, a walk in it, and a battle's target
// choice with its cursor moving over the dimmed enemies. A field pass that skips the still map
// leaves the port as a pass drawing every layer again would, and so does a battle pass that draws
// its backdrop and the sprites over it only where they changed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Battler.h"
#include "Bitmap.h"
#include "Container.h"
#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "TreeChanges.h"
#include "layer/LayerBox.h"
#include "layer/LayerMonster.h"
#include "scene/SceneEvent.h"
#include "scene/ThreadBtl.h"
#include "support/BattleRun.h"
#include "support/HostRun.h"
#include "support/TextSupport.h"
#include "support/TitlePlay.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

// Composes the tree into c as the window does, then checks it against a whole repaint; counts the
// frames drawn only in part.
struct Watch {
    plat::Compositor c;
    int partial = 0;
    int64_t bad = 0;
    void frame(const plat::Container& root, int w, int h) {
        const plat::TreeChanges::Rect r = c.compose(root, w, h);
        if (!r.empty() && (r.x1 - r.x0) * (r.y1 - r.y0) < w * h) ++partial;
        plat::Bitmap full(w, h, 0xFF000000u);
        plat::renderTree(root, full);
        const plat::Bitmap& pic = c.picture();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pic.getPixel(x, y) != full.getPixel(x, y)) ++bad;
    }
};

// The pixels of the port that drawing every layer again over what the frame left changes.
int64_t changedByRepaint() {
    JGraphics* grp = Main::game->getGrp();
    const plat::Bitmap& port = grp->getBitmapData();
    const plat::Bitmap shown = port;
    Layer::setNoSkipStill(true);
    Layer::repaintAll();
    Layer::paintSprite(grp);
    Layer::setNoSkipStill(false);
    int64_t bad = 0;
    for (int y = 0; y < port.height(); ++y)
        for (int x = 0; x < port.width(); ++x)
            if (port.getPixel(x, y) != shown.getPixel(x, y)) ++bad;
    return bad;
}

TEST(DirtyComposite, TheStillTitleIsTheWholeRepaint) {
    test::HostRun run;
    run.toIdle();
    plat::Stage& stage = run.loop().stage();
    Watch w;
    int64_t repainted = 0;
    for (int i = 0; i < 120; ++i) {
        run.to(run.frameNo() + 1);
        w.frame(stage, stage.stageWidth(), stage.stageHeight());
        repainted += changedByRepaint();
    }
    EXPECT_EQ(w.bad, 0);
    EXPECT_EQ(repainted, 0);
    // The title's marks twinkle: drawn again in part.
    EXPECT_GT(w.partial, 0);
}

struct DirtyCompositeField : test::TitlePlay {};

TEST_F(DirtyCompositeField, AStillFieldAndAWalkAreTheWholeRepaint) {
    play();
    plat::Stage& stage = run.loop().stage();
    Watch w;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        w.frame(stage, stage.stageWidth(), stage.stageHeight());
    }
    // A few steps and back: the map scrolls and the player turns.
    for (int code : {plat::key::DOWN, plat::key::RIGHT, plat::key::UP, plat::key::LEFT}) {
        run.loop().key(code, true);
        for (int i = 0; i < 10; ++i) {
            frames(1);
            w.frame(stage, stage.stageWidth(), stage.stageHeight());
        }
        run.loop().key(code, false);
        frames(1);
        w.frame(stage, stage.stageWidth(), stage.stageHeight());
    }
    EXPECT_EQ(w.bad, 0);
}

TEST_F(DirtyCompositeField, SkippingTheStillMapIsTheWholeRepaint) {
    play();
    const plat::Bitmap& port = Main::game->getGrp()->getBitmapData();
    int untouched = 0;
    int64_t bad = 0;
    const auto frame = [&] {
        const plat::Bitmap::Stamp was = port.stamp();
        frames(1);
        if (port.stamp() == was) ++untouched;
        // Every layer drawn again over what the frame left must change nothing.
        bad += changedByRepaint();
    };
    for (int i = 0; i < 60; ++i) frame();
    for (int code : {plat::key::DOWN, plat::key::RIGHT, plat::key::UP, plat::key::LEFT}) {
        run.loop().key(code, true);
        for (int i = 0; i < 10; ++i) frame();
        run.loop().key(code, false);
        for (int i = 0; i < 10; ++i) frame();
    }
    EXPECT_EQ(bad, 0);
    // The player standing still: frames in which nothing was drawn at all.
    EXPECT_GT(untouched, 30);
}

TEST(DirtyComposite, TheTargetChoiceIsTheWholeRepaint) {
    test::BattleRun run(std::map<std::string, std::string>{});
    std::shared_ptr<ThreadBtl> t;
    ASSERT_TRUE(run.toTargetChoice(t));
    const plat::Container& view = run.fd->game();
    const int vw = view.contentWidth(), vh = view.contentHeight();
    Watch w;
    for (int i = 0; i < 90; ++i) {
        // The cursor moves on to the next enemy now and then: another one is lit, the rest dimmed.
        if (i % 30 == 10) run.fd->key(3, true);  // down
        if (i % 30 == 11) run.fd->key(3, false);
        run.fd->frame();
        w.frame(view, vw, vh);
    }
    EXPECT_EQ(w.bad, 0);
    EXPECT_GT(w.partial, 0);
}

// How the battle passes draw: the backdrop and its sprites only where they changed, every flagged
// layer whole, or every layer again from the bottom each frame.
enum class Draw { Part, Flagged, Whole };

// The port after each frame of a target choice: the cursor moving on over the dimmed enemies now
// and then, a message typing over the menus (read, it lets the turn run on with the battle's own
// messages), the sprites swaying, and a box that no picture draws shown over the enemies for two
// frames.
std::vector<plat::Bitmap> targetChoiceFrames(Draw how, uint64_t& partPasses) {
    test::BattleRun run(std::map<std::string, std::string>{});
    std::shared_ptr<ThreadBtl> t;
    std::vector<plat::Bitmap> shots;
    if (!run.toTargetChoice(t)) return shots;
    Main::yureType = 1;
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < Battler::SUU_MEMBER; ++i)
            if (LayerMonster* s = t->getSpr(g, i); s && s->isAlive()) s->startAnm();
    Layer::setNoSkipStill(how != Draw::Part);
    const uint64_t part0 = Layer::getPartPasses();
    LayerBox box;
    box.initBox(LayerBox::ASRT_FILL, 100, 40, 60, 50, 0xC04020);
    for (int i = 0; i < 120; ++i) {
        if (i == 70) box.startPrio(700);
        if (i == 72) box.del();
        if (i % 40 == 15) run.fd->key(3, true);  // down: another enemy lit
        if (i % 40 == 16) run.fd->key(3, false);
        if (i == 30) SceneEvent::startText("The bats swoop down!\\nA cold wind blows.");
        if (how == Draw::Whole) Layer::repaintAll();
        run.fd->frame();
        shots.push_back(Main::game->getGrp()->getBitmapData());
    }
    partPasses = Layer::getPartPasses() - part0;
    Layer::setNoSkipStill(false);
    return shots;
}

// Pixels that differ over all frames; the first frame that differs is written out as PNGs named
// after tag.
int64_t differing(const std::vector<plat::Bitmap>& a, const std::vector<plat::Bitmap>& b,
                  const std::string& tag) {
    int64_t bad = 0;
    for (size_t f = 0; f < a.size() && f < b.size(); ++f) {
        const int64_t was = bad;
        for (int y = 0; y < a[f].height(); ++y)
            for (int x = 0; x < a[f].width(); ++x)
                if (a[f].getPixel(x, y) != b[f].getPixel(x, y)) ++bad;
        if (was == 0 && bad > 0) {
            test::writePng(a[f], tag + "-got-" + std::to_string(f) + ".png");
            test::writePng(b[f], tag + "-want-" + std::to_string(f) + ".png");
        }
    }
    return bad;
}

TEST(DirtyComposite, ABattleBackdropDrawnInPartIsTheWholeRepaint) {
    uint64_t part = 0, none = 0;
    const std::vector<plat::Bitmap> got = targetChoiceFrames(Draw::Part, part);
    const std::vector<plat::Bitmap> flagged = targetChoiceFrames(Draw::Flagged, none);
    ASSERT_EQ(got.size(), 120u);
    ASSERT_EQ(flagged.size(), got.size());
    // Most frames change only a little of the backdrop.
    EXPECT_GT(part, 60u);
    EXPECT_EQ(none, 0u);
    EXPECT_EQ(differing(got, flagged, "dirty-flagged"), 0);
    // What the player sees is a whole repaint: every pixel shown is held by a layer, a read message's too.
    const std::vector<plat::Bitmap> whole = targetChoiceFrames(Draw::Whole, none);
    EXPECT_EQ(differing(got, whole, "dirty-whole"), 0);
    EXPECT_EQ(differing(flagged, whole, "flagged-whole"), 0);
}

// A message over the target choice, the enemy list's cursor blinking beneath the window: what the
// cursor draws does not show, so once the page is typed nothing is drawn in its row, and every frame
// is the whole repaint.
TEST(DirtyComposite, ACursorUnderTheMessageWindowDrawsNothingThere) {
    const auto frames = [](bool whole, int& touched) {
        test::BattleRun run(std::map<std::string, std::string>{});
        std::shared_ptr<ThreadBtl> t;
        std::vector<plat::Bitmap> shots;
        touched = 0;
        if (!run.toTargetChoice(t)) return shots;
        SceneEvent::startText("The cave bats swoop down from the dark!\\nThe wind howls through the pass.");
        Layer::setNoSkipStill(whole);
        plat::Bitmap& port = Main::game->getGrp()->getBitmapData();
        for (int i = 0; i < 90; ++i) {
            if (whole) Layer::repaintAll();
            const plat::Bitmap::Stamp was = port.stamp();
            port.writtenSince(was);
            run.fd->frame();
            // The first row of the list, under the first line of the message.
            const plat::Bitmap::Box w = port.writtenSince(was);
            if (i >= 60 && w.x0 < 460 && w.x1 > 120 && w.y0 < 356 && w.y1 > 336) ++touched;
            shots.push_back(port);
        }
        Layer::setNoSkipStill(false);
        return shots;
    };
    int touched = 0, all = 0;
    const std::vector<plat::Bitmap> got = frames(false, touched);
    const std::vector<plat::Bitmap> want = frames(true, all);
    ASSERT_EQ(got.size(), 90u);
    EXPECT_EQ(touched, 0);
    EXPECT_EQ(all, 30);  // drawn whole, every one of those frames writes the row
    EXPECT_EQ(differing(got, want, "cursor-under-window"), 0);
}

}  // namespace
}  // namespace orv
