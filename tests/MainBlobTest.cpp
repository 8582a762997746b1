// The save blob: a slot saved and loaded by separate processes, blobs of older layouts with their
// migrations, damaged and newer blobs.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "Game.h"
#include "Main.h"
#include "Pal.h"
#include "support/OldBlob.h"
#include "support/PlayState.h"
#include "support/SaveRun.h"
#include "support/SaveState.h"
#include "support/TempDir.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class MainBlobTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::SaveRun run{dir.path()};

    // Puts bytes, compressed, as the slot's blob into the open store (the load reads it from there).
    static void putBlob(int pos, plat::ByteArray ba) {
        ba.compress();
        Game::loadObject("data" + std::to_string(pos))->set("ba", ba.bytes());
    }
    static plat::ByteArray blobNow() {
        plat::ByteArray ba;
        Main::nowData2ba(ba);
        ba.uncompress();
        return ba;
    }
};

TEST_F(MainBlobTest, ASlotSavedInOneProcessLoadsTheSameInAnother) {
    const fs::path expected = dir.path() / "expected.txt", loaded = dir.path() / "loaded.txt";
    int rc = test::inChild([&] {
        test::SaveRun w(dir.path());
        test::fillSaveState(2, 3, 5);
        Main::getControl = [](int& muki, int& x, int& y) {
            muki = 3;
            x = 40;
            y = 41;
            return true;
        };
        Main::volSe = 1;
        Main::saveConfig();
        Main::saveData(3);
        Main::saveInf();
        if (!Main::isSaveOk()) return 1;
        // The facing and position came from the controlled character.
        Main::mukiControl = 3;
        Main::nowPosX = 40;
        Main::nowPosY = 41;
        std::ofstream(expected) << test::saveStateText();
        return 0;
    });
    ASSERT_EQ(rc, 0);
    rc = test::inChild([&] {
        test::SaveRun r(dir.path());
        if (!Main::loadConfig() || Main::volSe != 1) return 1;
        if (!Main::loadInf() || !Main::infSave[3].umu || Main::infSave[3].cntlChrNm != "Mira1") return 2;
        if (Main::loadData(3) != 0) return 3;
        std::ofstream(loaded) << test::saveStateText();
        return Main::posSave == 3 ? 0 : 4;
    });
    ASSERT_EQ(rc, 0);
    const std::string want = readFile(expected);
    EXPECT_NE(want.find("azk40="), std::string::npos);  // kept beyond the capacity of 13
    EXPECT_EQ(readFile(loaded), want);
}

TEST_F(MainBlobTest, ANewerBlobIsRefusedBeforeAnythingChanges) {
    test::fillSaveState();
    for (auto [ver, res] : {std::pair{"2.46", 2}, std::pair{"3.0", 3}, std::pair{"17.9", 17}}) {
        plat::ByteArray ba = blobNow();
        plat::ByteArray head;
        head.writeUTF(ver);
        ba.setPosition(0);
        ba.readUTF();
        ba.readBytes(head, ba.bytesAvailable());
        putBlob(1, head);
        const std::string before = test::saveStateText();
        EXPECT_EQ(Main::loadData(1), res) << ver;
        EXPECT_EQ(test::saveStateText(), before) << ver;
    }
}

// A version text that does not read whole as a number is damage, not an older layout: read as the
// nearest number ("2.." as 2) the blob would load as a state its next save cannot read back.
TEST_F(MainBlobTest, AVersionTextThatIsNotANumberIsADamagedBlob) {
    test::fillSaveState();
    auto withVersion = [](const char* ver) {
        plat::ByteArray ba = blobNow();
        plat::ByteArray head;
        head.writeUTF(ver);
        ba.setPosition(0);
        ba.readUTF();
        ba.readBytes(head, ba.bytesAvailable());
        putBlob(1, head);
    };
    for (const char* ver : {"2..", "", "2.45x", " 2.45", "2,45", "-1", "nan", "inf", "0x2"}) {
        withVersion(ver);
        const std::string before = test::saveStateText();
        EXPECT_EQ(Main::loadData(1), -1000) << ver;
        EXPECT_FALSE(Main::err.empty()) << ver;
        EXPECT_EQ(test::saveStateText(), before) << ver;
    }
    // Written in the layout the nearest number would pick, it would load.
    putBlob(1, test::OldBlob("2..").build());
    EXPECT_EQ(Main::loadData(1), -1000);
    putBlob(1, test::OldBlob("2.0").build());
    EXPECT_EQ(Main::loadData(1), 0) << Main::err;
    // Numbers, a bare point among them, still read (an older one by its own layout).
    for (const char* ver : {"2.45", "2.", "1.39"}) {
        withVersion(ver);
        EXPECT_NE(Main::loadData(1), -1000) << ver;
    }
}

