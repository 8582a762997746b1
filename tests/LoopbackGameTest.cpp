// The loopback game service answers as strictly as a real server: every path it serves refuses a
// request that is not what the game sends, with ret -1, before any canned reply or stored state is
// touched; the dungeon paths check what they keep.
#include <gtest/gtest.h>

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

struct Sent {
    std::string body;
    int status = 0;
};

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

bool isBytes(const std::string& path) {
    return path == "/php2/hktgAdd.php" || path == "/php2/houkokuDt";
}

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
    return {{"lang", "en"}, {"md", mdOf(path)}, {"id0", "AbCd1234"}, {"id1", "1766800000"}};
}

plat::HttpRequest request(const LoopbackServer& srv, const std::string& path, const Pairs& fields,
                          const std::string& type) {
    plat::HttpRequest rq;
    rq.url = srv.base() + path.substr(1);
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
    struct Spoil {
        const char* what;
        std::function<void(Pairs&)> change;
        bool wrongType = false;
    };
    auto set = [](Pairs& p, const std::string& k, std::optional<std::string> v) {
        std::erase_if(p, [&](const auto& kv) { return kv.first == k; });
        if (v) p.emplace_back(k, *v);
    };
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
        LoopbackServer::Request sound;
        sound.method = "POST";
        sound.path = path;
        sound.contentType = bytes ? "application/octet-stream" : FORM;
        (bytes ? sound.query : sound.form) = common(path);
        if (path == "/php2/hktgAdd.php") sound.query = {{"md", "hktg_add"}};
        sound.body = {1};
        EXPECT_EQ(LoopbackServer::whyRefused(sound), "");
        LoopbackServer::Request get = sound;
        get.method = "GET";
        EXPECT_EQ(LoopbackServer::whyRefused(get), "not a POST");

        for (const Spoil& s : spoils) {
            // The upload's query carries md and, at most, the save's code.
            const bool common4 = path != "/php2/hktgAdd.php";
            if (!common4 && std::string(s.what).find("md") == std::string::npos && !s.wrongType) continue;
            SCOPED_TRACE(s.what);
            Pairs fields = common4 ? common(path) : Pairs{{"md", "hktg_add"}};
            s.change(fields);
            const std::string t = s.wrongType ? (bytes ? FORM : "application/octet-stream") : type;
            const Sent got = post(c, request(srv, path, fields, t));
            EXPECT_EQ(got.status, 200);
            if (path == "/php2/hktgGet.php")
                EXPECT_LT(got.body.size(), 50u) << got.body;
            else
                EXPECT_EQ(got.body.rfind("ret=-1&msg=", 0), 0u) << got.body;
        }
    }
}

// The dungeon paths keep only what agrees: an upload whose counts or version do not, a rating
// outside 0-4, from the author, without a play or a second one, are refused; plays are the player's.
TEST(LoopbackGame, TheDungeonPathsCheckWhatTheyKeep) {
    LoopbackServer srv;
    srv.serveGame();
    plat::CurlHttpClient c;
    auto form = [&](const std::string& path, const std::string& id0, Pairs more) {
        Pairs f = common(path);
        f[2].second = id0;
        f.insert(f.end(), more.begin(), more.end());
        return post(c, request(srv, path, f, FORM)).body;
    };
    const Pairs upload{
        {"ver", "2.45"},   {"suuFloor", "2"}, {"suuItem", "1"}, {"dungNm", "D"}, {"no[]", "0"},
        {"name[]", "A"},   {"job[]", "5"},    {"lv[]", "3"},    {"plus[]", "0"}, {"sts[]", "1"},
        {"items[]", "-1"}, {"mgcs[]", "-1"},  {"zokus[]", "0"}, {"pos[]", "0"},  {"pos[]", "1"},
        {"w[]", "5"},      {"w[]", "5"},      {"h[]", "5"},     {"h[]", "5"},    {"diff[]", "0"},
        {"diff[]", "0"},   {"looks[]", "0"},  {"looks[]", "0"}, {"enc[]", "0"},  {"enc[]", "0"},
        {"enes[]", "0"},   {"enes[]", ""},    {"itms[]", "10"}, {"itms[]", ""},  {"itmEnes[]", ""}};
    auto without = [&](const std::string& k, std::optional<std::string> v = std::nullopt) {
        Pairs p = upload;
        for (auto it = p.begin(); it != p.end(); ++it)
            if (it->first == k) {
                if (v)
                    it->second = *v;
                else
                    p.erase(it);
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
    EXPECT_EQ(form("/php2/searchDung.php", "AUTHor01", {{"ord", "date"}, {"from", "0"}, {"mine", "0"}}),
              "ret=0&suuRow=0&keika=");
    ASSERT_EQ(form("/php2/addDung.php", "AUTHor01", upload).rfind("ret=0", 0), 0u);

    const std::string rate1 = "/php2/hyoukaDung.php";
    EXPECT_EQ(form(rate1, "PLAYer01", {{"noDung", "1"}, {"hyouka", "3"}}).rfind("ret=-1&", 0), 0u)
        << "no play";
    const std::string got = form("/php2/getDung.php", "PLAYer01", {{"noDung", "1"}, {"kari", "1"}});
    EXPECT_NE(got.find("keika=&hyouka=&kari=0&auth=0"), std::string::npos) << got;
    for (const char* v : {"5", "-1", "x"})
        EXPECT_EQ(form(rate1, "PLAYer01", {{"noDung", "1"}, {"hyouka", v}}).rfind("ret=-1&", 0), 0u) << v;
    EXPECT_EQ(form(rate1, "AUTHor01", {{"noDung", "1"}, {"hyouka", "4"}}).rfind("ret=-1&", 0), 0u);
    EXPECT_EQ(form(rate1, "PLAYer01", {{"noDung", "1"}, {"hyouka", "4"}}), "ret=0");
    EXPECT_EQ(form(rate1, "PLAYer01", {{"noDung", "1"}, {"hyouka", "2"}}).rfind("ret=-1&", 0), 0u) << "twice";
    // The list shows each player's own record.
    const Pairs page{{"ord", "date"}, {"from", "0"}, {"mine", "0"}};
    const std::string mine = form("/php2/searchDung.php", "PLAYer01", page);
    EXPECT_NE(mine.find("&hyouka0=4&kari0=1&auth0=0"), std::string::npos) << mine;
    EXPECT_NE(mine.find("&keika=0"), std::string::npos) << mine;
    const std::string other = form("/php2/searchDung.php", "OTHEr001", page);
    EXPECT_NE(other.find("&hyouka0=&kari0=0&auth0=0"), std::string::npos) << other;
    EXPECT_NE(other.find("&keika="), std::string::npos);
    EXPECT_EQ(other.find("&keika=0"), std::string::npos) << other;
}

}  // namespace
}  // namespace orv
