// A battle as an event: a one-command script from the pool, started but not run; the field's event
// scene runs it in its next frame.
#include "Game.h"
#include "Main.h"
#include "Script.h"
#include "scene/SceneField.h"
#include "scene/ThreadBtl.h"
#include "srt/ScrCmndCommon.h"

namespace orv {

bool Main::startBtl(int noEneGroup, int noBack, bool escapable) {
    Script* s = getNextSrt();
    if (!s) {
        log("<Main#startBtl> no script");
        return false;
    }
    if (getSuuItmEquipParty(NO_ITEM_SUZU) > 0 && NO_ITEM_SUZU < static_cast<int>(NM_ITM.size()))
        ThreadBtl::preMsg = NM_ITM[NO_ITEM_SUZU] + Game::getString("stbtlhd");
    auto c = std::make_unique<ScrCmndCommon>(s, ScrCmndCommon::ASRT_BTL);
    c->make(4, 0);
    // Operand 0: the root-script variable that receives the battle's result.
    c->setArg(0, 0);
    c->setArg(1, noEneGroup);
    c->setArg(2, noBack);
    c->setArg(3, escapable ? 1 : 0);
    s->addScrCmnd(std::move(c));
    startEventSrt(s, SceneField::chrControl, nullptr, SceneField::getMap());
    return true;
}

}  // namespace orv