TEST_F(MainBlobTest, ATruncatedBlobFailsAtItsSection) {
    test::fillSaveState();
    const plat::Bytes whole = blobNow().bytes();
    int last = 0;
    std::set<int> seen;
    for (size_t n = 0; n < whole.size(); ++n) {
        putBlob(2, plat::ByteArray(whole.data(), n));
        int r = Main::loadData(2);
        ASSERT_LT(r, 0) << n;
        // Sections come in order: a longer cut never fails earlier.
        EXPECT_LE(r, last) << n;
        last = r;
        seen.insert(r);
        EXPECT_FALSE(Main::err.empty());
    }
    for (int code : {-1000, -1013, -1016, -1017, -1018, -1019, -1020, -1041})
        EXPECT_TRUE(seen.count(code)) << code;
}

TEST_F(MainBlobTest, MissingBlobAndUnopenableStore) {
    EXPECT_EQ(Main::loadData(7), -1000);
    EXPECT_FALSE(Main::getLoadBa(7).has_value());
    EXPECT_EQ(Main::posSave, 7);
    run.stores.failOpen = {"data7"};
    EXPECT_EQ(Main::loadData(7), -1);
    EXPECT_FALSE(Main::getLoadBa(7).has_value());
}

TEST_F(MainBlobTest, BrokenSaveBytesComePackedAndTheStoreStays) {
    test::fillSaveState();
    Main::saveData(0);
    plat::ByteArray stored(*Main::getLoadBa(0));
    stored.uncompress();
    EXPECT_EQ(stored.bytes(), blobNow().bytes());
    // Bytes that do not unpack are packed as they stand.
    plat::LocalStorePtr so = Game::loadObject("data0");
    so->set("ba", plat::Bytes{1, 2, 3});
    plat::ByteArray raw(*Main::getLoadBa(0));
    raw.uncompress();
    EXPECT_EQ(raw.bytes(), (plat::Bytes{1, 2, 3}));
    EXPECT_EQ(so->get("ba").toBytes(), (plat::Bytes{1, 2, 3}));
}

