/*
 * Holds a player-made dungeon: a list of floors, and a roster of monsters that encounter lists and
 * box guards refer to by index. A roster entry is either a companion slot of Main or a monster
 * owned here; getPal resolves both and gives null for one that is gone, which the summaries skip.
 * readyEncInf and readyItemInf store their figures in fields, so they have to run again after
 * floors, roster or companions change. validate goes through the whole model and returns the first
 * problem as text, or an empty string.
 */
#include "edit/Editor.h"

#include <algorithm>

#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Num.h"
#include "Pal.h"

namespace orv {
namespace {

// Gathers totals and highest values over the monsters added; one added twice counts twice. The
// totals are 64-bit, and only the averages are narrowed to int. Averages drop the fraction: levels
// 10, 11 and 13 give 34 / 3 = 11. With nothing added, put returns early to avoid dividing by zero,
// and all six outputs are 0.
struct Summary {
    int64_t lv = 0, plus = 0, sts = 0;
    int maxLv = 0, maxPlus = 0, maxSts = 0;
    int n = 0;
    void add(const Pal& p) {
        lv += p.getLv();
        plus += p.plus;
        sts += p.getStsKei();
        maxLv = std::max(maxLv, p.getLv());
        maxPlus = std::max(maxPlus, p.plus);
        maxSts = std::max(maxSts, p.getStsKei());
        ++n;
    }
    void put(int& avgLv, int& mxLv, int& avgPlus, int& mxPlus, int& avgSts, int& mxSts) const {
        avgLv = avgPlus = avgSts = 0;
        mxLv = maxLv;
        mxPlus = maxPlus;
        mxSts = maxSts;
        if (n <= 0) return;
        avgLv = num::wrap(lv / n);
        avgPlus = num::wrap(plus / n);
        avgSts = num::wrap(sts / n);
    }
};

// Builds the start of a message, such as "floor 2 box 0: ", with both numbers counted from 0; a
// negative box leaves the box out.
std::string at2(int f, int box) {
    std::string s = "floor " + std::to_string(f);
    if (box >= 0) s += " box " + std::to_string(box);
    return s + ": ";
}

// The stored size of index 0-9, or -1.
int sizeIx(int stored) {
    // Sizes rise in fives: 5 is index 0, 20 gives (20 - 5) / 5 = 3 and 50 gives 9, while 12 fails
    // the remainder test.
    if (stored < 5 || (stored - 5) % 5 != 0) return -1;
    int ix = (stored - 5) / 5;
    return ix < Floor::SUU_IX ? ix : -1;
}

std::string ownID() {
    return Main::playerID0 + std::to_string(Main::playerID1);
}

}  // namespace

Editor::Editor() = default;
Editor::~Editor() = default;

void Editor::init() {
    modeTest = 0;
    floors.clear();
    nm = Game::getString("nmmst");
    nanido = 2;
    mode = 0;
    type = 0;
    id = ownID();
    author = Main::playerNm;
    addFloor(std::make_unique<Floor>());
    enes.clear();
    for (size_t i = 0; i < Main::palSort.size(); ++i) {
        int slot = Main::palSort[i];
        // Skipping leaves a gap instead of closing up, so a roster index stays equal to the place
        // in palSort: if place 1 is skipped, place 2 still becomes roster index 2.
        if (slot < 0 || slot >= Main::SUU_PAL || !Main::isPal(slot)) continue;
        setPal(static_cast<int>(i), slot);
    }
}

bool Editor::isOwn() const {
    return !id.empty() && id == ownID();
}

std::string Editor::getMuzuStr() const {
    return Game::getStrAry("STR_MUZU", nanido).value_or("");
}

// ---- Floors ------------------------------------------------------------------------------------

void Editor::addFloor(std::unique_ptr<Floor> f) {
    floors.push_back(std::move(f));
}

void Editor::setFloor(int ix, std::unique_ptr<Floor> f) {
    // The bound is wider than MAX_FLOOR, so a model with too many floors can be held here and is
    // then turned down by validate. Growing the list fills the places between with null floors,
    // which is why the loops below test each floor.
    if (ix < 0 || ix >= MAX_FLOOR * 10) throw GameError("floor index out of range: " + std::to_string(ix));
    if (static_cast<size_t>(ix) >= floors.size()) floors.resize(static_cast<size_t>(ix) + 1);
    floors[static_cast<size_t>(ix)] = std::move(f);
}

// An index outside the list raises an error, while a gap left by setFloor gives null.
Floor* Editor::getFloor(int ix) const {
    return at(floors, ix, "floor").get();
}

// Removes floor ix and all floors after it: with 4 floors, delFloor(1) keeps only floor 0. A
// negative ix removes them all, and one past the end changes nothing.
void Editor::delFloor(int ix) {
    if (ix < 0) ix = 0;
    if (static_cast<size_t>(ix) < floors.size()) floors.resize(static_cast<size_t>(ix));
}

// ---- Roster ------------------------------------------------------------------------------------

bool Editor::isSet(int no) const {
    return no >= 0 && static_cast<size_t>(no) < enes.size() && enes[static_cast<size_t>(no)].isSet();
}

// The index must have passed isSet, because the entry is read without a check. The result can be
// null or a companion that has left, so callers test both before using it.
Pal* Editor::objectOf(int no) const {
    const Entry& e = enes[static_cast<size_t>(no)];
    if (e.own) return e.own.get();
    return at(Main::pals, e.slot, "companion slot").get();
}

Pal* Editor::getPal(int no) const {
    if (!isSet(no)) {
        Main::log("<Editor#getPal> no monster: no=" + std::to_string(no), true);
        return nullptr;
    }
    Pal* p = objectOf(no);
    // A slot entry keeps only the slot number, so what the slot holds is looked up at each call
    // and may have changed since setPal.
    if (!p || !p->ari()) {
        Main::log("<Editor#getPal> the companion has left: no=" + std::to_string(no), true);
        return nullptr;
    }
    return p;
}

// Lengthens the roster up to ix, so it is for writing only; use isSet to ask about an index. The
// reference lasts until enes changes its size again.
Editor::Entry& Editor::entry(int ix) {
    if (ix < 0 || ix >= Main::SUU_PAL + Main::SUU_AZK)
        throw GameError("roster index out of range: " + std::to_string(ix));
    if (static_cast<size_t>(ix) >= enes.size()) enes.resize(static_cast<size_t>(ix) + 1);
    return enes[static_cast<size_t>(ix)];
}

void Editor::setPal(int ix, int slot) {
    if (slot >= Main::SUU_PAL) throw GameError("companion slot out of range: " + std::to_string(slot));
    // e must not be used after the trimming below, which can remove this very entry.
    Entry& e = entry(ix);
    // Any negative slot is stored as -1, the value that the other setPal also uses for an entry
    // without a slot.
    e.slot = std::max(slot, -1);
    e.own.reset();
    // The length is the highest index set plus one.
    while (!enes.empty() && !enes.back().isSet()) enes.pop_back();
}

// The roster owns pal from here on. A monster owned at this index before is destroyed, so pointers
// to it from getPal end here.
void Editor::setPal(int ix, std::unique_ptr<Pal> pal) {
    Entry& e = entry(ix);
    e.slot = -1;
    e.own = std::move(pal);
    while (!enes.empty() && !enes.back().isSet()) enes.pop_back();
}

// ---- Summaries ---------------------------------------------------------------------------------

int Editor::getSuuItem() const {
    int n = 0;
    for (const auto& f : floors)
        if (f) n += f->getSuuItem();
    return n;
}

int Editor::getSuuItemKind(int itm) const {
    int n = 0;
    for (const auto& f : floors)
        if (f) n += f->getSuuItemKind(itm);
    return n;
}

int Editor::getCostItem() const {
    // Summed in 64 bits and narrowed once at the end, so the running total does not overflow an
    // int.
    int64_t sum = 0;
    for (const auto& f : floors)
        if (f) sum += f->getCostItem();
    return num::wrap(sum);
}

// Looks at the listed indexes without resolving them, so a companion that has left but is still
// listed gives true.
bool Editor::isAriMons() const {
    for (const auto& f : floors) {
        if (!f) continue;
        if (f->getSuuEne() > 0) return true;
        for (int j = 0; j < f->getSuuItem(); ++j)
            if (f->getItem(j).getSuuEne() > 0) return true;
    }
    return false;
}

// Box flags run on through the floors: with 3 and 5 boxes on floors 0 and 1, floor 2 starts at
// FIRST_FLG + 8. A null floor adds nothing, and an f past the end gives the number after the last
// box.
int Editor::getFirstFlg(int f) const {
    int n = FIRST_FLG;
    for (int i = 0; i < f && static_cast<size_t>(i) < floors.size(); ++i)
        if (floors[static_cast<size_t>(i)]) n += floors[static_cast<size_t>(i)]->getSuuItem();
    return n;
}

// Adds up the job sizes of a box's guards, the sum that validate holds to EdItem::MAX_SIZE. A
// guard whose companion has left adds 0.
int Editor::getSizeEnes(const EdItem& box) const {
    int n = 0;
    for (int k = 0; k < box.getSuuEne(); ++k)
        if (const Pal* p = getPal(box.getEne(k)))
            n += at(Main::INF_JOB, p->job, "job")[Main::IJ_SIZE].asInt();
    return n;
}

bool Editor::isKindItm(int kind) const {
    for (const auto& f : floors) {
        if (!f) continue;
        for (int j = 0; j < f->getSuuItem(); ++j)
            if (Main::getItmCol(f->getItem(j).getItem(), Main::II_KIND) == kind) return true;
    }
    return false;
}

// Covers box guards only, as isMonsEnc covers encounter lists only; the floors make no use of a
// roster index when both are false.
bool Editor::isMonsItm(int no) const {
    for (const auto& f : floors) {
        if (!f) continue;
        for (int j = 0; j < f->getSuuItem(); ++j)
            if (f->getItem(j).ariEne(no) >= 0) return true;
    }
    return false;
}

bool Editor::isMonsEnc(int no) const {
    return std::any_of(floors.begin(), floors.end(), [&](const auto& f) { return f && f->ariEne(no) >= 0; });
}

// A monster counts once for each floor that lists it: level 10 on two floors and level 40 on one
// average 60 / 3 = 20.
void Editor::readyEncInf() {
    Summary s;
    for (const auto& f : floors) {
        if (!f) continue;
        for (int k = 0; k < f->getSuuEne(); ++k)
            if (const Pal* p = getPal(f->getEne(k))) s.add(*p);
    }
    s.put(avgEneLv, maxEneLv, avgEnePlus, maxEnePlus, avgEneSts, maxEneSts);
}

// The same figures for box guards, counted once for each box they guard.
void Editor::readyItemInf() {
    Summary s;
    for (const auto& f : floors) {
        if (!f) continue;
        for (int j = 0; j < f->getSuuItem(); ++j) {
            const EdItem& box = f->getItem(j);
            for (int k = 0; k < box.getSuuEne(); ++k)
                if (const Pal* p = getPal(box.getEne(k))) s.add(*p);
        }
    }
    s.put(avgItemLv, maxItemLv, avgItemPlus, maxItemPlus, avgItemSts, maxItemSts);
}

// ---- Checking a model from outside -------------------------------------------------------------

std::string Editor::checkRoster(int no, const std::string& where) const {
    if (!isSet(no)) return where + "roster index " + std::to_string(no) + " not set";
    const Pal* o = objectOf(no);
    // A companion that has left is no error, as the summaries skip it too. objectOf is used
    // because getPal would log each such case.
    if (!o || !o->ari()) return "";
    const Pal& p = *o;
    std::string who = where + "roster " + std::to_string(no) + ": ";
    // validate indexes INF_JOB by this job without a further check, so the range has to be settled
    // here.
    if (p.job < 0 || static_cast<size_t>(p.job) >= Main::INF_JOB.size())
        return who + "job " + std::to_string(p.job) + " unknown";
    if (p.getLv() < 1 || p.getLv() > Pal::MAX_LV)
        return who + "level " + std::to_string(p.getLv()) + " outside 1-99";
    if (p.plus < 0 || p.plus > Pal::MAX_PLUS) return who + "plus " + std::to_string(p.plus) + " outside 0-99";
    return "";
}

std::string Editor::validate() const {
    if (floors.empty() || floors.size() > static_cast<size_t>(MAX_FLOOR))
        return std::to_string(floors.size()) + " floors, not 1-10";
    int boxes = 0;
    for (int fi = 0; fi < getSuuFloor(); ++fi) {
        const Floor* f = floors[static_cast<size_t>(fi)].get();
        std::string where = at2(fi, -1);
        if (!f) return where + "empty";
        if (sizeIx(f->getW()) < 0) return where + "width " + std::to_string(f->getW()) + " not 5-50 in fives";
        if (sizeIx(f->getH()) < 0)
            return where + "height " + std::to_string(f->getH()) + " not 5-50 in fives";
        if (f->getPos() < 0 || f->getPos() > 8)
            return where + "position " + std::to_string(f->getPos()) + " outside 0-8";
        if (f->getDiffIx() < 0 || f->getDiffIx() > 15)
            return where + "complexity " + std::to_string(f->getDiffIx()) + " outside 0-15";
        if (f->getLooks() < 0 || f->getLooks() > 4)
            return where + "looks " + std::to_string(f->getLooks()) + " outside 0-4";
        if (f->getEnc() < 10 || f->getEnc() > 100 || f->getEnc() % 10 != 0)
            return where + "encounter steps " + std::to_string(f->getEnc()) + " not 10-100 in tens";
        if (f->getSuuEne() > Floor::MAX_ENE)
            return where + std::to_string(f->getSuuEne()) + " encounter entries, more than 20";
        for (int k = 0; k < f->getSuuEne(); ++k) {
            int no = f->getEne(k);
            if (f->ariEne(no) != k) return where + "roster index " + std::to_string(no) + " listed twice";
            if (std::string e = checkRoster(no, where); !e.empty()) return e;
        }
        if (f->getSuuItem() > Floor::MAX_ITEM)
            return where + std::to_string(f->getSuuItem()) + " boxes, more than 16";
        for (int j = 0; j < f->getSuuItem(); ++j) {
            const EdItem& box = f->getItem(j);
            std::string wb = at2(fi, j);
            // This count runs on over all floors, so it limits the whole model, beside the limit
            // for each floor above.
            if (++boxes > MAX_ITEM) return wb + "more than 100 boxes";
            if (box.getItem() < 0 || box.getItem() >= Main::SUU_KIND_ITEM)
                return wb + "item " + std::to_string(box.getItem()) + " outside 0-255";
            if (box.getSuuEne() > EdItem::MAX_ENE)
                return wb + std::to_string(box.getSuuEne()) + " guards, more than 4";
            int size = 0;
            for (int k = 0; k < box.getSuuEne(); ++k) {
                int no = box.getEne(k);
                // ariEne gives the first position of an index, so another k means a repeat: in 4,
                // 7, 4 the last entry is found at 0, not 2.
                if (box.ariEne(no) != k) return wb + "roster index " + std::to_string(no) + " guards twice";
                if (std::string e = checkRoster(no, wb); !e.empty()) return e;
                const Pal* p = objectOf(no);
                // The job is known to be in range after checkRoster, and a guard that has left
                // takes no room.
                if (p && p->ari()) size += Main::INF_JOB[static_cast<size_t>(p->job)][Main::IJ_SIZE].asInt();
            }
            // Number and size are separate limits: two guards of size 3 pass the first but fail
            // here with 6.
            if (size > EdItem::MAX_SIZE)
                return wb + "guards of size " + std::to_string(size) + ", more than 5";
        }
    }
    return "";
}

}  // namespace orv
