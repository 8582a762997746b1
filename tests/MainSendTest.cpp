// The hand-over body: built and read back, senders of older versions, and replies that are no body.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game.h"
#include "Main.h"
#include "support/OldBlob.h"
#include "support/SaveRun.h"
#include "support/SaveState.h"
#include "support/TempDir.h"

namespace orv {
namespace {

class MainSendTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::SaveRun run{dir.path()};

    static void setSettings() {
        Main::flgSound = true;
        Main::spdText = 4;
        Main::spdMove = 3;
        Main::useKioku = false;
        Main::flgIkkatsu = false;
        Main::volBgm = 1;
        Main::volSe = 0;
        Main::autoSvs = {false, true};
        Main::lang = 3;
        Main::ptnHaichi = 7;
        Main::skipConfPtn = true;
        Main::yureType = 0;
        Main::needConfEsc = true;
        Main::skipLvup = 1;
        Game::setHyouka(3);
        Game::setHyoukaSts(2);
    }
    static void resetSettings() {
        Main::initConfig();
        Main::needConfEsc = false;
        Game::setHyouka(0);
        Game::setHyoukaSts(0);
    }
    // A body as a sender of version ver writes it: the header fields its version has, then the blob.
    static plat::Bytes oldBody(const std::string& ver, const test::OldBlob& blob) {
        const double v = Main::verNum(ver);
        plat::ByteArray ba;
        ba.writeUTF("hktg" + ver);
        ba.writeFloat(1000);
        ba.writeShort(4);
        if (v > 1.75) {
            ba.writeBoolean(true);
            ba.writeByte(1);
            ba.writeByte(2);
            ba.writeBoolean(false);
            ba.writeBoolean(false);
        }
        if (v >= 2.12) {
            ba.writeByte(3);
            ba.writeByte(3);
        }
        if (v >= 2.13) {
            ba.writeBoolean(false);
            ba.writeBoolean(true);
        }
        if (v >= 2.24) ba.writeByte(2);
        if (v >= 2.25) {
            ba.writeByte(5);
            ba.writeBoolean(true);
        }
        blob.build(ba);
        ba.compress();
        return ba.bytes();
    }
};

TEST_F(MainSendTest, ABodyRestoresTheSettingsTheRatingAndTheState) {
    test::fillSaveState();
    setSettings();
    Main::playTime = 72000000;  // 20 hours: beyond what a float holds exactly
    const plat::Bytes body = Main::getSendData(std::string("hktg") + Game::VER);
    ASSERT_GE(body.size(), 50u);
    Main::mukiControl = 2;  // no controlled character: the body says facing down
    const std::string state = test::saveStateText();

    resetSettings();
    Main::initPals();
    Main::vals.assign(160, 0);
    Main::worps.clear();
    Main::playTime = 0;
    EXPECT_EQ(Main::setSendData(body), std::nullopt);
    EXPECT_EQ(test::saveStateText(), state);
    EXPECT_EQ(Main::playTime, static_cast<int64_t>(static_cast<float>(72000000)));
    EXPECT_TRUE(Main::existConfig);
    EXPECT_TRUE(Main::flgSound);
    EXPECT_EQ(Main::spdText, 4);
    EXPECT_EQ(Main::spdMove, 3);
    EXPECT_FALSE(Main::useKioku);
    EXPECT_FALSE(Main::flgIkkatsu);
    EXPECT_EQ(Main::volBgm, 1);
    EXPECT_EQ(Main::volSe, 0);
    EXPECT_EQ(Main::autoSvs, (std::array<bool, 2>{false, true}));
    EXPECT_EQ(Main::lang, 3);
    EXPECT_EQ(Main::ptnHaichi, 6);  // a received 7 is 6
    EXPECT_TRUE(Main::skipConfPtn);
    EXPECT_EQ(Main::yureType, 0);
    EXPECT_TRUE(Main::needConfEsc);
    EXPECT_EQ(Main::skipLvup, 1);
    EXPECT_EQ(Game::getHyouka(), 3);
    EXPECT_EQ(Game::getHyoukaSts(), 2);
}

TEST_F(MainSendTest, PlayTimeBeyondThirtyOneBitsComesBackWhole) {
    test::fillSaveState();
    // 3e9 ms (about 35 days) and 2^40 ms are both exact in a float.
    for (int64_t ms : {int64_t{3'000'000'000}, int64_t{1} << 40}) {
        Main::playTime = ms;
        const plat::Bytes body = Main::getSendData(std::string("hktg") + Game::VER);
        Main::playTime = 0;
        ASSERT_EQ(Main::setSendData(body), std::nullopt) << ms;
        EXPECT_EQ(Main::playTime, ms);
    }
}

TEST_F(MainSendTest, OlderSendersGateTheHeaderAndGovernTheBlob) {
    test::OldBlob blob("2.30");
    blob.fieldVer = Game::VER;
    blob.flgs[798] = true;  // moved to flag 800 in saves below 2.33
    const plat::Bytes at230 = oldBody("2.30", blob);
    resetSettings();
    ASSERT_EQ(Main::setSendData(at230), std::nullopt);
    EXPECT_TRUE(Main::flgSound);
    EXPECT_EQ(Main::spdText, 1);
    EXPECT_EQ(Main::volBgm, 3);
    EXPECT_EQ(Main::autoSvs, (std::array<bool, 2>{false, true}));
    EXPECT_EQ(Main::lang, 2);
    EXPECT_EQ(Main::ptnHaichi, 5);
    // 2.34 and later fields were not sent: the values stay as the fresh state has them.
    EXPECT_EQ(Main::yureType, 1);
    EXPECT_EQ(Game::getHyouka(), 0);
    // The blob's own version field says 2.45; the sender's version rules.
    EXPECT_FALSE(Main::flgs[798]);
    EXPECT_TRUE(Main::flgs[800]);
    EXPECT_EQ(Main::verSave, "2.30");

    const plat::Bytes at170 = oldBody("1.70", test::OldBlob("1.70"));
    resetSettings();
    Main::existConfig = false;
    ASSERT_EQ(Main::setSendData(at170), std::nullopt);
    EXPECT_FALSE(Main::existConfig);
    EXPECT_FALSE(Main::flgSound);
    EXPECT_EQ(Main::playTime, 1000);
    EXPECT_EQ(Main::nowMap, 1);  // the header's map, then the blob's
}

TEST_F(MainSendTest, RepliesThatAreNoBody) {
    test::fillSaveState();
    const std::string state = test::saveStateText();
    const std::string msg(49, 'm');
    EXPECT_EQ(Main::setSendData(plat::Bytes(msg.begin(), msg.end())), msg);
    // Fifty characters of which some take several bytes are still fewer than 50.
    const std::string jp = std::string(48, 'a') + "\xe3\x81\x82";
    EXPECT_EQ(Main::setSendData(plat::Bytes(jp.begin(), jp.end())), jp);
    EXPECT_EQ(test::saveStateText(), state);

    const std::string err2 = Game::getString("hktggeterr2");
    ASSERT_FALSE(err2.empty());
    // A short form is read as every flow reads one; structured bytes or nothing are no message.
    const std::vector<std::pair<std::string, std::string>> odd{
        {"ret=-5&msg=Try+later", "Try later"},
        {"ret=-5", Game::getString("netfail")},
        {"msg=no+ret", Game::getString("netfail")},
        {"[1,2]", err2},
        {" {\"ret\":-5}", err2},
        {"", err2},
    };
    for (const auto& [reply, shown] : odd) {
        EXPECT_EQ(Main::setSendData(plat::Bytes(reply.begin(), reply.end())), shown) << reply;
        EXPECT_EQ(test::saveStateText(), state);
    }
    const std::string junk(80, 'z');
    EXPECT_EQ(Main::setSendData(plat::Bytes(junk.begin(), junk.end())), err2);
    EXPECT_EQ(test::saveStateText(), state);

    // An inflate beyond the cap is refused.
    plat::ByteArray big;
    big.writeUTF("hktg2.45");
    big.writeBytes(std::vector<uint8_t>(Main::MAX_INFLATE + 1, 0));
    big.compress();
    EXPECT_EQ(Main::setSendData(big.bytes()), err2);

    // A header that is not a hand-over is the server's message.
    plat::ByteArray other;
    other.writeUTF("maintenance until noon");
    for (int i = 0; i < 200; ++i) other.writeByte(i * 37 % 251);
    other.compress();
    EXPECT_EQ(Main::setSendData(other.bytes()), "maintenance until noon");

    // A newer sender.
    plat::Bytes newer = Main::getSendData("hktg2.46");
    EXPECT_EQ(Main::setSendData(newer), Game::getString("hktggeterr0") + Game::getString("hktggeterr1"));
}

// Everything a take-over replaces besides the blob's fields.
std::string settingsText() {
    std::string t;
    for (int v :
         {int(Main::flgSound), Main::spdText, Main::spdMove, int(Main::useKioku), int(Main::flgIkkatsu),
          Main::volBgm, Main::volSe, int(Main::autoSvs[0]), int(Main::autoSvs[1]), Main::lang,
          Main::ptnHaichi, int(Main::skipConfPtn), Main::yureType, int(Main::needConfEsc), Main::skipLvup,
          int(Main::existConfig), Game::getHyouka(), Game::getHyoukaSts(), Main::nowMap})
        t += std::to_string(v) + ",";
    return t + std::to_string(Main::playTime);
}

// A body that cannot be taken over, whatever part of it fails, leaves the game and the settings as
// they were: the damage is found before a fresh game replaces them.
TEST_F(MainSendTest, ABodyThatCannotBeTakenOverChangesNothing) {
    test::fillSaveState(2, 3, 3, 2);
    setSettings();
    Main::playTime = 5000;
    const plat::Bytes sound = Main::getSendData("hktg2.45");
    // Damage after the header's settings (a cut blob), a setting out of its range, a body whose
    // header is no hand-over.
    plat::ByteArray whole(sound);
    whole.uncompress();
    plat::ByteArray cut(whole.bytes().data(), whole.length() - 20);
    cut.compress();
    Main::volBgm = 40;
    const plat::Bytes loud = Main::getSendData("hktg2.45");
    const plat::Bytes other = Main::getSendData("note");

    test::fillSaveState();
    resetSettings();
    Main::playTime = 77;
    const std::string state = test::saveStateText(), settings = settingsText();
    const std::string err2 = Game::getString("hktggeterr2");
    struct Case {
        const char* what;
        plat::Bytes body;
        std::string shown;
    } cases[] = {
        {"cut inside the blob", cut.bytes(), err2},
        {"a setting out of range", loud, err2},
        {"no hand-over", other, "note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Main::setSendData(c.body), c.shown);
        EXPECT_EQ(test::saveStateText(), state);
        EXPECT_EQ(settingsText(), settings);
    }
    // The sound body still takes over afterwards.
    EXPECT_EQ(Main::setSendData(sound), std::nullopt);
    EXPECT_EQ(Main::lang, 3);
    EXPECT_NE(test::saveStateText(), state);
}

}  // namespace
}  // namespace orv
