/*
 * Runs seeded automatic battles one at a time and reports how each went. The constructor loads the
 * text, tables and plain pictures once; fight then rebuilds the party, seeds the random stream,
 * hosts a battle thread in SceneEvent::snBtl and calls step until the thread ends or the frame cap
 * is reached. The outcome comes from the thread, the party's state from Main's Pals, and the first
 * turn from the trace lines. This state is global, so the destructor drops the thread before it
 * clears the statics and Main's data.
 */
#include "support/BalanceFight.h"

#include "Battler.h"
#include "Bitmap.h"
#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "co/Executor.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/SysPicture.h"
#include "support/TextSupport.h"

namespace orv::test {

BalanceFight::BalanceFight() {
    installText();
    port_ = std::make_unique<JGraphics>(1, 1);
    fd_ = std::make_unique<FrameDriver>(std::map<std::string, std::string>{{"trace", "true"}});
    loadPlayState();
    Game::loadString((sampleAssetRoot() / "xml/110/str_en.xml").string());
    Main::yureType = 0;
    Main::setBitmapData(16, plat::Bitmap(240, 160, 0xFF202040u));
    installSysPicture();
    Main::setBitmapData(Main::NO_IMG_SYS, makeSysPicture());
}

void BalanceFight::step() {
    if (painted_) {
        fd_->frame();
        return;
    }
    // The frame's listeners in their order (the threads, the keys, the registry), and the layers' pass
    // onto a port of one logical pixel: the steps that live in the pass (a message typed on) run,
    // while the pixels are clipped away.
    if (plat::co::Executor* ex = plat::co::executor()) ex->pass();
    fd_->game().updateKeys();
    Main::update();
    Layer::paintSprite(port_.get());
    // This path does not go through fd_->frame(), so the clock is moved on by hand.
    fd_->loop().clock().advance(plat::HeadlessLoop::FRAME_MS);
}

BalanceFight::~BalanceFight() {
    SceneEvent::snBtl->thread.reset();
    ThreadBtl::clearStatics();
    Main::clearData();
}

FightResult BalanceFight::fight(const std::vector<Member>& party, int group, int muzu, uint32_t seed) {
    Main::easyHard = muzu;
    // Empties every slot, so that companions of an earlier, larger party do not join this battle.
    for (int i = 0; i < Main::SUU_PAL; ++i)
        if (Main::isPal(i)) Main::setPal(i, false, false);
    for (size_t i = 0; i < party.size(); ++i) {
        const Member& m = party[i];
        Pal& p = joinPal(static_cast<int>(i), m.job, m.lv);
        p.exp = m.exp >= 0 ? m.exp : p.getExpOfLv(m.lv);
        p.flgBtl = true;
        p.auto_ = 1;
        for (size_t k = 0; k < m.equip.size(); ++k)
            if (m.equip[k] >= 0) p.setItem(static_cast<int>(k), m.equip[k]);
        // Filled after the level and the items are set, so the maxima read here are those of the
        // equipped companion.
        p.setHpMp(0, p.getSts(Main::STS_MHP));
        p.setHpMp(1, p.getSts(Main::STS_MMP));
        Main::putEneBmp(Main::getImgJob(m.job), plat::Bitmap(40, 36, 0xFF30A030u));
    }
    const Row& g = Main::GROUP_INF.at(static_cast<size_t>(group));
    // The first four cells of a group's row are its enemies; a negative one is an empty place.
    for (int k = 0; k < 4; ++k) {
        const int e = g[k].asInt();
        if (e >= 0)
            Main::putEneBmp(Main::ENE_INF.at(static_cast<size_t>(e))[Main::IE_IMG],
                            plat::Bitmap(44, 40, 0xFFA03030u));
    }
    // Seeded after the party is set up, so random draws made before this point cannot change the
    // battle.
    Game::MersenneTwisterInitialize(seed);
    auto& traces = fd_->host().traces;
    traces.clear();
    auto t = std::make_shared<ThreadBtl>();
    t->init(group, 16, false);
    SceneEvent::snBtl->init(t);
    SceneEvent::snBtl->start();
    FightResult r;
    size_t seen = 0;
    bool firstSeen = false;
    // A pass that presses the key runs two steps but adds one to r.frames.
    for (int f = 0; f < 60000 && !t->isEnded(); ++f, ++r.frames) {
        if (t->btlResult >= 0 && r.decided < 0) r.decided = f;
        // Once the outcome is known, key 0 goes down for one step in every sixth pass to get past
        // the closing messages.
        if (t->btlResult >= 0 && f % 6 == 0) {
            fd_->key(0, true);
            step();
            fd_->key(0, false);
        }
        step();
        for (; !firstSeen && seen < traces.size(); ++seen)
            if (traces[seen].rfind("turn|", 0) == 0) {
                firstSeen = true;
                // The number after "turn" is the side: "turn|0|2" sets partyFirst, "turn|1|0"
                // leaves it false.
                r.partyFirst = traces[seen].rfind("turn|0|", 0) == 0;
            }
        // Emptied only after the first turn is found, because seen is an index into this list
        // until then.
        if (traces.size() > 4096 && firstSeen) traces.clear();
    }
    r.result = t->isEnded() ? t->btlResult : -1;
    r.exp = t->eneExp;
    r.gold = t->eneGold;
    for (size_t i = 0; i < party.size(); ++i) {
        const Pal& p = *Main::getPal(static_cast<int>(i));
        r.after.push_back({party[i].job, p.getLv(), party[i].equip, p.exp});
    }
    SceneEvent::snBtl->thread.reset();
    return r;
}

}  // namespace orv::test
