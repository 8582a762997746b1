// The busiest battle frame: 20 swaying monster sprites, an effect animation showing 16 sprites, the
// message window typing and a pooled list menu where the command menu stands; then the same crowd
// over a real battle waiting in its target choice, with its command menu, party list, target cursor
// and message window. Target: median under 0.5 ms on one core.
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>

#include "Bamen.h"
#include "Bitmap.h"
#include "Main.h"
#include "Pal.h"
#include "anim/BtlAnim.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMonster.h"
#include "scene/SceneEvent.h"
#include "scene/ThreadBtl.h"
#include "support/BattleRun.h"
#include "support/FrameDriver.h"
#include "support/TextSupport.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace {

using namespace orv;

constexpr const char* TEXT =
    "The cave bats swoop down from the dark!\\nSprout casts a heal on the party.\\nThe wind howls "
    "through the pass\\nand the torches flicker.";

// Twenty swaying monster sprites and an effect animation of 16 sprites playing on the last.
struct Crowd {
    std::array<std::unique_ptr<LayerMonster>, 20> sprs;
    plat::Bitmap mons{48, 48, 0xFF40A040u};
    BtlAnim anim;

    Crowd() {
        Main::yureType = 1;
        Main::setBitmapData(12, plat::Bitmap(96, 96, 0xFF8080FFu));
        for (int i = 0; i < 20; ++i) {
            auto& s = sprs[static_cast<size_t>(i)];
            s = std::make_unique<LayerMonster>(i);
            s->setImgSrc(&mons);
            s->init(i % 10 * 24, i / 10 * 60 + 20, 48, 48);
            if (i < 10) s->setZoom(-100, 100);
            s->start();
            s->setRepeat(true);
            s->startAnm();
        }
        anim.addFiles(12, 16, 16);
        for (int f = 0; f < 4; ++f) {
            auto fr = std::make_unique<BtlAnimFrame>(1);
            for (int k = 0; k < 16; ++k) {
                auto e = std::make_unique<BtlAnimSpr>();
                e->init(0, (f + k) % 9, k % 4 * 12 - 18, k / 4 * 12 - 18, anim);
                fr->addSprInf(std::move(e));
            }
            anim.addFrame(std::move(fr));
        }
    }
    ~Crowd() {
        anim.stop();
        for (auto& s : sprs) s->del();
    }
    void keepPlaying() {
        if (!anim.isPlaying()) {
            anim.setTarget(sprs[15].get());
            anim.startTask(750);
        }
    }
};

void BM_BusiestBattleFrame(benchmark::State& state) {
    test::installText();
    test::FrameDriver fd;
    Crowd crowd;
    LayerMenu win;
    TaskMenuNormal* menu = TaskMenuNormal::getMember();
    menu->init();
    menu->setLayer(&win);
    for (int i = 0; i < 5; ++i) menu->addItem(i);
    menu->setPageRow(4);
    menu->startView(0, 160, 120, 80);
    menu->startCd(0);
    for (auto _ : state) {
        crowd.keepPlaying();
        if (!SceneEvent::taskMsg || !SceneEvent::taskMsg->isAlive()) SceneEvent::startText(TEXT);
        fd.frame();
    }
    menu->release();
    Bamen::setPause(false);
}
BENCHMARK(BM_BusiestBattleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The real battle of four companions against three enemies, stopped where the first companion's
// attack waits for its target: the command menu, the enemy list with its cursor, a typing message
// window, under the crowd.
void BM_BusiestBattleFrameInTheTargetChoice(benchmark::State& state) {
    test::BattleRun run(std::map<std::string, std::string>{});
    std::shared_ptr<ThreadBtl> t;
    if (!run.toTargetChoice(t)) {
        state.SkipWithError("the target choice did not open");
        return;
    }
    Crowd crowd;
    for (auto _ : state) {
        crowd.keepPlaying();
        // The choice shows no text of its own: a typing message window over it.
        if (!SceneEvent::taskMsg || !SceneEvent::taskMsg->isAlive()) SceneEvent::startText(TEXT);
        run.fd->frame();
    }
}
BENCHMARK(BM_BusiestBattleFrameInTheTargetChoice)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
