// The item bag, equipment and the sorted item lists.
#include <algorithm>
#include <climits>

#include "GameError.h"
#include "Main.h"
#include "Pal.h"

namespace orv {

namespace {

// Shared empty list, so that getItmList can return a reference when a cell holds no list.
const std::vector<int> NO_LIST;

int kindOf(int no) {
    return Main::getItmCol(no, Main::II_KIND);
}

// The sort list of an item: 0 usable items, 1 weapons, 2-5 armour by slot, 6 the rest.
int sortListOf(int no) {
    switch (kindOf(no)) {
        case 3:
        case 4:
        case 5:
            return 0;
        case 0:
            return 1;
        // The armour slot is shifted by one: slot 3 goes to list 4. A slot outside 1 to 4 falls in
        // with the rest.
        case 1: {
            int pos = Main::getItmCol(no, Main::II_POS);
            return pos >= 1 && pos <= 4 ? pos + 1 : 6;
        }
        default:
            return 6;
    }
}

}  // namespace

// ---- Stock -------------------------------------------------------------------------------------

void Main::initItems() {
    itms.fill(0);
    isGetItm.fill(false);
}

bool Main::ariItem(int no) {
    return at(isGetItm, no, "item");
}

int Main::getItem(int no) {
    return at(itms, no, "item");
}

// Setting 0 empties the stock but leaves the obtained flag as it was.
void Main::setItem(int no, int val) {
    at(itms, no, "item") = std::clamp(val, 0, MAX_SUU_ITEM);
    if (val != 0) isGetItm[static_cast<size_t>(no)] = true;
}

// Meant for amounts of 0 or more, as just the upper limit is applied; calcItem takes both signs.
// The sum is formed in 64 bits so that a huge amount cannot overflow: 95 plus 10 ends at 99.
void Main::addItem(int no, int val) {
    int& s = at(itms, no, "item");
    s = static_cast<int>(std::min<int64_t>(int64_t{s} + val, MAX_SUU_ITEM));
    isGetItm[static_cast<size_t>(no)] = true;
}

// The obtained flag stays set, so an item used up still appears in the sorted lists with a stock
// of 0.
void Main::decItem(int no, int val) {
    int& s = at(itms, no, "item");
    s = static_cast<int>(std::max<int64_t>(int64_t{s} - val, 0));
}

void Main::calcItem(int no, int val) {
    int& s = at(itms, no, "item");
    s = static_cast<int>(std::clamp<int64_t>(int64_t{s} + val, 0, MAX_SUU_ITEM));
    isGetItm[static_cast<size_t>(no)] = true;
}

// ---- Item rows ---------------------------------------------------------------------------------

int Main::getItmCol(int no, int col) {
    const Row& row = at(INF_ITM, no, "item");
    if (col < 0 || static_cast<size_t>(col) >= row.size() || row[col].type() != Cell::Type::Num) return 0;
    return row[col].asInt();
}

const std::vector<int>& Main::getItmList(int no, int col) {
    const Row& row = at(INF_ITM, no, "item");
    if (col < 0 || static_cast<size_t>(col) >= row.size() || row[col].type() != Cell::Type::List)
        return NO_LIST;
    return row[col].ints();
}

int Main::getItmSts(int no, int ix) {
    if (!isEquip(no)) return 0;
    const auto& list = getItmList(no, II_STS);
    return ix >= 0 && static_cast<size_t>(ix) < list.size() ? list[static_cast<size_t>(ix)] : 0;
}

// Here -1 means no stone; the sign test comes first so that an empty slot's -1 can be passed in.
int Main::getItmStone(int no) {
    if (no < 0 || kindOf(no) != 1) return -1;
    int st = getItmCol(no, II_STONE);
    return st >= 0 && st < SUU_STS ? st : -1;
}

// ---- Equipment ---------------------------------------------------------------------------------

bool Main::isEquip(int no) {
    int k = kindOf(no);
    return k == 0 || k == 1;
}

// Accepts any number, including the -1 of an empty slot. Armour returns its slot straight from the
// row, so callers compare it with Pal::SUU_ITEM before using it.
int Main::getEquipAt(int no) {
    if (no < 0 || static_cast<size_t>(no) >= INF_ITM.size()) return -1;
    switch (kindOf(no)) {
        case 0:
            return 0;
        case 1:
            return getItmCol(no, II_POS);
        default:
            return -1;
    }
}

int Main::getTotalEquip(int no) {
    if (!isEquip(no)) return 0;
    int64_t sum = 0;
    for (int i = 0; i < SUU_STS; ++i) sum += getItmSts(no, i);
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

std::vector<int> Main::getPalsItmEquip(int no) {
    std::vector<int> res;
    int pos = getEquipAt(no);
    if (pos < 0 || pos >= Pal::SUU_ITEM) return res;
    for (int i = 0; i < SUU_PAL; ++i)
        if (isPal(i) && pals[static_cast<size_t>(i)]->getItem(pos) == no) res.push_back(i);
    return res;
}

int Main::getSuuItmEquip(int no) {
    return static_cast<int>(getPalsItmEquip(no).size());
}

// The result follows the order of palSort, whose negative entries are skipped.
std::vector<int> Main::getPalsOkJob(int noItm) {
    std::vector<int> out;
    for (int no : palSort)
        if (no >= 0 && isPal(no) && okJobPal(no, noItm)) out.push_back(no);
    return out;
}

// Fills every entry of aryUpSts, with 0 when there is no companion, slot or worn piece, so that no
// values of the previous selection remain.
void Main::setUpStsWorn(int noPal, int pos) {
    const Pal* p = noPal >= 0 && noPal < SUU_PAL && isPal(noPal) ? getPal(noPal) : nullptr;
    const int worn = p && pos >= 0 && pos < Pal::SUU_ITEM ? p->getItem(pos) : -1;
    for (int i = 0; i < SUU_STS; ++i) aryUpSts[static_cast<size_t>(i)] = worn >= 0 ? getItmSts(worn, i) : 0;
}

int Main::getSuuItmEquipParty(int no) {
    int n = 0;
    for (int i : getPalsItmEquip(no))
        if (pals[static_cast<size_t>(i)]->flgBtl) ++n;
    return n;
}

int Main::getEquip(int noPal, int pos) {
    return getPal(noPal)->getItem(pos);
}

// The caller must make sure that at least one noItm is in stock: decItem stops at 0 and does not
// report a shortage.
bool Main::equip(int noPal, int noItm) {
    Pal& pal = *getPal(noPal);
    int pos = getEquipAt(noItm);
    if (pos < 0 || pos >= Pal::SUU_ITEM) throw GameError("not equipment: " + std::to_string(noItm));
    int old = pal.getItem(pos);
    // Refuses before anything has changed when the worn piece would not fit back into a full
    // stock. The same item is exempt, because one leaves first: 99 goes to 98 and back to 99.
    if (old >= 0 && old != noItm && getItem(old) >= MAX_SUU_ITEM) return false;
    // The new piece leaves the stock before the worn one returns: at 99 the return would
    // otherwise be cut off by the cap.
    decItem(noItm, 1);
    pal.setItem(pos, noItm);
    if (old >= 0) addItem(old, 1);
    // A piece that lowers the maxima must not leave HP or MP above them.
    pal.setHp(pal.getHp());
    pal.setMp(pal.getMp());
    return true;
}

bool Main::equipOff(Pal& pal, int pos) {
    int no = pal.getItem(pos);
    if (no < 0) return false;
    addItem(no, 1);
    pal.setItem(pos, -1);
    return true;
}

void Main::equipOffAll(Pal& pal) {
    for (int pos = 0; pos < Pal::SUU_ITEM; ++pos) equipOff(pal, pos);
}

// The flag decides how the list is read: set, it names the job lines that may use the item; clear,
// those that may not. With list {2, 5} and a job of lines {5, 7}, a set flag allows the item and a
// clear one forbids it. An empty list leaves the answer to the flag alone.
bool Main::okJob(int job, int noItm) {
    const auto& jobs = getItmList(noItm, II_JOB);
    bool flg = getItmCol(noItm, II_JOB_FLG) != 0;
    if (jobs.empty()) return flg;
    const auto& keis = at(INF_JOB, job, "job")[IJ_KEITOU].ints();
    // A job without lines is refused an item that has a list, even when that list names
    // exclusions.
    if (keis.empty()) return false;
    bool listed = std::any_of(keis.begin(), keis.end(),
                              [&](int k) { return std::find(jobs.begin(), jobs.end(), k) != jobs.end(); });
    return listed == flg;
}

bool Main::okJobPal(int noPal, int noItm) {
    return okJob(getPal(noPal)->job, noItm);
}

// ---- Prices and use ----------------------------------------------------------------------------

int Main::getBuyPriceOfInf(const Row& row) {
    auto num = [&](int col) {
        return static_cast<size_t>(col) < row.size() && row[col].type() == Cell::Type::Num ? row[col].asInt()
                                                                                           : 0;
    };
    int64_t price = num(II_PRICE);
    if (num(II_KIND) == 5) price *= 100;
    return static_cast<int>(std::clamp<int64_t>(price, INT_MIN, INT_MAX));
}

int Main::getBuyPrice(int no) {
    return getBuyPriceOfInf(at(INF_ITM, no, "item"));
}

bool Main::usableItmField(int no) {
    // These items are usable whatever their kind, so they are tested before the kind can rule them
    // out.
    if (no == NO_ITEM_KEIZU0 ||
        std::find(NO_ITEM_HIHOUS.begin(), NO_ITEM_HIHOUS.end(), no) != NO_ITEM_HIHOUS.end())
        return true;
    int k = kindOf(no);
    if (k == 0 || k == 1 || k == 7) return false;
    // Kind 3 is judged by the magic it carries; the remaining kinds are asked about as entry 0.
    return usableMgcField(k == 3 ? getItmCol(no, II_MGC) : 0);
}

bool Main::usableItmBtl(int no) {
    int k = kindOf(no);
    if (k != 2 && k != 3 && k != 4) return false;
    return usableMgcBtl(k == 3 ? getItmCol(no, II_MGC) : 0);
}

std::string Main::getExItm(int no) {
    const std::string& ex = at(EX_ITM, no, "item");
    // An item of kind 3 without a text of its own borrows the one of its magic.
    if (ex.empty() && kindOf(no) == 3) return at(EX_MGC, getItmCol(no, II_MGC), "magic");
    return ex;
}

// ---- Sorting -----------------------------------------------------------------------------------

int Main::ItmSort::key(std::string_view field) const {
    if (field == "price") return price;
    if (field == "zan") return zan;
    if (field == "equip") return equip;
    if (field == "up") return up;
    // A misspelt field name in the sort tables stops with an error instead of sorting by a wrong
    // value.
    throw GameError("unknown sort key: " + std::string(field));
}

// Starts every list with its sort fields in table order: three fields give 0, 1, 2.
void Main::initItmSort() {
    for (size_t k = 0; k < itmSorts.size(); ++k) {
        itmSorts[k].resize(SORT_FIELD_ITM[k].size());
        for (size_t i = 0; i < itmSorts[k].size(); ++i) itmSorts[k][i] = static_cast<int>(i);
    }
}

// Rebuilds the lists from the items ever obtained, in item-number order. It does not sort them;
// sortItem does that for one list at a time and needs these records in place.
void Main::initSortItem() {
    for (auto& l : aryItmSort) l.clear();
    int n = std::min(SUU_KIND_ITEM, static_cast<int>(INF_ITM.size()));
    for (int no = 0; no < n; ++no) {
        if (!isGetItm[static_cast<size_t>(no)]) continue;
        int list = sortListOf(no);
        ItmSort r;
        r.no = no;
        r.zan = itms[static_cast<size_t>(no)];
        if (list != 6) r.price = getItmCol(no, II_PRICE);
        // Just the equipment lists get the worn count and the total of the stats; elsewhere these
        // fields keep their defaults.
        if (list >= 1 && list <= 5) {
            r.equip = getSuuItmEquip(no);
            r.up = getTotalEquip(no);
        }
        aryItmSort[static_cast<size_t>(list)].push_back(r);
    }
}

void Main::sortItem(int kind) {
    auto& list = at(aryItmSort, kind, "item list");
    const auto& order = itmSorts[static_cast<size_t>(kind)];
    if (order.empty()) return;
    const auto& fields = SORT_FIELD_ITM[static_cast<size_t>(kind)];
    const auto& opts = SORT_OPT_ITM[static_cast<size_t>(kind)];
    std::vector<std::pair<std::string_view, bool>> keys;
    // The order holds indexes into the field table, most important first: {1, 0} compares the
    // second field and turns to the first on a tie. Names and directions are looked up once here,
    // not in each comparison.
    for (int k : order) keys.emplace_back(at(fields, k, "sort key"), at(opts, k, "sort key") == SORT_DESC);
    // Records equal on every key keep item-number order, so the lists never depend on earlier sorts.
    std::stable_sort(list.begin(), list.end(), [&](const ItmSort& a, const ItmSort& b) {
        for (const auto& [field, desc] : keys) {
            int x = a.key(field), y = b.key(field);
            if (x != y) return desc ? x > y : x < y;
        }
        return a.no < b.no;
    });
}

// Highest stat total first; items with equal totals keep the order they came in.
void Main::sortEquips(std::vector<int>& ary) {
    std::stable_sort(ary.begin(), ary.end(),
                     [](int a, int b) { return getTotalEquip(a) > getTotalEquip(b); });
}

}  // namespace orv
