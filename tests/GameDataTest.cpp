/*
 * Checks the loader that turns a binary blob of 14 numbered sections into the static tables of
 * Main, and the writer that turns the tables back into a blob. Blobs come from the sample data or
 * are built by hand, then go through GameData::read, readSection or readRow, after which Main's
 * tables and lookups are compared. Sections are read in ascending order, since the start of one is
 * known only once the one before has been read; hand-made blobs therefore put zero counts before
 * the section under test. The tables are shared by the tests, so the fixture empties them around
 * each one.
 */
#include "GameData.h"

#include <gtest/gtest.h>

#include <random>

#include "GameDataLayout.h"
#include "Main.h"
#include "support/SampleData.h"

namespace orv {
namespace {

using plat::ByteArray;

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override { Main::clearData(); }
    void TearDown() override { Main::clearData(); }

    // Reads the blob and returns the error text, or "" when it reads.
    static std::string readError(ByteArray b) {
        // A blob just written has its position at the end, so it is rewound first. Only GameError
        // is turned into text: another exception leaves this function and fails the test.
        b.setPosition(0);
        try {
            GameData::read(b);
        } catch (const GameError& e) {
            return e.what();
        }
        return "";
    }
};

// Empty sections 1 up to (not including) `upTo`: each is a zero count.
ByteArray emptySectionsBefore(int upTo) {
    // emptySectionsBefore(6) writes five zero ints, 20 bytes, and emptySectionsBefore(1) writes
    // none. The position stays at the end, so the caller goes on writing with the section under
    // test.
    ByteArray b;
    for (int no = 1; no < upTo; ++no) b.writeInt(0);
    return b;
}

ByteArray sample() {
    return test::sampleBlob(test::sampleAssetRoot(), "en");
}

// Byte offsets where sections 1-14 start, and where the last one ends (entry 15).
std::vector<size_t> sectionStarts(ByteArray b) {
    // Entry 0 is a filler that makes at[no] the start of section no; section 1 starts at 0 as
    // well. Finding the starts means reading the sections, so Main's tables are filled as a side
    // effect.
    std::vector<size_t> at{0};
    b.setPosition(0);
    for (int no = 1; no <= layout::SECTION_COUNT; ++no) {
        at.push_back(b.position());
        GameData::readSection(no, b);
    }
    at.push_back(b.position());
    return at;
}

TEST_F(GameDataTest, SampleBlobFillsEveryTable) {
    ByteArray b = sample();
    ASSERT_GT(b.length(), 0u) << "the builder has not written " << test::sampleAssetRoot();
    GameData::read(b);
    EXPECT_EQ(b.bytesAvailable(), 0u);

    ASSERT_EQ(Main::INF_ITM.size(), 256u);
    EXPECT_EQ(Main::NM_ITM[0], "Herb");
    EXPECT_EQ(Main::INF_ITM[0][Main::II_KIND], 3);
    EXPECT_EQ(Main::INF_ITM[0][Main::II_MGC], 0);
    EXPECT_EQ(Main::INF_ITM[219][Main::II_POS], 4);
    // Row widths follow the kind: weapon, armour, kind 2, magic item, kind 4, kind 5.
    for (auto [item, width] : {std::pair{13, 13}, {219, 11}, {20, 1}, {0, 4}, {8, 2}, {9, 3}})
        EXPECT_EQ(Main::INF_ITM[item].size(), static_cast<size_t>(width)) << item;
    EXPECT_THROW(Main::INF_ITM[0][Main::II_SICK_PAR], GameError);
    EXPECT_EQ(Main::INF_ITM[18][Main::II_SICK].ints(), std::vector<int>{1});
    EXPECT_TRUE(Main::INF_ITM[13][Main::II_ZOKU].isNull());
    EXPECT_EQ(Main::suuActiveItem, 65);  // the named items; filler rows are inactive
    EXPECT_EQ(Main::INF_ITM[250][Main::II_KIND], 6);
    // The three bytes are the ideographic comma U+3001 in UTF-8; the loader puts a plain comma in
    // its place.
    EXPECT_EQ(Main::EX_ITM[30].find("\xE3\x80\x81"), std::string::npos);
    EXPECT_NE(Main::EX_ITM[30].find(","), std::string::npos);
    EXPECT_EQ(Main::EX_ITM[1], "");  // shown as its magic's explanation

    ASSERT_EQ(Main::INF_MGC.size(), 155u);
    EXPECT_EQ(Main::NM_MGC[92], "Lure");
    EXPECT_EQ(Main::INF_MGC[0].size(), 17u);
    EXPECT_EQ(Main::INF_MGC[14][Main::IM_STS].ints(), (std::vector<int>{3, 0, 1}));
    EXPECT_EQ(Main::EX_MGC[100], "");

    ASSERT_EQ(Main::NM_JOB.size(), 162u);  // jobs 160 and 161 have no enemy row of their number
    EXPECT_EQ(Main::NM_JOB[4], "Fenny");
    EXPECT_EQ(Main::STS_JOB[4].size(), 14u);
    EXPECT_EQ(Main::STS_JOB[17].size(), 7u);
    EXPECT_EQ(Main::EXP_JOB[4].ints(), (std::vector<int>{10, 2}));
    EXPECT_EQ(Main::EXP_JOB[1].ints(), std::vector<int>{0});
    EXPECT_TRUE(Main::EXP_JOB[121].isNull());
    EXPECT_TRUE(Main::MGC_JOB[2].empty());
    EXPECT_EQ(Main::CHG_JOB[4].size(), 4u);
    EXPECT_EQ(Main::INF_JOB[4].size(), 3u);
    EXPECT_LE(Main::INF_JOB[4][Main::IJ_SIZE], Main::MAX_SIZE);

    ASSERT_EQ(Main::ENE_INF.size(), 161u);  // row 160 has no bestiary number
    ASSERT_EQ(Main::zukan.size(), 160u);
    // Bestiary numbers start at 1 and the list at 0: entry n holds the job of the row numbered n +
    // 1, which in the sample is job n.
    for (int n = 0; n < 160; ++n) EXPECT_EQ(Main::zukan[n], n);
    EXPECT_EQ(Main::INF_SICK.size(), 10u);
    EXPECT_EQ(Main::NM_SICK2[0], "KO");
    EXPECT_LT(Main::INF_SICK[0][Main::IS_TIME], 0);

    ASSERT_EQ(Main::INF_BTL_ANM.size(), 20u);
    EXPECT_EQ(Main::INF_BTL_ANM[8].frames.back().head, (std::array<int, 2>{0, -1}));
    EXPECT_TRUE(Main::INF_BTL_ANM[8].frames.back().sprs.empty());

    ASSERT_EQ(Main::MAP_INF.size(), 72u);
    EXPECT_EQ(Main::MAP_INF[0][Main::MI_NAME].str(), "Lumeri Isles");
    ASSERT_EQ(Main::mapdt.size(), 72u);
    EXPECT_EQ(Main::mapdt[6], nullptr);  // no data name: no block
    EXPECT_EQ(Main::mapeve[6], nullptr);
    // Blocks are kept compressed. The test unpacks an object of its own, and the table keeps the
    // packed block. The first byte unpacked is the map's width.
    ByteArray world = *Main::mapdt[0];
    world.uncompress();
    EXPECT_GE(world.readUnsignedByte(), 32);
    ByteArray eve = *Main::mapeve[2];  // Mossy Hollow's events in one block
    eve.uncompress();
    EXPECT_EQ(eve.readShort(), 1);
    ByteArray home = *Main::mapeve[5];  // the cottage's events in one block
    home.uncompress();
    EXPECT_EQ(home.readShort(), 1);
    EXPECT_EQ(Main::srtCmns.size(), 2u);
    EXPECT_EQ(Main::masinf[0].size(), 256u);
    EXPECT_EQ(Main::masinf[1].size(), 256u);
}

TEST_F(GameDataTest, EachLanguageCarriesItsOwnTexts) {
    auto root = test::sampleAssetRoot();
    std::map<std::string, std::string> herb;
    for (const char* lang : {"en", "ja", "zh", "zht", "es", "id"}) {
        ByteArray b = test::sampleBlob(root, lang);
        ASSERT_GT(b.length(), 0u) << lang;
        // The tables are not cleared between languages: each read has to replace the rows of the
        // last one. Were rows appended, NM_ITM[0] would stay the English name.
        GameData::read(b);
        herb[lang] = Main::NM_ITM[0];
        EXPECT_EQ(Main::INF_ITM[13][Main::II_PRICE], 180) << lang;
    }
    EXPECT_EQ(herb["ja"], "薬草");
    EXPECT_EQ(herb["es"], "Hierba");
    EXPECT_NE(herb["zh"], herb["en"]);
    EXPECT_NE(herb["id"], herb["en"]);
}

TEST_F(GameDataTest, DataFilesAreCutInsideFieldsAndReadAsOneStream) {
    auto files = test::sampleDataFiles(test::sampleAssetRoot(), "en");
    ASSERT_EQ(files.size(), 3u);
    ByteArray joined = sample();
    auto starts = sectionStarts(joined);
    size_t cut = 0;
    // The last file is left out because it ends where the data ends, which is an entry of starts.
    // cut is the running sum of file sizes, so it is an offset in the joined stream.
    for (size_t i = 0; i + 1 < files.size(); ++i) {
        cut += files[i].size();
        EXPECT_EQ(std::count(starts.begin(), starts.end(), cut), 0) << "cut at a section boundary " << cut;
    }
    // The first file alone stops inside the maps section.
    EXPECT_NE(readError(ByteArray(files[0])).find("section 2 (maps)"), std::string::npos);
}

TEST_F(GameDataTest, TruncationInsideEachSectionNamesIt) {
    ByteArray full = sample();
    auto starts = sectionStarts(full);
    for (int no = 1; no <= layout::SECTION_COUNT; ++no) {
        Main::clearData();
        // Half way into the section: one that ran from 100 to 140 would be cut at 120. The reader
        // then gets through the sections before it and runs out of bytes within this one.
        size_t mid = starts[no] + (starts[no + 1] - starts[no]) / 2;
        ByteArray cut(full.bytes().data(), mid);
        std::string err = readError(cut);
        EXPECT_NE(err.find("section " + std::to_string(no) + " ("), std::string::npos) << no << ": " << err;
        EXPECT_NE(err.find("End of file"), std::string::npos) << no << ": " << err;
        // Section 12 is cut after 10 and 11 were read whole, so their tables must survive the
        // error; nothing is rolled back.
        if (no == 12) {
            // Earlier sections stay filled.
            EXPECT_EQ(Main::INF_SICK.size(), 10u);
            EXPECT_EQ(Main::mapdt.size(), 72u);
        }
    }
}

TEST_F(GameDataTest, BytesAfterTheLastSectionAreIgnored) {
    ByteArray b = sample();
    // Writing happens at the position, so it is moved to the end first; elsewhere the writes would
    // overwrite section data.
    b.setPosition(b.length());
    b.writeInt(-1);
    b.writeByte(8);
    EXPECT_EQ(readError(b), "");
    EXPECT_EQ(Main::INF_ITM.size(), 256u);
}

TEST_F(GameDataTest, ItemKindBytes) {
    // Builds a blob whose section 6 has one item. Kind 5 needs a tail of its own: an int price of
    // 7, then a list count of 2 and the two values.
    auto itemBlob = [](int kindByte) {
        ByteArray b = emptySectionsBefore(6);
        b.writeInt(1);
        b.writeByte(kindByte);
        b.writeUTF("Thing");
        b.writeUTF("A、B");
        if (kindByte % 10 == 5) {
            b.writeInt(7);
            b.writeByte(2);
            b.writeByte(1);
            b.writeByte(2);
        }
        b.setPosition(0);
        return b;
    };
    // Kinds run from 0 to 7, and an added ten marks an inactive item, so 18 is as wrong as 8. 127
    // is refused although its last digit, 7, is a kind.
    for (int bad : {8, 9, 18, -1, 127}) {
        ByteArray b = itemBlob(bad);
        try {
            GameData::readSection(1, b);
            for (int no = 2; no <= 6; ++no) GameData::readSection(no, b);
            ADD_FAILURE() << "kind byte " << bad << " was read";
        } catch (const GameError& e) {
            EXPECT_NE(std::string(e.what()).find("section 6 (items)"), std::string::npos) << e.what();
        }
    }
    // Both bytes give kind 5 with the same columns. Only 5 counts as active: 15 leaves
    // suuActiveItem at 0.
    for (int kindByte : {5, 15}) {
        Main::clearData();
        ByteArray b = itemBlob(kindByte);
        for (int no = 1; no <= 6; ++no) GameData::readSection(no, b);
        EXPECT_EQ(Main::INF_ITM[0][Main::II_KIND], 5);
        EXPECT_EQ(Main::INF_ITM[0].size(), 3u);
        EXPECT_EQ(Main::INF_ITM[0][Main::II_PRICE], 7);
        EXPECT_EQ(Main::suuActiveItem, kindByte == 5 ? 1 : 0);
        EXPECT_EQ(Main::EX_ITM[0], "A,B");
    }
}

TEST_F(GameDataTest, MissingColumnsOfShortItemRowsReadAsZeroOrNoList) {
    ByteArray b = sample();
    GameData::read(b);
    // A magic item (kind 3) has 4 columns: no slot, no lineage list, and its column 2 is a number.
    const Row& heal = Main::INF_ITM[0];
    ASSERT_EQ(heal.size(), 4u);
    // numOr0 and listOrNone suit callers that do not know the kind: a missing column gives 0 or a
    // null cell, where operator[] throws.
    EXPECT_EQ(heal.numOr0(Main::II_POS), 0);
    EXPECT_EQ(heal.numOr0(Main::II_PRICE), heal[Main::II_PRICE].asInt());
    EXPECT_TRUE(heal.listOrNone(Main::II_STS).isNull());
    EXPECT_TRUE(heal.listOrNone(Main::II_JOB).isNull());
    EXPECT_THROW((void)heal[Main::II_POS], GameError);
    EXPECT_THROW((void)heal[Main::II_STS].ints(), GameError);
    // A kind 2 row has its kind alone: even the price reads as 0.
    const Row& plain = Main::INF_ITM[20];
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain.numOr0(Main::II_PRICE), 0);
    // Columns the row has read as they are.
    const Row& armour = Main::INF_ITM[219];
    EXPECT_EQ(armour.numOr0(Main::II_POS), 4);
    EXPECT_EQ(armour.listOrNone(Main::II_STS).size(), 7u);
    // The reverse of the magic item's column 2: a list asked for as a number reads as 0 instead of
    // throwing.
    EXPECT_EQ(armour.numOr0(Main::II_STS), 0);
}

