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
    // A number outside its table, or an empty slot for kind 5, asks for nothing that can hold.
    auto inside = [this](size_t size) { return no >= 0 && static_cast<size_t>(no) < size; };
    switch (kind) {
        case 0:
            return inside(Main::itms.size()) && (val == 0) == (Main::getItem(no) == 0);
        case 1:
            return inside(Main::SUU_PAL) && (val == 0) == !Main::isPal(no);
        case 2:
            return inside(Main::SUU_VAL) && Main::getVal(no) >= val;
        case 3:
            return inside(Main::SUU_FLG) && (val == 0) == !Main::getFlg(no);
        case 5: {
            if (!inside(Main::SUU_PAL) || !Main::isPal(no)) return false;
            const Pal* p = Main::getPal(no);
            return (val == 0) == !(p && p->isAlive());
        }
        default:
            return true;
    }
}

}  // namespace orv
