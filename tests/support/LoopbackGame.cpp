// The loopback server's own game service: hand-over codes and shared dungeons kept in memory.
#include <algorithm>
#include <limits>
#include <set>
#include <string_view>

#include "ByteArray.h"
#include "net/HttpClient.h"
#include "support/LoopbackServer.h"

namespace orv::test {
namespace {

constexpr std::string_view COLUMNS[] = {"date",    "avg",       "suuHyouka", "suuPlay",
                                        "suuItem", "avgEneSts", "avgItemSts"};

// The first value wins when a name is repeated. A missing name and an empty value both give "".
std::string queryValue(const LoopbackServer::Request& rq, const std::string& name) {
    for (const auto& [k, v] : rq.query)
        if (k == name) return v;
    return "";
}

// Takes 9 to 18 ASCII letters and digits. The upload reply splits a code after its eighth
// character, so nine is the least that leaves something in both halves.
bool isCode(const std::string& s) {
    if (s.size() < 9 || s.size() > 18) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// The sort clause the service takes: the column names, each at most once, each with an optional
// " DESC", joined by ", ".
bool isOrd(const std::string& ord) {
    // The views point into ord, which outlives the set.
    std::set<std::string_view> seen;
    std::string_view rest = ord;
    // An empty clause never enters the loop and is accepted.
    while (!rest.empty()) {
        size_t end = rest.find(", ");
        std::string_view part = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
        // A separator with nothing behind it leaves rest empty, which would end the loop as if the
        // clause were complete. "date, " is turned down here.
        if (end != std::string_view::npos && rest.empty()) return false;
        constexpr std::string_view DESC = " DESC";
        if (part.size() > DESC.size() && part.substr(part.size() - DESC.size()) == DESC)
            part.remove_suffix(DESC.size());
        // The suffix is gone by now, so "avg DESC" is looked up as "avg", and "avg, avg DESC"
        // counts as a repeat in the test below.
        if (std::find(std::begin(COLUMNS), std::end(COLUMNS), part) == std::end(COLUMNS)) return false;
        if (!seen.insert(part).second) return false;
    }
    return true;
}

// Gives def unless the whole text is a number: for "12x" stoi reads two characters of three, so
// the size test fails. Empty text and a number too large for an int make stoi throw and end in def
// as well. Callers choose a def outside their valid range when they must tell a bad value from a
// real one.
int toInt(const std::string& s, int def = 0) {
    try {
        size_t n = 0;
        int v = std::stoi(s, &n);
        return n == s.size() ? v : def;
    } catch (...) {
        return def;
    }
}

// Builds a form-encoded body from left to right: head goes in as it stands, and put() encodes both
// name and value and returns the object so that calls chain. A head must therefore be encoded
// already.
class Out {
public:
    explicit Out(std::string head = "ret=0") : s(std::move(head)) {}
    Out& put(const std::string& k, const std::string& v) {
        s += "&" + plat::formEncode(k) + "=" + plat::formEncode(v);
        return *this;
    }
    std::string s;
};

LoopbackServer::Reply form(std::string body) {
    LoopbackServer::Reply r;
    r.body = std::move(body);
    return r;
}

// A refusal by the game's own rules is a form reply like others, with ret=-1 and the reason
// encoded, so why may hold spaces and signs.
LoopbackServer::Reply refuse(const std::string& why) {
    return form(Out("ret=-1").put("msg", why).s);
}

constexpr const char* TYPE_FORM = "application/x-www-form-urlencoded";

// A path of the service: the md values it takes, and whether its request is a byte body with md
// and the common fields in the query.
struct GamePath {
    const char* path;
    std::vector<const char*> mds;
    bool bytes = false;
};

const std::vector<GamePath>& paths() {
    // Built once, on the first call, so the references and iterators callers take into it stay
    // valid.
    static const std::vector<GamePath> all{
        {"/php2/start.php", {"tr2_start", "tr2_win", "tr2_end"}},
        {"/php2/get2.php", {"tr2_get"}},
        {"/php2/hktgAdd.php", {"hktg_add"}, true},
        {"/php2/hktgGet.php", {"tr_hktg"}},
        {"/php2/addDung.php", {"tr2_addDung"}},
        {"/php2/searchDung.php", {"tr2_search"}},
        {"/php2/getDung.php", {"tr2_getDung"}},
        {"/php2/hyoukaDung.php", {"tr2_hyouka"}},
        {"/php2/confDung.php", {"tr2_confDung"}},
        {"/php2/monslo.php", {"monslo"}},
        {"/php2/ranking.php", {"ranking"}},
        {"/php2/houkokuErr.php", {"houkokuErr"}},
        {"/php2/houkokuDt", {"houkokuDt"}, true},
        {"/php2/friendOubo.php", {"friendOubo"}},
        {"/php2/friendStart.php", {"friendStart"}},
        {"/php2/friendStop.php", {"friendStop"}},
        {"/php2/friendCheck.php", {"friendCheck"}},
        {"/php2/friendCheckR.php", {"friendCheckR"}},
        {"/php2/friendList.php", {"friendList"}},
        {"/php2/friendBtl.php", {"friendBtl"}},
        {"/php2/friendBtlR.php", {"friendBtlR"}},
        {"/php2/friendRelease.php", {"friendRelease"}},
    };
    return all;
}

// Both length limits are inclusive.
bool isAlnum(const std::string& s, size_t lo, size_t hi) {
    return s.size() >= lo && s.size() <= hi && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

// Passing does not mean that the number fits an int: ten nines pass here, and toInt then falls
// back to its default.
bool isDigits(const std::string& s) {
    return !s.empty() && s.size() <= 10 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The one value of a field, or none when it is missing or sent twice.
std::optional<std::string> only(const std::vector<std::pair<std::string, std::string>>& pairs,
                                const std::string& k) {
    std::optional<std::string> out;
    for (const auto& p : pairs) {
        if (p.first != k) continue;
        // A second value empties the result even when it equals the first, so a field sent twice
        // is treated like a missing one.
        if (out) return std::nullopt;
        out = p.second;
    }
    return out;
}

}  // namespace

namespace {

// The player's own state of a dungeon in the list and download replies: "" without a play on
// record, else the rating or -1, and whether the play was a trial.
std::string playOf(const LoopbackServer::Dung& d, const std::string& who, const char* key) {
    auto it = d.plays.find(who);
    // Without a play on record the trial flag is still a definite "0"; only the rating is left
    // empty.
    if (it == d.plays.end()) return std::string(key) == "kari" ? "0" : "";
    if (std::string(key) == "kari") return it->second.kari ? "1" : "0";
    return std::to_string(it->second.hyouka);
}

// Empty text gives no parts at all, but empty parts between separators are kept: "1,,2" gives
// three parts and "1," gives two. The count checks on uploads and parties rest on this, as a floor
// with an empty box list must count as zero boxes.
std::vector<std::string> splitAt(const std::string& s, char sep) {
    std::vector<std::string> out;
    if (s.empty()) return out;
    size_t at = 0;
    for (;;) {
        size_t end = s.find(sep, at);
        out.push_back(s.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return out;
        at = end + 1;
    }
}

// An upload whose parts do not agree: the version, the floor lists against suuFloor and pos[],
// the boxes of itms[] against itmEnes[] and suuItem, the roster lists against no[].
std::string whyBadUpload(const LoopbackServer::Request& rq) {
    if (rq.value("ver") != "2.45") return "unknown version";
    const size_t floors = rq.values("pos[]").size();
    // The count is compared as text, so "03" does not pass for three floors.
    if (floors < 1 || floors > 10 || std::to_string(floors) != rq.value("suuFloor")) return "floor count";
    // These lists run in parallel: entry i of each describes floor i, and the download reads them
    // by that index.
    for (const char* f : {"w[]", "h[]", "diff[]", "looks[]", "enc[]", "enes[]", "itms[]"})
        if (rq.values(f).size() != floors) return std::string("floor list ") + f;
    // Boxes are summed over all floors because itmEnes[] is one flat list. Two floors with "10,11"
    // and "12" need three entries there and a suuItem of "3".
    size_t boxes = 0;
    for (const auto& itms : rq.values("itms[]")) {
        const size_t n = splitAt(itms, ',').size();
        if (n > 16) return "more than 16 boxes on a floor";
        boxes += n;
    }
    if (boxes > 100 || rq.values("itmEnes[]").size() != boxes || std::to_string(boxes) != rq.value("suuItem"))
        return "box count";
    // An empty roster passes as long as the other roster lists are empty too.
    const size_t roster = rq.values("no[]").size();
    if (roster > 20) return "more than 20 monsters";
    for (const char* f : {"name[]", "job[]", "lv[]", "plus[]", "sts[]", "items[]", "mgcs[]", "zokus[]"})
        if (rq.values(f).size() != roster) return std::string("roster list ") + f;
    return "";
}

}  // namespace

// Reads the same table as whyRefused(), so the listed paths are the ones that it checks.
std::vector<std::string> LoopbackServer::gamePaths() {
    std::vector<std::string> out;
    for (const GamePath& g : paths()) out.emplace_back(g.path);
    return out;
}

// Checks the outer shape of a request and returns the reason of the first failed test, or "" when
// it may go on. A path outside the table also gives "", since there is no rule here to hold it to.
// Only the request and fixed tables are read, so mu_ is not needed.
std::string LoopbackServer::whyRefused(const Request& rq) {
    auto g =
        std::find_if(paths().begin(), paths().end(), [&](const GamePath& p) { return rq.path == p.path; });
    if (g == paths().end()) return "";
    if (rq.method != "POST") return "not a POST";
    // Matched as a prefix, so a charset parameter after the type is accepted.
    const bool isForm = rq.contentType.rfind(TYPE_FORM, 0) == 0;
    // Equality marks the two wrong pairings: bytes expected but a form sent, or a form expected
    // but something else sent.
    if (g->bytes == isForm) return g->bytes ? "a form where bytes belong" : "not a form";
    if (g->bytes && rq.body.empty()) return "no body";
    // A byte body leaves no room for fields, so such a request is judged by its query.
    const auto& fields = g->bytes ? rq.query : rq.form;
    const auto md = only(fields, "md");
    if (!md || std::none_of(g->mds.begin(), g->mds.end(), [&](const char* m) { return *md == m; }))
        return "wrong md";
    // The upload names its player in the body it carries.
    if (rq.path == "/php2/hktgAdd.php") {
        const auto code = only(fields, "pswd");
        // The query may hold md alone, or md and one well-formed pswd. md is known to occur once
        // by now, so the size tests also catch an unknown or repeated second field.
        if (fields.size() > 2 || (fields.size() == 2 && (!code || !isCode(*code)))) return "bad query";
        return "";
    }
    const auto lang = only(fields, "lang");
    static const std::set<std::string> langs{"en", "ja", "zh", "zht", "es", "id"};
    if (!lang || !langs.count(*lang)) return "bad lang";
    const auto id0 = only(fields, "id0");
    // The player's 8 characters, drawn from the code alphabet with '.' and '-'.
    if (!id0 || id0->size() != 8 || std::any_of(id0->begin(), id0->end(), [](char ch) {
            return !isAlnum(std::string(1, ch), 1, 1) && ch != '.' && ch != '-';
        }))
        return "bad id0";
    const auto id1 = only(fields, "id1");
    if (!id1 || !isDigits(*id1)) return "bad id1";
    return "";
}

// Checks the party lists of a request and returns the reason of the first fault, or "". The
// members are built in a local list and moved to out only at the end, so a refused party leaves
// the caller's list as it was; out may be null when only the check is wanted. An empty party
// passes, and a caller that needs a battle member must test for that itself.
std::string LoopbackServer::whyBadParty(const Request& rq, std::vector<Member>* out) {
    const auto nms = rq.values("nm[]");
    if (nms.size() > 5) return "more than 5 members";
    // Lies below the lowest limit used here, -999, so it cannot be mistaken for a number that was
    // sent.
    constexpr int BAD = std::numeric_limits<int>::min();
    // The numbers of a list, or none when one is not a number in [lo, hi] or the count is not n.
    auto ints = [&](const std::string& s, size_t n, int lo, int hi) -> std::optional<std::vector<int>> {
        std::vector<int> v;
        for (const auto& part : splitAt(s, ',')) {
            const int x = toInt(part, BAD);
            if (x == BAD || x < lo || x > hi) return std::nullopt;
            v.push_back(x);
        }
        // An empty field splits into no parts and fails here, since each caller asks for at least
        // one number.
        if (v.size() != n) return std::nullopt;
        return v;
    };
    std::vector<Member> party;
    // Checked before the loop, which indexes all of these lists by the position in nm[].
    for (const char* f : {"job[]", "plus[]", "lv[]", "sts[]", "items[]", "mgcs[]", "zokus[]"})
        if (rq.values(f).size() != nms.size()) return std::string("party list ") + f;
    for (size_t i = 0; i < nms.size(); ++i) {
        Member m;
        m.nm = nms[i];
        if (m.nm.empty()) return "a member without a name";
        const auto job = ints(rq.values("job[]")[i], 1, 0, 999);
        const auto plus = ints(rq.values("plus[]")[i], 1, 0, 99);
        const auto lv = ints(rq.values("lv[]")[i], 1, 1, 99);
        const auto sts = ints(rq.values("sts[]")[i], 7, 0, 999);
        const auto items = ints(rq.values("items[]")[i], 5, -1, 9999);
        const auto mgcs = ints(rq.values("mgcs[]")[i], 10, -1, 9999);
        const auto zokus = ints(rq.values("zokus[]")[i], 8, -999, 999);
        if (!job || !plus || !lv || !sts || !items || !mgcs || !zokus) return "a member out of range";
        // Single numbers went through the same check as lists of one, so front() has an element to
        // give.
        m.job = job->front();
        m.plus = plus->front();
        m.lv = lv->front();
        m.sts = *sts;
        m.items = *items;
        m.mgcs = *mgcs;
        m.zokus = *zokus;
        party.push_back(std::move(m));
    }
    if (out) *out = std::move(party);
    return "";
}

// Enters a party directly, without a request, so that a bout has somebody to meet. The class must
// equal the one a player starts in, as nextRival() compares it exactly.
void LoopbackServer::addRival(const std::string& id0, const std::string& id1, const std::string& nm,
                              const std::string& chr, int rank, std::vector<Member> party) {
    std::lock_guard<std::mutex> lock(mu_);
    // One past the last number, not the length of the list: once an entry has been erased from the
    // middle, numbers 0 and 2 remain, and the length would give 2 a second time.
    const int seq = entries_.empty() ? 0 : entries_.back().seq + 1;
    entries_.push_back({id0 + "/" + id1, nm, chr, rank, std::move(party), seq});
}

// Overwrites the five bests of a mode, even with lower ones, whereas a monslo request can only
// raise them. The player's record is made if there is none.
void LoopbackServer::addChallenge(const std::string& id0, const std::string& id1, int mode,
                                  std::array<int, 5> best) {
    std::lock_guard<std::mutex> lock(mu_);
    versus_[id0 + "/" + id1].challenge[mode] = best;
}

// Called with mu_ held: the latest party another player entered in the bout's class and not met in
// it yet.
std::optional<LoopbackServer::Reply> LoopbackServer::nextRival(Versus& v, const std::string& who) {
    // Walks from the newest entry back. v.rank must hold a class: the start of a bout sets it
    // before calling, and the win branch is reached only when it is set.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->owner == who || it->rank != *v.rank || v.met.count(it->seq)) continue;
        // Marked as met when handed out, not when beaten, so one run does not offer the same entry
        // twice. Starting a new run clears the marks.
        v.met.insert(it->seq);
        return form(opponentForm(it->nm, it->chr, it->party));
    }
    return std::nullopt;
}

// Called with mu_ held.
std::optional<LoopbackServer::Reply> LoopbackServer::versusReply(const Request& rq, const std::string& who) {
    // The get2 branch expects the same six numbers in the same order as text, so the two must
    // change together.
    static constexpr int RANKS[] = {0, 1, 6, 11, 16, 21};
    // Makes an empty record on first contact, even when the request turns out to belong to another
    // service. Such records do no harm to the rankings, which skip a player without the class or
    // mode in question.
    Versus& v = versus_[who];
    const std::string md = rq.value("md");
    if (rq.path == "/php2/get2.php") {
        if (rq.value("nm").empty() || !isDigits(rq.value("chr"))) return refuse("bad name or picture");
        if (rq.value("clss") != "0,1,6,11,16,21") return refuse("bad class list");
        v.nm = rq.value("nm");
        v.chr = rq.value("chr");
        std::string dt;
        for (int rank : RANKS) {
            // A copy, taken after operator[] has made a zeroed row for a class not played yet.
            const auto mine = v.recs[rank];
            std::string row = std::to_string(rank);
            for (int n : mine) row += ">" + std::to_string(n);
            for (size_t k = 0; k < mine.size(); ++k) {
                // Counts the players who are strictly better, so equal records share a figure and
                // the leader gets 0. With 3 of one's own against 5, 3 and 1, the result is 1.
                int above = 0;
                for (const auto& [other, ov] : versus_) {
                    auto r = ov.recs.find(rank);
                    if (other != who && r != ov.recs.end() && r->second[k] > mine[k]) ++above;
                }
                row += ">" + std::to_string(above);
            }
            // A row is the class, its records and then the number of players ahead in each record,
            // joined by ">"; commas separate the rows.
            dt += (dt.empty() ? "" : ",") + row;
        }
        return form(Out().put("dt", dt).s);
    }
    if (rq.path == "/php2/monslo.php") {
        const int mode = toInt(rq.value("mode"), -1);
        if (rq.value("nm").empty() || !isDigits(rq.value("chr"))) return refuse("bad name or picture");
        if (mode < 0 || mode > 3) return refuse("bad mode");
        std::array<int, 5> ren{};
        // The request counts its fields from ren1 to ren5, the arrays from 0 to 4. Every field is
        // checked before anything is stored, so a bad one leaves the player's name and bests
        // untouched.
        for (size_t k = 0; k < ren.size(); ++k) {
            const std::string r = rq.value("ren" + std::to_string(k + 1));
            if (!isDigits(r)) return refuse("bad record");
            ren[k] = toInt(r, 0);
        }
        v.nm = rq.value("nm");
        v.chr = rq.value("chr");
        auto& best = v.challenge[mode];
        std::string dt;
        for (size_t k = 0; k < ren.size(); ++k) {
            // Raised before the place is counted, so the place belongs to the best result and not
            // to the latest. With a best of 40, a new run of 30 against a rival's 35 still gives
            // place 1. Unlike the count in get2, places start at 1.
            best[k] = std::max(best[k], ren[k]);
            int place = 1;
            for (const auto& [other, ov] : versus_) {
                auto c = ov.challenge.find(mode);
                if (other != who && c != ov.challenge.end() && c->second[k] > best[k]) ++place;
            }
            dt += (dt.empty() ? "" : ">") + std::to_string(place);
        }
        return form(Out().put("dt", dt).s);
    }
    if (rq.path == "/php2/ranking.php") {
        // Names are free text chosen by players, so the characters that HTML treats as markup are
        // replaced before a name goes into the page.
        auto esc = [](const std::string& t) {
            std::string o;
            for (char ch : t) {
                if (ch == '<')
                    o += "&lt;";
                else if (ch == '>')
                    o += "&gt;";
                else if (ch == '&')
                    o += "&amp;";
                else if (ch == '"')
                    o += "&quot;";
                else
                    o += ch;
            }
            return o;
        };
        std::string page =
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Ranking</title></head><body>";
        for (int mode = 0; mode < 4; ++mode) {
            std::vector<std::pair<std::array<int, 5>, std::string>> rows;
            // A player appears only in the tables of modes with a record.
            for (const auto& [id, pv] : versus_)
                if (auto c = pv.challenge.find(mode); c != pv.challenge.end())
                    rows.emplace_back(c->second, id);
            // Arrays compare element by element: the first figure decides and later ones only
            // break ties, so 5,0,0,0,0 comes before 4,9,9,9,9.
            std::sort(rows.begin(), rows.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
            page += "<table id=\"mode" + std::to_string(mode) + "\">";
            for (size_t i = 0; i < rows.size() && i < RANK_ROWS; ++i) {
                // The key comes from versus_ itself, so this lookup adds no record.
                const Versus& pv = versus_[rows[i].second];
                page += std::string("<tr") + (rows[i].second == who ? " class=\"you\"" : "") + "><td>" +
                        std::to_string(i + 1) + "</td><td>" + esc(pv.nm) + "</td>";
                for (int n : rows[i].first) page += "<td>" + std::to_string(n) + "</td>";
                page += "</tr>";
            }
            page += "</table>";
        }
        return Reply::with(Fault::PAGE, page + "</body></html>");
    }
    // What follows belongs to start.php alone; an empty result lets gameReply() try the next
    // service.
    if (rq.path != "/php2/start.php") return std::nullopt;
    if (md == "tr2_start") {
        const int rank = toInt(rq.value("rank"), -1);
        if (std::find(std::begin(RANKS), std::end(RANKS), rank) == std::end(RANKS))
            return refuse("bad class");
        std::vector<Member> party;
        if (std::string why = whyBadParty(rq, &party); !why.empty()) return refuse(why);
        if (party.empty()) return refuse("no battle member");
        // Class 0 takes any party. Elsewhere each member's plus must lie below the class number:
        // in class 6 a plus of 5 is accepted and 6 is refused.
        for (const Member& m : party)
            if (rank != 0 && m.plus >= rank) return refuse("the party is too strong for the class");
        // The player's party waits in the class for others, in place of the one entered before.
        std::erase_if(entries_, [&](const Entry& e) { return e.owner == who && e.rank == rank; });
        const int seq = entries_.empty() ? 0 : entries_.back().seq + 1;
        // The name and picture are those of the player's last get2 or monslo request, so one of
        // these has to come first for the entry to carry them.
        entries_.push_back({who, v.nm, v.chr, rank, std::move(party), seq});
        v.rank = rank;
        v.wins = 0;
        v.met.clear();
        auto r = nextRival(v, who);
        if (!r) {
            // With no opponent there is no bout, and a win reported later must be refused. The
            // party just entered stays in the list and can still be met by others.
            v.rank.reset();
            return refuse("no opponent waits in this class");
        }
        // Counted only once an opponent was found, so a refused start leaves the record alone.
        ++v.recs[rank][0];
        return r;
    }
    if (!v.rank) return refuse("no bout in progress");
    // Slot 0 counts runs begun, 1 wins, 2 runs that reached two wins, 3 holds the longest run and
    // 4 counts runs that reached TITLE_RUN. The tests for slots 2 and 4 use equality, so a run
    // adds to each of them once, however long it goes on.
    auto& rec = v.recs[*v.rank];
    if (md == "tr2_win") {
        ++v.wins;
        ++rec[1];
        if (v.wins == 2) ++rec[2];
        rec[3] = std::max(rec[3], v.wins);
        if (v.wins == TITLE_RUN) ++rec[4];
        // The class stays set when nobody is left, so the run is still open until tr2_end closes
        // it or a new start replaces it.
        if (auto r = nextRival(v, who)) return r;
        return refuse("no opponent left in this class");
    }
    v.rank.reset();
    return form("ret=0");
}

// ---- Friends ------------------------------------------------------------------------------------

namespace {

// The friend replies put names into comma-separated rows, where a comma inside a name would shift
// the fields after it.
std::string noCommas(std::string s) {
    std::erase(s, ',');
    return s;
}

// Makes a fixed, well-formed time from a sequence number: days run from 10 to 27 and hours from 10
// to 19, so both have two digits. Number 20 gives day 12 and hour 10. Dates repeat, so they do not
// tell the order of friendships; since does.
std::string dateOf(int seq) {
    return "2026-12-" + std::to_string(10 + seq % 18) + " 1" + std::to_string(seq % 10) + ":00:00";
}

}  // namespace

// Called with mu_ held.
std::string LoopbackServer::invite(Friendly& f) {
    // An open invitation keeps its code, so asking again gives the same one until friendStop
    // clears it.
    if (f.cd.empty()) {
        const std::string n = std::to_string(++nextInvite_);
        // Padded with zeros to six digits, so number 7 ends in 000007. The min keeps the
        // subtraction from wrapping below zero once a number has more than six digits.
        f.cd = "Fr" + std::string(6 - std::min<size_t>(6, n.size()), '0') + n;
    }
    return f.cd;
}

// Called with mu_ held.
LoopbackServer::Reply LoopbackServer::apply(const std::string& who, const std::string& cd) {
    // An empty code must match nobody, because players without an open invitation hold an empty
    // one themselves.
    auto host = std::find_if(friendly_.begin(), friendly_.end(),
                             [&](const auto& kv) { return !cd.empty() && kv.second.cd == cd; });
    // The results are -196 for an unknown code, -198 for one's own, -199 for an existing friend, 1
    // for an application already waiting, -100 when the host's list is full, -101 when the
    // applicant's is, and 0 for a new application. The order matters: an existing friend is told
    // so even when a list is full.
    if (host == friendly_.end()) return form("ret=-196&msg=");
    if (host->first == who) return form("ret=-198&msg=");
    Friendly& h = host->second;
    Friendly& me = friendly_[who];
    if (h.friends.count(who)) return form(Out("ret=-199").put("msg", h.pnm).s);
    if (std::find(h.applied.begin(), h.applied.end(), who) != h.applied.end())
        return form(Out("ret=1").put("msg", h.pnm).s);
    if (h.friends.size() >= MAX_FRIENDS) return form(Out("ret=-100").put("msg", h.pnm).s);
    if (me.friends.size() >= MAX_FRIENDS)
        return form(Out("ret=-101").put("msg", std::to_string(MAX_FRIENDS)).s);
    // This only records the wish. The friendship begins when the host accepts, through
    // friendCheckR or friendAccept().
    h.applied.push_back(who);
    return form(Out().put("msg", h.pnm).s);
}

// Sets up an inviting player without a request and returns the code to apply with. It takes mu_
// itself, and the mutex is not recursive, so it must not be called with the lock held.
std::string LoopbackServer::friendInvite(const std::string& id0, const std::string& id1,
                                         const std::string& pnm, const std::string& chr,
                                         std::vector<Member> party) {
    std::lock_guard<std::mutex> lock(mu_);
    Friendly& f = friendly_[id0 + "/" + id1];
    f.pnm = pnm;
    f.chr = chr;
    f.party = std::move(party);
    return invite(f);
}

// Stores the applicant and then goes through apply(), as a friendOubo request does, so both meet
// the same rules and result codes.
int LoopbackServer::friendApply(const std::string& id0, const std::string& id1, const std::string& pnm,
                                const std::string& chr, std::vector<Member> party, const std::string& cd) {
    std::lock_guard<std::mutex> lock(mu_);
    const std::string who = id0 + "/" + id1;
    Friendly& f = friendly_[who];
    f.pnm = pnm;
    f.chr = chr;
    f.party = std::move(party);
    const Reply r = apply(who, cd);
    // Every reply of apply() starts with "ret=" and has a msg field behind it, so the number lies
    // between index 4 and the first '&': "ret=-198&msg=" gives -198.
    return toInt(r.body.substr(4, r.body.find('&') - 4));
}

// Called with mu_ held.
void LoopbackServer::befriend(const std::string& a, const std::string& b) {
    // Each side keeps its own record with its own wins and losses. The shared since value orders
    // the friend list and feeds the date shown in it.
    const int since = friendSeq_++;
    friendly_[a].friends[b].since = since;
    friendly_[b].friends[a].since = since;
}

void LoopbackServer::friendAccept(const std::string& id0, const std::string& id1) {
    std::lock_guard<std::mutex> lock(mu_);
    const std::string who = id0 + "/" + id1;
    Friendly& me = friendly_[who];
    // befriend() leaves the applied lists alone, so the list can be walked here and cleared
    // afterwards.
    for (const std::string& id : me.applied) befriend(who, id);
    me.applied.clear();
}

// Called with mu_ held.
std::optional<LoopbackServer::Reply> LoopbackServer::friendReply(const Request& rq, const std::string& who) {
    static const std::set<std::string> withParty{"/php2/friendOubo.php", "/php2/friendStart.php",
                                                 "/php2/friendCheck.php", "/php2/friendList.php",
                                                 "/php2/friendBtl.php"};
    // friendStop sends a name but no party, and friendCheckR, friendBtlR and friendRelease send
    // neither, so for those the values stored before stay in force.
    static const std::set<std::string> withName{"/php2/friendOubo.php", "/php2/friendStart.php",
                                                "/php2/friendStop.php", "/php2/friendCheck.php",
                                                "/php2/friendList.php", "/php2/friendBtl.php"};
    if (rq.path.rfind("/php2/friend", 0) != 0) return std::nullopt;
    Friendly& me = friendly_[who];
    if (withName.count(rq.path)) {
        if (rq.value("pnm").empty() || !isDigits(rq.value("chr"))) return refuse("bad name or picture");
        me.pnm = rq.value("pnm");
        me.chr = rq.value("chr");
    }
    if (withParty.count(rq.path)) {
        std::vector<Member> party;
        if (std::string why = whyBadParty(rq, &party); !why.empty()) return refuse(why);
        // Stored before the path's own work, so opponents and applicants are shown with what this
        // request brought. A bad party has returned above and leaves the old one in place.
        me.party = std::move(party);
    }
    // The friend a request names by fid0 and fid1, when it is one.
    const std::string fid = rq.value("fid0") + "/" + rq.value("fid1");
    // Builds one row of the friend list. f is this player's record of the friend and back is the
    // friend's record of this player; the total adds both, so 3 won and 1 lost here with 2 won
    // there gives 6. The last two fields are the friend's bouts and wins alone.
    auto row = [&](const std::string& id, const Friend& f) {
        const Friendly& o = friendly_[id];
        // The conditional yields a temporary, whose life the reference extends. A friend with no
        // record of this player thus counts as zero bouts.
        const Friend& back = o.friends.count(who) ? o.friends.at(who) : Friend{};
        const size_t slash = id.find('/');
        return "1," + id.substr(0, slash) + "," + id.substr(slash + 1) + ",," +
               std::to_string(f.won + f.lost + back.won + back.lost) + "," + dateOf(f.since) + "," +
               noCommas(o.pnm) + "," + o.chr + "," + std::to_string(f.won) + "," + std::to_string(f.lost) +
               ",," + std::to_string(back.won + back.lost) + "," + std::to_string(back.won);
    };
    if (rq.path == "/php2/friendStart.php") return form(Out().put("msg", "").put("cd", invite(me)).s);
    if (rq.path == "/php2/friendStop.php") {
        // Later applications with the old code get -196, while those already waiting stay and can
        // still be answered.
        me.cd.clear();
        return form("ret=0&msg=");
    }
    if (rq.path == "/php2/friendOubo.php") return apply(who, rq.value("fid"));
    if (rq.path == "/php2/friendCheck.php") {
        Out o;
        // suu tells how many rows follow and all how many applications wait. Rows beyond the limit
        // move up as the earlier ones are answered.
        const size_t n = std::min<size_t>(CHECK_ROWS, me.applied.size());
        o.put("msg", "").put("suu", std::to_string(n)).put("all", std::to_string(me.applied.size()));
        for (size_t i = 0; i < n; ++i) {
            const std::string& id = me.applied[i];
            const size_t slash = id.find('/');
            o.put("f" + std::to_string(i), "0," + id.substr(0, slash) + "," + id.substr(slash + 1) + "," +
                                               noCommas(friendly_[id].pnm));
        }
        return form(o.s);
    }
    if (rq.path == "/php2/friendCheckR.php") {
        const auto rs = rq.values("r[]");
        if (rs.empty()) return refuse("no answer");
        // All answers are parsed and checked before the first is carried out, so one bad answer
        // leaves every application waiting.
        std::vector<std::pair<int, std::string>> answers;
        for (const auto& r : rs) {
            const auto parts = splitAt(r, ',');
            if (parts.size() != 3 || (parts[0] != "1" && parts[0] != "2")) return refuse("bad answer");
            const std::string id = parts[1] + "/" + parts[2];
            if (std::find(me.applied.begin(), me.applied.end(), id) == me.applied.end())
                return refuse("no such application");
            answers.emplace_back(parts[0] == "1" ? 1 : 2, id);
        }
        Out o;
        int n = 0;
        for (const auto& [choice, id] : answers) {
            // An answered application goes away in either case; only choice 1 makes a friend and
            // adds a name to the reply.
            std::erase(me.applied, id);
            if (choice != 1) continue;
            befriend(who, id);
            o.put("f" + std::to_string(n++), noCommas(friendly_[id].pnm));
        }
        return form(o.put("msg", "").put("suu", std::to_string(n)).s);
    }
    if (rq.path == "/php2/friendList.php") {
        const std::string pg = rq.value("pg");
        if (!isDigits(pg)) return refuse("bad page");
        std::vector<std::pair<std::string, Friend>> all(me.friends.begin(), me.friends.end());
        // The container is ordered by player key, so the rows are sorted by since to list friends
        // in the order they were made.
        std::sort(all.begin(), all.end(),
                  [](const auto& a, const auto& b) { return a.second.since < b.second.since; });
        // Pages count from 0, so page 2 starts at row 2 * LIST_ROWS. A page past the end gives no
        // rows and no error.
        const size_t from = static_cast<size_t>(toInt(pg)) * LIST_ROWS;
        Out o;
        o.put("msg", "");
        int n = 0;
        for (size_t i = from; i < all.size() && n < LIST_ROWS; ++i, ++n)
            o.put("f" + std::to_string(n), row(all[i].first, all[i].second));
        // ariMore is "1" only if a friend lies beyond this page; a last page that is exactly full
        // gives "0".
        return form(
            o.put("suu", std::to_string(n)).put("ariMore", from + LIST_ROWS < all.size() ? "1" : "0").s);
    }
    // The remaining paths act on one named friend, so this test covers them all and keeps the
    // lookups below from making records for strangers.
    if (!me.friends.count(fid)) return refuse("not a friend");
    if (rq.path == "/php2/friendBtl.php") {
        // Remembered so that friendBtlR takes a result only for the friend whose party was handed
        // out last.
        me.bout = fid;
        const Friendly& o = friendly_[fid];
        return form(opponentForm(o.pnm, o.chr, o.party, "msg="));
    }
    if (rq.path == "/php2/friendBtlR.php") {
        const std::string res = rq.value("res");
        if (me.bout != fid) return refuse("no bout with that friend");
        if (res != "0" && res != "1") return refuse("bad result");
        // Closed before counting, so the same result sent twice counts once: the second finds no
        // bout and is refused.
        me.bout.reset();
        // "0" is a win for the player who reports it, and "1" a loss.
        ++(res == "0" ? me.friends[fid].won : me.friends[fid].lost);
        return form("ret=0&msg=");
    }
    if (rq.path == "/php2/friendRelease.php") {
        // Read before the records go, as the reply still names the former friend.
        const std::string nm = noCommas(friendly_[fid].pnm);
        me.friends.erase(fid);
        // Both sides must go, or the other player would keep listing a friend who no longer has
        // them.
        friendly_[fid].friends.erase(who);
        return form(Out().put("msg", nm).s);
    }
    return std::nullopt;
}

// Returns a copy made under the lock, so the caller can read it while further requests are served.
std::vector<LoopbackServer::Report> LoopbackServer::reports() const {
    std::lock_guard<std::mutex> lock(mu_);
    return reports_;
}

void LoopbackServer::serveGame() {
    std::lock_guard<std::mutex> lock(mu_);
    game_ = true;
}

// A copy under the lock, holding the saves that were already taken over too, since a spent code is
// marked in hktgSpent_ and not erased.
std::map<std::string, std::vector<uint8_t>> LoopbackServer::hktgBodies() const {
    std::lock_guard<std::mutex> lock(mu_);
    return hktg_;
}

// Called with mu_ held.
std::optional<LoopbackServer::Reply> LoopbackServer::gameReply(const Request& rq) {
    // A served board comes first and answers the search, download and rating of dungeons, so
    // uploaded ones are hidden while it is on. Other paths give no reply there and go on below.
    if (board_)
        if (auto r = boardReply(rq)) return r;
    // The two id fields joined form the player's key in every table of this service.
    const std::string owner = rq.value("id0") + "/" + rq.value("id1");
    if (auto r = versusReply(rq, owner)) return r;
    if (auto r = friendReply(rq, owner)) return r;
    // Error reports.
    if (rq.path == "/php2/houkokuDt" || rq.path == "/php2/houkokuErr.php") {
        std::string head;
        if (rq.path == "/php2/houkokuDt") {
            // A body that cannot be unpacked or read is still logged, with an empty head, and
            // still gets ret=0.
            try {
                plat::ByteArray ba(rq.body);
                ba.uncompress();
                head = ba.readUTF();
            } catch (const std::exception&) {
            }
        }
        reports_.push_back({rq, head});
        return form("ret=0");
    }
    if (rq.path == "/php2/hktgAdd.php") {
        std::string code = queryValue(rq, "pswd");
        // A code stays with the save that was uploaded under it until the save is taken over: an
        // upload naming a spent or unknown code gets a code of its own.
        if (!isCode(code) || !hktg_.count(code) || hktgSpent_.count(code)) {
            // Four letters and digits and a counter padded to eight digits make twelve characters,
            // which isCode() accepts. For number 5 the reply carries a first part ending in 0000
            // and a second part of 0005. The padding works for counters of up to eight digits.
            std::string n = std::to_string(++nextCode_);
            code = "Hk7q" + std::string(8 - n.size(), '0') + n;
        }
        // An upload under a live code replaces the save stored before.
        hktg_[code] = rq.body;
        return form(Out().put("msg", "").put("pswd", code.substr(0, 8)).put("no", code.substr(8)).s);
    }
    if (rq.path == "/php2/hktgGet.php") {
        // A code answers once: the save has moved to the device that took it over.
        const std::string code = rq.value("pswd");
        auto it = hktg_.find(code);
        Reply r;
        // insert() reports false when the code was already spent. The order of the two tests
        // matters: an unknown code stops at the first and is not marked as spent, so it stays
        // usable should it be issued later.
        if (it == hktg_.end() || !hktgSpent_.insert(code).second) {
            r.body = NO_HKTG;
        } else {
            r.body.assign(it->second.begin(), it->second.end());
        }
        r.fault = Fault::RAW;
        return r;
    }
    if (rq.path == "/php2/addDung.php") {
        if (std::string why = whyBadUpload(rq); !why.empty()) return refuse(why);
        dungs_.push_back({owner, rq, 0, {}, {}});
        // A dungeon's number is its position plus one. The list must therefore keep its order and
        // lose no entry, or numbers already given out would point elsewhere.
        return form(Out().put("no", std::to_string(dungs_.size())).s);
    }
    if (rq.path == "/php2/confDung.php") {
        // Here keika tells whether the player has uploaded anything; in the list and download
        // replies it tells whether they have downloaded anything.
        bool any = std::any_of(dungs_.begin(), dungs_.end(), [&](const Dung& d) { return d.owner == owner; });
        return form(Out().put("keika", any ? "0" : "").s);
    }
    if (rq.path == "/php2/searchDung.php") {
        if (!isOrd(rq.value("ord"))) return form("ret=-1&msg=bad+sort+order");
        const bool mine = rq.value("mine") == "1";
        // Holds positions in dungs_, so each row still reports its real number after filtering.
        // Rows go out in upload order, and from counts the filtered rows.
        std::vector<size_t> rows;
        for (size_t i = 0; i < dungs_.size(); ++i)
            if (!mine || dungs_[i].owner == owner) rows.push_back(i);
        // Negative values are raised to 0 before the cast, which would otherwise turn them into
        // huge positions.
        const size_t from = static_cast<size_t>(std::max(0, toInt(rq.value("from"))));
        Out o;
        int n = 0;
        // A reply holds nine rows at most; a start past the end gives suuRow 0.
        for (size_t k = from; k < rows.size() && n < 9; ++k, ++n) {
            const Dung& d = dungs_[rows[k]];
            const std::string i = std::to_string(n);
            // The sum goes out beside the number of ratings: ratings of 3 and 4 are sent as
            // keiHyouka 7 and suuHyouka 2.
            int sum = 0;
            for (int v : d.ratings) sum += v;
            o.put("no" + i, std::to_string(rows[k] + 1))
                .put("dungNm" + i, d.upload.value("dungNm"))
                .put("suuFloor" + i, d.upload.value("suuFloor"))
                .put("suuItem" + i, d.upload.value("suuItem"))
                .put("avgEneSts" + i, d.upload.value("avgEneSts"))
                .put("avgItemSts" + i, d.upload.value("avgItemSts"))
                .put("name" + i, d.upload.value("nm"))
                .put("date" + i, "2026-12-27")
                .put("dungMuzu" + i, d.upload.value("dungMuzu"))
                .put("suuPlay" + i, std::to_string(d.suuPlay))
                .put("suuHyouka" + i, std::to_string(d.ratings.size()))
                .put("keiHyouka" + i, std::to_string(sum))
                .put("hyouka" + i, playOf(d, owner, "hyouka"))
                .put("kari" + i, playOf(d, owner, "kari"))
                .put("auth" + i, d.owner == owner ? "1" : "0");
        }
        o.put("suuRow", std::to_string(n)).put("keika", played_.count(owner) ? "0" : "");
        return form(o.s);
    }
    // A missing, malformed or zero number becomes -1, which wraps to the largest size_t and fails
    // the range tests below.
    const size_t ix = static_cast<size_t>(toInt(rq.value("noDung")) - 1);
    if (rq.path == "/php2/hyoukaDung.php") {
        if (ix >= dungs_.size()) return form("ret=-1&msg=no+such+dungeon");
        Dung& d = dungs_[ix];
        const int v = toInt(rq.value("hyouka"), -1);
        if (v < 0 || v > 4) return refuse("rating outside 0-4");
        if (d.owner == owner) return refuse("an author does not rate");
        auto play = d.plays.find(owner);
        if (play == d.plays.end()) return refuse("no play to rate");
        // -1 marks a play not rated yet, so each play can be rated once. Downloading again resets
        // it and allows another rating, while the earlier one stays in ratings.
        if (play->second.hyouka >= 0) return refuse("rated already");
        play->second.hyouka = v;
        d.ratings.push_back(v);
        return form("ret=0");
    }
    if (rq.path == "/php2/getDung.php") {
        if (ix >= dungs_.size()) return form("ret=-1&msg=no+such+dungeon");
        Dung& d = dungs_[ix];
        const Request& u = d.upload;
        Out o;
        // The player's state is written before this download is recorded, so a first download
        // answers with an empty keika and an empty rating.
        o.put("keika", played_.count(owner) ? "0" : "")
            .put("hyouka", playOf(d, owner, "hyouka"))
            .put("kari", playOf(d, owner, "kari"))
            .put("auth", d.owner == owner ? "1" : "0");
        ++d.suuPlay;
        played_.insert(owner);
        // A new download replaces the record of the last play, including its trial flag and its
        // rating.
        Play& mine = d.plays[owner];
        mine.kari = rq.value("kari") == "1";
        mine.hyouka = -1;
        o.put("dungNm", u.value("dungNm")).put("dungMuzu", u.value("dungMuzu"));
        // The roster numbers leave under the name ene_ix, while the other roster fields keep their
        // names behind the ene_ prefix.
        const auto nos = u.values("no[]");
        o.put("suuEne", std::to_string(nos.size()));
        for (size_t i = 0; i < nos.size(); ++i) {
            const std::string s = std::to_string(i);
            o.put("ene_ix" + s, nos[i]);
            for (const char* f : {"job", "name", "lv", "plus", "sts", "items", "mgcs", "zokus"}) {
                const auto vs = u.values(std::string(f) + "[]");
                o.put("ene_" + std::string(f) + s, i < vs.size() ? vs[i] : "");
            }
        }
        const auto pos = u.values("pos[]");
        o.put("suuFloor", std::to_string(pos.size()));
        const auto itms = u.values("itms[]");
        const auto itmEnes = u.values("itmEnes[]");
        // Runs on across floors because itmEnes[] is flat, while j restarts on each. With "10,11"
        // on the first floor and "12" on the second, itmEnes1_0 comes from entry 2.
        size_t box = 0;
        for (size_t i = 0; i < pos.size(); ++i) {
            const std::string s = std::to_string(i);
            o.put("flr_seq" + s, s);
            for (const char* f : {"pos", "w", "h", "diff", "looks", "enc", "enes"}) {
                const auto vs = u.values(std::string(f) + "[]");
                o.put("flr_" + std::string(f) + s, i < vs.size() ? vs[i] : "");
            }
            std::vector<std::string> its;
            // An empty list means a floor without boxes; splitting it would give one box with an
            // empty item.
            if (i < itms.size() && !itms[i].empty()) {
                size_t at = 0;
                for (;;) {
                    size_t end = itms[i].find(',', at);
                    its.push_back(
                        itms[i].substr(at, end == std::string::npos ? std::string::npos : end - at));
                    if (end == std::string::npos) break;
                    at = end + 1;
                }
            }
            o.put("flr_suuItm" + s, std::to_string(its.size()));
            for (size_t j = 0; j < its.size(); ++j, ++box) {
                o.put("itm" + s + "_" + std::to_string(j), its[j]);
                o.put("itmEnes" + s + "_" + std::to_string(j), box < itmEnes.size() ? itmEnes[box] : "");
            }
        }
        return form(o.s);
    }
    return std::nullopt;
}

// ---- The board of 20 shared dungeons ------------------------------------------------------------

void LoopbackServer::serveBoard() {
    std::lock_guard<std::mutex> lock(mu_);
    board_ = true;
    // Starts again from fresh entries, so a second call drops the plays and ratings gathered so
    // far.
    boardDungs_.assign(SUU_BOARD, BoardDung{});
    // Entries sit at their number minus one, so these are dungeons 5, 6 and 7: one rated 2 after a
    // trial play, one rated 3 with a second rating of 1 beside it, and one played but not rated.
    boardDungs_[4] = {"2", "1", 3, {2}};
    boardDungs_[5] = {"3", "0", 5, {3, 1}};
    boardDungs_[6] = {"-1", "0", 1, {}};
}

void LoopbackServer::setKeika(const std::string& keika) {
    std::lock_guard<std::mutex> lock(mu_);
    // Sent as it stands in the board's lists and downloads, which do not work it out from earlier
    // plays as the uploaded dungeons do.
    keika_ = keika;
}

void LoopbackServer::spoilNextDung(std::map<std::string, std::optional<std::string>> changes) {
    std::lock_guard<std::mutex> lock(mu_);
    // A value replaces or adds the field of that name, and an empty optional removes it. A second
    // call before the next download replaces the whole set and does not add to it.
    spoil_ = std::move(changes);
}

std::vector<std::pair<std::string, std::string>> LoopbackServer::boardDung(int no) {
    // The contents follow from the number alone, so a test can work out what to expect: dungeon 7
    // is named "Board 7", has dungMuzu 2 and holds item 12.
    const std::string s = std::to_string(no);
    return {{"dungNm", "Board " + s},
            {"dungMuzu", std::to_string(no % 5)},
            {"suuEne", "1"},
            {"ene_ix0", "0"},
            {"ene_job0", "5"},
            {"ene_name0", "Mon" + s},
            {"ene_lv0", "8"},
            {"ene_plus0", "0"},
            {"ene_sts0", BOARD_STS},
            {"ene_items0", "13,-1,-1,-1,-1"},
            {"ene_mgcs0", "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1"},
            {"ene_zokus0", "0,0,0,0,0,0,0,0"},
            {"suuFloor", "1"},
            {"flr_seq0", "0"},
            {"flr_pos0", "4"},
            {"flr_w0", "15"},
            {"flr_h0", "15"},
            {"flr_diff0", "5"},
            {"flr_looks0", "0"},
            {"flr_enc0", "9"},
            {"flr_enes0", ""},
            {"flr_suuItm0", "1"},
            {"itm0_0", std::to_string(10 + no % 5)},
            {"itmEnes0_0", ""}};
}

std::vector<std::pair<std::string, std::string>> LoopbackServer::largestDung() {
    // The same limits that whyBadUpload() sets: 20 monsters, 10 floors and, with 10 boxes on each,
    // 100 boxes in all.
    constexpr int SUU_ENE = 20, SUU_FLOOR = 10, SUU_BOX = 10;
    std::vector<std::pair<std::string, std::string>> o{
        {"dungNm", "ＷＷＷＷＷＷＷＷＷＷ"}, {"dungMuzu", "4"}, {"suuEne", std::to_string(SUU_ENE)}};
    std::string enc;
    for (int i = 0; i < SUU_ENE; ++i) {
        const std::string s = std::to_string(i);
        // The first half of the roster goes into the encounter list that every floor shares; the
        // second half is placed in boxes below.
        if (i < SUU_ENE / 2) enc += (enc.empty() ? "" : ",") + s;
        o.insert(o.end(), {{"ene_ix" + s, s},
                           {"ene_job" + s, "5"},
                           {"ene_name" + s, "ＷＷＷＷＷ"},
                           {"ene_lv" + s, "99"},
                           {"ene_plus" + s, "99"},
                           {"ene_sts" + s, "999,999,999,999,999,999,999"},
                           {"ene_items" + s, "13,-1,-1,-1,-1"},
                           {"ene_mgcs" + s, "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1"},
                           {"ene_zokus" + s, "0,0,0,0,0,0,0,0"}});
    }
    o.emplace_back("suuFloor", std::to_string(SUU_FLOOR));
    for (int f = 0; f < SUU_FLOOR; ++f) {
        const std::string s = std::to_string(f);
        o.insert(o.end(), {{"flr_seq" + s, s},
                           {"flr_pos" + s, std::to_string(f % 9)},
                           {"flr_w" + s, "50"},
                           {"flr_h" + s, "50"},
                           {"flr_diff" + s, "15"},
                           {"flr_looks" + s, std::to_string(f % 5)},
                           {"flr_enc" + s, "9"},
                           {"flr_enes" + s, enc},
                           {"flr_suuItm" + s, std::to_string(SUU_BOX)}});
        for (int j = 0; j < SUU_BOX; ++j) {
            const std::string b = s + "_" + std::to_string(j);
            // The first box of floor f names monster 10 + f, so floor 3 names 13 and each of the
            // second half is used once. This needs no more floors than half the roster, or the
            // index would leave it.
            o.insert(o.end(), {{"itm" + b, std::to_string(10 + (f + j) % 5)},
                               {"itmEnes" + b, j == 0 ? std::to_string(SUU_ENE / 2 + f) : ""}});
        }
    }
    return o;
}

// Called with mu_ held.
std::optional<LoopbackServer::Reply> LoopbackServer::boardReply(const Request& rq) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Replies are kept as pairs until the end, so that single fields can still be changed by name
    // before encoding.
    auto encode = [](const Pairs& pairs) {
        Out o;
        for (const auto& [k, v] : pairs) o.put(k, v);
        return o.s;
    };
    auto sum = [](const BoardDung& d) {
        int n = 0;
        for (int v : d.ratings) n += v;
        return n;
    };
    if (rq.path == "/php2/searchDung.php") {
        if (!isOrd(rq.value("ord"))) return form("ret=-1&msg=bad+sort+order");
        const int from = std::max(0, toInt(rq.value("from")));
        const bool mine = rq.value("mine") == "1";
        Pairs o;
        int n = 0;
        for (int no = from + 1; no <= SUU_BOARD && n < 9; ++no) {
            // Dungeon 4 counts as the player's own, whoever asks: it is the whole "mine" list, is
            // sent with auth 1 and cannot be rated.
            if (mine && no != 4) continue;
            const BoardDung& d = boardDungs_[static_cast<size_t>(no - 1)];
            const std::string i = std::to_string(n++);
            const std::string s = std::to_string(no);
            // Dungeon 3 alone lists -1 boxes, though its download carries one. The day ends in the
            // number's last digit, so 13 gives day 23.
            o.insert(o.end(), {{"no" + i, s},
                               {"dungNm" + i, "Board " + s},
                               {"suuFloor" + i, "1"},
                               {"suuItem" + i, no == 3 ? "-1" : "1"},
                               {"avgEneSts" + i, "0"},
                               {"avgItemSts" + i, "0"},
                               {"name" + i, no == 4 ? "Tess" : "Author" + s},
                               {"date" + i, "2026-12-2" + std::to_string(no % 10)},
                               {"dungMuzu" + i, std::to_string(no % 5)},
                               {"suuPlay" + i, std::to_string(d.suuPlay)},
                               {"suuHyouka" + i, std::to_string(d.ratings.size())},
                               {"keiHyouka" + i, std::to_string(sum(d))},
                               {"hyouka" + i, d.hyouka},
                               {"kari" + i, d.kari},
                               {"auth" + i, no == 4 ? "1" : "0"}});
        }
        o.insert(o.end(), {{"suuRow", std::to_string(n)}, {"keika", keika_}});
        return form(encode(o));
    }
    const int no = toInt(rq.value("noDung"));
    // Other paths leave here before the number is judged, as they need not carry one; gameReply()
    // then goes on with them.
    if (rq.path != "/php2/getDung.php" && rq.path != "/php2/hyoukaDung.php") return std::nullopt;
    if (no < 1 || no > SUU_BOARD) return form("ret=-1&msg=no+such+dungeon");
    BoardDung& d = boardDungs_[static_cast<size_t>(no - 1)];
    if (rq.path == "/php2/hyoukaDung.php") {
        const int v = toInt(rq.value("hyouka"), -1);
        if (v < 0 || v > 4) return refuse("rating outside 0-4");
        if (no == 4) return refuse("an author does not rate");
        // Needs no play and takes repeated ratings: each is added to the list, and hyouka shows
        // the latest.
        d.ratings.push_back(v);
        d.hyouka = rq.value("hyouka");
        return form("ret=0");
    }
    // Copied before the play is recorded below, so a first download still shows the dungeon as not
    // played.
    Pairs o{{"keika", keika_}, {"hyouka", d.hyouka}, {"kari", d.kari}, {"auth", no == 4 ? "1" : "0"}};
    const auto dung = boardDung(no);
    o.insert(o.end(), dung.begin(), dung.end());
    for (const auto& spoilt : spoil_) {
        // Named references: clang 14 lets no lambda capture a structured binding.
        const auto& k = spoilt.first;
        const auto& v = spoilt.second;
        auto it = std::find_if(o.begin(), o.end(), [&](const auto& p) { return p.first == k; });
        // The old pair goes first, so a name is not sent twice. A replaced field moves to the end
        // of the reply, and a name the reply did not have is added.
        if (it != o.end()) o.erase(it);
        if (v) o.emplace_back(k, *v);
    }
    // The changes last for one download. A request with a bad number has returned earlier and
    // leaves them waiting.
    spoil_.clear();
    ++d.suuPlay;
    // Only the first download sets these, so a rating given later survives further downloads,
    // unlike that of an uploaded dungeon.
    if (d.hyouka.empty()) {
        d.hyouka = "-1";
        d.kari = rq.value("kari") == "1" ? "1" : "0";
    }
    return form(encode(o));
}

}  // namespace orv::test
