// A battle as an event: a one-command script from the pool, started but not run; the field's event
// scene runs it in its next frame.
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Script.h"
#include "scene/SceneField.h"
#include "scene/ThreadBtl.h"
#include "srt/ScrCmndCommon.h"

namespace orv {

namespace {

// One battle command in script s from the pool, started as an event.
void startBtlSrt(Script* s, int noEneGroup, int noBack, bool escapable) {
    auto c = std::make_unique<ScrCmndCommon>(s, ScrCmndCommon::ASRT_BTL);
    c->make(4, 0);
    // Operand 0: the root-script variable that receives the battle's result.
    c->setArg(0, 0);
    c->setArg(1, noEneGroup);
    c->setArg(2, noBack);
    c->setArg(3, escapable ? 1 : 0);
    s->addScrCmnd(std::move(c));
    Main::startEventSrt(s, SceneField::chrControl, nullptr, SceneField::getMap());
}

}  // namespace

bool Main::startBtl(int noEneGroup, int noBack, bool escapable) {
    Script* s = getNextSrt();
    if (!s) {
        log("<Main#startBtl> no script");
        return false;
    }
    if (getSuuItmEquipParty(NO_ITEM_SUZU) > 0 && NO_ITEM_SUZU < static_cast<int>(NM_ITM.size()))
        ThreadBtl::preMsg = NM_ITM[NO_ITEM_SUZU] + Game::getString("stbtlhd");
    startBtlSrt(s, noEneGroup, noBack, escapable);
    return true;
}

bool Main::startBtlEd(int noType, std::vector<const Pal*> enes, int noBack, bool escapable) {
    edEnes = std::move(enes);
    Script* s = getNextSrt();
    if (!s) {
        log("<Main#startBtlEd> no script");
        return false;
    }
    startBtlSrt(s, noType, noBack, escapable);
    return true;
}

void Main::checkEdBack() {
    const auto n = static_cast<size_t>(SceneField::ED_BACK_NO);
    if (n >= MAP_INF.size() || n >= mapdt.size() || !mapdt[n])
        throw GameError("map " + std::to_string(n) +
                        ", where the player-made dungeon leads out, has no stored block");
}

}  // namespace orv