TEST_F(GameDataTest, CountsThatCannotBeTrustedAreErrors) {
    struct Case {
        const char* name;
        std::function<ByteArray()> make;
        const char* expect;
    };
    std::vector<Case> cases{
        {"negative animation count",
         [] {
             ByteArray b;
             b.writeInt(-1);
             return b;
         },
         "section 1"},
        {"negative file count",
         [] {
             ByteArray b;
             b.writeInt(1);
             b.writeInt(1);
             b.writeInt(-2);
             return b;
         },
         "section 1"},
        {"negative frame element count",
         [] {
             ByteArray b;
             b.writeInt(1);
             b.writeInt(2);
             b.writeInt(0);
             // Element count 2 announces one frame. That frame's own count of -1 is the bad value
             // under test, and the two bytes after it fill the frame's head.
             b.writeInt(-1);
             b.writeShort(0);
             return b;
         },
         "section 1"},
        {"negative animation element count",
         [] {
             ByteArray b;
             b.writeInt(1);
             b.writeInt(-5);
             b.writeInt(0);
             return b;
         },
         "section 1"},
        {"negative row count",
         [] {
             ByteArray b = emptySectionsBefore(2);
             b.writeInt(-3);
             return b;
         },
         "section 2"},
        {"huge row count",
         [] {
             ByteArray b = emptySectionsBefore(3);
             // The largest int, with no row behind it. The count has to be refused with the
             // section named, not used to reserve room for two billion rows.
             b.writeInt(0x7FFFFFFF);
             return b;
         },
         "section 3"},
        {"huge item count",
         [] {
             ByteArray b = emptySectionsBefore(6);
             b.writeInt(0x40000000);
             return b;
         },
         "section 6"},
        {"huge ailment count",
         [] {
             ByteArray b = emptySectionsBefore(10);
             b.writeInt(0x7FFFFFFF);
             return b;
         },
         "section 10"},
        {"map blocks beyond the map rows",
         [] {
             ByteArray b = emptySectionsBefore(11);
             // Section 2 had a zero count, so there are no map rows and even one block has nowhere
             // to go.
             b.writeInt(1);
             return b;
         },
         "section 11"},
        {"map events beyond the map rows",
         [] {
             ByteArray b = emptySectionsBefore(12);
             b.writeInt(2);
             return b;
         },
         "section 12"},
        {"negative script length",
         [] {
             ByteArray b = emptySectionsBefore(13);
             b.writeInt(1);
             b.writeInt(-1);
             return b;
         },
         "section 13"},
        {"third tile table",
         [] {
             ByteArray b = emptySectionsBefore(14);
             b.writeInt(3);
             for (int k = 0; k < 3; ++k) b.writeInt(0);
             return b;
         },
         "section 14"},
        {"huge tile count",
         [] {
             ByteArray b = emptySectionsBefore(14);
             b.writeInt(2);
             b.writeInt(0x7FFFFFFF);
             return b;
         },
         "section 14"},
        // The first field map would fail on them: refused at load, naming the section.
        {"no tile table",
         [] {
             ByteArray b = emptySectionsBefore(14);
             b.writeInt(0);
             return b;
         },
         "the maps need 2; in game data section 14"},
        {"one tile table",
         [] {
             ByteArray b = emptySectionsBefore(14);
             b.writeInt(1);
             b.writeInt(256);
             // 256 entries of two bytes each: the table is whole, and only the number of tables is
             // wrong.
             for (int k = 0; k < 512; ++k) b.writeByte(0);
             return b;
         },
         "the maps need 2; in game data section 14"},
    };
    for (const auto& c : cases) {
        // A refused blob leaves the sections read before the error filled, so the tables are
        // emptied between cases.
        Main::clearData();
        std::string err = readError(c.make());
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.name << ": " << err;
    }
}

