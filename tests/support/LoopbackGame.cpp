// The loopback server's own game service: hand-over codes and shared dungeons kept in memory.
#include <algorithm>
#include <set>
#include <string_view>

#include "ByteArray.h"
#include "net/HttpClient.h"
#include "support/LoopbackServer.h"

namespace orv::test {
namespace {

constexpr std::string_view COLUMNS[] = {"date",    "avg",       "suuHyouka", "suuPlay",
                                        "suuItem", "avgEneSts", "avgItemSts"};

std::string queryValue(const LoopbackServer::Request& rq, const std::string& name) {
    for (const auto& [k, v] : rq.query)
        if (k == name) return v;
    return "";
}

bool isCode(const std::string& s) {
    if (s.size() < 9 || s.size() > 18) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// The sort clause the service takes: the column names, each at most once, each with an optional
// " DESC", joined by ", ".
bool isOrd(const std::string& ord) {
    std::set<std::string_view> seen;
    std::string_view rest = ord;
    while (!rest.empty()) {
        size_t end = rest.find(", ");
        std::string_view part = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
        if (end != std::string_view::npos && rest.empty()) return false;
        constexpr std::string_view DESC = " DESC";
        if (part.size() > DESC.size() && part.substr(part.size() - DESC.size()) == DESC)
            part.remove_suffix(DESC.size());
        if (std::find(std::begin(COLUMNS), std::end(COLUMNS), part) == std::end(COLUMNS)) return false;
        if (!seen.insert(part).second) return false;
    }
    return true;
}

int toInt(const std::string& s, int def = 0) {
    try {
        size_t n = 0;
        int v = std::stoi(s, &n);
        return n == s.size() ? v : def;
    } catch (...) {
        return def;
    }
}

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

bool isAlnum(const std::string& s, size_t lo, size_t hi) {
    return s.size() >= lo && s.size() <= hi && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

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
    if (it == d.plays.end()) return std::string(key) == "kari" ? "0" : "";
    if (std::string(key) == "kari") return it->second.kari ? "1" : "0";
    return std::to_string(it->second.hyouka);
}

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
    if (floors < 1 || floors > 10 || std::to_string(floors) != rq.value("suuFloor")) return "floor count";
    for (const char* f : {"w[]", "h[]", "diff[]", "looks[]", "enc[]", "enes[]", "itms[]"})
        if (rq.values(f).size() != floors) return std::string("floor list ") + f;
    size_t boxes = 0;
    for (const auto& itms : rq.values("itms[]")) {
        const size_t n = splitAt(itms, ',').size();
        if (n > 16) return "more than 16 boxes on a floor";
        boxes += n;
    }
    if (boxes > 100 || rq.values("itmEnes[]").size() != boxes || std::to_string(boxes) != rq.value("suuItem"))
        return "box count";
    const size_t roster = rq.values("no[]").size();
    if (roster > 20) return "more than 20 monsters";
    for (const char* f : {"name[]", "job[]", "lv[]", "plus[]", "sts[]", "items[]", "mgcs[]", "zokus[]"})
        if (rq.values(f).size() != roster) return std::string("roster list ") + f;
    return "";
}

}  // namespace

std::vector<std::string> LoopbackServer::gamePaths() {
    std::vector<std::string> out;
    for (const GamePath& g : paths()) out.emplace_back(g.path);
    return out;
}

std::string LoopbackServer::whyRefused(const Request& rq) {
    auto g =
        std::find_if(paths().begin(), paths().end(), [&](const GamePath& p) { return rq.path == p.path; });
    if (g == paths().end()) return "";
    if (rq.method != "POST") return "not a POST";
    const bool isForm = rq.contentType.rfind(TYPE_FORM, 0) == 0;
    if (g->bytes == isForm) return g->bytes ? "a form where bytes belong" : "not a form";
    if (g->bytes && rq.body.empty()) return "no body";
    const auto& fields = g->bytes ? rq.query : rq.form;
    const auto md = only(fields, "md");
    if (!md || std::none_of(g->mds.begin(), g->mds.end(), [&](const char* m) { return *md == m; }))
        return "wrong md";
    // The upload names its player in the body it carries.
    if (rq.path == "/php2/hktgAdd.php") {
        const auto code = only(fields, "pswd");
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

std::vector<LoopbackServer::Report> LoopbackServer::reports() const {
    std::lock_guard<std::mutex> lock(mu_);
    return reports_;
}

void LoopbackServer::serveGame() {
    std::lock_guard<std::mutex> lock(mu_);
    game_ = true;
}

std::map<std::string, std::vector<uint8_t>> LoopbackServer::hktgBodies() const {
    std::lock_guard<std::mutex> lock(mu_);
    return hktg_;
}

// Called with mu_ held.
std::optional<LoopbackServer::Reply> LoopbackServer::gameReply(const Request& rq) {
    if (board_)
        if (auto r = boardReply(rq)) return r;
    const std::string owner = rq.value("id0") + "/" + rq.value("id1");
    // Error reports.
    if (rq.path == "/php2/houkokuDt" || rq.path == "/php2/houkokuErr.php") {
        std::string head;
        if (rq.path == "/php2/houkokuDt") {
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
        // A code stays with the body stored under it: a new upload gets a code of its own.
        if (!isCode(code) || !hktg_.count(code)) {
            std::string n = std::to_string(++nextCode_);
            code = "Hk7q" + std::string(8 - n.size(), '0') + n;
        }
        hktg_[code] = rq.body;
        return form(Out().put("msg", "").put("pswd", code.substr(0, 8)).put("no", code.substr(8)).s);
    }
    if (rq.path == "/php2/hktgGet.php") {
        auto it = hktg_.find(rq.value("pswd"));
        Reply r;
        if (it == hktg_.end()) {
            r.body = "no data for that code";
        } else {
            r.body.assign(it->second.begin(), it->second.end());
        }
        r.fault = Fault::RAW;
        return r;
    }
    if (rq.path == "/php2/addDung.php") {
        if (std::string why = whyBadUpload(rq); !why.empty()) return refuse(why);
        dungs_.push_back({owner, rq, 0, {}, {}});
        return form(Out().put("no", std::to_string(dungs_.size())).s);
    }
    if (rq.path == "/php2/confDung.php") {
        bool any = std::any_of(dungs_.begin(), dungs_.end(), [&](const Dung& d) { return d.owner == owner; });
        return form(Out().put("keika", any ? "0" : "").s);
    }
    if (rq.path == "/php2/searchDung.php") {
        if (!isOrd(rq.value("ord"))) return form("ret=-1&msg=bad+sort+order");
        const bool mine = rq.value("mine") == "1";
        std::vector<size_t> rows;
        for (size_t i = 0; i < dungs_.size(); ++i)
            if (!mine || dungs_[i].owner == owner) rows.push_back(i);
        const size_t from = static_cast<size_t>(std::max(0, toInt(rq.value("from"))));
        Out o;
        int n = 0;
        for (size_t k = from; k < rows.size() && n < 9; ++k, ++n) {
            const Dung& d = dungs_[rows[k]];
            const std::string i = std::to_string(n);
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
    const size_t ix = static_cast<size_t>(toInt(rq.value("noDung")) - 1);
    if (rq.path == "/php2/hyoukaDung.php") {
        if (ix >= dungs_.size()) return form("ret=-1&msg=no+such+dungeon");
        Dung& d = dungs_[ix];
        const int v = toInt(rq.value("hyouka"), -1);
        if (v < 0 || v > 4) return refuse("rating outside 0-4");
        if (d.owner == owner) return refuse("an author does not rate");
        auto play = d.plays.find(owner);
        if (play == d.plays.end()) return refuse("no play to rate");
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
        o.put("keika", played_.count(owner) ? "0" : "")
            .put("hyouka", playOf(d, owner, "hyouka"))
            .put("kari", playOf(d, owner, "kari"))
            .put("auth", d.owner == owner ? "1" : "0");
        ++d.suuPlay;
        played_.insert(owner);
        Play& mine = d.plays[owner];
        mine.kari = rq.value("kari") == "1";
        mine.hyouka = -1;
        o.put("dungNm", u.value("dungNm")).put("dungMuzu", u.value("dungMuzu"));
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
        size_t box = 0;
        for (size_t i = 0; i < pos.size(); ++i) {
            const std::string s = std::to_string(i);
            o.put("flr_seq" + s, s);
            for (const char* f : {"pos", "w", "h", "diff", "looks", "enc", "enes"}) {
                const auto vs = u.values(std::string(f) + "[]");
                o.put("flr_" + std::string(f) + s, i < vs.size() ? vs[i] : "");
            }
            std::vector<std::string> its;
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
    boardDungs_.assign(SUU_BOARD, BoardDung{});
    boardDungs_[4] = {"2", "1", 3, {2}};
    boardDungs_[5] = {"3", "0", 5, {3, 1}};
    boardDungs_[6] = {"-1", "0", 1, {}};
}

void LoopbackServer::setKeika(const std::string& keika) {
    std::lock_guard<std::mutex> lock(mu_);
    keika_ = keika;
}

void LoopbackServer::spoilNextDung(std::map<std::string, std::optional<std::string>> changes) {
    std::lock_guard<std::mutex> lock(mu_);
    spoil_ = std::move(changes);
}

std::vector<std::pair<std::string, std::string>> LoopbackServer::boardDung(int no) {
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
    constexpr int SUU_ENE = 20, SUU_FLOOR = 10, SUU_BOX = 10;
    std::vector<std::pair<std::string, std::string>> o{
        {"dungNm", "ＷＷＷＷＷＷＷＷＷＷ"}, {"dungMuzu", "4"}, {"suuEne", std::to_string(SUU_ENE)}};
    std::string enc;
    for (int i = 0; i < SUU_ENE; ++i) {
        const std::string s = std::to_string(i);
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
            o.insert(o.end(), {{"itm" + b, std::to_string(10 + (f + j) % 5)},
                               {"itmEnes" + b, j == 0 ? std::to_string(SUU_ENE / 2 + f) : ""}});
        }
    }
    return o;
}

// Called with mu_ held.
std::optional<LoopbackServer::Reply> LoopbackServer::boardReply(const Request& rq) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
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
            if (mine && no != 4) continue;
            const BoardDung& d = boardDungs_[static_cast<size_t>(no - 1)];
            const std::string i = std::to_string(n++);
            const std::string s = std::to_string(no);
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
    if (rq.path != "/php2/getDung.php" && rq.path != "/php2/hyoukaDung.php") return std::nullopt;
    if (no < 1 || no > SUU_BOARD) return form("ret=-1&msg=no+such+dungeon");
    BoardDung& d = boardDungs_[static_cast<size_t>(no - 1)];
    if (rq.path == "/php2/hyoukaDung.php") {
        const int v = toInt(rq.value("hyouka"), -1);
        if (v < 0 || v > 4) return refuse("rating outside 0-4");
        if (no == 4) return refuse("an author does not rate");
        d.ratings.push_back(v);
        d.hyouka = rq.value("hyouka");
        return form("ret=0");
    }
    Pairs o{{"keika", keika_}, {"hyouka", d.hyouka}, {"kari", d.kari}, {"auth", no == 4 ? "1" : "0"}};
    const auto dung = boardDung(no);
    o.insert(o.end(), dung.begin(), dung.end());
    for (const auto& spoilt : spoil_) {
        // Named references: clang 14 lets no lambda capture a structured binding.
        const auto& k = spoilt.first;
        const auto& v = spoilt.second;
        auto it = std::find_if(o.begin(), o.end(), [&](const auto& p) { return p.first == k; });
        if (it != o.end()) o.erase(it);
        if (v) o.emplace_back(k, *v);
    }
    spoil_.clear();
    ++d.suuPlay;
    if (d.hyouka.empty()) {
        d.hyouka = "-1";
        d.kari = rq.value("kari") == "1" ? "1" : "0";
    }
    return form(encode(o));
}

}  // namespace orv::test
