// Stand-in for the magic rules and game flags that the battle asks, until those rules land: the
// magic value formula without the lineage doubling, the target tests and the flag table.
#include <vector>

#include "Battler.h"
#include "Chara.h"
#include "Game.h"
#include "Main.h"
#include "Num.h"

namespace orv {

namespace {

// Magic amounts and target tests as the battle asks them, plus the game flags and values. Rows are
// read through col and list, which turn a missing or wrongly typed cell into 0 or an empty list,
// so short rows mean no effect. The getMgcTo methods build a base from the target's stat and hand
// it to mgcVal for caster, defence, chance and elements. Flags live in a list private to this code
// that setFlg grows on demand.
std::vector<bool> flgsStandIn;

const Row& mgcRow(int no) {
    return at(Main::INF_MGC, no, "magic");
}

int col(int no, int c) {
    const Row& r = mgcRow(no);
    return static_cast<size_t>(c) < r.size() && r[c].type() == Cell::Type::Num ? r[c].asInt() : 0;
}

const std::vector<int>& list(int no, int c) {
    // Static because a reference to it is returned and must outlive the call.
    static const std::vector<int> none;
    const Row& r = mgcRow(no);
    return static_cast<size_t>(c) < r.size() && r[c].type() == Cell::Type::List ? r[c].ints() : none;
}

int tgt(int no) {
    return col(no, Main::IM_TGT);
}

// A battler using an item casts nothing itself.
const Chara* caster(const Chara* act) {
    auto* b = dynamic_cast<const Battler*>(act);
    return b && b->action == 2 ? nullptr : act;
}

// Runs in a fixed order, truncating after each step: magic term, attack term, random part, element
// average, floor at zero. The target may be null, which removes its defence and elements.
int mgcVal(int mgc, int v, const Chara* act, const Chara* aite) {
    act = caster(act);
    int mg = col(mgc, Main::IM_MGC), atk = col(mgc, Main::IM_ATK);
    int def4 = aite ? aite->getSts(Main::STS_DEF) >> 2 : 0;
    if (act) {
        int spl2 = aite ? aite->getSts(Main::STS_SPL) >> 1 : 0;
        v = num::toInt(v + static_cast<double>(act->getSts(Main::STS_MGC) - spl2) * mg / 100);
        v = num::toInt(v + static_cast<double>((act->getSts(Main::STS_ATK) >> 1) - def4) * atk / 50);
    } else {
        // Without a caster the amount scales itself: v = 40 with mg 50 becomes 60, then def4 = 10
        // and atk 25 give 60 + 50 * 25 / 50 = 85.
        v = num::toInt(v + static_cast<double>(v) * mg / 100);
        v = num::toInt(v + static_cast<double>(v - def4) * atk / 50);
    }
    v = num::add(v, Game::getRandomPlus(col(mgc, Main::IM_RND)));
    const auto& z = list(mgc, Main::IM_ZOKU);
    double sum = 0;
    int n = 0;
    // The second bound keeps a longer list from asking for elements that Chara does not have.
    for (size_t i = 0; i < z.size() && i < Chara::SUU_ZOKU; ++i) {
        if (z[i] <= 0) continue;
        int w = v;
        if (act) {
            w = num::toInt(w + static_cast<double>(w) * act->getZoku(static_cast<int>(i)) * z[i] / 10);
            // i ^ 1 flips the lowest bit, which pairs 0 with 1 and 2 with 3; the caster's strength
            // in the paired element weakens this one.
            w = num::toInt(w - static_cast<double>(w) * act->getZoku(static_cast<int>(i ^ 1)) / 10);
        }
        if (aite) w = num::shr(w, aite->getZoku(static_cast<int>(i)));
        sum += w;
        ++n;
    }
    // Averages over the elements counted: 140 and 60 give 100.
    if (n > 0) v = num::toInt(sum / n);
    return v < 0 ? 0 : v;
}

}  // namespace

bool Main::getFlg(int no) {
    return no >= 0 && static_cast<size_t>(no) < flgsStandIn.size() && flgsStandIn[static_cast<size_t>(no)];
}

void Main::setFlg(int no, bool val) {
    // Numbers outside 0 to 10000 are silently ignored, which also bounds how far the list can
    // grow.
    if (no < 0 || no > 10000) return;
    // New entries start as false, matching what getFlg returns for numbers beyond the end.
    if (static_cast<size_t>(no) >= flgsStandIn.size()) flgsStandIn.resize(static_cast<size_t>(no) + 1);
    flgsStandIn[static_cast<size_t>(no)] = val;
}

int Main::getVal(int no) {
    return no >= 0 && static_cast<size_t>(no) < vals.size() ? vals[static_cast<size_t>(no)] : 0;
}

int Main::getMgcToHp(int mgc, const Chara* act, const Chara* aite, int actGroup, int aiteGroup) {
    // The null test comes before the target is used, so a missing target yields 0.
    if (col(mgc, IM_HP) == 0 || !aite) return 0;
    // Current HP is the base only when a known acting group differs from the target's; otherwise
    // maximum HP is.
    int hp = actGroup >= 0 && actGroup != aiteGroup ? aite->getHp() : aite->getSts(STS_MHP);
    int base = num::toInt(static_cast<double>(hp) * col(mgc, IM_PAR) / 100 + col(mgc, IM_VAL));
    bool toEne = isMgcToEne(mgc);
    int v = mgcVal(mgc, base, act, toEne ? aite : nullptr);
    auto* b = dynamic_cast<const Battler*>(aite);
    // A target whose action is 3 takes half, but only from enemy magic.
    if (toEne && b && b->action == 3) v >>= 1;
    return v;
}

int Main::getMgcToMp(int mgc, const Chara* act, const Chara* aite) {
    if (col(mgc, IM_MP) == 0 || !aite) return 0;
    int base =
        num::toInt(static_cast<double>(aite->getSts(STS_MMP)) * col(mgc, IM_PAR) / 100 + col(mgc, IM_VAL));
    return mgcVal(mgc, base, act, isMgcToEne(mgc) ? aite : nullptr);
}

int Main::getMgcToSts(int mgc, int ix, const Chara* act, const Chara* aite) {
    const auto& l = list(mgc, IM_STS);
    // STS_ATK gives flag 1; cell 0 is never read as a stat flag, and a stat before STS_ATK is
    // turned away below.
    int flag = ix - STS_ATK + 1;
    if (!aite || flag < 1 || static_cast<size_t>(flag) >= l.size() || l[static_cast<size_t>(flag)] <= 0)
        return 0;
    int base =
        num::toInt(static_cast<double>(aite->Chara::getSts(ix)) * col(mgc, IM_PAR) / 100 + col(mgc, IM_VAL));
    return mgcVal(mgc, base, act, isMgcToEne(mgc) ? aite : nullptr);
}

bool Main::usableMgcTo(int no, const Chara& chr) {
    int t = tgt(no);
    bool relife = t == TO_DIE1 || t == TO_DIES;
    // Revival requires a target that is not alive, and everything else one that is; the checks
    // below are reached only when the two match.
    if (relife != !chr.isAlive()) return false;
    if (no == 48) return true;
    if (col(no, IM_HP) != 0 && chr.getHp() < chr.getSts(STS_MHP)) return true;
    if (col(no, IM_MP) != 0 && chr.getMp() < chr.getSts(STS_MMP)) return true;
    if (!list(no, IM_STS).empty()) return true;
    if (col(no, IM_KIND) == 5 && !list(no, IM_ZOKU).empty()) return true;
    // One ailment is enough, either one that can be inflicted or one that the target already has.
    for (int s : list(no, IM_SICK))
        if (isSickOkToPal(s) ||
            (s >= 0 && static_cast<size_t>(s) < chr.sicks.size() && chr.sicks[static_cast<size_t>(s)]))
            return true;
    return false;
}

bool Main::isMgcToEne(int no) {
    int t = tgt(no);
    return t >= TO_ENE1 && t <= TO_ALL;
}

bool Main::isMgcAll(int no) {
    int t = tgt(no);
    return t == TO_PALS || t == TO_ENES || t == TO_ME_ENES || t == TO_RND_ENES || t == TO_ALL;
}

bool Main::isMgcToMe(int no) {
    return tgt(no) == TO_ME;
}

bool Main::isMgcOther(int no) {
    return col(no, IM_HP) == 0 && col(no, IM_MP) == 0 && list(no, IM_STS).empty() &&
           list(no, IM_SICK).empty();
}

bool Main::isSickOkToPal(int no) {
    return at(INF_SICK, no, "ailment")[IS_TYPE].asInt() > 0;
}

bool Main::strongEne2Sick(int group, int eno, int sick) {
    if (group == 0 || nowMap < 0) return false;
    const Row& e = at(ENE_INF, eno, "enemy");
    // A row that ends early or has no list in this column means no resistance.
    if (static_cast<size_t>(IE_NO_SICK) >= e.size() || e[IE_NO_SICK].type() != Cell::Type::List) return false;
    for (int s : e[IE_NO_SICK].ints())
        if (s == sick) return true;
    return false;
}

}  // namespace orv
