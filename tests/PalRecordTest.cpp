// The companion record: round trip, migration of older versions written by a test-side writer,
// and refusal of bad or short records.
#include <gtest/gtest.h>

#include "Main.h"
#include "Pal.h"
#include "support/PlayState.h"

namespace orv {
namespace {

using plat::ByteArray;

// One record's fields as an older or current writer laid them out.
struct Fields {
    int kind = 4, job = 4, lv = 12, exp = 1500, plus = 7;
    std::vector<int> sts{50, 20, 30, 20, 320, 10, 10};
    int hp = 40, mp = 10;
    // One entry per ailment row of the sample data.
    std::vector<int> sicks = std::vector<int>(Main::INF_SICK.size(), 0),
                     sickTimes = std::vector<int>(Main::INF_SICK.size(), 0);
    std::vector<int> items{10, -1, -1, -1, 219};
    std::vector<int> mgcs = std::vector<int>(40, -1), mgcLvs = std::vector<int>(40, 0);
    bool flgBtl = true;
    int autoMode = 2;
    std::vector<int> zokus{0, 1, 0, 0, 2, 0, 0, 0};
    std::string nm = "Rue";
    int stsCount = -1;  // a count to write in place of the real one
};

// The layout of save version v: counts from 0.24, plus from 0.4, the auto mode from 2.15.
ByteArray writeRecord(double v, const Fields& f) {
    ByteArray b;
    auto arr = [&](const std::vector<int>& a, int bytes, int count = -1) {
        if (v >= 0.24) b.writeShort(count >= 0 ? count : static_cast<int>(a.size()));
        for (int x : a) bytes == 1 ? b.writeByte(x) : b.writeShort(x);
    };
    b.writeShort(f.kind);
    b.writeShort(f.job);
    b.writeByte(f.lv);
    b.writeInt(f.exp);
    if (v >= 0.4) b.writeByte(f.plus);
    arr(f.sts, 2, f.stsCount);
    b.writeShort(f.hp);
    b.writeShort(f.mp);
    arr(f.sicks, 1);
    arr(f.sickTimes, 1);
    arr(f.items, 2);
    arr(f.mgcs, 2);
    arr(f.mgcLvs, 1);
    b.writeBoolean(f.flgBtl);
    if (v >= 2.15) b.writeByte(f.autoMode);
    arr(f.zokus, 1);
    b.writeUTF(f.nm);
    b.setPosition(0);
    return b;
}

class PalRecordTest : public ::testing::Test {
protected:
    void SetUp() override { test::loadPlayState(); }
    void TearDown() override {
        Main::numVerSave = 2.45;
        Main::clearData();
    }

