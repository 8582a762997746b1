#include "EveJouken.h"

#include "Main.h"
#include "Pal.h"

namespace orv {

void EveJouken::init(int k, int n, int v) {
    kind = k;
    no = n;
    val = v;
}

bool EveJouken::isTrue() const {
    switch (kind) {
        case 0:
            return (val == 0) == (Main::getItem(no) == 0);
        case 1:
            return (val == 0) == !Main::isPal(no);
        case 2:
            return Main::getVal(no) >= val;
        case 3:
            return (val == 0) == !Main::getFlg(no);
        case 5: {
            const Pal* p = Main::getPal(no);
            const bool alive = p && p->isAlive();
            return (val == 0) == !alive;
        }
        default:
            return true;
    }
}

}  // namespace orv