TEST_F(MainBlobTest, LoadingRulesOfEveryLoad) {
    test::fillSaveState(2, 0, 7);
    // A companion whose job lost its joined mark.
    Pal& third = *Main::getPal(2);
    third.init(6, "Gone", false);
    third.setItem(0, 30);
    Main::setPal(2, true);
    Main::offEne(6, Main::IS_ENE_PAL);
    Main::itms[30] = 99;
    Main::palSort = {0, 1, 0, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    Main::flgs[995] = true;
    Main::flgs[51] = Main::flgs[666] = true;
    Main::flgs[305] = true;
    Main::itms[208] = 4;
    putBlob(1, blobNow());
    Main::worps.resize(1);
    run.fd.loop().clock().advance(5000);
    ASSERT_EQ(Main::loadData(1), 0);
    EXPECT_FALSE(Main::flgs[995]);
    EXPECT_FALSE(Main::flgs[666]);
    EXPECT_EQ(Main::itms[208], 0);
    EXPECT_EQ(Main::worps.size(), 7u);
    EXPECT_FALSE(Main::isPal(2));
    // Its equipment went back to the stock, which stays within its cap.
    EXPECT_EQ(Main::itms[30], 99);
    EXPECT_EQ(Main::palSort[0], 0);
    EXPECT_EQ(Main::palSort[1], 1);
    EXPECT_EQ(Main::palSort[2], -1);
    EXPECT_EQ(Main::palSort[3], -1);
    // Time on the title before the load is not play time.
    EXPECT_EQ(Main::lastTime, run.fd.loop().clock().nowMs());
    // The trail names the buffer's length, never what it holds.
    EXPECT_EQ(Main::getLogs().find("CODE12345"), std::string::npos);
    EXPECT_EQ(Main::getLogs().find("AbCdEfGh"), std::string::npos);
    EXPECT_NE(Main::getLogs().find("bytes>"), std::string::npos);
}

TEST_F(MainBlobTest, WarpsBecomeExactlyTheStoredRows) {
    test::fillSaveState(1, 0, 3);
    putBlob(2, blobNow());
    test::fillSaveState(1, 0, 7);
    ASSERT_EQ(Main::loadData(2), 0);
    ASSERT_EQ(Main::worps.size(), 3u);
    EXPECT_EQ(Main::worps[2], (std::array<int, 6>{2, 3, 4, 2, 27, 29}));
}

TEST_F(MainBlobTest, ASaveInsideAPlayerMadeDungeonResumesAtTheRecoveryWarp) {
    test::fillSaveState(1, 0, 4);
    Main::nowMap = -3;
    Main::vals[158] = 2;
    putBlob(2, blobNow());
    ASSERT_EQ(Main::loadData(2), 0);
    EXPECT_EQ(Main::nowMap, 2);
    EXPECT_EQ(Main::nowPosX, 3);
    EXPECT_EQ(Main::nowPosY, 4);
    Main::nowMap = -3;
    Main::vals[158] = 9;  // no such warp
    putBlob(2, blobNow());
    EXPECT_EQ(Main::loadData(2), -1020);
}

TEST_F(MainBlobTest, AnEmptyPlayerIdGetsANewOneFromTheSystem) {
    test::fillSaveState();
    Main::playerID0.clear();
    run.fd.loop().clock().set(1234567890);
    putBlob(2, blobNow());
    ASSERT_EQ(Main::loadData(2), 0);
    ASSERT_EQ(Main::playerID0.size(), 8u);
    EXPECT_EQ(Main::playerID0.find_first_not_of(Game::MOJI_PSWD), std::string::npos);
    EXPECT_EQ(Main::playerID1, 1234567);
    // Name, character and difficulty are read after it and replace what it set.
    EXPECT_EQ(Main::playerNm, "Mira1");
    EXPECT_EQ(Main::playerChr, 5);
    EXPECT_EQ(Main::easyHard, 2);
}

// Values read from the blob that would reach memory out of range are refused at their section.
TEST_F(MainBlobTest, OutOfRangeCountsAndIndexesAreRefused) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        int errPos;
    };
    const std::vector<Case> cases{
        {"party order", [] { Main::palSort[0] = 25; }, -1014},
        {"difficulty", [] { Main::easyHard = 7; }, -1041},
    };
    for (const Case& c : cases) {
        test::fillSaveState();
        c.spoil();
        Main::getControl = nullptr;
        plat::ByteArray ba = blobNow();
        putBlob(3, ba);
        EXPECT_EQ(Main::loadData(3), c.errPos) << c.what;
        Main::makeSaveState();
        test::loadPlayState();
    }
    // A key order that is not a permutation of its keys loads as the first order.
    for (const std::vector<int>& bad : {std::vector<int>{0, 5}, std::vector<int>{1, 1}}) {
        test::fillSaveState();
        Main::itmSorts[0] = bad;
        Main::getControl = nullptr;
        putBlob(3, blobNow());
        EXPECT_EQ(Main::loadData(3), 0);
        EXPECT_EQ(Main::itmSorts[0], (std::vector<int>{0, 1}));
        Main::makeSaveState();
        test::loadPlayState();
    }
    // Counts written by hand: a warp count below 0 and a storage count beyond the array.
    test::fillSaveState(1, 0, 0);
    plat::ByteArray ba = blobNow();
    std::vector<uint8_t>& b = ba.bytes();
    // The tail is: warp count, id text, id number, name, character, capacity, slots, difficulty, code.
    const size_t tail = 1 + 2 + 8 + 4 + 2 + 5 + 4 + 2 + 13 + 1 + 2 + 9;
    ASSERT_GT(b.size(), tail);
    b[b.size() - tail] = 0x80;
    putBlob(3, ba);
    EXPECT_EQ(Main::loadData(3), -1020);
}

// ---- Older layouts ---------------------------------------------------------------------------

