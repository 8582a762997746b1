// Runs the real sample-data builder into temporary folders and reads its output back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "GameData.h"
#include "Main.h"
#include "Script.h"
#include "srt/ScrAsm.h"
#include "support/SampleData.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

const char* LANGS[] = {"en", "ja", "zh", "zht", "es", "id"};

// A source with one line replaced, and what the failed build must say.
struct BadSource {
    const char* file;
    const char* line;
    const char* replacement;
    const char* expect;
};

class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        tmp_ = fs::temp_directory_path() /
               ("orv_mkdata_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(tmp_);
        Main::clearData();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(tmp_, ec);
        Main::clearData();
    }

    // Runs the builder; returns its exit status and sets out to what it printed.
    int run(const fs::path& src, const fs::path& root, std::string& out) {
        return test::runDataBuilder(src, root, out);
    }

    static std::string readText(const fs::path& p) {
        auto b = test::readBytes(p);
        return std::string(b.begin(), b.end());
    }

    // A copy of the sources that a test may spoil.
    fs::path copySources() {
        fs::path dst = tmp_ / "src";
        fs::copy(fs::path(ORV_SOURCE_DIR) / "data" / "src", dst, fs::copy_options::recursive);
        return dst;
    }

    static void replaceLine(const fs::path& p, const std::string& startsWith, const std::string& line) {
        std::string t = readText(p);
        size_t at = t.find("\n" + startsWith);
        ASSERT_NE(at, std::string::npos) << startsWith;
        size_t end = t.find('\n', at + 1);
        t.replace(at + 1, end - at - 1, line);
        std::ofstream(p, std::ios::binary | std::ios::trunc) << t;
    }

    // The build of the sources with one line of file replaced fails, saying expect.
    void expectFails(const BadSource& c) {
        fs::path src = copySources();
        replaceLine(src / c.file, c.line, c.replacement);
        std::string out;
        EXPECT_EQ(run(src, tmp_ / "out", out), 1) << c.file << ": " << c.replacement;
        EXPECT_NE(out.find(c.expect), std::string::npos) << c.file << ": " << out;
        EXPECT_FALSE(fs::exists(tmp_ / "out" / "param170426.txt")) << c.file;
        fs::remove_all(src);
    }

    fs::path tmp_;
};

TEST_F(BuilderTest, WritesTheParameterFileBlobsAndStringTablesDeterministically) {
    std::string out;
    fs::path src = fs::path(ORV_SOURCE_DIR) / "data" / "src";
    ASSERT_EQ(run(src, tmp_ / "a", out), 0) << out;
    ASSERT_EQ(run(src, tmp_ / "b", out), 0) << out;

    EXPECT_EQ(
        readText(tmp_ / "a" / "param170426.txt"),
        "dirData:data/\nsuuData:3\ndirImg:img/\ndirSound:sound/\ndebug:false\ntrace:false\nmute:false\n");
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(tmp_ / "a")) {
        if (!e.is_regular_file()) continue;
        ++files;
        fs::path rel = fs::relative(e.path(), tmp_ / "a");
        EXPECT_EQ(test::readBytes(e.path()), test::readBytes(tmp_ / "b" / rel)) << rel;
        // The build's own copy matches too.
        EXPECT_EQ(test::readBytes(e.path()), test::readBytes(test::sampleAssetRoot() / rel)) << rel;
    }
    EXPECT_EQ(files, 1u + 6 * 4 + 6);

    // Every language reads back through the real reader.
    for (const char* lang : LANGS) {
        auto parts = test::sampleDataFiles(tmp_ / "a", lang);
        EXPECT_EQ(parts.size(), 3u) << lang;
        plat::ByteArray blob = test::sampleBlob(tmp_ / "a", lang);
        Main::clearData();
        GameData::read(blob);
        EXPECT_EQ(Main::INF_ITM.size(), 256u) << lang;
        EXPECT_EQ(Main::ENE_INF.size(), 161u) << lang;
        EXPECT_FALSE(Main::MAP_INF[5][Main::MI_NAME].str().empty()) << lang;
    }
}

