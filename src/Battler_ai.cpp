// The battle AI: every possible action is scored with forecasts of what it would do, what cannot or
// should not be done is removed, and one action is drawn with the scores as weights. The scores are
// worked out in a fixed order (attacks by slot, then each magic row by target), which fixes the
// order of the random draws.
#include <algorithm>
#include <string>

#include "Battler.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Num.h"
#include "Pal.h"

namespace orv {

namespace {

// M is the unit of the scores, and M2 and M4 are its half and quarter. The worked numbers below
// take M as 999, which makes them 499 and 249.
constexpr int M = Pal::MAX_STS;
constexpr int M2 = M >> 1;
constexpr int M4 = M >> 2;
// A forecast kill scores at least this much before the target's parYoke is taken off. scoreMagic()
// spends no single-target magic on a slot whose attack score reaches it.
constexpr int KILL = 2 * M;

using Cells = std::array<std::array<int, Battler::SUU_MEMBER>, Battler::SUU_PRIO_ROW>;

// a / b x k as a real, truncated; a zero divisor gives 0.
double q(double a, double b, double k) {
    return b == 0 ? 0.0 : a / b * k;
}

// The fraction is cut at every call, so merging or reordering terms can shift a score by a point.
int plus(int s, double term) {
    return num::toInt(static_cast<double>(s) + term);
}

// Each call is a random draw. Adding, dropping or moving one changes every later draw of the turn.
int rnd(int n) {
    return Game::getRandomPlus(n);
}

const Row& mgcRow(int m) {
    return at(Main::INF_MGC, m, "magic");
}

// A column that is missing or not a number reads as 0, which the scores take as "no such effect".
int mcol(int m, int c) {
    const Row& r = mgcRow(m);
    return static_cast<size_t>(c) < r.size() && r[c].type() == Cell::Type::Num ? r[c].asInt() : 0;
}

// The empty list is static because Mgc keeps the returned reference.
const std::vector<int>& mlist(int m, int c) {
    static const std::vector<int> none;
    const Row& r = mgcRow(m);
    return static_cast<size_t>(c) < r.size() && r[c].type() == Cell::Type::List ? r[c].ints() : none;
}

// The columns of one magic row that the scores read, looked up once per row.
struct Mgc {
    // The lists are references into the magic table, so a Mgc must not outlive it.
    int no, use, kind, hp, mp, tgt, suu;
    const std::vector<int>& sts;
    const std::vector<int>& sick;
    const std::vector<int>& zoku;
    explicit Mgc(int m)
        : no(m),
          use(mcol(m, Main::IM_USE)),
          kind(mcol(m, Main::IM_KIND)),
          hp(mcol(m, Main::IM_HP)),
          mp(mcol(m, Main::IM_MP)),
          tgt(mcol(m, Main::IM_TGT)),
          suu(mcol(m, Main::IM_SUU)),
          sts(mlist(m, Main::IM_STS)),
          sick(mlist(m, Main::IM_SICK)),
          zoku(mlist(m, Main::IM_ZOKU)) {}
};

bool living(const Battler& b) {
    return b.isActive() && b.isAlive();
}

// ---- Forecast scores -------------------------------------------------------------------------------

int prioOfDmg(int d, const Battler& t) {
    if (d <= 0) return 0;
    int hp = t.getHp();
    int v = std::min(d, hp);
    int s = v;
    s = plus(s, q(v, d, M2));
    s = plus(s, q(v, hp, M));
    if (v >= hp) s = num::add(s, M);
    return num::add(s, rnd(v));
}

// Like prioOfDmg(), but the share is taken of the maximum MP at half weight, and emptying the
// target earns no bonus.
int prioOfDmgMp(int d, const Battler& t) {
    if (d <= 0 || t.getMp() <= 0) return 0;
    int v = std::min(d, t.getMp());
    int s = v;
    s = plus(s, q(v, d, M2));
    s = plus(s, q(v, t.getSts(Main::STS_MMP), M2));
    return num::add(s, rnd(v));
}

// Healing counts only up to what is missing, and a full target scores 0 without a draw. With 50 of
// 200 HP and a heal of 100: 100 + 499, then 249 for the share healed and 749 for the need, gives
// 1597 before the draw.
int prioOfHp(int d, const Battler& t) {
    int top = t.getSts(Main::STS_MHP);
    int lack = num::add(top, -t.getHp());
    int v = std::min(d, lack);
    if (v <= 0) return 0;
    int s = v;
    s = plus(s, q(v, d, M2));
    s = plus(s, q(v, top, M2));
    s = plus(s, q(lack, top, M));
    return num::add(s, rnd(v));
}

// Built like prioOfHp(), with the share and the need weighted half as much, so MP ranks behind HP.
int prioOfMp(int d, const Battler& t) {
    int top = t.getSts(Main::STS_MMP);
    int lack = num::add(top, -t.getMp());
    int v = std::min(d, lack);
    if (v <= 0) return 0;
    int s = v;
    s = plus(s, q(v, d, M2));
    s = plus(s, q(v, top, M4));
    s = plus(s, q(lack, top, M2));
    return num::add(s, rnd(v));
}

// Here d is the forecast change, v what getTrueUp() lets through, k the stat and n the first entry
// of the magic's stat list. With d and v 20, n 1 and a stat of 100: 499 + 40 + 99 = 638, or 319
// when the caster targets itself.
int prioOfSts(int d, const Battler& a, const Battler& t, int k, int n) {
    if (d <= 0) return 0;
    int v = t.getTrueUp(k, d);
    int s = plus(0, q(v, d, M2));
    s = num::add(s, num::mul(v, num::add(n, 1)));
    // The qualified call skips Battler's override, so the change is measured against the stat
    // without battle shifts.
    int b = t.Chara::getSts(k);
    if (d <= b) s = plus(s, q(d, b, M2));
    if (&t == &a) s >>= 1;
    return num::add(s, rnd(v));
}

// The counterpart of prioOfSts() for lowering a stat, without the cut for the caster itself.
int prioOfDown(int d, const Battler& t, int k, int n) {
    if (d <= 0) return 0;
    int v = t.getTrueDown(k, d);
    int s = plus(0, q(v, d, M2));
    s = num::add(s, num::mul(v, num::add(n, 1)));
    int b = t.Chara::getSts(k);
    if (d <= b) s = plus(s, q(d, b, M2));
    return num::add(s, rnd(v));
}

// A shift count that is a quotient: truncated, 0 for a zero divisor, taken modulo 32.
int shiftCount(int a, int b) {
    return b == 0 ? 0 : num::toInt(static_cast<double>(a) / b);
}

// Raising an element is worth more the lower the target stands in it; at level 8 that term is 0.
int prioOfZoku(int d, const Battler& t, int e, int n) {
    if (d <= 0) return 0;
    int v = t.getTrueZkup(e, d);
    int s = plus(0, q(v, d, M2));
    s = num::add(s, num::mul(num::mul(v, M2), num::add(n, 1)));
    s = plus(s, M2 - q(t.getZoku(e), 8, M2));
    int sh = t.zkups[static_cast<size_t>(e)];
    // A target already raised gains less from more: with a shift of 2 and v of 1 the score moves
    // right by 2, to a quarter.
    if (sh > 0) s = num::shr(s, shiftCount(sh, v));
    return num::add(s, rnd(num::mul(v, M2)));
}

// The mirror case: a high element level makes lowering it worth more.
int prioOfZokuDown(int d, const Battler& t, int e, int n) {
    if (d <= 0) return 0;
    int v = t.getTrueZkdown(e, d);
    int s = plus(0, q(v, d, M2));
    s = num::add(s, num::mul(num::mul(v, M2), num::add(n, 1)));
    s = plus(s, q(t.getZoku(e), 8, M2));
    int sh = t.zkups[static_cast<size_t>(e)];
    // One step more than in prioOfZoku(): a shift of -2 with v of 1 moves the score right by 3, to
    // an eighth. The sign is turned in 64 bits, where the smallest int has a positive counterpart.
    if (sh < 0) s = num::shr(s, num::add(1, shiftCount(num::wrap(-int64_t{sh}), v)));
    return num::add(s, rnd(num::mul(v, M2)));
}

int prioOfSick(const Battler& t, int a) {
    // The table value is taken against 50, so 50 gives M and 25 gives 499. ifSetSick() then
    // decides between all, half and none of it.
    int s = num::toInt(static_cast<double>(at(Main::INF_SICK, a, "ailment")[Main::IS_PRIO].asInt()) / 50 * M);
    switch (t.ifSetSick(a)) {
        case 2:
            return s;
        case 1:
            return s >> 1;
        default:
            return 0;
    }
}

// Worth of curing an ailment the target has. A sickTimes value from 1 to 9 lowers it by a tenth
// for each step below 10: a table value of 50 gives 249, and with 4 left 149 comes off, leaving
// 100. At 0 or less, as for ailments brought into battle, nothing is taken off.
int prioOfReSick(const Battler& t, int a) {
    int s =
        num::toInt(static_cast<double>(at(Main::INF_SICK, a, "ailment")[Main::IS_PRIO].asInt()) / 100 * M2);
    int tm = at(t.sickTimes, a, "ailment");
    if (tm > 0 && 10 - tm > 0) s = num::add(s, -num::toInt(static_cast<double>(s) * (10 - tm) / 10));
    return s;
}

// Worth of wiping an enemy's shifts. Raised stats add and lowered ones subtract, so the sum can be
// negative. A shift of 50 in an effective 150 gives 166, times the stat's weight.
int prioOfDeMagic(const Battler& t) {
    int s = 0;
    for (int i = 0; i < Main::SUU_STS; ++i) {
        int v = t.getSts(i);
        if (v > 0)
            s = num::add(s, num::mul(num::toInt(q(t.ups[static_cast<size_t>(i)], v, M2)),
                                     Battler::WEIGHT_UPS[static_cast<size_t>(i)]));
    }
    return s;
}

// For a comrade the sign is turned: wiping lowered stats scores above 0, wiping raised ones below.
// The divisor is the unshifted stat.
int prioOfClrMagic(const Battler& t) {
    int s = 0;
    for (int i = 0; i < Main::SUU_STS; ++i) {
        int b = t.Chara::getSts(i);
        if (b > 0)
            s = num::add(s, num::mul(num::toInt(q(t.ups[static_cast<size_t>(i)], b, M2)),
                                     Battler::WEIGHT_UPS[static_cast<size_t>(i)]));
    }
    return num::wrap(-int64_t{s});
}

// ---- Scores of one action on one target ----------------------------------------------------------------

void addPrioAtkEne(const Battler& a, const Battler& t, int& cell) {
    if (!living(t)) return;
    // All hits of the weapon are forecast as one blow, so a kill by several hits also earns the
    // kill bonus.
    int d = num::mul(Battler::getDmg(a, t), a.bukiRep);
    int v = prioOfDmg(d, t);
    // The target's parYoke percent comes off the score, not the damage: 400 with a value of 25
    // leaves 300. The product is 64 bits wide to hold large scores.
    v = static_cast<int>(num::floorDiv(num::mul64(v, 100 - int64_t{t.getParYoke()}), 100));
    cell = num::add(cell, v);
}

int getPrioMgcEne(const Mgc& g, const Battler& a, const Battler& t) {
    const int m = g.no;
    if (!living(t)) return 0;
    // Only group 0 shies away from a target that reflects magic; the other side scores it as
    // usual.
    if (a.group == 0 && t.isRefMgc()) return -M;
    int s = 0;
    if (g.hp != 0) s = prioOfDmg(Main::getMgcToHp(m, &a, t), t);
    if (g.mp != 0) s = num::add(s, prioOfDmgMp(Main::getMgcToMp(m, &a, t), t));
    const auto& l = g.sts;
    if (!l.empty()) {
        // A first entry of 0 marks magic that wipes shifts. Otherwise it is the factor n for the
        // stat scores, and the entries after it stand for the stats from STS_ATK on.
        if (l[0] == 0) {
            s = num::add(s, prioOfDeMagic(t));
        } else {
            int u = 0;
            for (size_t i = 1; i < l.size(); ++i) {
                if (l[i] <= 0) continue;
                int k = Main::STS_ATK + static_cast<int>(i) - 1;
                if (k >= Main::SUU_STS) break;
                // A stat that is already lowered forecasts 0, so the AI does not pile the same
                // weakening on one target.
                int d = t.ups[static_cast<size_t>(k)] < 0 ? 0 : Main::getMgcToSts(m, k, &a, t);
                u = num::add(u, prioOfDown(d, t, k, l[0]));
            }
            if (l.size() > 2)
                s = num::toInt(static_cast<double>(u) / static_cast<double>(l.size()) * 2);
            else
                s = num::add(s, u);
        }
    }
    const auto& z = g.zoku;
    if (g.kind == 5)
        for (size_t e = 0; e < z.size() && e < Chara::SUU_ZOKU; ++e)
            if (z[e] > 0) s = num::add(s, prioOfZokuDown(z[e], t, static_cast<int>(e), 2));
    for (int sk : g.sick)
        if (!Main::strongEne2Sick(t.group, t.noPal, sk)) s = num::add(s, prioOfSick(t, sk));
    return s;
}

void addPrioMgcAite(const Mgc& g, const Battler& a, const Battler& t, int& cell) {
    const int m = g.no;
    // Being alive is not asked here as it is for enemies; usableMgcTo() decides whether the target
    // fits.
    if (!t.isActive() || !Main::usableMgcTo(m, t)) return;
    // A comrade who reflects magic gets -M, except for magic with the target kind TO_ME.
    if (t.isRefMgc() && g.tgt != Main::TO_ME) {
        cell = num::add(cell, -M);
        return;
    }
    if (g.hp != 0) cell = num::add(cell, prioOfHp(Main::getMgcToHp(m, &a, t), t));
    if (g.mp != 0) cell = num::add(cell, prioOfMp(Main::getMgcToMp(m, &a, t), t));
    const auto& l = g.sts;
    if (!l.empty()) {
        if (l[0] == 0) {
            cell = num::add(cell, prioOfClrMagic(t));
        } else {
            for (size_t i = 1; i < l.size(); ++i) {
                if (l[i] <= 0) continue;
                int k = Main::STS_ATK + static_cast<int>(i) - 1;
                if (k >= Main::SUU_STS) break;
                // A stat that is already raised forecasts 0, the mirror of the rule for enemies.
                int d = t.ups[static_cast<size_t>(k)] > 0 ? 0 : Main::getMgcToSts(m, k, &a, t);
                cell = num::add(cell, prioOfSts(d, a, t, k, l[0]));
            }
        }
    }
    const auto& z = g.zoku;
    if (g.kind == 5)
        for (size_t e = 0; e < z.size() && e < Chara::SUU_ZOKU; ++e)
            if (z[e] > 0) cell = num::add(cell, prioOfZoku(z[e], t, static_cast<int>(e), 2));
    for (int sk : g.sick) {
        // An ailment that isSickOkToPal() accepts is scored as something to give; any other is
        // scored as a cure, and only if the target has it.
        if (Main::isSickOkToPal(sk))
            cell = num::add(cell, prioOfSick(t, sk));
        else if (sk >= 0 && static_cast<size_t>(sk) < t.sicks.size() && t.sicks[static_cast<size_t>(sk)])
            cell = num::add(cell, prioOfReSick(t, sk));
    }
    if (Main::isMgcOther(m)) {
        if (m != 48) {
            // Replaces what was added so far with a flat score, as the forecasts above do not
            // measure this kind.
            cell = M;
            return;
        }
        // One cover is enough: when a comrade already chose it, this cell stays as it is.
        for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
            const Battler& o = Battler::getMember(a.group, i);
            if (&o != &a && living(o) && o.action == 1 && o.noMgc == 48) return;
        }
        // One M for each living comrade besides the caster, so a caster alone gets 0.
        cell = num::mul(Battler::getSuuAliveGroup(a.group) - 1, M);
    }
}

// Group 0 also pays for the share of its remaining MP: a cost of 20 out of 80 MP takes off 20 + 62
// = 82. The other side loses just the cost.
int decPrioOfMp(const Mgc& g, const Battler& a) {
    int c = g.use;
    if (c == 0) return 0;
    if (a.group != 0) return c;
    return plus(c, q(c, a.getMp(), M4));
}

void penalise(const Mgc& g, const Battler& a, int& cell) {
    // The cost comes off first, and the history cut works on what is left. A cell of 600 with a
    // cost of 20 falls to 580; if the magic was the choice before last, 290 more goes, and if it
    // was the last choice, the cell ends at 0.
    cell = num::add(cell, -decPrioOfMp(g, a));
    cell = num::add(cell, -a.getPrioHisMgc(g.no, cell));
}

// The scores of magic entry pos in row pos + 1; a magic outside the table raises GameError.
void scoreMagic(Cells& p, const Battler& a, int no, int group, int eneGroup, int pos) {
    int m = a.mgcs[static_cast<size_t>(pos)];
    int r = pos + 1;
    auto& row = p[static_cast<size_t>(r)];
    // Built before the row is touched, so a bad magic number throws while the row still holds
    // zeros.
    const Mgc g(m);
    if (!Main::usableMgcBtl(m) || g.use > a.getMp()) return;
    const int tgt = g.tgt;
    if (tgt == Main::TO_ME_ENE1 || tgt == Main::TO_ME_ENES) return;
    const int hits = g.suu;
    if (Main::isMgcToEne(m)) {
        // Magic on the whole side is one choice, so its score goes into cell 0 alone.
        if (Main::isMgcAll(m)) {
            int sum = 0;
            for (int i = 0; i < Battler::SUU_MEMBER; ++i)
                sum = num::add(sum, getPrioMgcEne(g, a, Battler::getMember(eneGroup, i)));
            int n = Battler::getSuuAliveGroup(eneGroup);
            // Random hits count as the average per living target times the hits: a sum of 900 over
            // 4 targets with 2 hits gives 450.
            if (tgt == Main::TO_RND_ENES)
                sum = num::toInt(static_cast<double>(sum) * (n == 0 ? 0.0 : static_cast<double>(hits) / n));
            else
                sum = num::mul(sum, hits);
            row[0] = sum;
            // Few targets make wide magic less attractive: two left halve the score, one quarters
            // it.
            if (n < 3) row[0] = num::shr(row[0], 3 - n);
            penalise(g, a, row[0]);
        } else {
            for (int i = 0; i < Battler::SUU_MEMBER; ++i)
                if (p[0][static_cast<size_t>(i)] < KILL)
                    row[static_cast<size_t>(i)] =
                        num::add(row[static_cast<size_t>(i)],
                                 num::mul(hits, getPrioMgcEne(g, a, Battler::getMember(eneGroup, i))));
            // Runs over skipped and dead slots too. Their 0 falls below 0 by the magic's cost,
            // which keeps them out of the draw.
            for (int& c : row) penalise(g, a, c);
        }
    } else if (group != eneGroup) {
        if (Main::isMgcAll(m)) {
            for (int i = 0; i < Battler::SUU_MEMBER; ++i)
                addPrioMgcAite(g, a, Battler::getMember(group, i), row[0]);
            // Halved so that support for everyone does not win merely by adding up many members.
            row[0] >>= 1;
            penalise(g, a, row[0]);
        } else if (Main::isMgcToMe(m)) {
            int& c = row[static_cast<size_t>(no)];
            addPrioMgcAite(g, a, a, c);
            penalise(g, a, c);
        } else {
            for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
                int& c = row[static_cast<size_t>(i)];
                addPrioMgcAite(g, a, Battler::getMember(group, i), c);
                penalise(g, a, c);
            }
        }
    }
    // Magic further down the list counts less: position 3 keeps 7 tenths, position 9 one tenth.
    // Negative cells are left alone, as shrinking them would bring them closer to being chosen.
    if ((a.group == 0 || Main::getFlg(410)) && pos > 0)
        for (int& c : row)
            if (c > 0) c = static_cast<int>(num::floorDiv(num::mul64(c, 10 - pos), 10));
}

}  // namespace

