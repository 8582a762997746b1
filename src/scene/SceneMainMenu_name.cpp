// Renaming a companion through the name entry; the new name applies only once confirmed.
#include <memory>
#include <string>

#include "Main.h"
#include "Pal.h"
#include "scene/SceneMainMenu.h"
#include "scene/SceneThread.h"
#include "scene/ThreadName.h"

namespace orv {

void SceneMainMenu::startRename(int slot) {
    noPalNm = slot;
    const Pal* p = Main::getPal(slot);
    snSub->setResult(-1);
    auto t = std::make_shared<ThreadName>(p ? p->nm : std::string(), Main::LEN_NM2);
    t->init(0);
    runSub(std::move(t), 210);
}

void SceneMainMenu::renamed() {
    Pal* p = Main::getPal(noPalNm);
    if (snSub->getResult() == 1 && p) p->nm = ThreadName::getNm();
}

}  // namespace orv
