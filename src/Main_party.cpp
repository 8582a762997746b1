// Party and companion rules of the registry.
#include "GameError.h"
#include "Main.h"
#include "Pal.h"

namespace orv {

// Keeps the companions in fixed slots and moves them between those slots and a separate store.
// After initPals each slot holds a Pal object, and whether it is occupied is asked of the object;
// a store entry is null when free. palSort lists slot numbers in order with -1 for a free entry,
// and flgBtl marks who is in the party. setPal keeps both in step when a companion joins or
// leaves, and the store transfers go through it.
std::array<std::unique_ptr<Pal>, Main::SUU_PAL> Main::pals;
std::array<std::unique_ptr<Pal>, Main::SUU_AZK> Main::azks;

namespace {

// The size belongs to the job, not to the companion, so p.job must already name a row of INF_JOB.
int sizeOf(const Pal& p) {
    return at(Main::INF_JOB, p.job, "job")[Main::IJ_SIZE].asInt();
}

}  // namespace

void Main::makePlayState() {
    easyHard = -1;
    vals.clear();
    numVerSave = 2.45;
    initPals();
    initItems();
    initItmSort();
    for (auto& l : aryItmSort) l.clear();
}

// Replaces the Pal objects, so pointers obtained earlier from getPal or azk2pal dangle afterwards.
void Main::initPals() {
    palSort.fill(-1);
    for (auto& p : pals) p = std::make_unique<Pal>();
    for (auto& a : azks) a.reset();
}

// The slot keeps ownership of the result. An unoccupied slot still returns its object; the
// exception means that initPals has not run.
Pal* Main::getPal(int no) {
    Pal* p = at(pals, no, "companion slot").get();
    if (!p) throw GameError("companion slots not made");
    return p;
}

bool Main::isPal(int no) {
    const Pal* p = at(pals, no, "companion slot").get();
    return p && p->ari();
}

// With val true the companion's data must already be in the slot, since its job and items are read
// here. With val false the slot is released and its entry in palSort closed up.
void Main::setPal(int no, bool val, bool skipParty) {
    Pal& pal = *getPal(no);
    if (val) {
        for (int& e : palSort) {
            if (e != -1) continue;
            e = no;
            break;
        }
        // Cleared before the sums below, which would otherwise count this companion already and
        // add its size twice.
        pal.flgBtl = false;
        if (!skipParty) pal.flgBtl = getSizeBtl() + sizeOf(pal) <= MAX_SIZE && getSuuBtl() < SUU_PARTY;
        for (int ix = 0; ix < Pal::SUU_ITEM; ++ix) {
            int item = pal.getItem(ix);
            if (item >= 0) at(isGetItm, item, "item") = true;
        }
        return;
    }
    for (size_t i = 0; i < palSort.size(); ++i) {
        if (palSort[i] != no) continue;
        // Moves the later entries up to keep the order: taking 2 out of 4, 2, 7, -1 leaves 4, 7,
        // -1, -1.
        for (size_t j = i; j + 1 < palSort.size(); ++j) palSort[j] = palSort[j + 1];
        palSort.back() = -1;
        break;
    }
    pal.goodbye();
    pal.flgBtl = false;
    // If the last party member has left, the first remaining companion in palSort order takes its
    // place, so the party is not empty while someone is there.
    if (getSuuBtl() > 0) return;
    for (int e : palSort) {
        if (e >= 0 && e < SUU_PAL && isPal(e)) {
            pals[static_cast<size_t>(e)]->flgBtl = true;
            break;
        }
    }
}

int Main::getSuuPal() {
    int n = 0;
    for (int i = 0; i < SUU_PAL; ++i) n += isPal(i);
    return n;
}

int Main::getEmptyPos() {
    for (int i = 0; i < SUU_PAL; ++i)
        if (!isPal(i)) return i;
    return -1;
}

int Main::getSuuAlive() {
    int n = 0;
    for (int i = 0; i < SUU_PAL; ++i) n += isPal(i) && pals[static_cast<size_t>(i)]->isAlive();
    return n;
}

int Main::getSuuAliveParty() {
    int n = 0;
    for (int i = 0; i < SUU_PAL; ++i)
        n += isPal(i) && pals[static_cast<size_t>(i)]->isAlive() && pals[static_cast<size_t>(i)]->flgBtl;
    return n;
}

int Main::getSuuBtl() {
    int n = 0;
    for (int i = 0; i < SUU_PAL; ++i) n += isPal(i) && pals[static_cast<size_t>(i)]->flgBtl;
    return n;
}

int Main::getSizeBtl() {
    int n = 0;
    for (int i = 0; i < SUU_PAL; ++i)
        if (isPal(i) && pals[static_cast<size_t>(i)]->flgBtl) n += sizeOf(*pals[static_cast<size_t>(i)]);
    return n;
}

int Main::getSizeAll() {
    int n = 0;
    for (int i = 0; i < SUU_PAL; ++i)
        if (isPal(i)) n += sizeOf(*pals[static_cast<size_t>(i)]);
    return n;
}

void Main::recovParty() {
    int n = 0;
    for (int i = 0; i < SUU_PAL; ++i) {
        if (!isPal(i)) continue;
        Pal& p = *pals[static_cast<size_t>(i)];
        // The counter moves only for party members, and those beyond SUU_PARTY are dropped. The
        // ones kept are the first by slot number, not by palSort.
        if (p.flgBtl && ++n > SUU_PARTY) p.flgBtl = false;
    }
}

// Refills party members in palSort order, fallen ones included. Without needAll it stops after the
// first.
void Main::reliveParty(bool needAll) {
    for (int e : palSort) {
        if (e < 0 || e >= SUU_PAL || !isPal(e)) continue;
        Pal& p = *pals[static_cast<size_t>(e)];
        if (!p.flgBtl) continue;
        p.setHp(p.getSts(0));
        p.setMp(p.getSts(1));
        if (!needAll) return;
    }
}

void Main::pal2azk(int no) {
    size_t to = 0;
    while (to < azks.size() && azks[to]) ++to;
    if (to == azks.size() || !isPal(no)) {
        log("<Main#pal2azk> no room or no companion: no=" + std::to_string(no));
        return;
    }
    Pal& pal = *pals[static_cast<size_t>(no)];
    // Equipment comes off before the copy is made, so the stored companion does not keep it. The
    // copy in turn must be made before setPal releases the slot.
    equipOffAll(pal);
    auto copy = std::make_unique<Pal>();
    copy->copyFromPal(pal);
    copy->flgBtl = false;
    azks[to] = std::move(copy);
    setPal(no, false);
    recovPalSort();
}

// Returns the slot's companion, or null when the index holds nothing or no slot is free; in both
// cases the store is unchanged. On success, later store indexes drop by one.
Pal* Main::azk2pal(int ix) {
    if (ix < 0 || ix >= SUU_AZK || !azks[static_cast<size_t>(ix)]) {
        log("<Main#azk2pal> no stored companion: ix=" + std::to_string(ix));
        return nullptr;
    }
    int no = getEmptyPos();
    if (no < 0) return nullptr;
    Pal& pal = *pals[static_cast<size_t>(no)];
    pal.copyFromPal(*azks[static_cast<size_t>(ix)]);
    for (size_t j = static_cast<size_t>(ix); j + 1 < azks.size(); ++j) azks[j] = std::move(azks[j + 1]);
    // Needed when ix is the last entry: the loop above does not run then, and this alone frees it.
    azks.back().reset();
    // Must follow the copy, as setPal reads the slot's data. The third argument keeps the
    // companion out of the party.
    setPal(no, true, true);
    recovPalSort();
    return &pal;
}

int Main::getSuuAzk() {
    int n = 0;
    for (const auto& a : azks) n += a != nullptr;
    return n;
}

// Clears entries for empty slots, then repeats of an earlier entry. Gaps are not closed: 4, 4, 2
// becomes 4, -1, 2, and the next companion to join takes the gap.
void Main::recovPalSort() {
    for (int& e : palSort)
        if (e < 0 || e >= SUU_PAL || !isPal(e)) e = -1;
    for (size_t i = 0; i < palSort.size(); ++i) {
        if (palSort[i] < 0) continue;
        for (size_t j = i + 1; j < palSort.size(); ++j)
            if (palSort[j] == palSort[i]) palSort[j] = -1;
    }
}

}  // namespace orv