// Fills prios with one row for the attack and one per magic entry, a column per target slot, then
// draws a cell and stores it as action, target and history. A type other than 0 leaves magic out.
void Battler::autoAction(int group, int no, int eneGroup, int type) {
    Battler& a = getMember(group, no);
    for (auto& r : prios) r.fill(0);
    for (int i = 0; i < SUU_MEMBER; ++i) {
        const Battler& t = getMember(eneGroup, i);
        // A weapon that strikes everyone adds all its targets into cell 0, making the attack a
        // single choice.
        addPrioAtkEne(a, t, prios[0][a.bukiAll ? 0 : static_cast<size_t>(i)]);
    }
    if (!a.isSilence() && type == 0) {
        for (int pos = 0; pos < SUU_AUTO_MGC; ++pos) {
            if (a.mgcs[static_cast<size_t>(pos)] < 0) break;
            try {
                scoreMagic(prios, a, no, group, eneGroup, pos);
            } catch (const GameError& e) {
                // A magic number outside the table leaves its row out of the choice.
                prios[static_cast<size_t>(pos + 1)].fill(-1);
                Main::log("<Battler#autoAction> mgc=" + std::to_string(a.mgcs[static_cast<size_t>(pos)]) +
                          " GameError " + e.what());
            }
        }
    }
    // Takes half of the best score off every cell, which drops weak choices and sharpens the rest.
    // Scores of 2000, 1200 and 900 become 1000, 200 and -100, so the odds are 5 to 1 and the third
    // is out.
    bool cut = a.group == 0 || Main::getFlg(410);
    if (cut) {
        int best = 0;
        for (const auto& r : prios)
            for (int c : r) best = std::max(best, c);
        int d = static_cast<int>(num::mul64(best, PAR_PRIO_HANI) / 100);
        for (auto& r : prios)
            for (int& c : r) c = num::add(c, -d);
    }
    // Summed in 64 bits, since many large cells together can pass the int range.
    int64_t total = 0;
    for (const auto& r : prios)
        for (int c : r)
            if (c >= 0) total += c;
    int x = Game::getRandomPlus(num::wrap(total));
    int cr = -1, cc = -1;
    // Walks the cells in the order they were summed and skips the same negative ones. With weights
    // 300 and 700, a draw of 350 leaves 50 after the first and stops at the second.
    for (int r = 0; r < SUU_PRIO_ROW && cr < 0; ++r)
        for (int c = 0; c < SUU_MEMBER; ++c) {
            int v = prios[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (v < 0) continue;
            x = num::add(x, -v);
            if (x <= 0) {
                cr = r;
                cc = c;
                break;
            }
        }
    // Nothing found, or a cell worth 0, both end in standing idle below.
    int val = cr >= 0 ? prios[static_cast<size_t>(cr)][static_cast<size_t>(cc)] : 0;
    if (val > 0 && cr == 0) {
        a.action = 0;
        // -1 as target means the whole group, -2 in the idle branch means no target.
        a.noAite = a.bukiAll ? -1 : cc;
        a.noAiteGroup = eneGroup;
        a.addHisMgc(-1);
    } else if (val > 0) {
        // Row 0 is the attack, so row cr belongs to magic entry cr - 1.
        int m = a.mgcs[static_cast<size_t>(cr - 1)];
        a.action = 1;
        a.noMgc = m;
        a.noAite = Main::isMgcAll(m) ? -1 : cc;
        a.noAiteGroup = Main::isMgcToEne(m) ? eneGroup : group;
        a.addHisMgc(m);
    } else {
        a.action = 3;
        a.noAite = -2;
        // Entering -1 for turns without magic ages the history, so the cut on a repeated magic
        // fades.
        a.addHisMgc(-1);
    }
}

}  // namespace orv
