// The game server's replies as the game reads them: checked whole, ret and msg, markup removed, and
// every kind of failure ending as one failure with the string table's text.
#include "NetReply.h"

#include <gtest/gtest.h>

#include <string>

#include "Game.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

class NetReplyTest : public ::testing::Test {
protected:
    void SetUp() override { Game::loadString(std::string(ORV_ASSET_ROOT) + "/xml/110/str_en.xml"); }
    static plat::HttpReply ok(const std::string& body) {
        plat::HttpReply r;
        r.status = 200;
        r.body.assign(body.begin(), body.end());
        return r;
    }
    test::FrameDriver fd;
};

TEST_F(NetReplyTest, RetAndMsgAreReadAndTheTextLosesItsMarkup) {
    const std::string fail = Game::getString("netfail");
    ASSERT_EQ(fail, "The server could not be reached.");
    struct Case {
        std::string body;
        NetReply::Kind kind;
        int ret;
        std::string msg;
    } cases[] = {
        {"ret=0", NetReply::OK, 0, ""},
        {"ret=3&msg=fine&", NetReply::OK, 3, "fine"},
        {"msg=Slot+%5CC%5B2%5Dbroken%5C%5C%21&ret=-2", NetReply::NG, -2, "Slot C[2]broken!"},
        {"ret=-1&msg=%E3%83%87%E3%83%BC%E3%82%BF", NetReply::NG, -1, "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF"},
        // A failure without its own text shows the table's.
        {"ret=-5", NetReply::NG, -5, fail},
        {"ret=-1&msg=", NetReply::NG, -1, fail},
        {"ret=0\n", NetReply::OK, 0, ""},
        // Malformed replies never reach the caller's state.
        {"", NetReply::FAIL, -1, fail},
        {"<html>error</html>", NetReply::FAIL, -1, fail},
        {"msg=hello", NetReply::FAIL, -1, fail},
        {"ret=abc&msg=x", NetReply::FAIL, -1, fail},
        {"ret=1x", NetReply::FAIL, -1, fail},
        {"ret=99999999999", NetReply::FAIL, -1, fail},
        {"ret=0&ret=-1", NetReply::FAIL, -1, fail},
        {"ret=0&msg=%E3%83", NetReply::FAIL, -1, fail},
        {"ret=0&msg=%C0%AF", NetReply::FAIL, -1, fail},
        {"ret=0&msg=a%00b", NetReply::FAIL, -1, fail},
        {"ret=0&msg=%4", NetReply::FAIL, -1, fail},
        {"ret=0&m-g=1", NetReply::FAIL, -1, fail},
        {"ret=0&" + std::string(33, 'k') + "=1", NetReply::FAIL, -1, fail},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.body);
        NetReply r = NetReply::read(ok(k.body));
        EXPECT_EQ(r.kind, k.kind);
        EXPECT_EQ(r.ret, k.ret);
        EXPECT_EQ(r.msg, k.msg);
    }
    std::string many = "ret=0";
    for (size_t i = 0; i < NetReply::MAX_VARS; ++i) many += "&v" + std::to_string(i) + "=1";
    EXPECT_EQ(NetReply::read(ok(many)).kind, NetReply::FAIL);
}

TEST_F(NetReplyTest, AFailedTransferIsAFailureWhateverItCarried) {
    for (auto f : {plat::HttpFailure::CONNECT, plat::HttpFailure::TIMEOUT, plat::HttpFailure::CERTIFICATE,
                   plat::HttpFailure::TOO_LARGE, plat::HttpFailure::STATUS, plat::HttpFailure::REFUSED_URL}) {
        plat::HttpReply r = ok("ret=0&msg=ignored");
        r.failure = f;
        NetReply n = NetReply::read(r);
        EXPECT_EQ(n.kind, NetReply::FAIL);
        EXPECT_EQ(n.msg, Game::getString("netfail"));
        EXPECT_TRUE(n.vars.empty());
    }
}

// The request frame's reading: indexed names and control characters pass; the shape is still checked.
TEST_F(NetReplyTest, FormRepliesTakeIndexedNamesAndControlCharacters) {
    for (const char* ok : {"job%5B0%5D=1&nm%5B12%5D=a", "msg=a%00b%01\r\n", "ret=0&x="})
        EXPECT_TRUE(NetReply::parseForm(ok)) << ok;
    for (const char* bad : {"job%5B%5D=1", "job%5Bx%5D=1", "job%5B0=1", "%5B0%5D=1", "job%5B0%5Dx=1", "a=%FF",
                            "a=1&a=2", "a%00=1"})
        EXPECT_FALSE(NetReply::parseForm(bad)) << bad;
    EXPECT_FALSE(NetReply::parseVars("job%5B0%5D=1"));
    // A cap on the pairs stays for every flow, set by the largest reply the flow can legally get.
    auto pairs = [](size_t n) {
        std::string s = "ret=0";
        for (size_t i = 1; i < n; ++i) s += "&v" + std::to_string(i) + "=1";
        return s;
    };
    EXPECT_TRUE(NetReply::parseForm(pairs(NetReply::MAX_VARS)));
    EXPECT_FALSE(NetReply::parseForm(pairs(NetReply::MAX_VARS + 1)));
    EXPECT_TRUE(NetReply::parseForm(pairs(NetReply::MAX_VARS_DUNG_GET), NetReply::MAX_VARS_DUNG_GET));
    EXPECT_FALSE(NetReply::parseForm(pairs(NetReply::MAX_VARS_DUNG_GET + 1), NetReply::MAX_VARS_DUNG_GET));
    EXPECT_EQ(NetReply::cleanText("a\\b\x01"
                                  "c\x7F\xE3\x83\x87xyz",
                                  4),
              "abc\xE3\x83\x87");
}

}  // namespace
}  // namespace orv
