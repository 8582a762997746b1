#include "Env.h"

namespace plat {

Env& env() {
    static Env e;
    return e;
}

}  // namespace plat
