// Stand-in for the magic usability rules until the magic rules land: the battle test is whole,
// the field test knows only effect magic; warp and encounter magic count as unusable.
#include "Main.h"

namespace orv {

namespace {

bool hasText(int no) {
    return no >= 0 && static_cast<size_t>(no) < Main::EX_MGC.size() &&
           !Main::EX_MGC[static_cast<size_t>(no)].empty();
}

}  // namespace

bool Main::usableMgcField(int no) {
    if (!hasText(no) || static_cast<size_t>(no) >= INF_MGC.size()) return false;
    const Row& r = INF_MGC[static_cast<size_t>(no)];
    if (r[IM_KIND].asInt() != 0) return false;
    int tgt = r[IM_TGT].asInt();
    if (tgt >= TO_ENE1 && tgt <= TO_ALL) return false;
    if (r[IM_HP].asInt() != 0 || r[IM_MP].asInt() != 0) return true;
    for (int s : r[IM_SICK].ints())
        if (s >= 0 && static_cast<size_t>(s) < INF_SICK.size() &&
            INF_SICK[static_cast<size_t>(s)][IS_FIELD].asInt() > 0)
            return true;
    return false;
}

bool Main::usableMgcBtl(int no) {
    addLog("m" + std::to_string(no));
    if (!hasText(no) || static_cast<size_t>(no) >= INF_MGC.size()) return false;
    int k = INF_MGC[static_cast<size_t>(no)][IM_KIND].asInt();
    return k == 0 || k == 5;
}

}  // namespace orv
