// Job statistics, reward scaling, bestiary marks and the new-game companions.
#include <algorithm>
#include <cmath>

#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Num.h"
#include "Pal.h"

namespace orv {

namespace {

// Static job data, bestiary marks and reward scaling for Main, plus the setup of the starting
// companions. Lookups read the loaded tables and interpolate or join what they find. The bestiary
// is a bit mask per job in isEncEne: initReki sizes it to the job table, onEne and offEne change
// bits through eneEntry, and isEne reads them. setFirstJob turns FIRST_JOB rows into ready
// companions, so the tables must be loaded before it runs.
std::string joinNames(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) {
        if (n.empty()) continue;
        if (!s.empty()) s += ", ";
        s += n;
    }
    return s;
}

// The bestiary entry of a job, growing the list up to the job table.
int& eneEntry(int job) {
    // The limit is the longer of the two lists, so marks held past the end of the job table stay
    // reachable instead of throwing.
    if (job < 0 || static_cast<size_t>(job) >= std::max(Main::INF_JOB.size(), Main::isEncEne.size()))
        throw GameError("bestiary: job out of range: " + std::to_string(job));
    if (static_cast<size_t>(job) >= Main::isEncEne.size())
        Main::isEncEne.resize(static_cast<size_t>(job) + 1, 0);
    return Main::isEncEne[static_cast<size_t>(job)];
}

int valAt(size_t no) {
    return no < Main::vals.size() ? Main::vals[no] : 0;
}

// val + floor(val * p / 100) in 64 bits.
int64_t addPer(int64_t val, int n) {
    static constexpr std::array<int, 12> PER{0, 20, 30, 40, 50, 60, 68, 75, 80, 84, 87, 89};
    // Past the table each step adds one point: n = 11 gives 89, n = 12 gives 90, n = 22 gives 100.
    // A negative n adds nothing.
    int64_t p = n < 0 ? 0 : n < 12 ? PER[static_cast<size_t>(n)] : 89 + (int64_t{n} - 11);
    return val + num::floorDiv(val * p, 100);
}

}  // namespace

int Main::getJobStsByLv(int job, int ix, int lv) {
    const auto& row = at(STS_JOB, job, "job");
    if (ix < 0 || ix >= SUU_STS) throw GameError("stat out of range: " + std::to_string(ix));
    // A row of seven or fewer cells holds one fixed value per stat, so the level is ignored.
    if (row.size() <= 7) return at(row, ix, "stat");
    int64_t a = at(row, ix, "stat");
    int64_t b = at(row, 7 + ix, "stat");
    // Linear between level 1 (a) and level 99 (b), rounded down: a = 10, b = 108, lv = 50 gives 10
    // + 98 * 49 / 98 = 59.
    return num::toInt(
        std::floor(static_cast<double>(a) + static_cast<double>((b - a) * (int64_t{lv} - 1)) / 98));
}

std::string Main::getKeiNmsByJob(int job) {
    std::vector<std::string> names;
    for (int e : at(INF_JOB, job, "job")[IJ_KEITOU].ints())
        names.push_back(Game::getStrAry("NM_KEITOU", e).value_or(""));
    return joinNames(names);
}

std::string Main::getMgcNmsByJob(int job, int from, int count) {
    if (job < 0 || static_cast<size_t>(job) >= MGC_JOB.size()) return "";
    const auto& list = MGC_JOB[static_cast<size_t>(job)];
    std::vector<std::string> names;
    // The list holds pairs with the magic number first; an incomplete last pair is skipped. The
    // 64-bit counter keeps from + count from overflowing.
    for (int64_t k = std::max(from, 0);
         k < int64_t{from} + count && static_cast<size_t>(2 * k + 1) < list.size(); ++k) {
        int m = list[static_cast<size_t>(2 * k)];
        if (m >= 0 && static_cast<size_t>(m) < NM_MGC.size()) names.push_back(NM_MGC[static_cast<size_t>(m)]);
    }
    return joinNames(names);
}

int Main::getSuuAbleAzk() {
    return std::min(SUU_AZK, SUU_ABLE_AZK + getItem(NO_ITEM_CAPA));
}

int Main::getSuuAbleAzk200313() {
    return std::min(50, SUU_ABLE_AZK + getItem(NO_ITEM_CAPA));
}

bool Main::isEne(int job, int mask) {
    if (job < 0 || static_cast<size_t>(job) >= isEncEne.size()) return false;
    return (isEncEne[static_cast<size_t>(job)] & mask) != 0;
}

void Main::onEne(int job, int mask) {
    eneEntry(job) |= mask;
}

void Main::offEne(int job, int mask) {
    // For masks within 0 to 255 this clears the given bits and also drops anything above the low
    // eight: mask 4 leaves 251.
    eneEntry(job) &= 255 - mask;
}

bool Main::isTate() {
    return ptnHaichi == 6 || ptnHaichi == 7;
}

// The bonuses compound, so their order affects rounding: val 100 with easyHard 1 gives 150, a 1 in
// vals[37] makes it 180, and a 2 in vals[38] makes it 234.
int Main::getValOfGameLv(int val) {
    int64_t v = val + static_cast<int64_t>(std::floor(static_cast<double>(val) * easyHard * 0.5));
    v = addPer(v, valAt(37));
    v = addPer(v, valAt(38));
    return num::wrap(std::min<int64_t>(v, Pal::MAX_EXP));
}

int Main::addPerOf(int val, int n) {
    return num::wrap(addPer(val, n));
}

int Main::getActFace(int) {
    return 0;
}

void Main::initReki() {
    isEncEne.assign(INF_JOB.size(), 0);
}

void Main::setFirstJob() {
    for (size_t i = 0; i < FIRST_JOB.size() && i < static_cast<size_t>(SUU_PAL); ++i) {
        const auto& e = FIRST_JOB[i];
        // An empty row leaves this companion as it was and does not mark it as present.
        if (e.empty()) continue;
        Pal& p = *pals[i];
        int no = static_cast<int>(i);
        p.init(at(e, 0), Game::getStrAry("NM_PAL", no).value_or(""), false);
        p.setLv(at(e, 1));
        p.setLvBonus();
        p.exp = p.getExpOfLv(e[1]);
        p.setHp(999);
        p.setMp(999);
        for (int slot = 0; slot < Pal::SUU_ITEM; ++slot) {
            // Item cells start at column 3; a negative one leaves the slot untouched.
            int item = at(e, 3 + slot);
            if (item >= 0) p.setItem(slot, item);
        }
        setPal(no, true);
    }
}

}  // namespace orv