using test::OldBlob;

TEST_F(MainBlobTest, AVeryOldBlobHasNoCounts) {
    OldBlob o("0.2");
    o.bestiary[12] = Main::IS_ENE_ENC;
    o.vals[151] = 8;
    putBlob(1, o.build());
    Main::isEncEne.assign(Main::INF_JOB.size(), 63);
    ASSERT_EQ(Main::loadData(1), 0) << Main::err;
    ASSERT_EQ(Main::isEncEne.size(), Main::INF_JOB.size());
    EXPECT_EQ(Main::isEncEne[12], Main::IS_ENE_ENC);
    EXPECT_EQ(Main::isEncEne[13], 0);
    EXPECT_EQ(Main::vals[151], 0);  // floor of the dungeon, below 0.62
    EXPECT_EQ(Main::playerNm, "");  // below 0.33
    EXPECT_EQ(Main::playerChr, -1);
    EXPECT_EQ(Main::easyHard, 1);     // below 1.01
    EXPECT_EQ(Main::pswdLoaded, "");  // below 2.04
    EXPECT_TRUE(Main::flgs[335]);     // below 2.1
    EXPECT_EQ(Main::itms[Main::NO_ITEM_MAP], 1);
    EXPECT_EQ(Main::vals[137], 9);  // below 1.74
    EXPECT_EQ(Main::verSave, "0.2");
    EXPECT_EQ(Main::getSuuAzk(), 0);
}

// A game loaded from an old blob and written again (an error report's body) is labelled with the
// layout it is written in, so a reader without an override gets the same state back.
TEST_F(MainBlobTest, AStateLoadedFromAnOldBlobIsWrittenInTheCurrentLayout) {
    OldBlob o("0.9");
    o.pals.push_back(o.pal(5));
    o.palSort[0] = 0;
    o.vals[40] = 1234;
    putBlob(1, o.build());
    ASSERT_EQ(Main::loadData(1), 0) << Main::err;
    ASSERT_EQ(Main::verSave, "0.9");
    // Read back, only the version it was written in differs.
    auto state = [] {
        std::string s = test::saveStateText();
        return s.substr(s.find('\n') + 1);
    };
    const std::string before = state();
    plat::ByteArray ba = blobNow();
    EXPECT_EQ(ba.readUTF(), Game::VER);
    putBlob(2, blobNow());
    ASSERT_EQ(Main::loadData(2), 0) << Main::err;
    EXPECT_EQ(state(), before);
}

TEST_F(MainBlobTest, StorageSlotsByVersion) {
    for (auto [ver, stock, expect] :
         {std::tuple{"0.9", 5, 0}, std::tuple{"2.0", 60, 50}, std::tuple{"2.0", 2, 12},
          std::tuple{"2.37", 95, 100}, std::tuple{"2.38", 0, 30}}) {
        SCOPED_TRACE(ver);
        OldBlob o(ver);
        o.itms[Main::NO_ITEM_CAPA] = std::min(stock, 99);
        for (int i = 0; i < 100; ++i) o.storage.push_back(o.pal(5));
        o.cap = 30;
        o.bestiary.assign(Main::INF_JOB.size(), 0);
        o.bestiary[5] = Main::IS_ENE_PAL;
        plat::ByteArray ba = o.build();
        putBlob(1, ba);
        ASSERT_EQ(Main::loadData(1), 0) << Main::err;
        EXPECT_EQ(Main::getSuuAzk(), expect);
    }
}

