// Ailment names and colours, resistances, magic target groups, where and on whom a magic may be
// used, the amounts it gives, and the cast outside battle.
#include <algorithm>

#include "Bamen.h"
#include "Battler.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Num.h"
#include "Pal.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"

namespace orv {

namespace {

// Decides where a magic works and on whom, and computes what it does, from the INF_MGC and
// INF_SICK rows. The usable tests narrow step by step: explanation text and kind first, then the
// target's condition. The amount methods turn a share of the target's stat into a base through
// baseOf, then pass it to getMgcVal, which applies caster, target, chance, elements and lineage.
// doMgcFieldTo joins these for a cast outside battle, while Battler::action changes the amounts
// inside one.
constexpr int NO_MGC_ANY = 48;
constexpr int COL_NO_SICK = 0x8888FF;

const Row& mgcRow(int no) {
    return at(Main::INF_MGC, no, "magic");
}

const Row& sickRow(int no) {
    return at(Main::INF_SICK, no, "ailment");
}

int tgtOf(int no) {
    return mgcRow(no)[Main::IM_TGT].asInt();
}

// Both the field and the battle test refuse a magic without explanation text, before its row is
// read.
bool hasExplanation(int no) {
    return no >= 0 && static_cast<size_t>(no) < Main::EX_MGC.size() &&
           !Main::EX_MGC[static_cast<size_t>(no)].empty();
}

// Ailment 0 is the knocked-out state; an empty list counts as standing.
bool isDown(const Chara& c) {
    return !c.sicks.empty() && c.sicks[0];
}

bool hasSick(const Chara& c, int s) {
    return s >= 0 && static_cast<size_t>(s) < c.sicks.size() && c.sicks[static_cast<size_t>(s)];
}

// The job row of a companion or a battle participant; null for any other holder.
const Row* jobRowOf(const Chara* c) {
    if (auto* b = dynamic_cast<const Battler*>(c)) return b->infJob;
    if (auto* p = dynamic_cast<const Pal*>(c)) return &at(Main::INF_JOB, p->job, "job");
    return nullptr;
}

// Returns -1 for null and for any holder that is not a Battler, so comparisons with an action
// number simply fail.
int actionOf(const Chara* c) {
    auto* b = dynamic_cast<const Battler*>(c);
    return b ? b->action : -1;
}

// base x IM_PAR / 100 + IM_VAL, truncated.
int baseOf(const Row& r, int base) {
    // Base 200 with IM_PAR 50 and IM_VAL 10 gives 110. The division is done in real numbers, so
    // only the final sum loses its fraction.
    return num::toInt(static_cast<double>(base) * r[Main::IM_PAR].asInt() / 100 + r[Main::IM_VAL].asInt());
}

}  // namespace

// ---- Ailments --------------------------------------------------------------------------------

std::string Main::getNmSick(const Pal& pal) {
    // Being knocked out wins over whatever ailment has top priority.
    if (isDown(pal)) return Game::getString("sentoufunou");
    const int top = pal.getTopPrioSick();
    if (top < 0) return Game::getString("seijou");
    return at(NM_SICK, top, "ailment name");
}

std::string Main::getNmOfSick(int ix) {
    if (ix == 0) return Game::getString("sentoufunou");
    return at(NM_SICK, ix, "ailment name");
}

int Main::getColSick(const Pal& pal) {
    const int top = pal.getTopPrioSick();
    return top < 0 ? COL_NO_SICK : sickRow(top)[IS_COLOR].asInt();
}

bool Main::isSickOkToPal(int no) {
    return sickRow(no)[IS_TYPE].asInt() > 0;
}

bool Main::strongEne2Sick(int group, int noEne, int noSick) {
    // These guards come before the table lookup, so for group 0 or without a current map noEne is
    // never used as an index.
    if (group == 0 || nowMap < 0) return false;
    const auto& l = at(ENE_INF, noEne, "enemy")[IE_NO_SICK].ints();
    return std::find(l.begin(), l.end(), noSick) != l.end();
}

// ---- Target groups ---------------------------------------------------------------------------

bool Main::isMgcToEne(int no) {
    const int t = tgtOf(no);
    // A range test: it depends on the TO_ constants from TO_ENE1 to TO_ALL staying contiguous,
    // with only enemy-reaching targets among them.
    return t >= TO_ENE1 && t <= TO_ALL;
}

bool Main::isMgcAll(int no) {
    const int t = tgtOf(no);
    return t == TO_PALS || t == TO_ENES || t == TO_ME_ENES || t == TO_RND_ENES || t == TO_ALL;
}

bool Main::isMgcRelife(int no) {
    const int t = tgtOf(no);
    return t == TO_DIE1 || t == TO_DIES;
}

bool Main::isMgcToMe(int no) {
    return tgtOf(no) == TO_ME;
}

bool Main::isMgcOther(int no) {
    const Row& r = mgcRow(no);
    return r[IM_HP].asInt() == 0 && r[IM_MP].asInt() == 0 && r[IM_STS].isNull() && r[IM_SICK].isNull();
}

// ---- Where ----------------------------------------------------------------------------------

bool Main::usableMgcField(int no) {
    if (!hasExplanation(no)) return false;
    const Row& r = mgcRow(no);
    switch (r[IM_KIND].asInt()) {
        case 0: {
            if (isMgcToEne(no)) return false;
            if (r[IM_HP].asInt() != 0 || r[IM_MP].asInt() != 0) return true;
            // Magic that restores neither HP nor MP still works in the field if at least one of
            // its ailments is flagged IS_FIELD.
            const auto& l = r[IM_SICK].ints();
            return std::any_of(l.begin(), l.end(), [](int s) { return sickRow(s)[IS_FIELD].asInt() > 0; });
        }
        case 1:
            return usableMap();
        case 2:
            return nowMap >= 0 && nowMap != 71;
        case 4:
            return nowMap >= 0;
        default:
            return false;
    }
}

bool Main::usableMgcBtl(int no) {
    // The breadcrumb is left before any test, so asking about an unusable magic is recorded too.
    addLog("m" + std::to_string(no));
    if (!hasExplanation(no)) return false;
    const int k = mgcRow(no)[IM_KIND].asInt();
    return k == 0 || k == 5;
}

bool Main::isBtl() {
    Bamen* now = Bamen::getNowScene();
    return now && now == SceneEvent::snBtl.get();
}

bool Main::usableMgcBtlOrField(int no) {
    return isBtl() ? usableMgcBtl(no) : usableMgcField(no);
}

// ---- On whom ---------------------------------------------------------------------------------

bool Main::usableMgcTo(int no, const Chara& chr) {
    // Revival needs a target that is down, and the next line bars all other magic from such a
    // target, including NO_MGC_ANY.
    if (isMgcRelife(no)) return isDown(chr);
    if (isDown(chr)) return false;
    if (no == NO_MGC_ANY) return true;
    const Row& r = mgcRow(no);
    if (r[IM_HP].asInt() != 0 && chr.getHp() < chr.getSts(STS_MHP)) return true;
    if (r[IM_MP].asInt() != 0 && chr.getMp() < chr.getSts(STS_MMP)) return true;
    if (!r[IM_STS].isNull()) return true;
    if (r[IM_KIND].asInt() == 5 && !r[IM_ZOKU].isNull()) return true;
    const auto& l = r[IM_SICK].ints();
    return std::any_of(l.begin(), l.end(), [&](int s) {
        // An ailment counts if the magic can inflict it or if the target has it to be cured. The
        // range check must come first, since isSickOkToPal looks the number up in INF_SICK.
        return (s >= 0 && static_cast<size_t>(s) < INF_SICK.size() && isSickOkToPal(s)) || hasSick(chr, s);
    });
}

bool Main::usableMgcFieldTo(int no, const Pal* pal) {
    if (!usableMgcField(no)) return false;
    // With a companion given, only that one is tested; null asks whether anyone in the party would
    // benefit.
    if (pal) return usableMgcTo(no, *pal);
    for (int i = 0; i < SUU_PAL; ++i)
        if (isPal(i) && usableMgcTo(no, *pals[static_cast<size_t>(i)])) return true;
    return false;
}

bool Main::usableMgcBtlTo(int no, const Battler* chr) {
    if (!usableMgcBtl(no)) return false;
    // Answered before chr is looked at, so enemy magic and group magic can be asked about with a
    // null target.
    if (isMgcToEne(no)) {
        log("<Main#usableMgcBtlTo> no=" + std::to_string(no) + " ene");
        return true;
    }
    if (isMgcAll(no)) {
        for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
            // Group magic needs just one active member of group 0 who would benefit.
            const Battler* b = &Battler::getMember(0, i);
            if (b->isActive() && usableMgcTo(no, *b)) {
                log("<Main#usableMgcBtlTo> no=" + std::to_string(no) + " all ok=" + std::to_string(i));
                return true;
            }
        }
        log("<Main#usableMgcBtlTo> no=" + std::to_string(no) + " all NG");
        return false;
    }
    const bool ok = chr && usableMgcTo(no, *chr);
    log("<Main#usableMgcBtlTo> no=" + std::to_string(no) + " ok=" + (ok ? "true" : "false"));
    return ok;
}

