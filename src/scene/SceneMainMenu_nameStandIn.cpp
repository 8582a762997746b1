// Renaming a companion through the name-entry stand-in, which answers with the default name and
// leaves it in the player's name; the player's own name is kept aside meanwhile.
#include <string>

#include "Main.h"
#include "Pal.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "scene/ThreadNameStandIn.h"

namespace orv {

namespace {

std::string svPlayerNm;

}  // namespace

void SceneMainMenu::startRename(int slot) {
    noPalNm = slot;
    const Pal* p = Main::getPal(slot);
    svPlayerNm = Main::playerNm;
    snSub->setResult(-1);
    auto t = std::make_shared<ThreadNameStandIn>(snSub.get(), p ? p->nm : std::string(), Main::LEN_NM2, "");
    t->init(1);
    runSub(std::move(t), 210);
}

void SceneMainMenu::renamed() {
    const std::string nm = Main::playerNm;
    Main::playerNm = svPlayerNm;
    Pal* p = Main::getPal(noPalNm);
    if (snSub->getResult() == 1 && p) p->nm = nm;
}

}  // namespace orv
