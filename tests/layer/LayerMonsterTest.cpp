// The monster sprite: ailment icon, damage digits, idle sway and fade-out, through the real frame.
#include "layer/LayerMonster.h"

#include <gtest/gtest.h>

#include "Battler.h"
#include "Main.h"
#include "co/Executor.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

// Each test gets a sprite with id 10 at (20, 30), 48 by 40, already started. The sway setting is
// static and outlives a test, so SetUp writes it again every time. The fade-out test reaches
// TearDown with its sprite already removed, so del() is also called on a dead sprite.
struct LayerMonsterTest : ::testing::Test {
    test::FrameDriver fd;
    LayerMonster m{10};
    void SetUp() override {
        Main::yureType = 1;
        m.init(20, 30, 48, 40);
        m.start();
    }
    void TearDown() override { m.del(); }
};

TEST_F(LayerMonsterTest, DigitsAreCentredAndBounceForFifteenFrames) {
    m.startNumAnim(123, true);
    EXPECT_EQ(m.getChilds()->getSuuNode() >= 3, true);
    for (int k = 0; k < 3; ++k) {
        // Sprite 0 holds the ones digit and higher indices run leftwards. Positions are relative
        // to the monster: three 7-pixel digits in a width of 48 start at (48 - 21) / 2, rounded
        // down to 13, which puts the ones digit at 27. The source column is the digit times 7, so
        // the 3 of 123 is read from x 21.
        const LayerImg& d = m.getSprNum(k);
        EXPECT_EQ(d.getX(), 27 - 7 * k) << k;
        EXPECT_EQ(d.getPosSrcX(), (3 - k) * 7);
        EXPECT_EQ(d.getPosSrcY(), 24);
        EXPECT_EQ(d.getOya(), &m);
    }
    EXPECT_FALSE(m.getSprNum(3).isAlive());
    std::vector<int> ys;
    for (int f = 0; f < 16; ++f) {
        fd.frame();
        // Measured from the resting height of 5, with 99 standing for a sprite that is gone. The
        // expected list holds three hops of 7, 5 and 3 frames, rising 7, 3 and 1 pixels, and the
        // 16th frame finds the digit removed.
        ys.push_back(m.getSprNum(2).isAlive() ? m.getSprNum(2).getY() - 5 : 99);
    }
    EXPECT_EQ(ys, (std::vector<int>{-4, -6, -7, -7, -6, -4, 0, -2, -3, -3, -2, 0, -1, -1, 0, 99}));
    EXPECT_FALSE(m.getSprNum(0).isAlive());
}

TEST_F(LayerMonsterTest, DigitValuesAndHeights) {
    struct Case {
        int val, y, digits, x0, top;
    } cases[] = {
        {0, 30, 1, 20, 5},           // one digit 0
        {-5, 30, 1, 20, 5},          // negative shows 0
        {2000000000, -8, 9, 48, 8},  // clamped to nine nines; held at the screen's top
        {45, -3, 2, 24, 5},
    };
    // With the monster at y -3 the usual top of 5 is still on screen at 2. At y -8 it would be at
    // -3, so the digits move down to 8, which is screen row 0.
    for (const Case& c : cases) {
        m.setPos(20, c.y);
        m.startNumAnim(7, false);
        m.startNumAnim(c.val, true);  // replaces the bouncing number at once
        // Counting live sprites also shows that nothing is left of the earlier 7. The bound
        // matters when every digit sprite is in use.
        int n = 0;
        while (n < LayerMonster::SUU_NUM && m.getSprNum(n).isAlive()) ++n;
        EXPECT_EQ(n, c.digits) << c.val;
        EXPECT_EQ(m.getSprNum(0).getX(), c.x0) << c.val;
        EXPECT_EQ(m.getSprNum(0).getY(), c.top) << c.val;
        if (c.val > 999999999) {
            EXPECT_EQ(m.getSprNum(8).getPosSrcX(), 63);
        }
    }
    m.stopNumAnim();
    EXPECT_FALSE(m.getSprNum(0).isAlive());
}

TEST_F(LayerMonsterTest, AilmentIconCyclesThroughActiveAilments) {
    Battler& b = Battler::getMember(1, 0);
    b.sicks.assign(10, false);
    b.sicks[2] = b.sicks[7] = true;
    m.updateSick(1, 0);  // icon not shown: nothing changes
    EXPECT_EQ(m.getCntSick(), 0);
    m.setPos(20, -8);
    m.sickAnimOn();
    EXPECT_EQ(std::pair(m.getSprSick().getX(), m.getSprSick().getY()), std::pair(24, 8));
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        m.updateSick(1, 0);
        shown.push_back(m.getCntSick());
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 7, 2, 7}));
    // The last ailment shown is 7 and its picture is row 6 of the 32-pixel rows, one less than the
    // ailment's number.
    EXPECT_EQ(m.getSprSick().getPosSrcY(), 6 * 32);
    // The argument is added to the icon's height, here 8 - 1.
    m.updateSickPos(-1);
    EXPECT_EQ(m.getSprSick().getY(), 7);
    b.sicks.assign(10, false);
    m.updateSick(1, 0);
    EXPECT_EQ(m.getCntSick(), 7);  // none active: unchanged
    m.sickAnimOff();
    EXPECT_FALSE(m.getSprSick().isAlive());
    EXPECT_EQ(m.getCntSick(), 0);
}