// ---- Amounts ---------------------------------------------------------------------------------

int Main::getMgcVal(int mgc, int v, const Chara* act, const Chara* aite) {
    const Row& r = mgcRow(mgc);
    // With no caster, the two terms below scale the amount itself instead of the caster's stats,
    // and the caster's elements are left out.
    if (actionOf(act) == 2) act = nullptr;  // an item works by itself
    // Each term is added in real numbers and the whole sum truncated.
    double a = act ? act->getSts(STS_MGC) : v;
    double d = act && aite ? num::shr(aite->getSts(STS_SPL), 1) : 0;
    // With v = 100, caster STS_MGC 80, target STS_SPL 40 and IM_MGC 50: 100 + (80 - 20) * 50 / 100
    // = 130.
    v = num::toInt(v + (a - d) * r[IM_MGC].asInt() / 100);
    // Without a caster this takes v as already raised by the magic term. Unlike STS_SPL above, the
    // target's defence counts even then.
    a = act ? num::shr(act->getSts(STS_ATK), 1) : v;
    d = aite ? num::shr(aite->getSts(STS_DEF), 2) : 0;
    v = num::toInt(v + (a - d) * r[IM_ATK].asInt() / 50);
    const int rnd = r[IM_RND].asInt();
    if (rnd > 0) v = num::add(v, Game::getRandomPlus(rnd));
    const Cell& zoku = r[IM_ZOKU];
    if (!zoku.isNull()) {
        // Each element with a positive weight starts from the same v, and the results are
        // averaged, so more elements do not add up to more. With no positive weight v stays as it
        // is.
        int64_t sum = 0;
        int n = 0;
        for (size_t i = 0; i < zoku.size(); ++i) {
            const int w = zoku[i];
            if (w <= 0) continue;
            const int ix = static_cast<int>(i);
            int wi = v;
            if (act) {
                // For v = 100, caster element 2 and weight 5 this gives 200; a partner element of
                // 3 then takes off 60, leaving 140.
                wi = num::toInt(wi + static_cast<double>(wi) * act->getZoku(ix) * w / 10);
                // Elements come in opposing pairs: 0 with 1, 2 with 3, and so on.
                const int partner = ix % 2 == 0 ? ix + 1 : ix - 1;
                wi = num::toInt(wi - static_cast<double>(wi) * act->getZoku(partner) / 10);
            }
            // Each point of the target's element halves the share: 140 with 1 point becomes 70.
            if (aite) wi = num::shr(wi, aite->getZoku(ix));
            sum += wi;
            ++n;
        }
        if (n > 0) v = num::toInt(static_cast<double>(sum) / n);
    }
    const int kei = r[IM_KEI].asInt();
    if (aite && kei >= 0) {
        if (const Row* job = jobRowOf(aite)) {
            const auto& keis = (*job)[IJ_KEITOU].ints();
            // Sharing the magic's lineage doubles the amount once, however many lineages the
            // target's job has.
            if (std::find(keis.begin(), keis.end(), kei) != keis.end()) v = num::mul(v, 2);
        }
    }
    // A strong defence can push the sum below zero; it then counts as no effect rather than
    // reversing it.
    return std::max(v, 0);
}

