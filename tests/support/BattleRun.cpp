/*
 * Sets up one fixed battle that repeats exactly. The constructor loads the tables, joins four
 * companions, overwrites encounter group 0 with three enemies, supplies plain pictures and seeds
 * the random stream last. start hosts the battle thread, and the caller then drives it through fd;
 * toTargetChoice does this itself up to the enemy list.
 */
#include "support/BattleRun.h"

#include "Battler.h"
#include "Bitmap.h"
#include "Game.h"
#include "Main.h"
#include "Pal.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/SysPicture.h"
#include "support/TextSupport.h"
#include "task/TaskMenuNormal.h"

namespace orv::test {

namespace {

constexpr int JOBS[4]{4, 40, 5, 6};
constexpr int LVS[4]{6, 5, 6, 7};
constexpr int ENES[3]{18, 21, 24};
// Weapons for the first two: one with a critical rate, one hitting twice.
constexpr int WEAPONS[4]{11, 19, -1, -1};

}  // namespace

// Red rises and blue falls with the digit, so no two digits share a colour and both stay within a
// byte: d = 3 gives red 89 and blue 149, d = 9 gives 227 and 47.
uint32_t BattleRun::digitColour(int d) {
    return 0xFF000000u | static_cast<uint32_t>(20 + 23 * d) << 16 | static_cast<uint32_t>(200 - 17 * d);
}

BattleRun::BattleRun(std::map<std::string, std::string> params) {
    installText();
    fd = std::make_unique<FrameDriver>(std::move(params));
    loadPlayState();
    Game::loadString((sampleAssetRoot() / "xml/110/str_en.xml").string());
    Main::easyHard = 1;
    Main::yureType = 0;
    for (int i = 0; i < 4; ++i) {
        Pal& p = joinPal(i, JOBS[i], LVS[i]);
        p.flgBtl = true;
        p.auto_ = 1;
        if (WEAPONS[i] >= 0) p.setItem(0, WEAPONS[i]);
        Main::putEneBmp(Main::getImgJob(JOBS[i]),
                        plat::Bitmap(40, 36, 0xFF30A030u + static_cast<uint32_t>(i)));
    }
    // start plays group 0, so the table's own row is replaced here; the -1 leaves the fourth place
    // empty.
    Main::GROUP_INF[0] =
        Row{Cell::num(ENES[0]), Cell::num(ENES[1]), Cell::num(ENES[2]), Cell::num(-1), Cell(), Cell::num(4)};
    for (int e : ENES)
        Main::putEneBmp(Main::ENE_INF[static_cast<size_t>(e)][Main::IE_IMG],
                        plat::Bitmap(44, 40, 0xFFA03030u + static_cast<uint32_t>(e)));
    Main::setBitmapData(16, plat::Bitmap(240, 160, 0xFF202040u));
    installSysPicture();
    plat::Bitmap sys = makeSysPicture();
    // Each digit's cell is 7 wide and 11 high in a row that starts at y = 24: digit 3 fills x 21
    // to 27.
    for (int d = 0; d < 10; ++d)
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 7; ++x) sys.setPixel(d * 7 + x, 24 + y, digitColour(d));
    Main::setBitmapData(Main::NO_IMG_SYS, sys);
    Game::MersenneTwisterInitialize(7);
}

BattleRun::~BattleRun() {
    SceneEvent::snBtl->thread.reset();
    ThreadBtl::clearStatics();
    Main::clearData();
}

std::shared_ptr<ThreadBtl> BattleRun::start() {
    auto t = std::make_shared<ThreadBtl>();
    t->init(0, 16, false);
    SceneEvent::snBtl->init(t);
    SceneEvent::snBtl->start();
    return t;
}

bool BattleRun::toTargetChoice(std::shared_ptr<ThreadBtl>& t) {
    for (int i = 0; i < 4; ++i) Main::getPal(i)->auto_ = 0;
    t = start();
    for (int f = 0; f < 2000; ++f) {
        fd->frame();
        // A negative result means the command menu is open with nothing chosen yet. If 2000 frames
        // pass without that, the tap still follows and isMenuEne decides the return value.
        if (t->getMenuCmnd() && t->getMenuCmnd()->getResult() < 0 && t->isWaitingSelf()) break;
    }
    fd->tap(0);
    fd->frame(2);
    return t->isMenuEne();
}

}  // namespace orv::test
