/*
 * Keeps the one Env of the process and gives the stage first say on a key event.
 */
#include "Env.h"

#include "Services.h"
#include "Stage.h"

namespace plat {

Env& env() {
    static Env e;
    return e;
}

void deliverKey(KeyEvent& e) {
    Env& en = env();
    if (en.stage) en.stage->dispatchKey(e);
    if (e.code == key::BACK && e.down && !e.prevented && en.app) en.app->exit();
}

}  // namespace plat