int Main::getMgcToHp(int mgc, const Chara* act, const Chara& aite, int actGroup, int aiteGroup) {
    const Row& r = mgcRow(mgc);
    if (r[IM_HP].asInt() == 0) return 0;
    // Against the other group the share is taken from current HP; within the same group, or with a
    // negative actGroup, from maximum HP.
    const int base = actGroup >= 0 && actGroup != aiteGroup ? aite.getHp() : aite.getSts(STS_MHP);
    const bool toEne = isMgcToEne(mgc);
    // The target is passed on only for enemy magic, so an ally's defence, elements and lineage do
    // not alter healing.
    int v = getMgcVal(mgc, baseOf(r, base), act, toEne ? &aite : nullptr);
    if (toEne && actionOf(&aite) == 3) v = num::shr(v, 1);
    return v;
}

int Main::getMgcToMp(int mgc, const Chara* act, const Chara& aite) {
    const Row& r = mgcRow(mgc);
    if (r[IM_MP].asInt() == 0) return 0;
    return getMgcVal(mgc, baseOf(r, aite.getSts(STS_MMP)), act, isMgcToEne(mgc) ? &aite : nullptr);
}

int Main::getMgcToSts(int mgc, int ixSts, const Chara* act, const Chara& aite) {
    const Row& r = mgcRow(mgc);
    const Cell& sts = r[IM_STS];
    // A short list flags only the stats it holds.
    const size_t k = static_cast<size_t>(1 + ixSts - STS_ATK);
    if (sts.isNull() || ixSts < STS_ATK || ixSts > STS_SPL || k >= sts.size() || sts[k] == 0) return 0;
    // The share is taken from the stored stat, not from what getSts returns.
    const int pure = aite.sts[static_cast<size_t>(ixSts)];
    return getMgcVal(mgc, baseOf(r, pure), act, isMgcToEne(mgc) ? &aite : nullptr);
}

