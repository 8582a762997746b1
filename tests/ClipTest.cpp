// Screen-edge clip bands: the edge a layer spans, depths, nodes per priority and their limits.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "Clip.h"
#include "JGraphics.h"
#include "Layer.h"
#include "support/TestLayer.h"

namespace orv {
namespace {

using test::TestLayer;

struct Bands : ::testing::Test {
    void SetUp() override { Layer::make(50); }
};

std::array<int, 4> open(int prio) {
    Clip* c = Clip::findPrioClip(prio);
    if (!c) return {-1, -1, -1, -1};
    return {c->getClipX(), c->getClipY(), c->getClipW(), c->getClipH()};
}

TEST_F(Bands, TheEdgeALayerSpans) {
    struct Case {
        int x, y, w, h;
        std::array<int, 4> open;  // of its node; all -1 when it gets no band
    };
    const Case cases[] = {
        {0, 160, 240, 80, {0, 0, 240, 160}},    // bottom, depth 80
        {0, 0, 240, 20, {0, 20, 240, 220}},     // top, depth 20
        {0, 0, 100, 240, {100, 0, 140, 240}},   // left, depth 100
        {140, 0, 100, 240, {0, 0, 140, 240}},   // right, depth 100
        {0, 0, 240, 240, {0, 240, 240, 0}},     // the whole screen: a top band as deep as it
        {-5, 200, 250, 50, {0, 0, 240, 200}},   // past the edges counts
        {0, 0, 239, 30, {0, 30, 240, 210}},     // 239 reaches the edge
        {0, 0, 238, 30, {-1, -1, -1, -1}},      // 238 does not
        {10, 10, 100, 100, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        Layer::make(50);
        TestLayer l;
        l.init(c.x, c.y, c.w, c.h);
        l.startPrio(4);
        l.startClip();
        EXPECT_EQ(open(4), c.open) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(l.getClipNo(), c.open[0] < 0 ? -1 : 0);
    }
}

TEST_F(Bands, StartClipDirOnAnyShape) {
    TestLayer l;
    l.init(10, 10, 100, 100);
    l.startPrio(2);
    l.startClipDir(2);
    EXPECT_EQ(open(2), (std::array<int, 4>{0, 0, 240, 10}));  // depth 230
    l.startClipDir(0);
    EXPECT_EQ(open(2), (std::array<int, 4>{0, 110, 240, 130}));
    l.startClipDir(1);
    EXPECT_EQ(open(2), (std::array<int, 4>{0, 0, 10, 240}));
    l.startClipDir(3);
    EXPECT_EQ(open(2), (std::array<int, 4>{110, 0, 130, 240}));
    l.startClipDir(4);  // no such side: the old band stays stopped
    EXPECT_EQ(l.getClipNo(), -1);
    EXPECT_EQ(Clip::findPrioClip(2), nullptr);
}

TEST_F(Bands, BandsAtOnePriorityCombineByDepthNodesByIntersection) {
    TestLayer a, b, c;
    a.init(0, 0, 240, 20);
    b.init(0, 0, 240, 30);
    c.init(0, 200, 240, 40);
    a.startPrio(5);
    b.startPrio(5);
    c.startPrio(9);
    a.startClip();
    b.startClip();
    c.startClip();
    EXPECT_EQ(open(5), (std::array<int, 4>{0, 30, 240, 210}));
    JGraphics g(240, 240);
    Clip::clipOver(&g, 5);
    EXPECT_EQ(g.getClipScreen(), (std::array<int, 4>{0, 60, 480, 340}));
    b.stopClip();
    EXPECT_EQ(open(5), (std::array<int, 4>{0, 20, 240, 220}));
    // Removing the owner of the last band at a priority takes the node out of the list.
    a.del();
    EXPECT_EQ(Clip::findPrioClip(5), nullptr);
    EXPECT_EQ(Clip::getOverClip(1, 0), Clip::findPrioClip(9));
    EXPECT_EQ(Clip::getOverClip(1, 9), nullptr);
    EXPECT_EQ(Clip::getOverClip(10, 0), nullptr);
    b.stopClip();  // a layer without a band ignores it
}

TEST_F(Bands, PoolLimits) {
    // Eight bands at one priority; a ninth gets none.
    std::vector<std::unique_ptr<TestLayer>> ls;
    for (int i = 0; i < 9; ++i) {
        ls.push_back(std::make_unique<TestLayer>());
        ls.back()->init(0, 0, 240, 10 + i);
        ls.back()->startPrio(3);
        ls.back()->startClip();
    }
    EXPECT_EQ(ls[7]->getClipNo(), 7);
    EXPECT_EQ(ls[8]->getClipNo(), -1);
    // Eight priorities with bands; a ninth priority finds no node.
    Layer::make(50);
    ls.clear();
    for (int i = 0; i < 9; ++i) {
        ls.push_back(std::make_unique<TestLayer>());
        ls.back()->init(0, 0, 240, 10);
        ls.back()->startPrio(10 + i);
        ls.back()->startClip();
    }
    EXPECT_EQ(ls[7]->getClipNo(), 0);
    EXPECT_EQ(ls[8]->getClipNo(), -1);
    EXPECT_EQ(Clip::getPrioClip(100), nullptr);
    // A freed node serves another priority.
    ls[0]->del();
    EXPECT_NE(Clip::getPrioClip(100), nullptr);
}

TEST_F(Bands, OppositeBandsDeeperThanTheScreenLeaveNothingOpen) {
    TestLayer left, right, below;
    left.init(0, 0, 150, 240);
    right.init(100, 0, 140, 240);
    left.startPrio(6);
    right.startPrio(6);
    left.startClip();
    right.startClip();
    EXPECT_EQ(open(6), (std::array<int, 4>{150, 0, 0, 240}));
    plat::Bitmap pic(20, 20, 0xFFFF0000u);
    bool outside = false;
    TestLayer under([&](JGraphics* g, int, int, TestLayer&) {
        g->drawImage(&pic, 0, 0);
        g->drawImage(&pic, 200, 100);
        outside = g->outOfClip(10, 10, 20, 20);
    });
    under.startPrio(1);
    JGraphics g(240, 240);
    Layer::paintSprite(&g);
    EXPECT_TRUE(outside);
    EXPECT_EQ(g.getBitmapData().getPixel(5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(g.getBitmapData().getPixel(405, 205), 0xFFFFFFFFu);
}

TEST_F(Bands, ANewLayerListForgetsOldBands) {
    TestLayer l;
    l.init(0, 0, 240, 20);
    l.startPrio(3);
    l.startClip();
    Layer::make(50);
    EXPECT_EQ(Clip::findPrioClip(3), nullptr);
    TestLayer m;
    m.init(0, 0, 240, 40);
    m.startPrio(3);
    m.startClip();
    l.stopClip();  // its band belonged to the old pool: m's stays
    EXPECT_EQ(open(3), (std::array<int, 4>{0, 40, 240, 200}));
}

}  // namespace
}  // namespace orv