TEST_F(BuilderTest, StringTablesHoldTheSameKeysInEveryLanguage) {
    std::string out;
    ASSERT_EQ(run(fs::path(ORV_SOURCE_DIR) / "data" / "src", tmp_, out), 0) << out;
    std::regex entry("<string name=\"([^\"]+)\"><source>([^<]*)</source></string>");
    std::map<std::string, std::map<std::string, std::string>> byLang;
    for (const char* lang : LANGS) {
        std::string xml = readText(tmp_ / "xml" / "110" / ("str_" + std::string(lang) + ".xml"));
        EXPECT_NE(xml.find("<xliff version=\"1.0\""), std::string::npos);
        EXPECT_NE(xml.find("<file datatype=\"plaintext\""), std::string::npos);
        for (std::sregex_iterator it(xml.begin(), xml.end(), entry), end; it != end; ++it)
            byLang[lang][(*it)[1]] = (*it)[2];
        EXPECT_EQ(byLang[lang]["lang"], lang);
    }
    for (const char* key : {"app_name", "field", "NM_KEITOU", "NM_ZOKU", "NM_PAL", "hours", "min", "ks1"})
        for (const char* lang : LANGS) EXPECT_TRUE(byLang[lang].count(key)) << lang << " " << key;
    EXPECT_EQ(byLang["en"]["hours"], "_hours_");
    EXPECT_EQ(byLang["ja"]["hours"], "時間");
    EXPECT_EQ(byLang["en"]["ks1"], "Need LVL%1$s.");
    // Written for each language, not copied from the English.
    for (const char* lang : {"ja", "zh", "zht", "es", "id"})
        EXPECT_NE(byLang[lang]["field"], byLang["en"]["field"]);
    auto count = [](const std::string& s) { return std::count(s.begin(), s.end(), ',') + 1; };
    for (const char* lang : LANGS) {
        EXPECT_EQ(count(byLang[lang]["NM_ZOKU"]), 8) << lang;
        EXPECT_EQ(byLang[lang]["NM_KEITOU"][0], ',') << lang;
    }
}