TEST_F(LayerMonsterTest, SwayKeepsMirroringAndStopRestores) {
    m.setZoom(-100, 100);
    m.startAnm();
    // A second start must not add another thread, or two of them would write the same zoom and
    // position.
    m.startAnm();
    EXPECT_EQ(plat::co::executor()->liveCount(), 1u);
    fd.frame(41);  // the thread's first step, then one second: pose 1
    EXPECT_NEAR(m.getZoomX(), -95, 1);
    EXPECT_NEAR(m.getZoomY(), 105, 1);
    EXPECT_EQ(m.getY(), 29);
    EXPECT_EQ(m.getX(), 20);
    int minX = 0, maxY = 0;
    // These frames reach the opposite pose, 5 wider and one pixel lower. The horizontal zoom has
    // to stay negative throughout, since a change of sign would flip the mirrored sprite.
    for (int f = 0; f < 85; ++f) {
        fd.frame();
        minX = std::min(minX, m.getZoomX());
        maxY = std::max(maxY, m.getY());
        EXPECT_LT(m.getZoomX(), 0);
    }
    EXPECT_NEAR(minX, -105, 1);
    EXPECT_EQ(maxY, 31);
    m.stopAnm();
    EXPECT_EQ(std::tuple(m.getZoomX(), m.getZoomY(), m.getY()), std::tuple(-100, 100, 30));
    // More frames show that no late step of the thread moves the restored pose, and that the
    // thread has ended by then.
    fd.frame(5);
    EXPECT_EQ(std::tuple(m.getZoomX(), m.getZoomY(), m.getY()), std::tuple(-100, 100, 30));
    EXPECT_EQ(plat::co::executor()->liveCount(), 0u);
}

TEST_F(LayerMonsterTest, ScriptsRunOnTheSpritesOwnSequencer) {
    struct Shake : PuppetListener {
        std::vector<int> ids;
        bool isMoving() override { return false; }
        // ix points at the command and the value follows it, so returning ix + 2 hands the
        // sequencer the next command.
        int puppet(Puppet& pup, const std::vector<int>& srt, int ix) override {
            ids.push_back(pup.getID() * 100 + srt[static_cast<size_t>(ix) + 1]);
            return ix + 2;
        }
    } lis;
    m.doAnim(&lis, Puppet::makeAry({5, 3, Puppet::CMND_WAIT, 2, 5, -3, Puppet::CMND_DEL}));
    fd.frame(5);
    EXPECT_EQ(lis.ids, (std::vector<int>{1003, 997}));  // the tag is the sprite's id, 10
}

TEST_F(LayerMonsterTest, SwaySettingOff) {
    Main::yureType = 0;
    m.startAnm();
    fd.frame(20);
    EXPECT_FALSE(m.isAnm());
    EXPECT_EQ(std::tuple(m.getZoomX(), m.getY()), std::tuple(100, 30));
}

TEST_F(LayerMonsterTest, FadeOutRemovesTheSprite) {
    struct Case {
        int a0;
        std::vector<int> seq;
    } cases[] = {{0, {-128, -191, -223, -239, -247}}, {-160, {-207, -231, -243}}};
    // The distance to -255 roughly halves each frame: 255, 127, 64, 32, 16, 8 from alpha 0, and
    // 95, 48, 24, 12 from -160. The sprite is still alive at -239 and gone at -243.
    for (const Case& c : cases) {
        // The previous case ended with the sprite removed, so it has to be started again.
        m.start();
        m.setAlpha(c.a0);
        m.startAnm();
        m.startDel();
        EXPECT_FALSE(m.isAnm());
        std::vector<int> seq;
        // Alpha is read after the frame, so the value of the frame that removes the sprite is
        // recorded too. The limit of 8 only keeps a fade that never ends from hanging the test.
        for (int f = 0; f < 8 && m.isAlive(); ++f) {
            fd.frame();
            seq.push_back(m.getAlpha());
        }
        EXPECT_EQ(seq, c.seq) << c.a0;
        EXPECT_FALSE(m.isAlive());
    }
}

}  // namespace
}  // namespace orv