// nullopt means the magic has no ailment list at all; an empty vector means it has one but cured
// nothing.
std::optional<std::vector<int>> Main::recovSickMgc(int mgc, Chara& aite) {
    const Cell& l = mgcRow(mgc)[IM_SICK];
    if (l.isNull()) return std::nullopt;
    std::vector<int> cured;
    for (int s : l.ints()) {
        if (s < 0 || static_cast<size_t>(s) >= INF_SICK.size()) {
            log("<Main#recovSickMgc> no ailment " + std::to_string(s));
            continue;
        }
        // Ailments that the magic inflicts are skipped here, as are those the target does not
        // have, so the result lists only what was really removed.
        if (isSickOkToPal(s) || !hasSick(aite, s)) continue;
        aite.offSick(s);
        cured.push_back(s);
    }
    return cured;
}

bool Main::doMgcFieldTo(int no, const Pal* palFrom, Pal& palTo) {
    // The sound plays before the success roll, so a failed cast is heard too. Usability is not
    // tested here.
    playSe(12);
    if (Game::getRandomPlus(100) >= mgcRow(no)[IM_SUCCESS].asInt()) return false;
    palTo.addHp(getMgcToHp(no, palFrom, palTo));
    palTo.addMp(getMgcToMp(no, palFrom, palTo));
    recovSickMgc(no, palTo);
    return true;
}

}  // namespace orv