TEST_F(BuilderTest, BadSourcesFailNamingTheRowAndColumn) {
    const BadSource cases[] = {
        {"items.tsv", "219\t", "219\t1\t0\t20\t2,0,0,1,1,0,0\t\t\t0\t0\t\t0\t\t\t\t\t3\t-1\t\t",
         "items.tsv row 219"},
        {"items.tsv", "12\t", "12\t0\t0\t90\t0,0,7,0,0,0,0\t\t\t0\t0\t\t90\t5\t1\t0\t2\t\t\t\t7", "II_MGC"},
        {"groups.tsv", "3\t", "3\t6\t12\t999\t-1\t3\t-1", "groups.tsv row 3 (line"},
        {"enemies.tsv", "7\t", "7\t7\t7\t3\t25\t17\t10,2,5\t1\t\t0,-1,-1\t\t\t",
         "bestiary number used twice"},
        {"magic.tsv", "5\t", "5\t3\t0\t1\t1\t0\t\t\t0\t12\t0\t80\t6\t100\t5\t1\t-1\t1\t9",
         "more cells than columns"},
        {"ailments.tsv", "0\t", "0\t1\t0xFF4444\t1\t3\t0\t0\t1\t\t100\t0", "ailment 0 lasts until cured"},
        {"jobs.tsv", "4\t", "4\t1,2,3\t\t10,2\t10\t\t0\t0\t1\t1\t", "jobs.tsv row 4 (line"},
        {"maps.tsv", "5\t", "5\t0\thome\t5\t-1\t9\t", "MI_AREA"},
        {"magic.tsv", "5\t", "5\t3\t0\t1\t1\t0\t\t\t0\t12\t0\t80\t6\t100\t5\t1,0,0\t-1\t1", "IM_ZOKU"},
        // The world's area left with a group of the plains only.
        {"areas.tsv", "0\t", "0\t\t0\t24\t-1", "areas.tsv row 0: no group for terrain class"},
        // The shrine's court listed after the whole shrine: the first area that holds a step wins it.
        {"maps.tsv", "4\t", "4\t0\tshrine\t1\t26\t4,5\t", "areas.tsv row 5: never met on"},
        // An incoherent sample: the art, the rules and the data disagree.
        // Cells cut at another size than the sheet is drawn in.
        {"btlanm.tsv", "1\tfile\t", "1\tfile\t13,64,64", "cells of 48 x 48, not 64 x 64"},
        // The target cursor cut from the item icons.
        {"btlanm.tsv", "8\tfile\t", "8\tfile\t15,12,12", "animation 8: shows cursor, which is on slot 23"},
        {"btlanm.tsv", "2\tspr\t0,0,", "2\tspr\t0,9,0,0", "cell 9 lies outside its sheet"},
        // Frost showing the rocks.
        {"magic.tsv", "7\t", "7\t3\t0\t12\t1\t0\t\t\t0\t12\t0\t80\t6\t100\t5\t0,1,0,0,0,0,0,0\t-1\t1",
         "element 1 magic shows ice, not rocks"},
        // Icons in another order than the rows.
        {"ailments.tsv", "6\t", "6\t0\t0x44FFFF\t0\t4\t0\t0\t0\t\t10\t1\tblind",
         "sick.png draws mirror for ailment 6"},
        {"items.tsv", "255\t", "255\t6\t1\t265", "the revive item: must be active"},
        {"items.tsv", "248\t", "248\t4\t0\t258", "kind 6 or 7"},
        {"items.tsv", "250\t", "250\t7\t1\t260", "an inactive filler row is kind 6"},
        {"magic.tsv", "154\t", "", "needs magic 0-154"},
        {"magic.tsv", "48\t", "48\t4\t0\t17\t0\t0\t\t\t0\t0\t0\t0\t0\t100\t5\t\t-1\t1", "the cover magic"},
        {"items.tsv", "244\t", "244\t6\t1\t254", "the armour against magic 99: must be active"},
        {"items.tsv", "244\t", "244\t1\t0\t400\t0,0,0,4,0,0,0\t\t\t0\t0\t\t0\t\t\t\t\t2\t-1\t\t",
         "worn in the first armour slot"},
        {"magic.tsv", "99\t", "99\t0\t9\t0\t0\t0\t\t\t0\t0\t0\t0\t0\t0\t0\t\t-1\t1",
         "magic 99 is battle magic"},
        {"groups.tsv", "255\t", "", "needs groups 0-255"},
        {"groups.tsv", "13\t", "13\t-1\t-1\t-1\t-1\t\t-1", "groups.tsv row 13: a group that is met"},
        {"groups.tsv", "255\t", "255\t0\t1\t2\t-1\t\t5", "the friend battle needs four enemies"},
        // The hollow's golem made the Warren's boss as well.
        {"groups.tsv", "12\t", "12\t150\t-1\t-1\t-1\t\t4",
         "groups.tsv row 18: enemy 150 is the boss of group 12"},
        // Area 3 left without an enemy wearing an item.
        {"enemies.tsv", "8\t", "8\t8\t8\t3\t28\t19\t18,1,13\t9\t\t0,-1,-1\t\t\t", "areas.tsv row 3"},
        // Animations that would restart within one frame, or outlive the battle.
        {"btlanm.tsv", "3\tframe\t", "3\tframe\t0,-1", "animation 3: the first frame must last"},
        {"magic.tsv", "3\t", "3\t2\t0\t8\t0\t0\t\t1\t0\t0\t0\t0\t0\t100\t1\t\t-1\t1",
         "magic.tsv row 3 (line"},
        {"items.tsv", "12\t", "12\t0\t0\t90\t0,0,7,0,0,0,0\t\t\t0\t0\t\t90\t5\t1\t0\t8\t\t\t\t",
         "a weapon's animation must not loop"},
        // The one job of lineage 36 loses it: the fusions of that lineage apply to nobody.
        {"jobs.tsv", "151\t", "151\t86,37,38,37,8,6,8\t\t0\t25\t\t1\t0\t3\t5\t",
         "fusion row 60 applies to no pair"},
        {"jobs.tsv", "151\t", "151\t86,37,38,37,8,6,8\t\t0\t25\t\t1\t0\t3\t36,40\t",
         "lineage 40, which has no name"},
        // The slime of picture group 0 made a bird: its picture no longer shows its lineage.
        {"jobs.tsv", "0\t",
         "0\t30,8,10,8,3,3,3,364,148,157,148,76,67,67\t5,4,0,6,20,8\t10,2\t10\t\t0,2\t0\t1\t2\t1",
         "job 0 of lineage 2 is shown with picture group 0, whose body belongs to another lineage"},
        // What the fusion rules and the dungeon model read beyond the table.
        {"jobs.tsv", "159\t", "159\t104,46,47,46,10,6,4,976,454,463,454,130,94,76\t\t0\t25\t\t4\t0\t3\t11\t",
         "a job that learns magic 148"},
        // Hit counts below 1.
        {"items.tsv", "12\t", "12\t0\t0\t90\t0,0,7,0,0,0,0\t\t\t0\t1\t\t90\t5\t0\t0\t2\t\t\t\t",
         "a weapon hits at least once"},
        {"magic.tsv", "5\t", "5\t3\t0\t1\t1\t0\t\t\t0\t12\t0\t80\t6\t100\t5\t1,0,0,0,0,0,0,0\t-1\t0",
         "a spell hits at least once"},
        {"strings/es.tsv", "STR_POS\t", "STR_POS\ta,b,c,d,e,f,g,h", "strings/es.tsv: STR_POS needs 9"},
        {"strings/zh.tsv", "jb20\t", "jb20\tX", "jb20 names the item"},
        // The first companion's job loses its only monster row.
        {"enemies.tsv", "4\t", "4\t5\t4\t2\t16\t11\t99,5,9\t5\t\t0,-1,-1\t\t\t",
         "job 4, the first companion"},
        // The balance data: a job without HP, an area the level curve's party beats no group of, an
        // area the curve never meets on one difficulty.
        {"jobs.tsv", "20\t", "20\t0,18,19,18,9,7,7\t\t12,3\t12\t\t0\t0\t1\t5\t",
         "jobs.tsv row 20 column STS_JOB: a job with zero HP"},
        {"curve.tsv", "0\t", "0\t0\t6,0,3\t-1\t4\t1\t-1\t1,1,1",
         "curve.tsv row 0 (line 11) column AREAS: area 3 has no group the party can beat on Easy"},
        {"curve.tsv", "13\t", "13\t2\t0\t19\t4,5,6\t20,19,19\t11,11,11\t2",
         "areas.tsv row 3: no level curve row on Hard meets this area"},
        {"curve.tsv", "0\t", "0\t0\t6,0\t-1\t4\t1\t-1\t1",
         "curve.tsv row 0 (line 11) column BATTLES: a count of battles, 0 or more, for each area"},
        // The Tidal Shrine's party in a sword that no shop sells and no enemy drops.
        {"curve.tsv", "9\t", "9\t1\t4,5\t21\t4,5,6,3\t14,13,13,12\t13,13,13,11\t1,0",
         "curve.tsv row 9 (line 20) column WEAPONS: item 13 is sold by no shop and dropped by no enemy"},
        // Groups nothing meets: one an area drops, the guard's bout that its script no longer fights, and
        // a row past the last group used that is no filler of one enemy 0. The arena's (17) and the
        // floors' groups (13-15) are used by a script and the floors alone, so the sample build shows
        // that those uses count.
        {"areas.tsv", "2\t", "2\t\t4,5\t20\t26",
         "groups.tsv row 6: a group no area, floor, script or battle page uses"},
        {"scripts/town_guard.txt", "    BTL 0 16", "    BTL 0 2 16 0", "groups.tsv row 16: a group no area"},
        {"groups.tsv", "24\t", "24\t0\t1\t-1\t-1\t\t-1", "groups.tsv row 24: a group no area"},
    };
    for (const auto& c : cases) expectFails(c);
}

