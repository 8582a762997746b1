// Whether a defeated monster may join, the recruit roll, turning an enemy row into a companion with
// a name no other companion bears, and letting a companion go.
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Pal.h"
#include "U16.h"

namespace orv {

namespace {

constexpr int FLG_TAIJIN = 410;

const Row& eneRow(int ene) {
    return at(Main::ENE_INF, ene, "enemy");
}

}  // namespace

int Main::isOk2Pal0(int ene) {
    if (getFlg(FLG_TAIJIN)) return -1;
    log("isOk2Pal0 0 ene=" + std::to_string(ene));
    const Row& row = eneRow(ene);
    const int job = row[IE_JOB].asInt();
    for (int i = 0; i < SUU_PAL; ++i)
        if (isPal(i) && pals[static_cast<size_t>(i)]->job == job) return -1;
    if (isEne(job, IS_ENE_RES)) return -2;
    const Cell& l = row[IE_PAL];
    if (l.isNull()) return 0;
    if (l[0] == -100) return -5;
    if (l.size() > 1 && l[1] >= 0 && !getFlg(l[1])) return -3;
    if (l.size() > 2 && l[2] >= 0 && !isEne(job, l[2])) return -4;
    return 0;
}

int Main::isOk2PalPar(int ene, int par) {
    if (getFlg(FLG_TAIJIN)) return -101;
    if (nowMap < 0) return -102;
    const int code = isOk2Pal0(ene);
    if (code < 0) return code;
    const Cell& l = eneRow(ene)[IE_PAL];
    int64_t chance = par;
    if (!l.isNull()) chance = int64_t{par} + par + l[0];
    // While at most one job has ever joined, every roll succeeds.
    if (getSuuEneAll(IS_ENE_PAL) < 2) chance = 100;
    log("Main#isOk2PalPar OK par=" + std::to_string(chance));
    return Game::getRandomPlus(100) < chance ? 0 : -100;
}

void Main::ene2pal(int ene, int pos, bool skipParty) {
    const Row& row = eneRow(ene);
    const int job = row[IE_JOB].asInt();
    const std::string nm = getUniqueName(Game::getStrCut(at(NM_JOB, job, "job name"), LEN_NM));
    Pal& p = *getPal(pos);
    p.init(job, nm, false);
    const int lv = row[IE_LV].asInt();
    p.setLv(lv);
    p.setLvBonus();
    p.exp = p.getExpOfLv(lv);
    p.setHp(999);
    p.setMp(999);
    log("<ene2pal> ene=" + std::to_string(ene) + " pos=" + std::to_string(pos) +
        " hp=" + std::to_string(p.getHp()) + " / " + std::to_string(p.getSts(STS_MHP)));
    setPal(pos, true, skipParty);
    recovPalSort();
}

void Main::setFirstEquip(int, int) {}

std::string Main::getUniqueName(const std::string& nm) {
    if (isUniqueName(nm)) return nm;
    const std::string stem = u16::length(nm) >= static_cast<size_t>(LEN_NM) ? u16::cut(nm, LEN_NM - 1) : nm;
    std::string cand;
    for (char c : UNIQUE_NM) {
        cand = stem + c;
        if (isUniqueName(cand)) return cand;
    }
    return cand;
}

bool Main::isUniqueName(const std::string& nm) {
    for (int i = 0; i < SUU_PAL; ++i)
        if (isPal(i) && pals[static_cast<size_t>(i)]->nm == nm) return false;
    const int n = std::min(getSuuAbleAzk(), SUU_AZK);
    for (int i = 0; i < n; ++i) {
        const Pal* a = azks[static_cast<size_t>(i)].get();
        if (a && a->ari() && a->nm == nm) return false;
    }
    return true;
}

void Main::goodbye(int pos) {
    log("<Main#goodbye> pos=" + std::to_string(pos));
    equipOffAll(*getPal(pos));
    setPal(pos, false);
    recovPalSort();
}

}  // namespace orv
