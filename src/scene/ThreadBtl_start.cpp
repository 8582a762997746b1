// The battle's first steps: the start transition, the field hidden and the pictures loaded, then the
// battle screen, the encounter message and the music.
#include "Battler.h"
#include "Game.h"
#include "Main.h"
#include "Map.h"
#include "layer/LayerMonster.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "scene/ThreadBtlStart.h"
#include "scene/ThreadFriend.h"
#include "scene/ThreadLoad.h"
#include "scene/ThreadNet.h"

namespace orv {

void ThreadBtl::run() {
    // The base step (trail and error trap) runs in startBtl.
    auto start = std::make_shared<ThreadBtlStart>(20);
    start->start();
    join(start);
    NEXT(startBtl);
    if (!preMsg.empty()) {
        SceneEvent::paintText(preMsg);
        preMsg.clear();
    }
}

void ThreadBtl::startBtl() {
    ThreadCommon::run();
    if (!ThreadFriend::isBtl && SceneField::map) SceneField::map->setVisible(false);
    SceneEvent::stopText();
    NEXT(viewEne);
    if (!Main::bmpEneWork.empty()) {
        auto load = std::make_shared<ThreadLoad>(nullptr, false, &Main::bmpEneWork);
        load->start();
        join(load);
    }
}

std::string ThreadBtl::getViewNm(const Battler& ene) {
    return ene.nm;
}

void ThreadBtl::viewEne() {
    setSprs();
    Main::fadein(20, false);
    std::string msg;
    if (Main::getFlg(410)) {
        msg = Game::getString("encene2", {ThreadNet::aiteNm});
    } else {
        for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
            const Battler& b = Battler::getMember(1, i);
            if (!b.isActive()) continue;
            if (!msg.empty()) msg += "\\n";  // the message line break
            msg += Game::getString("encene", {getViewNm(b)});
        }
    }
    startTextAuto2(msg);
    Main::playBgm(noBgm);
    prioAnim = PRIO_ANIM;
    needRemake = true;
    sumiConfEscape = false;
    NEXT(waitAct);
}

}  // namespace orv