TEST_F(BuilderTest, TheNewGameMapMustBeWalkableAtItsStart) {
    fs::path src = copySources();
    std::string home = readText(src / "maps" / "home.txt");
    // Row 11 of the grid: a fence at column 17.
    size_t at = home.find("f,,q,,,,F,F,,,,,k,,f");
    ASSERT_NE(at, std::string::npos);
    home[at + 17] = 'f';
    std::ofstream(src / "maps" / "home.txt", std::ios::binary | std::ios::trunc) << home;
    std::string out;
    EXPECT_EQ(run(src, tmp_ / "out", out), 1);
    EXPECT_NE(out.find("(17, 11)"), std::string::npos) << out;
}

TEST_F(BuilderTest, TheRecoveryPointMustNotBeBoxedIn) {
    fs::path src = copySources();
    std::istringstream in(readText(src / "maps" / "world.txt"));
    std::vector<std::string> lines;
    std::vector<size_t> grid;  // line numbers of the tile rows
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("legend", 0) != 0 && l.rfind("--", 0) != 0) grid.push_back(lines.size());
        lines.push_back(l);
    }
    ASSERT_GT(grid.size(), 29u);
    // Water on the four sides of (29, 28).
    for (auto [x, y] : {std::pair{29, 27}, {30, 28}, {29, 29}, {28, 28}}) lines[grid[y]][x] = '~';
    std::ofstream o(src / "maps" / "world.txt", std::ios::binary | std::ios::trunc);
    for (const auto& l : lines) o << l << "\n";
    o.close();
    std::string out;
    EXPECT_EQ(run(src, tmp_ / "out", out), 1);
    EXPECT_NE(out.find("(29, 28) (the new-game warp point) needs a walkable neighbour"), std::string::npos)
        << out;
}

// One page as the map event layout holds it.
struct PageBytes {
    int speed, pass, muki, spdAnim, ashibumi, img, srcX, srcY, srcW, srcH, ptnAnim, hindo, ptnIdou;
    std::vector<std::array<int, 3>> conds;
    int srtKind;
    std::string listing;  // the own script, disassembled
};
struct EventBytes {
    int sou, no, x, y;
    std::vector<PageBytes> pages;
};