    // Reads a record of version v into a fresh companion; the whole record must be consumed.
    static Pal read(double v, ByteArray b) {
        Main::numVerSave = v;
        Pal p;
        p.readBa(b);
        EXPECT_EQ(b.bytesAvailable(), 0u) << v;
        return p;
    }
    static std::vector<int> head(const std::array<int, 40>& a, size_t n) {
        return {a.begin(), a.begin() + n};
    }
};

TEST_F(PalRecordTest, FullyPopulatedCompanionRoundTrips) {
    Pal p;
    p.init(4, "Wren", false);
    p.changeLv(37);
    p.exp = 123456;
    p.plus = 42;
    p.sts[3] = 321;
    p.setItem(0, 16);
    p.setItem(4, 219);
    for (int i = 0; i < 40; ++i) p.setMgc(i, (i * 7) % 149, i % 50);
    p.setSick(2);
    p.setSick(7);
    p.setHpMp(0, 77);
    p.setHpMp(1, 33);
    p.flgBtl = true;
    p.auto_ = 2;
    p.zokus = {1, 0, 4, 0, 0, 3, 2, 0};
    ByteArray b;
    p.writeBa(b);
    b.setPosition(0);
    Pal q = read(2.45, b);
    EXPECT_EQ(q.getArray(), p.getArray());
    EXPECT_EQ(q.sickTimes, p.sickTimes);
    EXPECT_EQ(q.plus, 42);
    EXPECT_EQ(q.auto_, 2);
    ByteArray again;
    q.writeBa(again);
    EXPECT_EQ(again.bytes(), b.bytes());
}

TEST_F(PalRecordTest, EmptySlotIsTwoBytesAndReadsAsNothing) {
    Pal empty;
    ByteArray b;
    empty.writeBa(b);
    EXPECT_EQ(b.bytes(), (std::vector<uint8_t>{0xFF, 0xFF}));
    Pal p;
    p.init(4, "Keep", true);
    p.exp = 99;
    auto before = p.getArray();
    b.setPosition(0);
    p.readBa(b);
    EXPECT_FALSE(p.ari());  // the slot is empty now; nothing else changed
    before[0] = "-1";
    EXPECT_EQ(p.getArray(), before);
    EXPECT_EQ(b.bytesAvailable(), 0u);
}

TEST_F(PalRecordTest, OlderVersionsMigrate) {
    // 0.3: counts but no plus; 20 magic slots; agility capped; magic 58 renamed 56; the job's list merged.
    Fields f;
    f.mgcs.assign(20, -1);
    f.mgcLvs.assign(20, 0);
    f.mgcs[3] = 58;
    f.mgcLvs[3] = 1;
    f.sicks[2] = 1;
    f.sickTimes[2] = 2;
    Pal a = read(0.3, writeRecord(0.3, f));
    EXPECT_EQ(a.plus, 0);
    EXPECT_EQ(a.sts[4], 300);
    EXPECT_EQ(a.mgcs[3], 56);
    EXPECT_FALSE(a.inMgc(58));
    for (int m : {0, 14, 8, 92}) EXPECT_TRUE(a.inMgc(m)) << m;
    EXPECT_EQ(a.auto_, 0);
    EXPECT_TRUE(a.sicks[2]);
    EXPECT_EQ(a.sickTimes[2], 2);
    EXPECT_EQ(a.getHp(), 40);
    EXPECT_EQ(a.nm, "Rue");

    // Below 0.24: no counts at all, every array read whole.
    Fields g;
    g.mgcs[25] = 9;
    g.mgcLvs[25] = 3;
    Pal b = read(0.2, writeRecord(0.2, g));
    EXPECT_EQ(b.plus, 0);
    EXPECT_EQ(b.sts[4], 300);
    EXPECT_EQ(b.mgcs[25], -1);
    EXPECT_EQ(b.getItem(4), 219);
    EXPECT_EQ(b.zokus[4], 2);

    // Below 0.86: plus read, agility still capped.
    Pal c = read(0.5, writeRecord(0.5, Fields{}));
    EXPECT_EQ(c.plus, 7);
    EXPECT_EQ(c.sts[4], 300);

    // 2.14 has no auto byte; 2.15 has it. Both empty slots 20-39, then merge the job's list.
    Fields h;
    h.mgcs[0] = 3;
    h.mgcLvs[0] = 1;
    h.mgcs[30] = 9;
    h.mgcLvs[30] = 1;
    for (double v : {2.14, 2.15}) {
        Pal d = read(v, writeRecord(v, h));
        EXPECT_EQ(d.auto_, v < 2.15 ? 0 : 2) << v;
        EXPECT_EQ(d.sts[4], 320);
        EXPECT_FALSE(d.inMgc(9));
        EXPECT_EQ(head(d.mgcs, 6), (std::vector<int>{3, 0, 14, 8, 92, -1})) << v;
    }

    // Current: nothing migrates and the job's list is not merged again.
    Pal e = read(2.45, writeRecord(2.45, h));
    EXPECT_EQ(e.mgcs[30], 9);
    EXPECT_FALSE(e.inMgc(14));
}

TEST_F(PalRecordTest, EachGateStartsAtItsVersion) {
    Fields f;
    f.mgcs[3] = 58;
    f.mgcLvs[3] = 1;
    f.mgcs[30] = 9;
    f.mgcLvs[30] = 1;
    for (double v : {0.24, 0.4, 0.86, 1.3, 2.16, 2.18}) {
        Pal p = read(v, writeRecord(v, f));
        EXPECT_EQ(p.plus, v >= 0.4 ? 7 : 0) << v;
        EXPECT_EQ(p.sts[4], v >= 0.86 ? 320 : 300) << v;
        EXPECT_EQ(p.mgcs[3], v >= 1.3 ? 58 : 56) << v;
        EXPECT_EQ(p.mgcs[30], v >= 2.16 ? 9 : -1) << v;
        EXPECT_EQ(p.inMgc(14), v < 2.18) << v;
    }
}

TEST_F(PalRecordTest, CountedFieldFillsOnlyItsEntries) {
    Fields f;
    f.zokus = {3, 3};
    f.sicks = {0, 1};
    f.sickTimes = {0, -1};
    Pal p;
    p.init(28, "Ola", true);  // water 2
    p.zokus[5] = 1;
    Main::numVerSave = 2.45;
    ByteArray b = writeRecord(2.45, f);
    p.readBa(b);
    EXPECT_EQ(p.zokus, (std::array<int, 8>{3, 3, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(p.sicks.size(), Main::INF_SICK.size());  // sized to the ailment rows, the rest off
    EXPECT_TRUE(p.sicks[1]);
    EXPECT_FALSE(p.sicks[2]);
}

TEST_F(PalRecordTest, BadRecordsAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(Fields&)> spoil;
    };
    const Case cases[] = {
        {"job past the rows", [](Fields& f) { f.job = static_cast<int>(Main::INF_JOB.size()); }},
        {"negative job", [](Fields& f) { f.job = -1; }},
        {"item 256", [](Fields& f) { f.items[1] = 256; }},
        {"item -2", [](Fields& f) { f.items[1] = -2; }},
        {"magic past the rows", [](Fields& f) { f.mgcs[0] = static_cast<int>(Main::INF_MGC.size()); }},
        {"magic -2", [](Fields& f) { f.mgcs[5] = -2; }},
        {"plus 100", [](Fields& f) { f.plus = 100; }},
        {"8 stats", [](Fields& f) { f.sts.push_back(1); }},
        {"stat count 30000", [](Fields& f) { f.stsCount = 30000; }},
        {"negative stat count", [](Fields& f) { f.stsCount = 0xFFFF; }},
        {"6 equipment slots", [](Fields& f) { f.items.push_back(-1); }},
        {"41 magic slots", [](Fields& f) { f.mgcs.push_back(-1); }},
        {"41 magic levels", [](Fields& f) { f.mgcLvs.push_back(0); }},
        {"more ailments than rows", [](Fields& f) { f.sicks.push_back(0); }},
        {"more timers than rows", [](Fields& f) { f.sickTimes.push_back(0); }},
        {"9 elements", [](Fields& f) { f.zokus.push_back(0); }},
    };
    for (const auto& c : cases) {
        Fields f;
        c.spoil(f);
        Pal p;
        p.init(7, "Same", true);
        auto before = p.getArray();
        ByteArray b = writeRecord(2.45, f);
        Main::numVerSave = 2.45;
        EXPECT_THROW(p.readBa(b), GameError) << c.what;
        EXPECT_EQ(p.getArray(), before) << c.what;
    }

    // Every cut of a good record fails in the byte reader and changes nothing.
    ByteArray good = writeRecord(2.45, Fields{});
    for (size_t n = 1; n < good.length(); ++n) {
        ByteArray cut(good.bytes().data(), n);
        Pal p;
        p.init(7, "Same", true);
        auto before = p.getArray();
        EXPECT_THROW(p.readBa(cut), plat::EofError) << n;
        EXPECT_EQ(p.getArray(), before) << n;
    }
}

}  // namespace
}  // namespace orv