TEST_F(GameDataTest, AnimationFilesAndHeadersAreReadWhateverTheElementCounts) {
    ByteArray b;
    b.writeInt(3);
    // Element counts are one higher than the number of elements: 3 gives two frames, and a frame's
    // 2 gives one sprite. With 0 and 1 no frame follows, but the file list must still be read, or
    // the next animation would start in the wrong place.
    for (int e : {0, 1}) {  // element count 0 or 1: files, no frames
        b.writeInt(e);
        b.writeInt(1);
        b.writeByte(13);
        b.writeShort(64);
        b.writeShort(48);
    }
    b.writeInt(3);  // two frames; the first has element count 0, the second 2
    b.writeInt(0);
    b.writeInt(0);
    b.writeByte(3);
    b.writeByte(-1);
    b.writeInt(2);
    b.writeByte(0);
    b.writeByte(8);
    b.writeByte(0);
    b.writeShort(5);
    b.writeByte(-4);
    b.writeByte(7);
    b.setPosition(0);
    GameData::readSection(1, b);
    EXPECT_EQ(b.bytesAvailable(), 0u);
    ASSERT_EQ(Main::INF_BTL_ANM.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(Main::INF_BTL_ANM[i].files, (std::vector<std::array<int, 3>>{{13, 64, 48}}));
        EXPECT_TRUE(Main::INF_BTL_ANM[i].frames.empty());
    }
    const auto& a = Main::INF_BTL_ANM[2];
    EXPECT_TRUE(a.files.empty());
    ASSERT_EQ(a.frames.size(), 2u);
    EXPECT_EQ(a.frames[0].head, (std::array<int, 2>{3, -1}));
    EXPECT_TRUE(a.frames[0].sprs.empty());
    EXPECT_EQ(a.frames[1].sprs, (std::vector<std::array<int, 4>>{{0, 5, -4, 7}}));
}

