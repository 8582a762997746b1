// The loopback game service answers as strictly as a real server: every path it serves refuses a
// request that is not what the game sends, with ret -1, before any canned reply or stored state is
// touched; the dungeon paths check what they keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/CurlHttpClient.h"
#include "support/LoopbackServer.h"

namespace orv {
namespace {

using test::LoopbackServer;
using Pairs = std::vector<std::pair<std::string, std::string>>;

constexpr const char* FORM = "application/x-www-form-urlencoded";

// A status of 0 with an empty body stands for "no reply in time", so a test that expects 200 or a
// given body fails on it.
struct Sent {
    std::string body;
    int status = 0;
};

// Turns the asynchronous client into a blocking call: it keeps calling deliver() on this thread
// until the callback has filled got, or gives up after five seconds.
Sent post(plat::CurlHttpClient& c, plat::HttpRequest rq) {
    std::optional<plat::HttpReply> got;
    c.post(rq, [&](plat::HttpReply r) { got = std::move(r); });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!got && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        c.deliver();
    }
    if (!got) return {};
    return {std::string(got->body.begin(), got->body.end()), got->status};
}

// The value of a field of a form reply.
std::string field(const std::string& body, const std::string& k) {
    // Walks the pairs between ampersands and returns the first whose decoded key is k. Three
    // results besides a plain value can be told apart: "" for an empty value or a key without "=",
    // "?" for a value that cannot be decoded, and "(none)" for a key that is absent. In
    // "ret=0&suuRow=0&keika=", keika gives "" and nm gives "(none)".
    size_t at = 0;
    while (at <= body.size()) {
        size_t end = body.find('&', at);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(at, end - at);
        const size_t eq = pair.find('=');
        if (plat::formDecode(pair.substr(0, eq)) == k)
            return eq == std::string::npos ? "" : plat::formDecode(pair.substr(eq + 1)).value_or("?");
        at = end + 1;
    }
    return "(none)";
}

// These two paths carry raw bytes as their body, so their fields travel in the query string
// instead.
bool isBytes(const std::string& path) {
    return path == "/php2/hktgAdd.php" || path == "/php2/houkokuDt";
}

// Gives the md value a sound request to the path must carry. The paths listed here have an md that
// differs from their file name or, like houkokuDt, have no extension to cut; the rest derive it
// from the name after the six characters of "/php2/".
std::string mdOf(const std::string& path) {
    if (path == "/php2/start.php") return "tr2_start";
    if (path == "/php2/get2.php") return "tr2_get";
    if (path == "/php2/hktgAdd.php") return "hktg_add";
    if (path == "/php2/hktgGet.php") return "tr_hktg";
    if (path == "/php2/addDung.php") return "tr2_addDung";
    if (path == "/php2/searchDung.php") return "tr2_search";
    if (path == "/php2/getDung.php") return "tr2_getDung";
    if (path == "/php2/hyoukaDung.php") return "tr2_hyouka";
    if (path == "/php2/confDung.php") return "tr2_confDung";
    if (path == "/php2/houkokuDt") return "houkokuDt";
    // "/php2/monslo.php" -> "monslo", "/php2/friendList.php" -> "friendList".
    std::string name = path.substr(6);
    return name.substr(0, name.find('.'));
}

// The common fields as the game sends them.
Pairs common(const std::string& path) {
    // The order is part of the contract: later tests overwrite md as f[1] and id0 as f[2] by
    // position.
    return {{"lang", "en"}, {"md", mdOf(path)}, {"id0", "AbCd1234"}, {"id1", "1766800000"}};
}

plat::HttpRequest request(const LoopbackServer& srv, const std::string& path, const Pairs& fields,
                          const std::string& type) {
    plat::HttpRequest rq;
    rq.url = srv.base() + path.substr(1);
    // The three bytes are only a stand-by body that makes the upload non-empty; a test that cares
    // about the content replaces rq.body afterwards.
    if (isBytes(path)) {
        rq.query = fields;
        rq.body = {1, 2, 3};
    } else {
        const std::string body = plat::formQuery(fields);
        rq.body.assign(body.begin(), body.end());
    }
    rq.contentType = type;
    return rq;
}

// Each path, each malformed request: refused with ret -1 (the hand-over download, whose reply is
// bytes, with a short text), and the sound one of the same path is not refused for its form.
TEST(LoopbackGame, EveryPathRefusesMalformedRequests) {
    LoopbackServer srv;
    srv.serveGame();
    plat::CurlHttpClient c;
    // One way to break a sound request. change edits the fields in place; wrongType leaves them
    // alone and has the loop below send the other content type.
    struct Spoil {
        const char* what;
        std::function<void(Pairs&)> change;
        bool wrongType = false;
    };
    // Drops all entries of the key before adding the new one, so the result never holds it twice;
    // nullopt only removes it.
    auto set = [](Pairs& p, const std::string& k, std::optional<std::string> v) {
        std::erase_if(p, [&](const auto& kv) { return kv.first == k; });
        if (v) p.emplace_back(k, *v);
    };
    // "md twice" goes around set(), which would remove the first md. Its second value is that of
    // the first field: "en" after common(), where lang leads, and "hktg_add" for the upload, whose
    // only field is md. A repeated md must be refused whether or not the two values agree.
    const std::vector<Spoil> spoils{
        {"another md", [&](Pairs& p) { set(p, "md", "tr2_nope"); }},
        {"no md", [&](Pairs& p) { set(p, "md", std::nullopt); }},
        {"md twice", [&](Pairs& p) { p.emplace_back("md", p.front().second); }},
        {"a short id0", [&](Pairs& p) { set(p, "id0", "AbCd123"); }},
        {"an id0 with a blank", [&](Pairs& p) { set(p, "id0", "AbCd 123"); }},
        {"no id0", [&](Pairs& p) { set(p, "id0", std::nullopt); }},
        {"an id1 not a number", [&](Pairs& p) { set(p, "id1", "17668x"); }},
        {"an unknown lang", [&](Pairs& p) { set(p, "lang", "fr"); }},
        {"the wrong content type", [](Pairs&) {}, true},
    };
    for (const std::string& path : LoopbackServer::gamePaths()) {
        SCOPED_TRACE(path);
        const bool bytes = isBytes(path);
        const std::string type = bytes ? "" : FORM;
        // The sound request is given straight to whyRefused(), without the network, so that the
        // path's canned reply or stored state plays no part. An empty reason means accepted.
        LoopbackServer::Request sound;
        sound.method = "POST";
        sound.path = path;
        sound.contentType = bytes ? "application/octet-stream" : FORM;
        (bytes ? sound.query : sound.form) = common(path);
        // The upload takes no lang, id0 or id1, so the four common fields are replaced by md
        // alone.
        if (path == "/php2/hktgAdd.php") sound.query = {{"md", "hktg_add"}};
        sound.body = {1};
        EXPECT_EQ(LoopbackServer::whyRefused(sound), "");
        LoopbackServer::Request get = sound;
        get.method = "GET";
        EXPECT_EQ(LoopbackServer::whyRefused(get), "not a POST");

        for (const Spoil& s : spoils) {
            // The upload's query carries md and, at most, the save's code.
            const bool common4 = path != "/php2/hktgAdd.php";
            // For the upload only the cases about md or the content type make sense. They are
            // picked by the text of what, so a new case that concerns md needs "md" in its name to
            // run here.
            if (!common4 && std::string(s.what).find("md") == std::string::npos && !s.wrongType) continue;
            SCOPED_TRACE(s.what);
            Pairs fields = common4 ? common(path) : Pairs{{"md", "hktg_add"}};
            s.change(fields);
            // The wrong type is the one the other kind of path uses: form for a byte path,
            // octet-stream for a form path.
            const std::string t = s.wrongType ? (bytes ? FORM : "application/octet-stream") : type;
            const Sent got = post(c, request(srv, path, fields, t));
            // A refusal is still an HTTP success; the error is in the body. This check also
            // catches a timeout, whose empty body would pass the length test for hktgGet.php
            // below.
            EXPECT_EQ(got.status, 200);
            if (path == "/php2/hktgGet.php")
                EXPECT_LT(got.body.size(), 50u) << got.body;
            else
                EXPECT_EQ(got.body.rfind("ret=-1&msg=", 0), 0u) << got.body;
        }
    }
}

// A code stays with the save uploaded under it and answers one take-over; after that, or for a code
// never handed out, the download is the server's short text and an upload naming it gets a new code.
TEST(LoopbackGame, AHandOverCodeAnswersOnce) {
    LoopbackServer srv;
    srv.serveGame();
    plat::CurlHttpClient c;
    // Uploads a one-byte save and returns the code from the reply, or "" if the reply has none.
    // The code comes in two fields that are joined: "ret=0&pswd=AB&no=12" gives "AB12". The cut
    // relies on no following pswd directly and being the last field.
    auto add = [&](std::optional<std::string> code, uint8_t b) {
        Pairs q{{"md", "hktg_add"}};
        if (code) q.emplace_back("pswd", *code);
        plat::HttpRequest rq = request(srv, "/php2/hktgAdd.php", q, "");
        // The single byte marks the upload, so a later download shows which save the code stands
        // for.
        rq.body = {b};
        const std::string got = post(c, rq).body;
        const size_t p = got.find("&pswd="), n = got.find("&no=");
        // rfind(x, 0) == 0 means "starts with x"; the same test is used on replies throughout.
        EXPECT_EQ(got.rfind("ret=0&", 0), 0u) << got;
        if (p == std::string::npos || n == std::string::npos) return std::string();
        return got.substr(p + 6, n - p - 6) + got.substr(n + 4);
    };
    auto get = [&](const std::string& code) {
        Pairs f = common("/php2/hktgGet.php");
        f.emplace_back("pswd", code);
        return post(c, request(srv, "/php2/hktgGet.php", f, FORM)).body;
    };
    const std::string code = add(std::nullopt, 1);
    ASSERT_EQ(code.size(), 12u);
    EXPECT_EQ(add(code, 2), code) << "the same save uploaded again";
    // Asking for an unknown code comes first to show that it does not use up the real one. The
    // download then returns byte 2, so the second upload has replaced the first under the same
    // code.
    EXPECT_EQ(get("Hk7q99999999"), LoopbackServer::NO_HKTG);
    EXPECT_EQ(get(code), "\x02");
    EXPECT_EQ(get(code), LoopbackServer::NO_HKTG) << "taken over once";
    // A spent code is offered again: the upload itself succeeds but is filed under a new code,
    // which then gives back byte 3.
    const std::string fresh = add(code, 3);
    EXPECT_NE(fresh, code);
    EXPECT_EQ(get(fresh), "\x03");
}

// Versus bouts are the player's: a start enters the party and meets the latest other party of the
// class, each win the next one; the records and the challenge places come from what was kept.
TEST(LoopbackGame, VersusBoutsAndRecordsAreKeptPerPlayer) {
    LoopbackServer srv;
    srv.serveGame();
    plat::CurlHttpClient c;
    // Unlike the path's default, md is a parameter here, because start.php serves three steps told
    // apart by it: tr2_start, tr2_win and tr2_end. Extra fields are appended as they are, so
    // repeated keys survive.
    auto form = [&](const std::string& path, const std::string& id0, const std::string& md, Pairs more) {
        Pairs f = common(path);
        f[1].second = md;
        f[2].second = id0;
        f.insert(f.end(), more.begin(), more.end());
        return post(c, request(srv, path, f, FORM)).body;
    };
    // A party of one for class 6. Fields ending in [] are parallel lists with one entry per
    // member, and an entry may itself be a list of fixed length: 7 values in sts[], 5 in items[],
    // 10 in mgcs[] and 8 in zokus[].
    auto party = [](const std::string& nm, const std::string& plus) {
        return Pairs{{"rank", "6"},
                     {"nm[]", nm},
                     {"job[]", "3"},
                     {"plus[]", plus},
                     {"lv[]", "12"},
                     {"sts[]", "99,20,30,25,20,20,999"},
                     {"items[]", "13,-1,-1,-1,-1"},
                     {"mgcs[]", "1,2,-1,-1,-1,-1,-1,-1,-1,-1"},
                     {"zokus[]", "0,0,1,0,0,0,0,-1"}};
    };
    const std::string START = "/php2/start.php", GET = "/php2/get2.php";
    const Pairs recs{{"nm", "Tess"}, {"chr", "9"}, {"clss", "0,1,6,11,16,21"}};
    // Without any bout, a class asked for in clss still gets its entry: the class number followed
    // by ten zeros.
    EXPECT_EQ(field(form(GET, "PLAYer01", "tr2_get", recs), "dt"),
              "0>0>0>0>0>0>0>0>0>0>0,1>0>0>0>0>0>0>0>0>0>0,6>0>0>0>0>0>0>0>0>0>0,"
              "11>0>0>0>0>0>0>0>0>0>0,16>0>0>0>0>0>0>0>0>0>0,21>0>0>0>0>0>0>0>0>0>0");
    // Refused: a party the class does not take, lists that disagree, values out of range, a bout
    // step without a bout, records without the class list.
    auto spoilt = [&](const std::string& k, const std::string& v) {
        Pairs p = party("Ivy", "2");
        for (auto& kv : p)
            if (kv.first == k) kv.second = v;
        return p;
    };
    // Two names against one job, level and so on: the parallel lists no longer have the same
    // length.
    Pairs extra = party("Ivy", "2");
    extra.emplace_back("nm[]", "Two");
    const std::vector<std::pair<const char*, Pairs>> bads{
        {"plus over the bound", party("Ivy", "6")},
        {"another rank", spoilt("rank", "7")},
        {"a list longer", extra},
        {"a stat over 999", spoilt("sts[]", "99,20,30,25,20,20,1000")},
        {"six stats", spoilt("sts[]", "99,20,30,25,20,20")},
        {"nine magic", spoilt("mgcs[]", "1,2,-1,-1,-1,-1,-1,-1,-1")},
        {"level 0", spoilt("lv[]", "0")},
        {"no name", spoilt("nm[]", "")},
        {"no member", {{"rank", "6"}}},
    };
    // The bound on plus lies between 5, which is accepted further down, and 6. A refused party
    // must not be kept either, or FIRSt001 would meet it below instead of finding nobody.
    for (const auto& [what, fields] : bads)
        EXPECT_EQ(form(START, "PLAYer01", "tr2_start", fields).rfind("ret=-1&", 0), 0u) << what;
    EXPECT_EQ(form(START, "PLAYer01", "tr2_win", {}).rfind("ret=-1&", 0), 0u) << "no bout";
    EXPECT_EQ(form(START, "PLAYer01", "tr2_end", {}).rfind("ret=-1&", 0), 0u) << "no bout";
    EXPECT_EQ(form(GET, "PLAYer01", "tr2_get", {{"nm", "Tess"}, {"chr", "9"}, {"clss", "0,1,6"}})
                  .rfind("ret=-1&", 0),
              0u);

    // Alone in the class: nobody to meet, but the party waits there for the next player.
    EXPECT_EQ(form(GET, "FIRSt001", "tr2_get", {{"nm", "Ada"}, {"chr", "2"}, {"clss", "0,1,6,11,16,21"}})
                  .rfind("ret=0", 0),
              0u);
    // The reply is a refusal, yet the party is stored: PLAYer01 meets "Ada's" later on. The name
    // Ada and chr 2 shown there come from the tr2_get request just before, since a party does not
    // carry them.
    EXPECT_EQ(form(START, "FIRSt001", "tr2_start", party("Ada's", "0")).rfind("ret=-1&", 0), 0u);
    // Added after Ada's party and so the latest in the class, which is why PLAYer01 meets Rook
    // first and Ada only after a win.
    srv.addRival("RIVAl001", "1", "Rook", "3", 6,
                 {{"Ivy", 3, 1, 0, {-1, -1, -1, -1, -1}, {1, 0, 0, 0, 0, 0, 0}, {}, {}}});
    const std::string met = form(START, "PLAYer01", "tr2_start", party("Pip", "5"));
    EXPECT_EQ(field(met, "ret"), "0");
    EXPECT_EQ(field(met, "nm") + " " + field(met, "chr") + " " + field(met, "nm[0]"), "Rook 3 Ivy") << met;
    const std::string next = form(START, "PLAYer01", "tr2_win", {});
    EXPECT_EQ(field(next, "nm") + " " + field(next, "chr") + " " + field(next, "nm[0]"), "Ada 2 Ada's")
        << next;
    // The opponent's party comes back with the values it was entered with, but under indexed keys,
    // job[0] for job[]. The absent nm[1] shows that the party ends after one member.
    for (const auto& [k, v] : Pairs{{"job[0]", "3"},
                                    {"lv[0]", "12"},
                                    {"plus[0]", "0"},
                                    {"sts[0]", "99,20,30,25,20,20,999"},
                                    {"items[0]", "13,-1,-1,-1,-1"},
                                    {"mgcs[0]", "1,2,-1,-1,-1,-1,-1,-1,-1,-1"},
                                    {"zokus[0]", "0,0,1,0,0,0,0,-1"},
                                    {"nm[1]", "(none)"}})
        EXPECT_EQ(field(next, k), v) << k;
    // The win counts although nobody is left to meet and the reply is a refusal: the record read
    // below has two wins. The bout also stays open until tr2_end closes it.
    EXPECT_EQ(form(START, "PLAYer01", "tr2_win", {}).rfind("ret=-1&", 0), 0u) << "everyone met";
    EXPECT_EQ(form(START, "PLAYer01", "tr2_end", {}), "ret=0");
    EXPECT_EQ(form(START, "PLAYer01", "tr2_end", {}).rfind("ret=-1&", 0), 0u) << "closed";
    // Class 6: one bout, two wins, one bout of 2 or more, best 2, no title; first place in each.
    const std::string dt = field(form(GET, "PLAYer01", "tr2_get", recs), "dt");
    // After the class number come five records, 1>2>1>2>0, then five places, where 0 is the first.
    // The leading comma ties the match to the start of a class entry.
    EXPECT_NE(dt.find(",6>1>2>1>2>0>0>0>0>0>0,"), std::string::npos) << dt;
    // The other player of the class has entered no bout: it is behind in each but the last.
    const std::string ada = field(
        form(GET, "FIRSt001", "tr2_get", {{"nm", "Ada"}, {"chr", "2"}, {"clss", "0,1,6,11,16,21"}}), "dt");
    // One player is ahead in four records, so the places are 1. The fifth record is 0 for both
    // players, and a tie does not push anyone back, so that place is 0.
    EXPECT_NE(ada.find(",6>0>0>0>0>0>1>1>1>1>0,"), std::string::npos) << ada;

    // Challenge records: the best of each kept per difficulty, places counted from 1.
    const Pairs ch{{"nm", "Tess"}, {"chr", "9"},  {"mode", "1"}, {"ren1", "3"},
                   {"ren2", "0"},  {"ren3", "7"}, {"ren4", "1"}, {"ren5", "2"}};
    // Only the first of these two shares mode 1 with ch. Against its 5, 0, 6, 0, 0 the player's 3,
    // 0, 7, 1, 2 gives place 2 in ren1, a tied first place in ren2 and first place in the rest. If
    // the nines of mode 2 were counted, the other places would drop too.
    srv.addChallenge("CHALl001", "1", 1, {5, 0, 6, 0, 0});
    srv.addChallenge("CHALl002", "1", 2, {9, 9, 9, 9, 9});
    EXPECT_EQ(field(form("/php2/monslo.php", "PLAYer01", "monslo", ch), "dt"), "2>1>1>1>1");
    Pairs worse = ch;
    // Index 3 is ren1 and index 5 is ren3. The 9 beats the rival's 5 and lifts ren1 to place 1.
    // The 0 must not replace the kept 7, or the rival's 6 would push ren3 down to place 2.
    worse[3].second = "9";
    worse[5].second = "0";
    EXPECT_EQ(field(form("/php2/monslo.php", "PLAYer01", "monslo", worse), "dt"), "1>1>1>1>1");
    // The ranking page: a full table of the best records, the player's row marked, names escaped.
    for (int i = 0; i < LoopbackServer::RANK_ROWS + 2; ++i)
        srv.addChallenge("RANKer" + std::to_string(10 + i), "1", 0, {100 - i, 0, 0, 0, 0});
    // The rivals added to mode 0 have 100, 99, 98 and so on in ren1. With 99 only one of them is
    // ahead, and the tie with the second still gives place 2. The name has angle brackets so that
    // the page has to escape it.
    Pairs mine = ch;
    mine[0].second = "<Tess>";
    mine[2].second = "0";
    mine[3].second = "99";
    ASSERT_EQ(field(form("/php2/monslo.php", "PLAYer01", "monslo", mine), "dt").substr(0, 2), "2>");
    const std::string page = form("/php2/ranking.php", "PLAYer01", "ranking", {});
    const size_t from = page.find("<table id=\"mode0\">"), to = page.find("</table>", from);
    // If the opening tag is missing, from is npos and so is to; this one check covers both.
    ASSERT_NE(to, std::string::npos) << page;
    size_t rows = 0;
    // Counts the rows of the mode 0 table only. There are RANK_ROWS + 3 records in that mode, the
    // player's included, so the table has to be cut. The count leaves no room for a heading row
    // made with a tr tag.
    for (size_t at = page.find("<tr", from); at < to; at = page.find("<tr", at + 1)) ++rows;
    EXPECT_EQ(rows, static_cast<size_t>(LoopbackServer::RANK_ROWS));
    EXPECT_NE(page.find("<tr class=\"you\"><td>2</td><td>&lt;Tess&gt;</td><td>99</td>"), std::string::npos)
        << page;
    // One bad value at a time: a mode out of range, a negative and a non-numeric record, and an
    // empty chr.
    for (const auto& [k, v] : Pairs{{"mode", "4"}, {"ren3", "-1"}, {"ren1", "x"}, {"chr", ""}}) {
        Pairs bad = ch;
        for (auto& kv : bad)
            if (kv.first == k) kv.second = v;
        EXPECT_EQ(form("/php2/monslo.php", "PLAYer01", "monslo", bad).rfind("ret=-1&", 0), 0u) << k;
    }
}

// Friendships are made by invite code, application and acceptance, and battles and releases are
// only between friends; the codes the client reads come back where the table has them.
TEST(LoopbackGame, FriendsAreMadeByCodeApplicationAndAcceptance) {
    LoopbackServer srv;
    srv.serveGame();
    plat::CurlHttpClient c;
    // The service name sets both the path and, through common(), the md. id1 stays the same for
    // all players, which is why the friend ids below pair different id0 values with one fid1.
    auto send = [&](const std::string& service, const std::string& id0, Pairs more) {
        const std::string path = "/php2/" + service + ".php";
        Pairs f = common(path);
        f[2].second = id0;
        f.insert(f.end(), more.begin(), more.end());
        return post(c, request(srv, path, f, FORM)).body;
    };
    const Pairs me{{"pnm", "Tess"}, {"chr", "9"}};
    // Takes its first argument by value, so the shared me and mira lists stay unchanged.
    auto with = [](Pairs p, Pairs more) {
        p.insert(p.end(), more.begin(), more.end());
        return p;
    };
    // Starting again must return the same code, because a code already given to others would
    // otherwise stop working.
    const std::string cd = field(send("friendStart", "HOSTid00", {{"pnm", "Mira"}, {"chr", "3"}}), "cd");
    ASSERT_FALSE(cd.empty());
    EXPECT_EQ(field(send("friendStart", "HOSTid00", {{"pnm", "Mira"}, {"chr", "3"}}), "cd"), cd)
        << "the same";
    struct Apply {
        const char* id0;
        std::string fid;
        const char* ret;
        const char* msg;
    };
    // The rows run in order against one server, and later ones depend on earlier ones. One's own
    // code gives -198 and an unknown code -196, both with an empty msg. A first application gives
    // 0 and the host's name; repeating it gives 1.
    for (const Apply& a : {Apply{"HOSTid00", cd, "-198", ""}, Apply{"TESSid00", "Fr999999", "-196", ""},
                           Apply{"TESSid00", cd, "0", "Mira"}, Apply{"TESSid00", cd, "1", "Mira"},
                           Apply{"ODOid000", cd, "0", "Mira"}}) {
        const Pairs who = std::string(a.id0) == "HOSTid00" ? Pairs{{"pnm", "Mira"}, {"chr", "3"}} : me;
        const std::string got = send("friendOubo", a.id0, with(who, {{"fid", a.fid}}));
        EXPECT_EQ(field(got, "ret") + " " + field(got, "msg"), std::string(a.ret) + " " + a.msg) << a.id0;
    }
    // Not friends yet: no battle, no release.
    const Pairs tessIds{{"fid0", "TESSid00"}, {"fid1", "1766800000"}};
    EXPECT_EQ(field(send("friendBtl", "HOSTid00", with({{"pnm", "Mira"}, {"chr", "3"}}, tessIds)), "ret"),
              "-1");
    EXPECT_EQ(field(send("friendRelease", "HOSTid00", tessIds), "ret"), "-1");
    const std::string check = send("friendCheck", "HOSTid00", {{"pnm", "Mira"}, {"chr", "3"}});
    // Three applications went through, but the repeated one is not stored twice, so two are
    // pending, with the oldest as f0.
    EXPECT_EQ(field(check, "suu") + " " + field(check, "all"), "2 2");
    EXPECT_EQ(field(check, "f0"), "0,TESSid00,1766800000,Tess");
    EXPECT_EQ(field(send("friendCheckR", "HOSTid00", {{"r[]", "1,NOBOdy00,1"}}), "ret"), "-1")
        << "no application";
    // An answer is "verdict,id0,id1", where 1 accepts and 2 turns down. Only the accepted Tess is
    // reported back, and the next friendCheck finds nothing pending, so both answers have used up
    // their application.
    const std::string answered = send("friendCheckR", "HOSTid00",
                                      {{"r[]", "1,TESSid00,1766800000"}, {"r[]", "2,ODOid000,1766800000"}});
    EXPECT_EQ(field(answered, "suu") + " " + field(answered, "f0"), "1 Tess");
    EXPECT_EQ(field(send("friendCheck", "HOSTid00", {{"pnm", "Mira"}, {"chr", "3"}}), "suu"), "0");
    // Applying again as a friend gives -199, not the 1 of an application that is still pending.
    EXPECT_EQ(field(send("friendOubo", "TESSid00", with(me, {{"fid", cd}})), "ret"), "-199");

    // A battle and its result, on both sides' rows; only the bout opened is closed.
    const Pairs mira{{"fid0", "HOSTid00"}, {"fid1", "1766800000"}};
    EXPECT_EQ(field(send("friendBtlR", "TESSid00", with(mira, {{"res", "0"}})), "ret"), "-1") << "no bout";
    // friendBtl opens the bout that friendBtlR closes. The bad result 2 must leave it open, as the
    // valid result right after it is still accepted.
    const std::string btl = send("friendBtl", "TESSid00", with(me, mira));
    EXPECT_EQ(field(btl, "ret") + " " + field(btl, "nm"), "0 Mira");
    EXPECT_EQ(field(send("friendBtlR", "TESSid00", with(mira, {{"res", "2"}})), "ret"), "-1") << "bad result";
    EXPECT_EQ(field(send("friendBtlR", "TESSid00", with(mira, {{"res", "0"}})), "ret"), "0");
    const std::string mine = send("friendList", "TESSid00", with(me, {{"pg", "0"}}));
    EXPECT_EQ(field(mine, "suu") + " " + field(mine, "ariMore"), "1 0");
    const std::string row = field(mine, "f0");
    EXPECT_EQ(row.substr(0, row.find(",2026")), "1,HOSTid00,1766800000,,1") << row;
    // The one bout is kept from both ends. In the row Tess gets, Mira's chr 3 is followed by 1,0
    // and the row ends in 0,0; in the host's row, Tess's chr 9 is followed by 0,0 and the row ends
    // in 1,1.
    EXPECT_EQ(row.substr(row.find(",Mira,")), ",Mira,3,1,0,,0,0") << row;
    const std::string theirs =
        field(send("friendList", "HOSTid00", {{"pnm", "Mira"}, {"chr", "3"}, {"pg", "0"}}), "f0");
    EXPECT_EQ(theirs.substr(theirs.find(",Tess,")), ",Tess,9,0,0,,1,1") << theirs;
    // Stopped: the code takes no more applications. Released: both lists lose the row.
    EXPECT_EQ(field(send("friendStop", "HOSTid00", {{"pnm", "Mira"}, {"chr", "3"}}), "ret"), "0");
    // A stopped code gives the same -196 as a code that was never handed out.
    EXPECT_EQ(field(send("friendOubo", "NEWid000", with(me, {{"fid", cd}})), "ret"), "-196");
    // One side is enough to end a friendship: Tess releases, and the host's list is empty as well.
    EXPECT_EQ(field(send("friendRelease", "TESSid00", mira), "msg"), "Mira");
    EXPECT_EQ(field(send("friendList", "HOSTid00", {{"pnm", "Mira"}, {"chr", "3"}, {"pg", "0"}}), "suu"),
              "0");
    EXPECT_EQ(field(send("friendList", "TESSid00", with(me, {{"pg", "x"}})), "ret"), "-1");
}

// The dungeon paths keep only what agrees: an upload whose counts or version do not, a rating
// outside 0-4, from the author, without a play or a second one, are refused; plays are the player's.
TEST(LoopbackGame, TheDungeonPathsCheckWhatTheyKeep) {
    LoopbackServer srv;
    srv.serveGame();
    plat::CurlHttpClient c;
    // Here md stays the one that belongs to the path; only id0 changes, to act as author, player
    // or a third person.
    auto form = [&](const std::string& path, const std::string& id0, Pairs more) {
        Pairs f = common(path);
        f[2].second = id0;
        f.insert(f.end(), more.begin(), more.end());
        return post(c, request(srv, path, f, FORM)).body;
    };
    // The smallest consistent dungeon. The roster lists from no[] to zokus[] have one entry each,
    // for one member. The lists from pos[] to itms[] have two, matching suuFloor. Only the first
    // floor has a box, the "10" in itms[], which matches suuItem, and itmEnes[] therefore has a
    // single entry, empty but present.
    const Pairs upload{
        {"ver", "2.45"},   {"suuFloor", "2"}, {"suuItem", "1"}, {"dungNm", "D"}, {"no[]", "0"},
        {"name[]", "A"},   {"job[]", "5"},    {"lv[]", "3"},    {"plus[]", "0"}, {"sts[]", "1"},
        {"items[]", "-1"}, {"mgcs[]", "-1"},  {"zokus[]", "0"}, {"pos[]", "0"},  {"pos[]", "1"},
        {"w[]", "5"},      {"w[]", "5"},      {"h[]", "5"},     {"h[]", "5"},    {"diff[]", "0"},
        {"diff[]", "0"},   {"looks[]", "0"},  {"looks[]", "0"}, {"enc[]", "0"},  {"enc[]", "0"},
        {"enes[]", "0"},   {"enes[]", ""},    {"itms[]", "10"}, {"itms[]", ""},  {"itmEnes[]", ""}};
    // Changes or removes only the first entry of the key. without("w[]") thus leaves one width for
    // two floors, which is the mismatch wanted.
    auto without = [&](const std::string& k, std::optional<std::string> v = std::nullopt) {
        Pairs p = upload;
        for (auto it = p.begin(); it != p.end(); ++it)
            if (it->first == k) {
                if (v)
                    it->second = *v;
                else
                    p.erase(it);
                // Needed after erase(), which invalidates the iterator the loop would go on with.
                break;
            }
        return p;
    };
    struct Bad {
        const char* what;
        Pairs fields;
    } bads[] = {
        {"another version", without("ver", "2.44")},
        {"a floor missing from a list", without("w[]")},
        {"suuFloor against pos[]", without("suuFloor", "3")},
        {"a box without its guards", without("itmEnes[]")},
        {"suuItem against the boxes", without("suuItem", "2")},
        {"a roster list short", without("lv[]")},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(form("/php2/addDung.php", "AUTHor01", b.fields).rfind("ret=-1&", 0), 0u);
    }
    // The empty list shows that the refused uploads left nothing behind.
    EXPECT_EQ(form("/php2/searchDung.php", "AUTHor01", {{"ord", "date"}, {"from", "0"}, {"mine", "0"}}),
              "ret=0&suuRow=0&keika=");
    // The first dungeon kept gets number 1, which the requests below use as noDung.
    ASSERT_EQ(form("/php2/addDung.php", "AUTHor01", upload).rfind("ret=0", 0), 0u);

    const std::string rate1 = "/php2/hyoukaDung.php";
    EXPECT_EQ(form(rate1, "PLAYer01", {{"noDung", "1"}, {"hyouka", "3"}}).rfind("ret=-1&", 0), 0u)
        << "no play";
    // Fetching with kari set to 1 records the play that a rating needs. The reply shows the state
    // before it, kari=0, while the list further down has kari0=1.
    const std::string got = form("/php2/getDung.php", "PLAYer01", {{"noDung", "1"}, {"kari", "1"}});
    EXPECT_NE(got.find("keika=&hyouka=&kari=0&auth=0"), std::string::npos) << got;
    // None of these refusals may use up the player's one rating, since the 4 sent below is still
    // accepted.
    for (const char* v : {"5", "-1", "x"})
        EXPECT_EQ(form(rate1, "PLAYer01", {{"noDung", "1"}, {"hyouka", v}}).rfind("ret=-1&", 0), 0u) << v;
    EXPECT_EQ(form(rate1, "AUTHor01", {{"noDung", "1"}, {"hyouka", "4"}}).rfind("ret=-1&", 0), 0u);
    EXPECT_EQ(form(rate1, "PLAYer01", {{"noDung", "1"}, {"hyouka", "4"}}), "ret=0");
    EXPECT_EQ(form(rate1, "PLAYer01", {{"noDung", "1"}, {"hyouka", "2"}}).rfind("ret=-1&", 0), 0u) << "twice";
    // The list shows each player's own record.
    const Pairs page{{"ord", "date"}, {"from", "0"}, {"mine", "0"}};
    // The digit at the end of a key is the row in the list. hyouka0=4 also shows that the refused
    // second rating of 2 did not overwrite the first.
    const std::string mine = form("/php2/searchDung.php", "PLAYer01", page);
    EXPECT_NE(mine.find("&hyouka0=4&kari0=1&auth0=0"), std::string::npos) << mine;
    EXPECT_NE(mine.find("&keika=0"), std::string::npos) << mine;
    const std::string other = form("/php2/searchDung.php", "OTHEr001", page);
    EXPECT_NE(other.find("&hyouka0=&kari0=0&auth0=0"), std::string::npos) << other;
    // "&keika=" also matches "&keika=0", so the second search is needed to show that the value is
    // empty for someone who has not played.
    EXPECT_NE(other.find("&keika="), std::string::npos);
    EXPECT_EQ(other.find("&keika=0"), std::string::npos) << other;
}

}  // namespace
}  // namespace orv