TEST_F(MainBlobTest, MigrationsOfOlderVersions) {
    struct Case {
        const char* ver;
        std::function<void(OldBlob&)> set;
        std::function<void()> check;
    };
    const std::vector<Case> cases{
        // Two companions of a job that could join twice: both are released, their items go back.
        {"0.5",
         [](OldBlob& o) {
             o.bestiary.assign(Main::INF_JOB.size(), 0);
             o.bestiary[78] = Main::IS_ENE_PAL | Main::IS_ENE_RES;
             o.pals = {o.pal(78, {40, -1, -1, -1, -1}), o.pal(78)};
             o.palSort[0] = 0;
             o.palSort[1] = 1;
         },
         [] {
             EXPECT_EQ(Main::getSuuPal(), 0);
             EXPECT_FALSE(Main::isEne(78, Main::IS_ENE_PAL | Main::IS_ENE_RES));
             EXPECT_EQ(Main::itms[40], 1);
             EXPECT_EQ(Main::palSort[0], -1);
         }},
        {"1.30",
         [](OldBlob& o) {
             o.bestiary.assign(Main::INF_JOB.size(), 0);
             o.bestiary[121] = Main::IS_ENE_PAL;
             o.bestiary[4] = Main::IS_ENE_PAL;
             o.pals = {o.pal(4), o.pal(121)};
         },
         [] {
             EXPECT_TRUE(Main::isPal(0));
             EXPECT_FALSE(Main::isPal(1));
         }},
        // One companion alone is kept.
        {"1.30",
         [](OldBlob& o) {
             o.bestiary.assign(Main::INF_JOB.size(), 0);
             o.bestiary[121] = Main::IS_ENE_PAL;
             o.pals = {o.pal(121)};
         },
         [] { EXPECT_TRUE(Main::isPal(0)); }},
        {"1.05",
         [](OldBlob& o) {
             o.bestiary.assign(Main::INF_JOB.size(), 0);
             o.bestiary[31] = Main::IS_ENE_PAL;
         },
         [] { EXPECT_TRUE(Main::flgs[165]); }},
        {"1.10", [](OldBlob&) {},
         [] {
             EXPECT_EQ(Main::itmSorts[3], (std::vector<int>{0, 1, 2, 3}));
         }},
        {"2.22",
         [](OldBlob& o) {
             o.vals[11] = 6;
             o.vals[12] = 5;
         },
         [] {
             EXPECT_EQ(Main::itms[249], 1);
             EXPECT_EQ(Main::itms[250], 0);
         }},
        {"2.25", [](OldBlob& o) { o.vals[37] = 1; }, [] { EXPECT_TRUE(Main::flgs[993]); }},
        {"2.26",
         [](OldBlob& o) {
             o.flgs[308] = true;
             o.vals[37] = 1;
         },
         [] {
             EXPECT_FALSE(Main::flgs[308]);
             EXPECT_FALSE(Main::flgs[993]);
         }},
        {"2.32", [](OldBlob& o) { o.flgs[798] = true; },
         [] {
             EXPECT_FALSE(Main::flgs[798]);
             EXPECT_TRUE(Main::flgs[800]);
         }},
        {"2.33", [](OldBlob& o) { o.flgs[798] = true; },
         [] {
             EXPECT_TRUE(Main::flgs[798]);
             EXPECT_FALSE(Main::flgs[335]);
             EXPECT_EQ(Main::pswdLoaded, "OLDCODE");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ver);
        test::loadPlayState();
        Main::makeSaveState();
        OldBlob o(c.ver);
        c.set(o);
        putBlob(4, o.build());
        ASSERT_EQ(Main::loadData(4), 0) << Main::err;
        c.check();
    }
}

TEST_F(MainBlobTest, EquipmentAJobMayNotWearComesOffInOlderSaves) {
    for (auto [ver, job, off] : {std::tuple{"1.38", 129, true}, std::tuple{"1.47", 110, true},
                                 std::tuple{"1.47", 97, true}, std::tuple{"1.48", 97, false}}) {
        SCOPED_TRACE(ver);
        test::loadPlayState();
        Main::makeSaveState();
        // An item no job may wear: the first weapon whose job list is empty with the list flag set.
        int item = -1;
        for (int no = 0; no < Main::SUU_KIND_ITEM && item < 0; ++no)
            if (Main::isEquip(no) && !Main::okJob(job, no)) item = no;
        ASSERT_GE(item, 0);
        OldBlob o(ver);
        o.bestiary.assign(Main::INF_JOB.size(), 0);
        o.bestiary[job] = Main::IS_ENE_PAL;
        o.pals = {o.pal(job, {item, -1, -1, -1, -1})};
        putBlob(4, o.build());
        ASSERT_EQ(Main::loadData(4), 0) << Main::err;
        EXPECT_EQ(Main::getPal(0)->getItem(0) < 0, off);
        EXPECT_EQ(Main::itms[item], off ? 1 : 0);
    }
}

}  // namespace
}  // namespace orv