// Reads a map event block field by field, as the field's decoder does; fails on anything left over.
std::vector<EventBytes> readEventBlock(plat::ByteArray b) {
    b.uncompress();
    std::vector<EventBytes> out;
    for (int blocks = b.readShort(); blocks > 0; --blocks) {
        for (int n = b.readShort(); n > 0; --n) {
            EventBytes e{b.readByte(), b.readByte(), b.readShort(), b.readShort(), {}};
            int pages = b.readByte();
            if (pages == 0) {  // a copy: the layer and number of the event it shows
                b.readByte();
                b.readByte();
                out.push_back(e);
                continue;
            }
            for (int j = 0; j < pages; ++j) {
                PageBytes p{};
                p.speed = b.readByte();
                EXPECT_NE(p.speed, -2);
                p.pass = b.readByte();
                p.muki = b.readByte();
                p.spdAnim = b.readByte();
                p.ashibumi = b.readByte();
                p.img = b.readByte();
                p.srcX = b.readShort();
                p.srcY = b.readUnsignedByte();
                p.srcW = b.readUnsignedByte();
                p.srcH = b.readUnsignedByte();
                p.ptnAnim = b.readByte();
                p.hindo = b.readByte();
                p.ptnIdou = b.readByte();
                for (int k = b.readByte(); k > 0; --k)
                    p.conds.push_back({b.readByte(), b.readShort(), b.readShort()});
                p.srtKind = b.readByte();
                if (p.srtKind == 1) {
                    plat::ByteArray srt(b.readBytes(static_cast<size_t>(b.readInt())));
                    Script s(10, 10, 10);
                    EXPECT_TRUE(s.setByData(srt));
                    p.listing = ScrAsm::disassemble(s);
                }
                e.pages.push_back(p);
            }
            out.push_back(e);
        }
    }
    EXPECT_EQ(b.bytesAvailable(), 0u);
    return out;
}

