// The versus party form: the player's battle members out, an opponent's party in.
#include <algorithm>

#include "GameError.h"
#include "Main.h"
#include "scene/ThreadNet.h"

namespace orv {
namespace {

// A comma goes in only once out holds text, so 3, -1, 0 becomes "3,-1,0" and an empty container
// gives an empty string.
template <class C>
std::string joined(const C& values) {
    std::string out;
    for (int v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
    return out;
}

// Builds the indexed key, so nm with i 2 is looked up as nm[2]. The pointer refers into vars and
// must not outlive it; null means the field is absent.
const std::string* field(const ThreadNet::Vars& vars, const std::string& name, int i) {
    auto it = vars.find(name + "[" + std::to_string(i) + "]");
    return it == vars.end() ? nullptr : &it->second;
}

// The numbers of list `name` (none when the field is missing or empty), each in lo-hi, at most
// `slots` of them.
std::vector<int> list(const std::string* s, const char* name, const std::string& who, size_t slots, int lo,
                      int hi) {
    std::vector<int> out;
    if (!s || s->empty()) return out;
    for (std::string_view part : NetReply::split(*s, ',')) {
        auto n = NetReply::toInt(part);
        // One bad part fails the whole list. Skipping it would move the later values to other
        // slots, since readPal uses the position as the index.
        if (!n || *n < lo || *n > hi) throw GameError(who + ": bad " + name + " value");
        out.push_back(*n);
        // Tested after the push, so exactly `slots` numbers pass and the next one throws.
        if (out.size() > slots) throw GameError(who + ": too many " + name);
    }
    return out;
}

// Unlike list, this has no empty case: a missing field gives no number and throws just as a value
// outside lo-hi does.
int one(const std::string* s, const char* name, const std::string& who, int lo, int hi) {
    auto n = s ? NetReply::toInt(*s) : std::nullopt;
    if (!n || *n < lo || *n > hi) throw GameError(who + ": bad " + name);
    return *n;
}

// Signed, so that rows(t) - 1 is -1 for an empty table and one() then refuses every index; a
// size_t would wrap round to a huge limit.
int rows(const Table& t) {
    return static_cast<int>(t.size());
}

}  // namespace

// The order of the result is fixed: setTaijinParty picks stats, items, spells and zokus by index.
std::array<std::string, 4> ThreadNet::palLists(const Pal& p) {
    std::array<int, Main::SUU_STS> sts{};
    for (int i = 0; i < Main::SUU_STS; ++i) sts[static_cast<size_t>(i)] = p.getSts(i);
    std::array<int, Pal::SUU_ITEM> items{};
    for (int i = 0; i < Pal::SUU_ITEM; ++i) items[static_cast<size_t>(i)] = p.getItem(i);
    std::array<int, SUU_MGC_SEND> mgcs{};
    // The known spells are packed to the front and the rest stays -1, so the list has the same
    // length for every member.
    mgcs.fill(-1);
    size_t n = 0;
    for (int i = 0; i < Main::MAX_SUU_MAGIC && n < mgcs.size(); ++i)
        if (int m = p.getMgc(i); m >= 0) mgcs[n++] = m;
    return {joined(sts), joined(items), joined(mgcs), joined(p.zokus)};
}

// Each member adds one entry to every field, so the nth nm[], job[] and sts[] belong together.
// Leaving a field out for one member would shift those of the members after it.
void ThreadNet::setTaijinParty(Form& form) {
    for (int no : Main::palSort) {
        // The range is tested before isPal and getPal see the number.
        if (no < 0 || no >= Main::SUU_PAL || !Main::isPal(no)) continue;
        const Pal& p = *Main::getPal(no);
        if (!p.flgBtl) continue;
        const auto lists = palLists(p);
        form.emplace_back("nm[]", p.nm);
        form.emplace_back("job[]", std::to_string(p.job));
        form.emplace_back("plus[]", std::to_string(p.plus));
        form.emplace_back("lv[]", std::to_string(p.lv));
        form.emplace_back("sts[]", lists[0]);
        form.emplace_back("items[]", lists[1]);
        form.emplace_back("mgcs[]", lists[2]);
        form.emplace_back("zokus[]", lists[3]);
    }
}

// Every field is checked before the member is built, so a bad one throws GameError with nothing
// half done.
Pal ThreadNet::readPal(const FieldOf& get, const std::string& who) {
    const std::string* raw = get("nm");
    const std::string name = raw ? NetReply::cleanText(*raw, Main::LEN_NM2) : std::string();
    const int job = one(get("job"), "job", who, 0, rows(Main::INF_JOB) - 1);
    const int lv = one(get("lv"), "lv", who, 1, Pal::MAX_LV);
    const int plus = one(get("plus"), "plus", who, 0, Pal::MAX_PLUS);
    const auto items = list(get("items"), "items", who, Pal::SUU_ITEM, -1, rows(Main::INF_ITM) - 1);
    const auto sts = list(get("sts"), "sts", who, Main::SUU_STS, 0, Pal::MAX_STS);
    const auto mgcs = list(get("mgcs"), "mgcs", who, Pal::SUU_MGC, -1, rows(Main::INF_MGC) - 1);
    const auto zokus = list(get("zokus"), "zokus", who, Chara::SUU_ZOKU, 0, 99);
    Pal p;
    p.init(job, name, true);
    p.setLv(lv);
    p.plus = plus;
    // Equipment goes in before the stats, because getUp below is asked about the items p wears. A
    // sent 120 with an increase of 30 is stored as 90; a sent 20 is stored as 0.
    for (size_t j = 0; j < items.size(); ++j) p.setItem(static_cast<int>(j), items[j]);
    // The pure stat that gives the sent one with this equipment (never below 0).
    for (size_t j = 0; j < sts.size(); ++j) p.sts[j] = std::max(0, sts[j] - p.getUp(static_cast<int>(j)));
    // Has to follow the stat loop, as the current HP and MP are filled from the maxima it
    // produces.
    p.setHp(p.getSts(Main::STS_MHP));
    p.setMp(p.getSts(Main::STS_MMP));
    for (size_t j = 0; j < mgcs.size(); ++j) p.setMgc(static_cast<int>(j), mgcs[j], mgcs[j] < 0 ? 0 : 1);
    for (size_t j = 0; j < zokus.size(); ++j) p.zokus[j] = zokus[j];
    return p;
}

// Members are read from 0 up to the first name that is missing or blank after cleaning, so nm[0]
// and nm[2] without nm[1] give one opponent.
void ThreadNet::stackTaijinAite(const Vars& vars) {
    auto text = [&](const char* k) {
        auto it = vars.find(k);
        return it == vars.end() ? std::string() : it->second;
    };
    const std::string nm = NetReply::cleanText(text("nm"), Main::LEN_PNM);
    const std::string chr = text("chr");
    std::vector<Pal> pts;
    for (int i = 0; i < SUU_AITE; ++i) {
        const std::string* raw = field(vars, "nm", i);
        const std::string name = raw ? NetReply::cleanText(*raw, Main::LEN_NM2) : std::string();
        if (name.empty()) break;
        Pal p = readPal([&](const char* f) { return field(vars, f, i); }, "opponent " + std::to_string(i));
        p.log();
        pts.push_back(std::move(p));
    }
    // Stored only once every member has passed.
    aiteNm = nm;
    aiteChr = chr;
    // Counts up with the moves and ends at the number of members read, 0 if there were none.
    // Entries of aitePts from that index on are not part of this opponent.
    aiteSuuPt = 0;
    for (Pal& p : pts) aitePts[static_cast<size_t>(aiteSuuPt++)] = std::move(p);
}

}  // namespace orv
