// Display layers: flags, priority order, children, paint codes, background restore and the clip
// walk of the paint pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Clip.h"
#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "layer/LayerFix.h"
#include "support/FrameDriver.h"
#include "support/TestLayer.h"

namespace orv {
namespace {

using test::TestLayer;

struct Layers : ::testing::Test {
    JGraphics g{240, 240};
    std::vector<std::string> order;
    void SetUp() override { Layer::make(50); }
    void TearDown() override { Main::painters.clear(); }
    // A layer that writes its name and its painted position into order.
    TestLayer::Body rec(const std::string& name) {
        return [this, name](JGraphics*, int x, int y, TestLayer&) {
            order.push_back(name + "@" + std::to_string(x) + "," + std::to_string(y));
        };
    }
    void pass() { Layer::paintSprite(&g); }
};

TEST_F(Layers, OnlyFlaggedLayersAreDrawnInPriorityOrder) {
    TestLayer back(rec("back")), panel(rec("panel"));
    back.start();
    panel.startPrio(5);
    pass();
    EXPECT_EQ(order, (std::vector<std::string>{"back@0,0", "panel@0,0"}));
    order.clear();
    pass();
    EXPECT_TRUE(order.empty());
    panel.repaint();
    pass();
    EXPECT_EQ(order, (std::vector<std::string>{"panel@0,0"}));
    order.clear();
    Layer::repaintAll();
    pass();
    EXPECT_EQ(order, (std::vector<std::string>{"back@0,0", "panel@0,0"}));
    EXPECT_FALSE(g.isLocked());
}

TEST_F(Layers, RepeatKeepsTheFlagUntilAStart) {
    TestLayer a(rec("a"));
    a.start();
    a.setRepeat(true);
    pass();
    pass();
    pass();
    EXPECT_EQ(a.painted, 3);
    a.start();  // turns repeat off
    pass();
    pass();
    EXPECT_EQ(a.painted, 4);
}

TEST_F(Layers, StartCdOnAShownLayerKeepsItsPlace) {
    std::vector<int> codes;
    Main::painters[7] = [&](JGraphics* grp, int x, int y, int w, int h) {
        EXPECT_EQ(grp, &g);
        codes.insert(codes.end(), {x, y, w, h});
    };
    TestLayer a(rec("a")), b(rec("b"));
    a.init(3, 4, 20, 10);
    a.start();
    b.start();
    pass();
    order.clear();
    a.startCd(7);
    EXPECT_EQ(a.getPrio(), 0);
    EXPECT_EQ(a.getCd(), 7);
    pass();
    EXPECT_EQ(codes, (std::vector<int>{3, 4, 20, 10}));
    EXPECT_TRUE(order.empty());  // the painter drew it, not paintOfs
    EXPECT_EQ(Layer::getNodes()->getRoot(), &a);
    // A code nobody paints draws nothing.
    a.startCd(8);
    pass();
    EXPECT_EQ(codes.size(), 4u);
}

TEST_F(Layers, ChildrenAreDrawnAtTheirParentsPosition) {
    TestLayer parent(rec("parent")), child(rec("child")), grand(rec("grand"));
    parent.init(100, 50, 50, 50);
    parent.makeChilds(4);
    child.makeChilds(2);
    child.init(4, 6, 10, 10);
    grand.init(1, 1, 2, 2);
    parent.start();
    parent.addChild(&child, 0);
    child.addChild(&grand, 0);
    EXPECT_TRUE(child.isChild());
    EXPECT_EQ(child.getOya(), &parent);
    pass();
    EXPECT_EQ(order, (std::vector<std::string>{"parent@100,50", "child@104,56", "grand@105,57"}));

    order.clear();
    child.repaintChild();
    pass();
    EXPECT_EQ(order, (std::vector<std::string>{"child@104,56", "grand@105,57"}));

    // The parent's repaint flags its children, not its grandchildren.
    order.clear();
    parent.repaint();
    EXPECT_TRUE(child.getNeedPaint());
    EXPECT_FALSE(grand.getNeedPaint());
    pass();
    EXPECT_EQ(order, (std::vector<std::string>{"parent@100,50", "child@104,56"}));

    order.clear();
    child.delChild();
    EXPECT_FALSE(child.isChild());
    EXPECT_TRUE(parent.getNeedPaint());
    pass();
    EXPECT_EQ(order, (std::vector<std::string>{"parent@100,50"}));
}

TEST_F(Layers, AChildCannotAlsoBeTopLevelNorATopLevelLayerAChild) {
    TestLayer parent(rec("parent")), child(rec("child")), shown(rec("shown"));
    parent.makeChilds(4);
    parent.start();
    parent.addChild(&child, 0);
    shown.start();
    child.startPrio(7);          // a child started as a top-level layer
    parent.addChild(&shown, 1);  // a top-level layer handed over as a child
    EXPECT_EQ(child.getList(), parent.getChilds());
    EXPECT_EQ(child.getOya(), &parent);
    EXPECT_EQ(shown.getList(), Layer::getNodes());
    EXPECT_FALSE(shown.isChild());
    pass();
    EXPECT_EQ(order, (std::vector<std::string>{"parent@0,0", "child@0,0", "shown@0,0"}));
}

TEST_F(Layers, GeometryKeepsRightAndBottom) {
    TestLayer a;
    a.init(10, 20, 30, 40);
    EXPECT_EQ(a.getRight(), 40);
    EXPECT_EQ(a.getBottom(), 60);
    a.addPos(-5, 5);
    a.resize(1, -1);
    EXPECT_EQ(a.getRight(), 36);
    EXPECT_EQ(a.getBottom(), 64);
    EXPECT_EQ(a.getCenterX(), 5 + 15);
    EXPECT_EQ(a.getCenterY(), 25 + 19);
}

TEST_F(Layers, ALayerThatRemovesItselfDoesNotStopTheWalk) {
    TestLayer self([this](JGraphics*, int, int, TestLayer& s) {
        order.push_back("self");
        s.del();
    });
    TestLayer after(rec("after"));
    self.start();
    after.start();
    pass();
    EXPECT_EQ(order, (std::vector<std::string>{"self", "after@0,0"}));
    EXPECT_FALSE(self.isAlive());
}

TEST_F(Layers, AFullListLeavesTheLayerOut) {
    Layer::make(2);
    TestLayer a(rec("a")), b(rec("b")), c(rec("c"));
    a.start();
    b.start();
    c.start();
    EXPECT_FALSE(c.isAlive());
    pass();
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(Layers, ClipThresholdWalk) {
    std::vector<std::array<int, 4>> clips;
    auto clipRec = [&](JGraphics* grp, int, int, TestLayer&) { clips.push_back(grp->getClipScreen()); };
    TestLayer l0(clipRec), l3(clipRec), l7(clipRec), l9(clipRec), top(clipRec), win(clipRec);
    l0.startPrio(0);
    l3.startPrio(3);
    top.init(0, 0, 240, 20);
    top.startPrio(5);
    top.startClip();
    l7.startPrio(7);
    win.init(0, 160, 240, 80);
    win.startPrio(9);
    win.startClip();
    l9.startPrio(9);
    g.setClip(1, 2, 3, 4);  // left over from an earlier pass
    pass();
    const std::array<int, 4> none{0, 0, -2, 0};
    EXPECT_EQ(clips, (std::vector<std::array<int, 4>>{
                         {2, 4, 6, 8},       // priority 0 looks at no band
                         {0, 40, 480, 280},  // below both bands: (0, 20, 240, 140)
                         {0, 0, 480, 320},   // the top band's owner: only the bottom band cuts it
                         {0, 0, 480, 320},   // priority 7 too: (0, 0, 240, 160)
                         none,
                         none}));  // the window and what lies above it are not cut
    // A change of priority drops the band.
    win.startPrio(10);
    EXPECT_EQ(win.getClipNo(), -1);
    clips.clear();
    l7.repaint();
    pass();
    EXPECT_EQ(clips, (std::vector<std::array<int, 4>>{none, none}));  // l7, and the moved window
}

// A window that did not change is drawn again only where a list beneath it drew (its cursor); once
// a layer over it has gone, the next time it is drawn it is drawn whole, so what that layer showed
// is wiped.
TEST_F(Layers, AWindowIsDrawnAgainOnlyWhereTheLayerBeneathDrew) {
    int shade = 0x101010;
    TestLayer list([](JGraphics* grp, int, int, TestLayer&) {
        grp->setColor(0xFFFF00);
        grp->drawRect(20, 170, 60, 12);
    });
    // Each drawing of the window in a new shade shows where it was drawn.
    TestLayer win([&](JGraphics* grp, int x, int y, TestLayer& self) {
        grp->setColor(shade);
        grp->fillRect(x, y, self.getWidth(), self.getHeight());
    });
    TestLayer text([](JGraphics* grp, int x, int y, TestLayer&) {
        grp->setColor(0xFFFFFF);
        grp->fillRect(x, y, 40, 10);
    });
    list.init(0, 160, 240, 80);
    win.init(0, 160, 240, 80);
    text.init(100, 200, 40, 10);
    list.startPrio(2);
    win.startPrio(3);
    text.startPrio(4);
    pass();
    const plat::Bitmap& b = g.getBitmapData();
    const auto at = [&](int x, int y) {
        return b.getPixel(x * JGraphics::ZOOM, y * JGraphics::ZOOM) & 0xFFFFFF;
    };
    shade = 0x202020;
    list.repaint();
    pass();
    EXPECT_EQ(at(50, 175), 0x202020u);  // inside the cursor's box
    EXPECT_EQ(at(150, 220), 0x101010u);
    EXPECT_EQ(at(110, 205), 0xFFFFFFu);  // the text over it, drawn again where it was covered
    EXPECT_EQ(text.painted, 1);
    // A background restore of priority 0 that comes and goes over it leaves nothing behind.
    TestLayer restore([](JGraphics*, int, int, TestLayer& self) { self.del(); });
    restore.init(150, 215, 10, 10);
    restore.startPrio(0);
    shade = 0x282828;
    list.repaint();
    pass();
    EXPECT_EQ(at(50, 175), 0x282828u);
    list.repaint();
    pass();
    EXPECT_EQ(at(150, 220), 0x101010u);
    text.del();
    shade = 0x303030;
    pass();  // nothing drawn beneath: the window is left as it is
    EXPECT_EQ(at(110, 205), 0xFFFFFFu);
    list.repaint();
    pass();
    EXPECT_EQ(at(150, 220), 0x303030u);
    EXPECT_EQ(at(110, 205), 0x303030u);
}

// Background restore through a screen-copy slot, on the real screen.
TEST(LayerRestore, SavedBackgroundComesBackWhenTheLayerGoes) {
    test::FrameDriver fd;
    Game::makeHc(0, 6, 6);
    LayerFix fix(0);
    const plat::Bitmap& b = fd.game().getGrp()->getBitmapData();
    int colour = JGraphics::GREEN;
    TestLayer back([&](JGraphics* g, int x, int y, TestLayer&) {
        g->setColor(colour);
        g->fillRect(x, y, 240, 240);
    });
    TestLayer cursor([](JGraphics* g, int x, int y, TestLayer&) {
        g->setColor(JGraphics::RED);
        g->fillRect(x, y, 6, 6);
    });
    back.start();
    cursor.init(50, 50, 6, 6);
    cursor.setHc(&fix);
    EXPECT_TRUE(cursor.isHc());
    cursor.recopy();
    cursor.start();
    fd.frame();
    EXPECT_EQ(b.getPixel(100, 100), 0xFFFF0000u);
    EXPECT_TRUE(fix.isSaved());

    // erase: the restore layer puts the green back first in the next pass.
    cursor.erase();
    EXPECT_EQ(Layer::getNodes()->getRoot(), &fix);
    fd.frame();
    EXPECT_EQ(b.getPixel(100, 100), 0xFF00FF00u);
    EXPECT_FALSE(fix.isAlive());
    fix.start();
    fix.start();
    EXPECT_TRUE(fix.isAlive());

    // Removing the layer restores once more; afterwards erase restores nothing.
    cursor.repaint();
    fd.frame();
    EXPECT_EQ(b.getPixel(100, 100), 0xFFFF0000u);
    colour = JGraphics::BLUE;
    cursor.del();
    EXPECT_FALSE(fix.isSaved());
    fd.frame();
    EXPECT_EQ(b.getPixel(100, 100), 0xFF00FF00u);
    EXPECT_EQ(b.getPixel(112, 112), 0xFF00FF00u);  // only the 6 x 6 rectangle was touched
    cursor.erase();
    EXPECT_FALSE(fix.isAlive());
}

}  // namespace
}  // namespace orv