TEST_F(BuilderTest, TheCottageEventsAndTheCommonScriptsAreWrittenInTheMapEventLayout) {
    ASSERT_TRUE(test::loadSampleData());
    ASSERT_EQ(Main::srtCmns.size(), 2u);
    for (auto [ix, listing] : {std::pair{0, "    SHIP_ON\n"}, std::pair{1, "    SHIP_OFF\n"}}) {
        plat::ByteArray b = Main::srtCmns[ix];
        Script s(1, 1, 1);
        ASSERT_TRUE(s.setByData(b));
        EXPECT_EQ(ScrAsm::disassemble(s), listing);
    }
    auto evs = readEventBlock(*Main::mapeve[5]);
    ASSERT_EQ(evs.size(), 4u);
    const EventBytes& talker = evs[0];
    EXPECT_EQ((std::array{talker.sou, talker.no, talker.x, talker.y}), (std::array{2, 20, 13, 11}));
    ASSERT_EQ(talker.pages.size(), 2u);
    const PageBytes& p0 = talker.pages[0];
    EXPECT_EQ((std::array{p0.img, p0.srcX, p0.srcY, p0.srcW, p0.srcH, p0.muki, p0.ptnIdou}),
              (std::array{10, 216, 0, 24, 32, 2, 0}));
    EXPECT_EQ(p0.conds, (std::vector<std::array<int, 3>>{{3, 100, 0}}));
    EXPECT_EQ(p0.srtKind, 1);
    EXPECT_NE(p0.listing.find("ADD_ITEM 1 1\n    FLG_ON 100\n    TEXT \"teniire1\""), std::string::npos)
        << p0.listing;
    EXPECT_TRUE(talker.pages[1].conds.empty());
    EXPECT_EQ((std::array{talker.pages[1].img, talker.pages[1].srcX}), (std::array{10, 216}));
    const PageBytes& chest = evs[1].pages.at(0);
    EXPECT_EQ(
        (std::array{evs[1].sou, evs[1].no, chest.img, chest.srcX, chest.srcY, chest.srcW, chest.ptnAnim}),
        (std::array{2, 21, 11, 0, 224, 16, 3}));
    EXPECT_EQ(chest.conds, (std::vector<std::array<int, 3>>{{3, 101, 0}}));
    EXPECT_NE(chest.listing.find("TEXT \"teniire2\""), std::string::npos) << chest.listing;
    const PageBytes& exit = evs[2].pages.at(0);
    EXPECT_EQ((std::array{evs[2].sou, exit.img, exit.pass}), (std::array{1, -1, 1}));
    EXPECT_EQ((std::array{evs[3].sou, evs[3].no}), (std::array{2, 22}));
    EXPECT_NE(evs[3].pages.at(0).listing.find("FACE 0 0 0"), std::string::npos) << evs[3].pages[0].listing;
    // Brookvale greets once on arrival, on layer 0.
    const auto town = readEventBlock(*Main::mapeve[1]);
    ASSERT_EQ(town.size(), 19u);
    EXPECT_EQ(town[0].sou, 0);
    EXPECT_EQ(town[0].pages.at(0).conds, (std::vector<std::array<int, 3>>{{3, 102, 0}}));
    EXPECT_NE(town[0].pages[0].listing.find("FLG_ON 102"), std::string::npos) << town[0].pages[0].listing;
    // The world holds the way into the Deep Warren, the entrances of the cottage, the town and
    // Saltmere, whose harbour road leads back, and those of the story's places; Mossy Hollow stays
    // shut until the elder has set the goal (flag 120).
    const auto world = readEventBlock(*Main::mapeve[0]);
    ASSERT_EQ(world.size(), 11u);
    EXPECT_EQ((std::array{world[0].sou, world[0].no, world[0].x, world[0].y}), (std::array{1, 0, 23, 19}));
    EXPECT_NE(world[0].pages.at(0).listing.find("WORP 6"), std::string::npos) << world[0].pages[0].listing;
    EXPECT_EQ((std::array{world[3].sou, world[3].no, world[3].x, world[3].y}), (std::array{1, 3, 15, 31}));
    EXPECT_NE(world[3].pages.at(0).listing.find("WORP 22"), std::string::npos) << world[3].pages[0].listing;
    EXPECT_NE(world[3].pages[0].listing.find("VISIT 0 15 32 22"), std::string::npos)
        << world[3].pages[0].listing;
    EXPECT_EQ((std::array{world[4].sou, world[4].no, world[4].x, world[4].y}), (std::array{1, 4, 11, 11}));
    ASSERT_EQ(world[4].pages.size(), 2u);
    EXPECT_EQ(world[4].pages[0].conds, (std::vector<std::array<int, 3>>{{3, 120, 1}}));
    EXPECT_NE(world[4].pages[0].listing.find("WORP 2"), std::string::npos) << world[4].pages[0].listing;
    EXPECT_EQ(world[4].pages[1].listing.find("WORP"), std::string::npos) << world[4].pages[1].listing;
    const auto salt = readEventBlock(*Main::mapeve[22]);
    ASSERT_EQ(salt.size(), 7u);
    EXPECT_EQ(salt[0].pages.at(0).conds, (std::vector<std::array<int, 3>>{{3, 105, 0}}));
    EXPECT_NE(salt[0].pages[0].listing.find("FLG_ON 16"), std::string::npos) << salt[0].pages[0].listing;
    EXPECT_EQ((std::array{salt[1].sou, salt[1].no, salt[1].x, salt[1].y}), (std::array{1, 0, 10, 13}));
    EXPECT_NE(salt[1].pages.at(0).listing.find("WORP 0"), std::string::npos) << salt[1].pages[0].listing;
    // The harbour clerk keeps the journal.
    EXPECT_NE(salt[6].pages.at(0).listing.find("SAVE 0"), std::string::npos) << salt[6].pages[0].listing;
    // Every stored map has the events its place needs: at least a way out.
    for (size_t m = 1; m < Main::mapeve.size(); ++m)
        if (Main::mapeve[m]) {
            EXPECT_FALSE(readEventBlock(*Main::mapeve[m]).empty()) << m;
        }
    // The Dungeon Gate: the keeper runs the editor, the gate leads back to Brookvale, the rating
    // runs on arrival while flag 697 is set, the board lists all dungeons or the player's own.
    const auto gate = readEventBlock(*Main::mapeve[67]);
    auto gateEve = [&](int sou, int no) {
        auto it =
            std::find_if(gate.begin(), gate.end(), [&](const auto& e) { return e.sou == sou && e.no == no; });
        return it == gate.end() ? nullptr : &*it;
    };
    const auto* keeper = gateEve(2, 20);
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ((std::array{keeper->x, keeper->y}), (std::array{4, 6}));
    EXPECT_NE(keeper->pages.at(0).listing.find("EDIT"), std::string::npos) << keeper->pages[0].listing;
    const auto* out = gateEve(1, 0);
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out->pages.at(0).listing.find("WORP 1"), std::string::npos) << out->pages[0].listing;
    const auto* rate = gateEve(0, 0);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->pages.at(0).conds, (std::vector<std::array<int, 3>>{{3, 697, 1}}));
    EXPECT_NE(rate->pages[0].listing.find("EDIT 0 0 2"), std::string::npos) << rate->pages[0].listing;
    const auto* board = gateEve(2, 21);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ((std::array{board->x, board->y}), (std::array{10, 6}));
    for (const char* kind : {"EDIT 0 0 1", "EDIT 0 0 3"})
        EXPECT_NE(board->pages.at(0).listing.find(kind), std::string::npos) << board->pages[0].listing;
}

