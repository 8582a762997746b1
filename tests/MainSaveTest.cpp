// Settings store, slot index, guarded writes with their rollback, deletes and the index repair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "Bamen.h"
#include "Clock.h"
#include "Env.h"
#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "support/SaveRun.h"
#include "support/SaveState.h"
#include "support/TempDir.h"

namespace orv {
namespace {

// Runs the saving side of Main against real files: settings in "config", the slot summaries in
// "info" and the slot blobs in "data0" onwards. A test fills Main's static fields, calls a save,
// load, delete or repair, then compares the fields, the store object in memory and the bytes that
// onDisk reads back. Writes are made to fail by naming their stores in run.stores.failing, and
// Main::isSaveOk tells how the write ended. Where a restart matters, a lambda under inChild opens
// a second SaveRun on the same directory and returns 0, or a number that names the check that
// failed.
class MainSaveTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Must stay below dir: it is built from dir.path(), and members are destroyed in reverse
    // order, so the run is gone before its directory object is.
    test::SaveRun run{dir.path()};

    // A used row with fixed contents. The date is a whole number of seconds in milliseconds,
    // because the index keeps no finer time and a round trip would otherwise not compare equal.
    static Main::SaveInf row(int map, const std::string& nm, int easy = 1) {
        Main::SaveInf r;
        r.umu = true;
        r.date = 1700000000000;
        r.playTime = 123456;
        r.suuClr = 2;
        r.mapNo = map;
        r.cntlChr = 5;
        r.cntlChrNm = nm;
        r.easy = easy;
        return r;
    }
    // Writes the store's keys straight to disk, as an older program would have left them.
    void putStore(const std::string& name, const std::map<std::string, plat::StoreValue>& keys) {
        plat::LocalStorePtr so = Game::loadObject(name);
        // Emptied first, so that a key left out of the map is truly missing from the store and its
        // default applies.
        so->clear();
        for (const auto& [k, v] : keys) so->set(k, v);
        // A failed ASSERT here leaves only this helper; the calling test records the failure but
        // runs on.
        ASSERT_EQ(run.sql.flush(*so), plat::Stores::WRITTEN);
    }
};

TEST_F(MainSaveTest, FirstRunAndMissingKeysHaveTheirOwnDefaults) {
    // Cleared by hand so that the true expected after the second load can only come from that
    // load.
    Main::needConfEsc = false;
    EXPECT_FALSE(Main::loadConfig());
    EXPECT_FALSE(Main::existConfig);
    EXPECT_EQ(Main::spdText, 2);
    EXPECT_EQ(Main::spdMove, 1);
    EXPECT_TRUE(Main::flgIkkatsu);
    EXPECT_EQ(Main::autoSvs, (std::array<bool, 2>{true, false}));
    EXPECT_FALSE(Main::needConfEsc);
    EXPECT_EQ(Main::ptnHaichi, 6);

    // A config written before these keys existed.
    putStore("config", {{"existConfig", true}, {"volBgm", 4}});
    EXPECT_TRUE(Main::loadConfig());
    EXPECT_EQ(Main::volBgm, 4);
    EXPECT_EQ(Main::volSe, 2);
    // A marked config that lacks a key does not fall back on the first-run values: text speed
    // becomes 0 instead of 2, flgIkkatsu false instead of true, and both autoSvs entries false.
    // The volume still becomes 2.
    EXPECT_EQ(Main::spdText, 0);
    EXPECT_EQ(Main::spdMove, 0);
    EXPECT_FALSE(Main::flgIkkatsu);
    EXPECT_EQ(Main::autoSvs, (std::array<bool, 2>{false, false}));
    EXPECT_TRUE(Main::needConfEsc);
    EXPECT_TRUE(Main::useKioku);
    EXPECT_EQ(Main::ptnHaichi, 6);
    EXPECT_EQ(Main::yureType, 1);

    // Settings without the mark count as none.
    for (plat::StoreValue mark : {plat::StoreValue(), plat::StoreValue(false)}) {
        // Both values differ from the first-run defaults, 0 against 2 and 4 against 2, so a load
        // that read them in spite of the mark would show.
        std::map<std::string, plat::StoreValue> keys{{"volBgm", 0}, {"spdText", 4}};
        // The none value stands for a key left out altogether; the other pass stores an explicit
        // false.
        if (!mark.isNone()) keys["existConfig"] = mark;
        putStore("config", keys);
        EXPECT_FALSE(Main::loadConfig());
        EXPECT_EQ(Main::volBgm, 2);
        EXPECT_EQ(Main::spdText, 2);
    }
}

TEST_F(MainSaveTest, SettingsSurviveARestart) {
    Main::flgSound = true;
    // Several values here are chosen away from the first-run defaults, such as volume 0 against 2
    // and text speed 3 against 2, so that a load falling back on defaults cannot pass.
    Main::volBgm = 0;
    Main::volSe = 4;
    Main::spdText = 3;
    Main::spdMove = 2;
    Main::useKioku = false;
    Main::flgIkkatsu = false;
    Main::autoSvs = {false, true};
    Main::lang = 5;
    Main::ptnHaichi = 7;
    Main::skipConfPtn = true;
    Main::yureType = 0;
    Main::needConfEsc = true;
    Main::skipLvup = 1;
    // The return value is false although the write succeeds, so success has to be read from
    // isSaveOk.
    EXPECT_FALSE(Main::saveConfig());
    ASSERT_TRUE(Main::isSaveOk());
    // The array is stored as one byte per flag: {false, true} becomes 0, 1.
    EXPECT_EQ(test::onDisk(dir.path(), "config", "autoSvs").toBytes(), (plat::Bytes{0, 1}));
    int rc = test::inChild([&] {
        test::SaveRun fresh(dir.path());
        if (!Main::loadConfig()) return 1;
        const std::vector<bool> same{Main::flgSound,     Main::volBgm == 0,
                                     Main::volSe == 4,   Main::spdText == 3,
                                     Main::spdMove == 2, !Main::useKioku,
                                     !Main::flgIkkatsu,  Main::autoSvs == std::array<bool, 2>{false, true},
                                     Main::lang == 5,    Main::ptnHaichi == 7,
                                     Main::skipConfPtn,  Main::yureType == 0,
                                     Main::needConfEsc,  Main::skipLvup == 1};
        // The code is 10 plus the position of the first mismatch, so 14 means that spdMove did not
        // come back.
        for (size_t i = 0; i < same.size(); ++i)
            if (!same[i]) return 10 + static_cast<int>(i);
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(MainSaveTest, IndexRoundTripLeavesTheStoredValueAlone) {
    Main::infSave[0] = row(3, "Ann");
    Main::infSave[8] = row(-2, "Bo", 3);
    // An unsigned 32-bit field ends at 4294967295, so 5e12 survives only in a wider one. The
    // negative map number of the same row must keep its sign as well.
    Main::infSave[8].playTime = 5e12;  // beyond 32 bits
    Main::posSave = 8;
    EXPECT_FALSE(Main::saveInf());
    ASSERT_TRUE(Main::isSaveOk());
    // Kept for the last check: loading has to unpack the block without changing the stored bytes.
    const plat::Bytes stored = test::onDisk(dir.path(), "info", "ba").toBytes();
    EXPECT_EQ(test::onDisk(dir.path(), "info", "verInfSave").toText(), "2.45");

    // Resets the index in memory, so that the rows checked below come from the store.
    Main::initSave();
    EXPECT_TRUE(Main::loadInf());
    EXPECT_TRUE(Main::existSave);
    EXPECT_EQ(Main::posSave, 8);
    Main::SaveInf r0 = row(3, "Ann");
    r0.date = 1700000000000;  // whole seconds
    EXPECT_EQ(Main::infSave[0], r0);
    EXPECT_EQ(Main::infSave[8].playTime, 5e12);
    EXPECT_EQ(Main::infSave[8].mapNo, -2);
    for (int i = 1; i < 8; ++i) EXPECT_FALSE(Main::infSave[i].umu) << i;
    EXPECT_EQ(test::onDisk(dir.path(), "info", "ba").toBytes(), stored);
}

// The summary block as programs of older versions wrote it.
plat::Bytes oldIndex(double ver, int slots, const std::function<void(plat::ByteArray&)>& used) {
    plat::ByteArray ba;
    for (int i = 0; i < slots; ++i) {
        // A slot begins with its used mark, and an unused one has nothing after it. With three
        // slots the block is false, true and the fields, false.
        ba.writeBoolean(i == 1);
        if (i != 1) continue;
        // Dates are stored in seconds: 1600000000 has to load as 1600000000000 milliseconds.
        ba.writeInt(1600000000);
        // Before 1.19 the play time is a 32-bit integer. The bits of -5 read as unsigned give
        // 4294967296 - 5 = 4294967291, the value the load must return.
        if (ver < 1.19)
            ba.writeInt(-5);
        else
            ba.writeDouble(777);
        ba.writeShort(4);
        ba.writeShort(12);
        ba.writeByte(7);
        ba.writeUTF("Old");
        // The caller appends whatever its version stores after the name: a difficulty byte or
        // nothing.
        used(ba);
    }
    ba.compress();
    return ba.bytes();
}

TEST_F(MainSaveTest, OlderIndexVersionsReadByTheirLayout) {
    struct Case {
        const char* ver;
        double playTime;
        int easy;
    };
    // The two lambdas have different types, so the conditional below wraps both in std::function
    // to give its branches one type.
    auto difficulty = [](plat::ByteArray& ba) { ba.writeByte(2); };
    auto none = [](plat::ByteArray&) {};
    // One case for each layout: 2.42 has a double play time and a difficulty, 1.18 an integer play
    // time and a difficulty, 1.00 an integer play time and no difficulty, which loads as 1.
    for (const Case& c :
         {Case{"2.42", 777, 2}, Case{"1.18", 4294967296.0 - 5, 2}, Case{"1.00", 4294967296.0 - 5, 1}}) {
        SCOPED_TRACE(c.ver);
        const double v = Main::verNum(c.ver);
        putStore("info",
                 {{"existSave", true},
                  {"verInfSave", c.ver},
                  {"posSave", 1},
                  {"ba", oldIndex(v, 3, v < 1.01 ? std::function(none) : std::function(difficulty))}});
        // All rows are filled beforehand, so a row the load fails to reset would still be called
        // "x".
        for (auto& r : Main::infSave) r = row(1, "x");
        EXPECT_TRUE(Main::loadInf());
        const Main::SaveInf& r = Main::infSave[1];
        EXPECT_TRUE(r.umu);
        EXPECT_EQ(r.date, 1600000000000);
        EXPECT_EQ(r.playTime, c.playTime);
        EXPECT_EQ(r.suuClr, 4);
        EXPECT_EQ(r.mapNo, 12);
        EXPECT_EQ(r.cntlChr, 7);
        EXPECT_EQ(r.cntlChrNm, "Old");
        EXPECT_EQ(r.easy, c.easy);
        // Only three slots were stored: the others are fresh rows.
        for (int i : {0, 2, 3, 8}) EXPECT_EQ(Main::infSave[i], Main::SaveInf{}) << i;
    }
    // The next write stores all nine.
    Main::infSave[8] = row(2, "Nine");
    Main::saveInf();
    // Memory still holds the row read from the 1.00 block, so this also shows that an old row
    // survives being rewritten in the present layout.
    Main::initSave();
    EXPECT_TRUE(Main::loadInf());
    EXPECT_EQ(Main::infSave[8].cntlChrNm, "Nine");
    EXPECT_EQ(Main::infSave[1].cntlChrNm, "Old");
}

TEST_F(MainSaveTest, DamagedIndexShowsTheSlotsWhoseBlobsRead) {
    test::fillSaveState();
    Main::nowMap = 6;
    Main::saveData(2);
    ASSERT_TRUE(Main::isSaveOk());
    // One block that does not unpack and one with no bytes at all; both must count as damaged.
    for (const plat::Bytes& bad : {plat::Bytes{1, 2, 3}, plat::Bytes{}}) {
        putStore("info", {{"existSave", true}, {"verInfSave", "2.45"}, {"posSave", 2}, {"ba", bad}});
        const std::string before = test::saveStateText();
        // The index alone shows nothing; the repair the start-up runs once the tables are loaded
        // reads the blob.
        EXPECT_FALSE(Main::loadInf());
        // On the second pass existSave is still true from the first repair, and the store says
        // true too, so the load itself has to clear it.
        EXPECT_FALSE(Main::existSave);
        EXPECT_TRUE(Main::repairInf());
        EXPECT_TRUE(Main::existSave);
        const Main::SaveInf& r = Main::infSave[2];
        EXPECT_TRUE(r.umu);
        EXPECT_EQ(r.mapNo, 6);
        EXPECT_EQ(r.cntlChrNm, "Mira1");
        EXPECT_EQ(r.cntlChr, 5);
        EXPECT_EQ(r.easy, 2);
        // The blob supplies neither date nor play time, so a row rebuilt from it alone has 0 in
        // both.
        EXPECT_EQ(r.date, 0);
        EXPECT_EQ(r.playTime, 0);
        for (int i : {0, 1, 3, 8}) EXPECT_FALSE(Main::infSave[i].umu) << i;
        // Reading the blob for its summary leaves the play state as it was.
        EXPECT_EQ(test::saveStateText(), before);
    }
    // Without any blob a damaged index is nine empty slots.
    test::TempDir empty;
    int rc = test::inChild([&] {
        test::SaveRun fresh(empty.path());
        plat::LocalStorePtr so = Game::loadObject("info");
        so->set("existSave", true);
        so->set("ba", plat::Bytes{9, 9});
        // Code 1 means that a load or repair claimed to have found a save, 2 that some row is
        // marked used.
        if (Main::loadInf() || Main::repairInf() || Main::existSave) return 1;
        for (const auto& r : Main::infSave)
            if (r.umu) return 2;
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(MainSaveTest, AFailedSlotWriteRestoresTheStoreAndTheRow) {
    test::fillSaveState();
    Main::saveData(4);
    ASSERT_TRUE(Main::isSaveOk());
    const plat::Bytes old = test::onDisk(dir.path(), "data4", "ba").toBytes();
    const Main::SaveInf oldRow = Main::infSave[4];
    // With a later clock and another map, the failed save would give a different row and blob, so
    // a missing rollback cannot go unnoticed.
    run.fd.loop().clock().advance(60000);
    Main::nowMap = 9;
    run.stores.failing = {"data4"};
    EXPECT_FALSE(Main::saveData(4));
    EXPECT_FALSE(Main::isSaveOk());
    // The store object in memory must go back as well as the file, or a later flush would write
    // the failed save after all.
    EXPECT_EQ(Game::loadObject("data4")->get("ba").toBytes(), old);
    EXPECT_EQ(test::onDisk(dir.path(), "data4", "ba").toBytes(), old);
    EXPECT_EQ(Main::infSave[4], oldRow);
    // What the save banked stays banked.
    EXPECT_EQ(Main::posSave, 4);
    EXPECT_EQ(Main::verSave, "2.45");
}

TEST_F(MainSaveTest, AFailedIndexWriteKeepsTheRowsAndRestoresTheStore) {
    Main::infSave[1] = row(1, "One");
    Main::saveInf();
    ASSERT_TRUE(Main::isSaveOk());
    plat::LocalStorePtr so = Game::loadObject("info");
    // A copy, since the declaration drops any reference; the later changes to the store do not
    // reach it.
    const auto before = so->data();
    so->set("extra", 5);  // a key the snapshot lacks stays
    Main::infSave[1] = row(2, "Two");
    Main::posSave = 1;
    run.stores.failing = {"info"};
    Main::saveInf();
    EXPECT_FALSE(Main::isSaveOk());
    // Unlike a failed slot save, a failed index write rolls back only the store: the row in memory
    // keeps the new value.
    EXPECT_EQ(Main::infSave[1].cntlChrNm, "Two");
    EXPECT_TRUE(Main::existSave);
    EXPECT_EQ(so->get("ba"), before.at("ba"));
    EXPECT_EQ(so->get("extra").toInt(), 5);
    EXPECT_EQ(test::onDisk(dir.path(), "info", "ba").toBytes(), before.at("ba").toBytes());
    // A late completion finds nothing to restore.
    Bamen::setPause(true);
    // The pause is switched on first to show that the completion lifts it. It also turns isSaveOk
    // back to true, yet leaves the restored block alone.
    Main::onSaveConf(0);
    EXPECT_TRUE(Main::isSaveOk());
    EXPECT_FALSE(Bamen::isPause());
    EXPECT_EQ(so->get("ba"), before.at("ba"));
}

TEST_F(MainSaveTest, AFailedSettingsWritePutsTheOldKeysBack) {
    Main::volBgm = 1;
    Main::saveConfig();
    ASSERT_TRUE(Main::isSaveOk());
    Main::volBgm = 4;
    run.stores.failing = {"config"};
    Main::saveConfig();
    EXPECT_FALSE(Main::isSaveOk());
    EXPECT_EQ(Game::loadObject("config")->get("volBgm").toInt(), 1);
    EXPECT_EQ(test::onDisk(dir.path(), "config", "volBgm").toInt(), 1);
    EXPECT_EQ(Main::volBgm, 4);
    run.stores.failing.clear();
    // Here opening the store fails, not just writing it, so the load below reports no settings
    // although the file still holds some.
    run.stores.failOpen = {"config"};
    Main::saveConfig();
    EXPECT_FALSE(Main::isSaveOk());
    EXPECT_FALSE(Main::loadConfig());
}

TEST_F(MainSaveTest, DeleteClearsTheRowAndThenTheBlob) {
    test::fillSaveState();
    Main::saveData(5);
    Main::saveInf();
    ASSERT_TRUE(Main::isSaveOk());
    const Main::SaveInf used = Main::infSave[5];

    run.stores.failing = {"info"};
    // The index is written before the blob is touched. If that write fails, the row comes back and
    // the blob is still there.
    Main::delSaveInf(5);
    EXPECT_FALSE(Main::isSaveOk());
    EXPECT_EQ(Main::infSave[5], used);
    EXPECT_TRUE(Main::getLoadBa(5).has_value());

    run.stores.failing = {"data5"};
    Main::delSaveInf(5);
    // The result is that of the index write, which succeeded; the failure to remove the blob does
    // not change it.
    EXPECT_TRUE(Main::isSaveOk());
    EXPECT_FALSE(Main::infSave[5].umu);
    // The blob could not be removed: it stays, the row stays deleted.
    EXPECT_TRUE(Main::getLoadBa(5).has_value());

    run.stores.failing.clear();
    // Gives the third delete a used row again; the blob is still there from the failed removal.
    Main::infSave[5] = used;
    Main::delSaveInf(5);
    EXPECT_TRUE(Main::isSaveOk());
    EXPECT_FALSE(Main::infSave[5].umu);
    EXPECT_FALSE(Main::getLoadBa(5).has_value());
    EXPECT_TRUE(test::onDisk(dir.path(), "data5", "ba").isNone());
    // Nothing brings the slot back at the next start.
    EXPECT_TRUE(Main::loadInf());
    EXPECT_FALSE(Main::infSave[5].umu);
}

TEST_F(MainSaveTest, AnIndexWriteThatFailsAfterASaveLosesNoSlot) {
    test::fillSaveState();
    Main::nowMap = 7;
    Main::saveData(6);
    ASSERT_TRUE(Main::isSaveOk());
    run.stores.failing = {"info"};
    Main::saveInf();
    ASSERT_FALSE(Main::isSaveOk());
    int rc = test::inChild([&] {
        test::SaveRun fresh(dir.path());
        if (!Main::loadInf()) return 1;
        Main::repairInf();
        if (!Main::existSave) return 1;
        if (!Main::infSave[6].umu || Main::infSave[6].mapNo != 7) return 2;
        // loadData returns 0 on success. Code 3 means the row was listed but its blob did not load
        // with map 7.
        return Main::loadData(6) == 0 && Main::nowMap == 7 ? 0 : 3;
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(MainSaveTest, TheHighestValueAndFlagNumbersLoadBack) {
    test::fillSaveState();
    Main::setVal(Main::MAX_NO_VAL_FLG - 1, 42);
    Main::setFlg(Main::MAX_NO_VAL_FLG - 1, true);
    // One past is refused when set, so a save never holds more than a load reads.
    EXPECT_THROW(Main::setVal(Main::MAX_NO_VAL_FLG, 1), GameError);
    EXPECT_THROW(Main::setFlg(Main::MAX_NO_VAL_FLG, true), GameError);
    Main::saveData(3);
    ASSERT_TRUE(Main::isSaveOk());
    // Wipes the values and flags, so that those checked below must come from the blob.
    Main::initVals();
    Main::initFlgs();
    ASSERT_EQ(Main::loadData(3), 0);
    EXPECT_EQ(Main::getVal(Main::MAX_NO_VAL_FLG - 1), 42);
    EXPECT_TRUE(Main::getFlg(Main::MAX_NO_VAL_FLG - 1));
    EXPECT_EQ(Main::vals[5], 1001);
}

// A save writes the slot and its index row in one transaction: either failing writes neither, and
// the trace tells the write's real outcome.
TEST_F(MainSaveTest, ASaveIsOneTransactionOfTheSlotAndItsRow) {
    Game::PARAMS["trace"] = "true";
    auto traced = [&](const std::string& line) {
        const auto& t = run.fd.host().traces;
        // Compares whole lines, so the "failed" and "OK" traces of one method cannot be mistaken
        // for each other.
        return std::find(t.begin(), t.end(), line) != t.end();
    };
    test::fillSaveState();
    // The play time grows from the clock of the last save; an earlier test may have left another.
    Main::playTime = 0;
    Main::lastTime = plat::env().clock ? plat::env().clock->nowMs() : 0;
    for (const char* failing : {"info", "data6"}) {
        SCOPED_TRACE(failing);
        // Cleared on each pass, or the "failed" line of the first would satisfy the check of the
        // second.
        run.fd.host().traces.clear();
        run.stores.failing = {failing};
        Main::saveData(6);
        EXPECT_FALSE(Main::isSaveOk());
        EXPECT_FALSE(Main::infSave[6].umu);
        EXPECT_TRUE(test::onDisk(dir.path(), "data6", "ba").isNone());
        EXPECT_TRUE(test::onDisk(dir.path(), "info", "ba").isNone());
        // Nor does the failed save linger in memory for the repair or the flush at exit.
        EXPECT_FALSE(Game::loadObject("data6")->has("ba"));
        EXPECT_TRUE(traced("<Main#saveData> failed"));
        EXPECT_FALSE(traced("<Main#saveData> OK"));
    }
    run.stores.failing = {"config"};
    Main::saveConfig();
    EXPECT_TRUE(traced("<Main#saveConfig> failed"));
    run.stores.failing = {"info"};
    Main::saveInf();
    EXPECT_TRUE(traced("<Main#saveInf> failed"));

    run.stores.failing.clear();
    run.fd.host().traces.clear();
    Main::saveData(6);
    ASSERT_TRUE(Main::isSaveOk());
    EXPECT_TRUE(traced("<Main#saveData> OK"));
    Main::SaveInf saved = Main::infSave[6];
    saved.date = saved.date / 1000 * 1000;  // the index keeps whole seconds
    int rc = test::inChild([&] {
        test::SaveRun fresh(dir.path());
        if (!Main::loadInf() || !Main::infSave[6].umu) return 1;
        return Main::infSave[6] == saved ? 0 : 2;
    });
    EXPECT_EQ(rc, 0);
}

// A row from another save than its blob takes what the blob holds and keeps its date and time.
TEST_F(MainSaveTest, ARowThatDisagreesWithItsBlobIsMendedAtStart) {
    test::fillSaveState();
    Main::nowMap = 7;
    Main::saveData(6);
    ASSERT_TRUE(Main::isSaveOk());
    // Differs from the blob in map, name and difficulty: 2, "Old" and 3 against 7, "Mira1" and 2.
    Main::infSave[6] = row(2, "Old", 3);
    Main::infSave[1] = row(4, "NoBlob");
    Main::saveInf();
    ASSERT_TRUE(Main::isSaveOk());
    int rc = test::inChild([&] {
        test::SaveRun fresh(dir.path());
        if (!Main::loadInf()) return 1;
        Main::repairInf();
        const Main::SaveInf& r = Main::infSave[6];
        if (r.mapNo != 7 || r.cntlChrNm != "Mira1" || r.cntlChr != 5 || r.easy != 2) return 2;
        // The clear count stays with the row too, along with date and play time. Code 2 means the
        // blob's fields were not taken over, 3 that the row's own were lost.
        if (r.date != 1700000000000 || r.playTime != 123456 || r.suuClr != 2) return 3;
        // A row whose blob does not read stays as it is.
        return Main::infSave[1] == row(4, "NoBlob") ? 0 : 4;
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(MainSaveTest, QuickSavesAreRefusedAboardAShipAndInPlayerMadeDungeons) {
    bool aboard = false;
    Main::fieldLink.ridesShip = [&] { return aboard; };
    Main::nowMap = 3;
    EXPECT_TRUE(Main::isSvQuick());
    aboard = true;
    EXPECT_FALSE(Main::isSvQuick());
    aboard = false;
    // A negative map number alone is enough for a refusal; nobody is aboard at this point.
    Main::nowMap = -1;
    EXPECT_FALSE(Main::isSvQuick());
    // The lambda refers to a local variable and fieldLink is static, so it must be taken out
    // before the test ends. With no link set, the player counts as not aboard.
    Main::fieldLink.ridesShip = nullptr;
    Main::nowMap = 0;
    EXPECT_TRUE(Main::isSvQuick());
}

TEST_F(MainSaveTest, ANewGameDrawsThePlayerIdsFromTheSystem) {
    run.fd.loop().clock().set(1700000123456);
    Main::initGame();
    ASSERT_EQ(Main::playerID0.size(), 8u);
    EXPECT_EQ(Main::playerID0.find_first_not_of(Game::MOJI_PSWD), std::string::npos);
    // The second id is the clock in whole seconds: 1700000123456 milliseconds give 1700000123.
    EXPECT_EQ(Main::playerID1, 1700000123);
    const std::string first = Main::playerID0;
    // The game's own random stream does not decide them: two new games differ.
    Main::initGame();
    EXPECT_NE(Main::playerID0, first);
}

}  // namespace
}  // namespace orv
