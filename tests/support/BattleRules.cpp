#include "support/BattleRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "Battler.h"
#include "Main.h"
#include "Pal.h"
#include "Softkey.h"
#include "scene/SceneEvent.h"
#include "scene/ThreadBtl.h"

namespace orv::test {

namespace {

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string f; std::getline(in, f, '|');) out.push_back(f);
    return out;
}

}  // namespace

BattleRules::BattleRules() : btls0(Main::getVal(ThreadBtl::VAL_BTLS)) {}

void BattleRules::begin() {
    begun = true;
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < Battler::SUU_MEMBER; ++i) {
            const Battler& b = Battler::getMember(g, i);
            if (!b.isActive()) continue;
            hp[{g, i}] = b.getHp();
            exp[{g, i}] = b.exp;
        }
}

void BattleRules::feed(const std::vector<std::string>& traces) {
    for (; seen < traces.size(); ++seen) line(traces[seen]);
}

void BattleRules::line(const std::string& l) {
    const auto v = split(l);
    if (v.size() < 2 || (v[0] != "turn" && v[0] != "act" && v[0] != "aite" && v[0] != "msg")) return;
    if (!begun) {
        if (v[0] != "turn") return;
        begin();
    }
    lines.push_back(l);
    if (v[0] == "turn") {
        const Key k{std::stoi(v[1]), std::stoi(v[2])};
        if (v.size() > 3 && v[3] == "rep") {
            // Extra actions follow their own battler's turn, nobody between, up to its size.
            EXPECT_EQ(std::pair(k.g, k.s), std::pair(turn.g, turn.s)) << l;
            const Battler& b = Battler::getMember(k.g, k.s);
            EXPECT_LT(++reps, b.infJob->numOr0(Main::IJ_SIZE)) << l;
        } else {
            reps = 0;
        }
        turn = aite = k;
    } else if (v[0] == "act") {
        actor = {std::stoi(v[1]), std::stoi(v[2])};
        action = std::stoi(v[3]);
        if (actor.g == 0 && actor.s == 0 && action == Battler::ACT_MGC && v.size() == 5 &&
            std::stoi(v[4]) == ThreadBtl::NO_MGC_REVIBE) {
            // The revival after a defeat: cast from slot 0, knocked out or not, at no turn. The
            // defeat's clean-up took a soft-key pair that the rest of the battle goes without.
            actDepth = Softkey::getSuu();
            return;
        }
        const Battler& b = Battler::getMember(actor.g, actor.s);
        shiftSeen = b.ups[Main::STS_ATK] != 0;
        EXPECT_TRUE(b.isAlive() && !b.isCold()) << l;
        EXPECT_FALSE(fallen.count(actor)) << l;
        EXPECT_EQ(std::pair(actor.g, actor.s), std::pair(turn.g, turn.s)) << l;
        // Whatever the command input pushed is gone again by the action: every action sees the
        // soft keys as deep as an enemy's does.
        if (actDepth < 0) actDepth = Softkey::getSuu();
        EXPECT_EQ(Softkey::getSuu(), actDepth) << l;
    } else if (v[0] == "aite") {
        aite = {std::stoi(v[1]), std::stoi(v[2])};
        if (aite.g >= 0 && aite.s >= 0 && Battler::getMember(aite.g, aite.s).ups[Main::STS_DEF] != 0)
            shiftSeen = true;
        crt = false;
    } else if (v[1] == "crthit") {
        crt = true;
    } else if (v[1] == "valdmg" || v[1] == "sickdmg") {
        const int dmg = std::stoi(v.back());
        const Key k = v[1] == "sickdmg" ? turn : aite;
        const Battler& at = Battler::getMember(actor.g, actor.s);
        const Battler& df = Battler::getMember(k.g, k.s);
        // Read after the frame: shifts may have run out since the hit, and a knocked-out target has
        // lost what raised its defence. The formula is checked where neither can have happened.
        const bool shifted =
            at.ups[Main::STS_ATK] != 0 || df.ups[Main::STS_DEF] != 0 || shiftSeen || df.getHp() == 0;
        if (v[1] == "valdmg" && action == Battler::ACT_ATK && !shifted) {
            const int want =
                Battler::getDmg(Battler::getMember(actor.g, actor.s), Battler::getMember(k.g, k.s));
            EXPECT_EQ(dmg, crt ? want * 2 : want) << l;
        }
        hp[k] = std::max(0, hp[k] - dmg);
        aite = k;
        if (k.g == 1 && v[1] == "valdmg" && onEnemyHit) onEnemyHit(k.s, dmg);
    } else if (v[1] == "uphp") {
        const Battler& b = Battler::getMember(aite.g, aite.s);
        hp[aite] = std::min(b.getSts(Main::STS_MHP), hp[aite] + std::stoi(v.back()));
        if (hp[aite] > 0) fallen.erase(aite);
    } else if (v[1] == "rcvsick0") {
        // Revived with a share of the HP.
        fallen.erase(aite);
        hp[aite] = Battler::getMember(aite.g, aite.s).getHp();
        EXPECT_GT(hp[aite], 0) << l;
    } else if (v[1] == "aitedie") {
        EXPECT_FALSE(fallen.count(aite)) << l;
        EXPECT_EQ(hp[aite], 0) << l;
        fallen.insert(aite);
        if (aite.g == 1) {
            ++enemyFalls;
            expSum += exp[aite];
            exp[aite] >>= 1;
        }
    }
}

void BattleRules::end(const ThreadBtl& t) {
    EXPECT_TRUE(begun);
    EXPECT_TRUE(t.isEnded());
    for (const auto& [k, h] : hp) EXPECT_EQ(Battler::getMember(k.g, k.s).getHp(), h) << k.g << "/" << k.s;
    EXPECT_EQ(t.eneExp, expSum);
    // The battle ends when the first side is empty; the party is tested first.
    const bool partyGone = !Battler::aliveGroup(0), enemiesGone = !Battler::aliveGroup(1);
    if (t.btlResult != 2) {
        EXPECT_TRUE(partyGone || enemiesGone);
        EXPECT_EQ(t.btlResult, partyGone ? 1 : 0);
    }
    // A recruit joins whole; the write-back passes over its slot.
    if (t.skipPos >= 0 && Main::isPal(t.skipPos)) {
        const Pal& p = *Main::getPal(t.skipPos);
        EXPECT_EQ(p.getHp(), p.getSts(Main::STS_MHP));
        EXPECT_EQ(p.getMp(), p.getSts(Main::STS_MMP));
    }
    // A victory over enemies that all fled counts no battle.
    if (t.btlResult == 0 && enemyFalls == 0 && t.isRec) {
        EXPECT_EQ(Main::getVal(ThreadBtl::VAL_BTLS), btls0);
    }
    EXPECT_EQ(Main::msgErr, "");
}

}  // namespace orv::test