TEST_F(BuilderTest, BadEventsAndScriptsFailNamingTheFileAndLine) {
    const BadSource cases[] = {
        {"events/home.txt", "event 2 21", "event 4 21 15 12",
         "events/home.txt line 9: layer 4 is outside 0..3"},
        {"events/home.txt", "event 2 21", "event 2 48 15 12",
         "line 9: layer 2 number 48 belongs to the game"},
        {"events/home.txt", "event 2 21", "event 2 21 20 12", "x 20 is outside 0..19"},
        {"events/home.txt", "event 2 21", "event 2 20 15 12", "event 2 20 is given twice (line 2)"},
        {"events/home.txt", "if flag 101", "if flag 999 clear", "line 11: flag 999"},
        {"events/home.txt", "if flag 100", "if flag 100 gone", "if flag N set|clear"},
        {"events/home.txt", "page pass=1", "page pass=1\npage\npage\npage\npage\npage\npage\npage\npage",
         "over 8 pages"},
        {"events/home.txt", "page pass=1", "page pass=2", "pass 2 is outside 0..1"},
        {"events/home.txt", "script home_exit", "script page 1 0 0",
         "line 17: script references run in a circle"},
        {"events/home.txt", "script home_exit", "script page 2 20 5", "names no page"},
        {"events/home.txt", "script home_exit", "script page 0 1 0\nevent 0 1 0 0\npage",
         "ends at a page without a script"},
        {"events/home.txt", "script home_exit", "script nothing", "line 17: no script nothing"},
        {"events/home.txt", "event 2 21", "copy 3 0 1 1 3 1\ncopy 3 1 1 2 3 0\nevent 2 21 15 12",
         "copies run in a circle"},
        {"scripts/home_exit.txt", "    WORP", "    WORP 0 1",
         "scripts/home_exit.txt line 3: WORP has too many"},
        {"scripts/home_chest.txt", "    ADD_ITEM", "    ADD_ITEM 256 1", "line 4: item 256"},
        {"scripts/home_keeper.txt", "    ADD_ITEM", "    GOTO nowhere", "jump to no label: nowhere"},
        {"scripts/home_keeper.txt", "    MUKI", "    MUKI_GET", "no loadable command MUKI_GET"},
        // A menu without choices, a shop whose goods count would be negative.
        {"scripts/town_quiz.txt", "    MENU", "    MENU 0", "town_quiz.txt line 5: a menu has 1-110 choices"},
        {"scripts/town_shop.txt", "    SHOP", "    SHOP 0", "town_shop.txt line 5: a shop lists 1-128 items"},
        {"text/es.tsv", "SRT.home.elder", "SRT.home.elderly\tx",
         "text/es.tsv: key SRT.home.elder is missing"},
        // A face that has no portrait of its own would show the elder's.
        {"scripts/home_elder.txt", "    FACE 0 0 0", "    FACE 1 0 0",
         "scripts/home_elder.txt: FACE shows face 0 only"},
        // A species name a recruit could not keep whole.
        {"text/id.tsv", "NM_JOB.4\t", "NM_JOB.4\tRubahku",
         "text/id.tsv: NM_JOB.4 \"Rubahku\" is longer than 5"},
    };
    for (const auto& c : cases) expectFails(c);
}

// The check of what a player can meet names each new gap, and each listed gap that content closed.
TEST_F(BuilderTest, EverySpeciesHasANameOfItsOwnInEveryLanguage) {
    // In every language at once, so that the tables still hold the same keys: a species left to the
    // numbered stand-in, and the stand-in itself.
    const std::pair<const char*, const char*> cases[] = {
        {"NM_JOB.77\t", "job 77 has no NM_JOB.77 name of its own"},
        {"NM_JOB.0\t", "NM_JOB.* would give species a numbered stand-in name"},
    };
    for (const auto& [line, expect] : cases) {
        fs::path src = copySources();
        for (const char* lang : LANGS) {
            const fs::path file = src / "text" / (std::string(lang) + ".tsv");
            const std::string t = readText(file);
            const size_t at = t.find(std::string("\n") + line), end = t.find('\n', at + 1);
            ASSERT_NE(at, std::string::npos) << lang;
            const std::string kept = t.substr(at + 1, end - at - 1);
            replaceLine(file, line, line == cases[0].first ? "" : kept + "\nNM_JOB.*\tW %1$s");
        }
        std::string out;
        EXPECT_EQ(run(src, tmp_ / "out", out), 1) << line;
        EXPECT_NE(out.find(expect), std::string::npos) << out;
        fs::remove_all(src);
    }
}