TEST_F(GameDataTest, ListCountsOfZeroOrBelowAreAbsentLists) {
    // A code of -2 is a list of bytes and -3 a list of shorts, both after a signed count byte; 2
    // is a single byte.
    const int codes[] = {-2, -3, 2};
    for (int count : {0, -1, -128}) {
        ByteArray b;
        b.writeByte(count);
        // No values follow the first count, whatever its sign. If -1 or -128 were taken as a
        // length, the cells after it would be read from the wrong bytes.
        b.writeByte(2);
        b.writeShort(-7);
        b.writeShort(300);
        b.writeByte(-9);
        b.setPosition(0);
        Row r;
        GameData::readRow(b, codes, r);
        EXPECT_TRUE(r[0].isNull()) << count;
        EXPECT_EQ(r[1].ints(), (std::vector<int>{-7, 300}));
        EXPECT_EQ(r[2], -9);
        EXPECT_EQ(b.bytesAvailable(), 0u);
    }
    ByteArray out;
    const int one[] = {-2};
    // A count of 128 does not fit the signed count byte: cut to eight bits it would come back as
    // -128, and the list would be absent. The value 200 is outside a signed byte in the same way
    // and would come back as -56.
    EXPECT_THROW(GameData::writeRow(out, one, Row{Cell::list(std::vector<int>(128, 1))}), GameError);
    EXPECT_THROW(GameData::writeRow(out, one, Row{Cell::list({200})}), GameError);
}