TEST_F(BuilderTest, TheCoverageCheckNamesNewGapsAndClosedOnes) {
    const BadSource cases[] = {
        // The only boat: without it the sea beyond the pond is never crossed, nor the lighthouse met.
        {"scripts/town_sailor.txt", "    SHIP_SET", "    WAIT 1", "map 3 tower: never entered"},
        // The garden path out of the cottage is the only way to the world.
        {"scripts/home_exit.txt", "    WORP", "    WAIT 1", "map 0 world: never entered"},
        // A page behind a flag that nothing sets stays shut, and Brookvale with it.
        {"events/world.txt", "script world_brookvale", "if flag 900 set\nscript world_brookvale",
         "map 1 town: never entered"},
        // Without the compass from the hollow's boss the sailor never lends the boat: no sea, no
        // lighthouse.
        {"scripts/cave_boss.txt", "    SET_ITEM 59 1", "    WAIT 1", "map 3 tower: never entered"},
        // Only the lighthouse keeper's gull reaches the shrine's crater.
        {"scripts/tower_keeper.txt", "    SHIP_SET 3", "    WAIT 1", "map 4 shrine: never entered"},
        // The boulder gate that the Star Shard opens is the only way to the last boss.
        {"events/shrine.txt", "script shrine_gate", "script shrine_exit",
         "the ending: no END_GAME is reached"},
        // A journal signed in a town no warp is named after would leave the recovery point where it
        // was, against what the defeat text says.
        {"scripts/world_saltmere.txt", "    VISIT", "    WAIT 1",
         "map 22 saltmere: a save here names no recovery point"},
        // The shrine's priest is the shop the defeat hint names for the revive item.
        {"scripts/shrine_priest.txt", "    SHOP 0 255 244", "    SHOP 0 244",
         "item 255: the defeat hint says map 4 shrine sells it, and no shop there does"},
        // Crag is the one monster met that learns Shield Wall, the cover the battle rules name.
        {"jobs.tsv", "10\t", "10\t58,23,24,23,11,5,5,562,247,256,247,139,85,85\t\t12,3\t11\t\t2\t0\t1\t5\t3",
         "magic 48: never met"},
        // The gate's keeper dressed as Brookvale's shopkeeper.
        {"events/gate.txt", "page picture=8 x=0 y=128", "page picture=3 x=216 y=0 w=24 h=32 facing=2",
         "picture 3 cell (216, 0): worn by people of different roles: gate_keeper, town_shop"},
        // The ending is the only script that stops the music.
        {"scripts/shrine_boss.txt", "    STOP_MUSIC", "    WAIT 1", "command STOP_MUSIC: in no script"},
    };
    for (const auto& c : cases) expectFails(c);
}

TEST_F(BuilderTest, FloorRowsOutsideTheGeneratorsLimitsAreRefused) {
    struct Case {
        std::string replacement;
        const char* expect;
    };
    const Case cases[] = {
        {"0\t0,0,20,12,200,1,0,-1,-1,-1,8\t13,14\t20\t0,1\t23,20", "inside the grid's border"},
        {"0\t1,1,200,2,200,1,0,-1,-1,-1,8\t13,14\t20\t0,1\t23,20", "3-128 cells wide"},
        {"0\t1,1,20,12,0,1,0,-1,-1,-1,8\t13,14\t20\t0,1\t23,20", "at least one walker step"},
        {"0\t20,2,3,3,-2,0,0,0,-1,-1,8\t13,14\t20\t0,1\t23,20", "3-16 tiles"},
        {"0\t6,6,3,3,-2,0,-1,0,-1,-1,8\t13,14\t20\t0,1\t23,20", "must be map numbers"},
        {"0\t1,1,20,12,200,1,0,-1,-1,-1,8\t13,14\t20\t" + std::string("0,1,2,3,0,1,2,3,0,1,2,3,0,1,2,3,") +
             "0,1,2,3,0,1,2,3,0,1,2,3,0,1,2,3\t23,20",
         "at most 31 boxes"},
        {"0\t1,1,20,12,200,1,0,-1,-1,-1,8\t13,14\t20\t0,1\t230,20", "lies outside the map"},
    };
    for (const auto& c : cases) {
        fs::path src = copySources();
        replaceLine(src / "floors.tsv", "0\t", c.replacement);
        std::string out;
        EXPECT_EQ(run(src, tmp_ / "out", out), 1) << c.replacement;
        EXPECT_NE(out.find(c.expect), std::string::npos) << c.replacement << ": " << out;
        fs::remove_all(src);
    }
    // A boss on a map without a battle background.
    fs::path src = copySources();
    replaceLine(src / "maps.tsv", "6\t", "6\t0\t\t1\t-1\t\t0,1");
    std::string out;
    EXPECT_EQ(run(src, tmp_ / "out", out), 1);
    EXPECT_NE(out.find("a boss needs a battle background"), std::string::npos) << out;
}

}  // namespace
}  // namespace orv