TEST_F(GameDataTest, MapBlocksAndTileTables) {
    ByteArray b;
    // Width 0 and height 9 mean no block. Both bytes are consumed, hence position 2, and the next
    // block starts there: width 2, height 1 and 2 * 2 * 1 = 4 bytes of tiles.
    b.writeByte(0);
    b.writeByte(9);
    b.writeByte(2);
    b.writeByte(1);
    for (int v : {10, 11, 20, 21}) b.writeByte(v);
    b.setPosition(0);
    EXPECT_EQ(Main::baMap(b), nullptr);
    EXPECT_EQ(b.position(), 2u);
    auto block = Main::baMap(b);
    ASSERT_NE(block, nullptr);
    block->uncompress();
    EXPECT_EQ(block->bytes(), (std::vector<uint8_t>{2, 1, 10, 11, 20, 21}));
    EXPECT_THROW(Main::baMap(b), plat::EofError);

    ByteArray t;
    t.writeInt(256);
    for (int k = 0; k < 256; ++k) {
        t.writeByte(k == 0 ? 254 : 1);
        t.writeByte(k == 0 ? 3 : 0);
    }
    t.setPosition(0);
    Main::setTipInf(1, t);
    ASSERT_EQ(Main::masinf[1].size(), 256u);
    EXPECT_EQ(Main::masinf[1][0], (std::array<int, 2>{254, 3}));
    EXPECT_EQ(Main::masinf[1][255], (std::array<int, 2>{1, 0}));
    // Rewound so that the table data can be read again, which leaves index 2, past the two slots,
    // as the reason to fail.
    t.setPosition(0);
    EXPECT_THROW(Main::setTipInf(2, t), GameError);
    // A table of another length is refused by name, and the slot stays empty.
    ByteArray s;
    s.writeInt(200);
    for (int k = 0; k < 400; ++k) s.writeByte(0);
    s.setPosition(0);
    try {
        Main::setTipInf(0, s);
        ADD_FAILURE() << "a table of 200 entries was taken";
    } catch (const GameError& e) {
        EXPECT_NE(std::string(e.what()).find("tile attribute table 0 has 200 entries"), std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(Main::masinf[0].empty());
}

TEST_F(GameDataTest, BestiaryListAndLookUps) {
    auto ene = [](int job, int img, int no) {
        Row r{Cell::num(job), Cell::num(img), Cell::num(1), Cell::num(1), Cell::num(1), Cell(),
              Cell::num(no),  Cell(),         Cell(),       Cell(),       Cell(),       Cell()};
        return r;
    };
    // The third argument is the bestiary number. Job 7 appears under 1 and 4, number 3 is missing,
    // 0 means unlisted, and 170 stretches the list to 170 entries.
    Main::ENE_INF = {ene(7, 3, 1), ene(8, 4, 2), ene(7, 5, 4), ene(9, 6, 0), ene(10, 11, 170)};
    ByteArray b = emptySectionsBefore(1);
    GameData::writeSection(9, b);
    Main::clearData();
    b.setPosition(0);
    GameData::readSection(9, b);
    ASSERT_EQ(Main::zukan.size(), 170u);
    EXPECT_EQ(Main::zukan[0], 7);
    EXPECT_EQ(Main::zukan[1], 8);
    // Gaps hold -1 because 0 is a valid job.
    EXPECT_EQ(Main::zukan[2], -1);
    EXPECT_EQ(Main::zukan[3], 7);
    EXPECT_EQ(Main::zukan[169], 10);
    EXPECT_EQ(Main::job2eneinf(7), 0);
    EXPECT_EQ(Main::job2eneinf(9), 3);
    // An unknown job gives 0, which is also the index of the first row, so a caller cannot tell
    // the two apart.
    EXPECT_EQ(Main::job2eneinf(99), 0);
    EXPECT_EQ(Main::getImgJob(8), 4);
    EXPECT_EQ(Main::getImgJob(99), 0);
    // eno2job takes a row index, not a bestiary number: row 2 is job 7. There are five rows, so 5
    // is the first index out of range.
    EXPECT_EQ(Main::eno2job(2), 7);
    EXPECT_THROW(Main::eno2job(5), GameError);
    EXPECT_EQ(Main::getNoZkn(8), 1);
    EXPECT_EQ(Main::getNoZkn(9), -1);
    EXPECT_FALSE(Main::isAriZukan(0));
    // Indexed by job, so 11 slots cover jobs 0 to 10. Entry 0 of the list is job 7, which is
    // marked; entry 2 is a gap whose -1 must not be used as an index, and 500 lies past the end.
    Main::isEncEne.assign(11, 0);
    Main::isEncEne[7] = 1;
    EXPECT_TRUE(Main::isAriZukan(0));
    EXPECT_FALSE(Main::isAriZukan(1));
    EXPECT_FALSE(Main::isAriZukan(2));
    EXPECT_FALSE(Main::isAriZukan(500));
}

// Random rows of every table go through the writer and come back the same.
TEST_F(GameDataTest, RandomRowsRoundTrip) {
    std::mt19937 rng(20261226);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto text = [&] {
        // An ideographic comma in this list would break the comparison of item explanations, since
        // the reader turns it into a plain one.
        static const char* parts[] = {"a", "Z", " ", "木", "é", "😀", ",", "_"};
        std::string s;
        for (int n = pick(0, 6); n > 0; --n) s += parts[pick(0, 7)];
        return s;
    };
    auto cellOf = [&](int code) {
        if (code < 0) {
            // A quarter of the lists are null. The others have at least one value, because a count
            // of 0 comes back as null; 127 is the longest length the count byte can hold.
            if (pick(0, 3) == 0) return Cell();
            std::vector<int> v(pick(1, pick(0, 5) == 0 ? 127 : 8));
            for (int& x : v) x = code == -2 ? pick(-128, 127) : pick(-32768, 32767);
            return Cell::list(v);
        }
        switch (code) {
            case 1:
                return Cell::num(pick(0, 1));
            case 2:
                return Cell::num(pick(-128, 127));
            case 3:
                return Cell::num(pick(-32768, 32767));
            case 4:
                return Cell::num(static_cast<int>(rng()));
            default:
                return Cell::text(text());
        }
    };
    auto rows = [&](std::span<const int> codes, int n) {
        Table t;
        for (int i = 0; i < n; ++i) {
            Row r;
            for (int c : codes) r.push_back(cellOf(c));
            t.push_back(r);
        }
        return t;
    };
    Main::MAP_INF = rows(layout::INF_MAP, 9);
    Main::AREA_INF = rows(layout::INF_AREA, 5);
    Main::INF_RND = rows(layout::INF_RND, 3);
    Main::GROUP_INF = rows(layout::GROUP_INF, 6);
    Main::ENE_INF = rows(layout::INF_ENE, 20);
    std::vector<bool> inactive;
    for (int i = 0; i < 60; ++i) {
        int kind = pick(0, 7);
        Row r{Cell::num(kind)};
        // The first two codes of an item layout are the name and the explanation, which live in
        // NM_ITM and EX_ITM and not in the row.
        for (int c : layout::itemLayout(kind).subspan(2)) r.push_back(cellOf(c));
        Main::INF_ITM.push_back(r);
        Main::NM_ITM.push_back(text());
        Main::EX_ITM.push_back(text());
        inactive.push_back(pick(0, 2) == 0);
    }
    Main::INF_MGC = rows(std::span<const int>(layout::INF_MGC).subspan(2), 15);
    for (int i = 0; i < 15; ++i) {
        Main::NM_MGC.push_back(text());
        Main::EX_MGC.push_back(text());
    }
    for (int i = 0; i < 12; ++i) {
        Main::NM_JOB.push_back(text());
        std::vector<int> sts(pick(0, 2) * 7);
        for (int& x : sts) x = pick(-32768, 32767);
        Main::STS_JOB.push_back(sts);
        std::vector<int> mg(pick(0, 3) * 2);
        for (int& x : mg) x = pick(0, 300);
        Main::MGC_JOB.push_back(mg);
        Main::EXP_JOB.push_back(cellOf(-2));
        Main::CHG_JOB.push_back(Row{cellOf(2), cellOf(-3), cellOf(-3), cellOf(3)});
        Main::INF_JOB.push_back(Row{cellOf(2), cellOf(-2), cellOf(-2)});
    }
    Main::INF_SICK = rows(std::span<const int>(layout::INF_SICK).subspan(1), 9);
    for (int i = 0; i < 9; ++i) {
        Main::NM_SICK.push_back(text());
        Main::NM_SICK2.push_back(text());
    }
    for (int i = 0; i < 4; ++i) {
        Main::BtlAnm a;
        for (int f = pick(0, 3); f > 0; --f)
            a.files.push_back({pick(-128, 127), pick(-32768, 32767), pick(0, 99)});
        for (int f = pick(0, 4); f > 0; --f) {
            Main::BtlAnmFrame fr{{pick(-128, 127), pick(-128, 127)}, {}};
            for (int s = pick(0, 3); s > 0; --s)
                fr.sprs.push_back({pick(0, 7), pick(-32768, 32767), pick(-128, 127), pick(-128, 127)});
            a.frames.push_back(fr);
        }
        Main::INF_BTL_ANM.push_back(a);
    }
    // Map rows with an empty data name carry no block; one named map has a zero-size block.
    Main::mapdt.assign(Main::MAP_INF.size(), nullptr);
    Main::mapeve.assign(Main::MAP_INF.size(), nullptr);
    bool zeroDone = false;
    for (size_t i = 0; i < Main::MAP_INF.size(); ++i) {
        if (Main::MAP_INF[i][Main::MI_NM].str().empty()) continue;
        if (!zeroDone) {
            // The first named map gets an events block of no bytes and no tile block. The empty
            // block has to come back as a block, distinct from the null of a map without a data
            // name.
            zeroDone = true;
            Main::mapeve[i] = std::make_shared<ByteArray>();
            Main::mapeve[i]->compress();
            continue;
        }
        int w = pick(1, 9), h = pick(1, 9);
        auto m = std::make_shared<ByteArray>();
        m->writeByte(w);
        m->writeByte(h);
        // Two bytes per tile, the amount baMap reads for this width and height. With another
        // amount, the bytes after the block would be read at the wrong offset.
        for (int k = 0; k < 2 * w * h; ++k) m->writeByte(pick(0, 255));
        m->compress();
        Main::mapdt[i] = m;
        auto e = std::make_shared<ByteArray>();
        for (int k = pick(0, 30); k > 0; --k) e->writeByte(pick(0, 255));
        e->compress();
        Main::mapeve[i] = e;
    }
    Main::srtCmns = {ByteArray(std::vector<uint8_t>{1, 2, 3}), ByteArray()};
    for (auto& t : Main::masinf) {
        t.clear();
        for (int k = 0; k < 256; ++k) t.push_back({pick(0, 255), pick(0, 255)});
    }

    auto snapshot = [] {
        // Blocks are compared by unpacked content, so the result does not hang on how the bytes
        // were packed. A null block becomes the single byte 0xEE, which keeps it apart from an
        // empty block.
        auto unpacked = [](const std::vector<std::shared_ptr<ByteArray>>& v) {
            std::vector<std::vector<uint8_t>> out;
            for (const auto& p : v) {
                if (!p) {
                    out.push_back({0xEE});
                    continue;
                }
                ByteArray c = *p;
                c.uncompress();
                out.push_back(c.bytes());
            }
            return out;
        };
        std::vector<std::vector<uint8_t>> scripts;
        for (const auto& s : Main::srtCmns) scripts.push_back(s.bytes());
        // make_tuple copies the tables, so the first snapshot outlives the clearData() call below.
        return std::make_tuple(Main::MAP_INF, Main::AREA_INF, Main::INF_RND, Main::GROUP_INF, Main::ENE_INF,
                               Main::INF_ITM, Main::NM_ITM, Main::EX_ITM, Main::INF_MGC, Main::NM_MGC,
                               Main::EX_MGC, Main::NM_JOB, Main::STS_JOB, Main::MGC_JOB, Main::EXP_JOB,
                               Main::CHG_JOB, Main::INF_JOB, Main::INF_SICK, Main::NM_SICK, Main::NM_SICK2,
                               Main::INF_BTL_ANM, unpacked(Main::mapdt), unpacked(Main::mapeve), scripts,
                               Main::masinf);
    };
    auto before = snapshot();
    int activeWritten = 0;
    for (size_t i = 0; i < inactive.size(); ++i) activeWritten += !inactive[i];

    ByteArray blob;
    // Rows do not carry the inactive mark, so it goes to the writer as a separate list with one
    // flag for each item.
    GameData::write(blob, inactive);
    Main::clearData();
    blob.setPosition(0);
    GameData::read(blob);
    EXPECT_EQ(blob.bytesAvailable(), 0u);
    auto after = snapshot();
    EXPECT_TRUE(std::get<0>(before) == std::get<0>(after));
    EXPECT_TRUE(before == after);
    // The count of active items is no part of the snapshot, so it is checked against the flags
    // given to the writer.
    EXPECT_EQ(Main::suuActiveItem, activeWritten);
}

}  // namespace
}  // namespace orv
