// The play-state, sound, facing, partner and animation commands, run as assembled scripts through
// the interpreter on the sample data: stocks, flags, companions, facings, variables and traces.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ByteArray.h"
#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "anim/BtlAnim.h"
#include "layer/LayerImg.h"
#include "srt/ScrAsm.h"
#include "support/FakeSound.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "task/TaskChar.h"

namespace orv {
namespace {

// Event numbers on the fixture map.
constexpr int TALKER = 0, BY_ITEM = 1, BY_PAL = 2, BY_FLAG = 3;
// What the pages of those events depend on.
constexpr int ITEM = 7, SLOT = 3, FLAG = 90;

// Fixture for scripts driven straight through srt.update(), without a field or event scene. SetUp
// builds the driver, play state and map, and sets the Main globals that the commands act on. A
// test then assembles source with load() or append(), runs it, and reads back variables, the play
// state and the host's traces.
struct DataCmnds : ::testing::Test {
    test::FakeSound snd;
    std::unique_ptr<test::FrameDriver> fd;
    Script srt{10, 20, 20};
    std::unique_ptr<Map> map;

    // Layer 0: a talker, and three events showing page 0 while item 7 is not held, companion slot 3
    // is empty, flag 90 is clear, else page 1. Layer 2: the player's walker, the partner.
    void SetUp() override {
        // The dirSound value is the prefix the sound test uses to build the paths it expects.
        fd = std::make_unique<test::FrameDriver>(
            std::map<std::string, std::string>{{"trace", "true"}, {"dirSound", "snd/"}});
        test::loadPlayState();
        ASSERT_TRUE(Main::makeBtlAnim());
        map = std::make_unique<Map>(240, 240, 256, 256, 96);
        map->initOld(Map::Rows(8, std::vector<int>(8, 1)), Map::Rows(8, std::vector<int>(8, 255)), nullptr,
                     nullptr, nullptr, Main::masinf[0], Main::masinf[1], false);
        // Puts event no of layer sou at column x, row 1, and gives it pages that are all alike, so
        // only the page number tells which one shows.
        auto event = [&](int sou, int no, int x, int pages) {
            map->setEve(sou, no, x, 1);
            for (int p = 0; p < pages; ++p)
                map->setEvePtn(sou, no, p, false, -1, 0, 0, 16, 16, 2, false, 0, 0, 0, 2, 0, nullptr);
        };
        event(0, TALKER, 1, 1);
        event(0, BY_ITEM, 2, 2);
        // The fourth argument picks what the condition tests: 0 here for an item, 1 for a
        // companion slot and 3 for a flag in the calls below.
        map->addEveJouken(0, BY_ITEM, 0, 0, ITEM, 0);
        event(0, BY_PAL, 3, 2);
        map->addEveJouken(0, BY_PAL, 0, 1, SLOT, 0);
        event(0, BY_FLAG, 4, 2);
        map->addEveJouken(0, BY_FLAG, 0, 3, FLAG, 0);
        event(2, 0, 1, 1);
        // Comes after the last event and condition, because the character pointers taken below
        // must be those of the finished events.
        map->updateAllEvent();
        // srt is not started as an event here, so the map, the event's character and its partner
        // are set by hand.
        Main::eveMap = map.get();
        Main::eveChr = map->getChr(0, TALKER);
        Main::eveAite = map->getChr(2, 0);
        ASSERT_TRUE(Main::eveChr && Main::eveAite && Main::eveAite->isAlive());
    }
    // Undoes SetUp in reverse: the map first, then the play state, and the driver they were built
    // under last.
    void TearDown() override {
        map.reset();
        Main::clearData();
        fd.reset();
    }

    int page(int no) const { return map->getChr(0, no)->getPtnNo(); }
    // Assembles src into a fresh srt.
    void load(const std::string& src) {
        // Clearing also sets the variables back to 0, the negative ones too, so a value preset
        // with setVal() has to come after load().
        srt.clear();
        append(src);
    }
    // Adds the assembled commands behind those already in srt. A failed ASSERT here leaves only
    // this helper, and the test itself runs on.
    void append(const std::string& src) {
        plat::ByteArray b = ScrAsm::assemble(src, "fixture", nullptr);
        ASSERT_TRUE(srt.setByData(b));
    }
    // Counts trace lines containing part, not occurrences. An empty part would match every line.
    int traced(const std::string& part) const {
        const auto& t = fd->host().traces;
        return static_cast<int>(
            std::count_if(t.begin(), t.end(), [&](const std::string& s) { return s.find(part) != s.npos; }));
    }
};

// Records, when run, the pages of the three conditioned events.
struct PeekPages : ScrCmnd {
    PeekPages(Script* s, std::vector<int>& seen, Map& map) : ScrCmnd(s), seen(seen), map(map) {}
    // Returning false lets the script go on to its next command in the same update(), so peeks can
    // sit between commands without adding a yield. Each run appends three numbers, in the order
    // item, companion, flag.
    bool doStep() override {
        for (int no : {BY_ITEM, BY_PAL, BY_FLAG}) seen.push_back(map.getChr(0, no)->getPtnNo());
        return false;
    }
    std::vector<int>& seen;
    Map& map;
};

TEST_F(DataCmnds, ItemAndFlagCommandsChangeThePlayState) {
    // Only what differs from rest is listed. A missing stock or variable is expected to be 0 and a
    // missing flag clear, while a missing obtained mark is expected to follow the stock, set when
    // it is above 0.
    struct Case {
        const char* name;
        const char* src;
        std::map<int, int> stocks;
        std::map<int, bool> obtained;
        std::map<int, bool> flags;
        std::map<int, int> vars;
        // Lines saying a number lay outside its table, and one of them.
        int refused = 0;
        const char* trace = "";
    };
    // The obtained mark does not simply mirror the stock: 3 - 5 is kept to 0 yet the item stays
    // obtained, and adding 0 marks it as well. In the item 300 case SET_ITEM, ADD_ITEM and
    // GET_ITEM each refuse, giving 3 lines, and variable 1 keeps its 8 because a refused read
    // stores nothing.
    const Case cases[] = {
        {"150 is kept to 99", "SET_ITEM 5 150", {{5, 99}}, {{5, true}}, {}, {}},
        {"-3 gives 0, obtained", "SET_ITEM 5 -3", {{5, 0}}, {{5, true}}, {}, {}},
        {"0 is not obtained", "SET_ITEM 5 0", {{5, 0}}, {{5, false}}, {}, {}},
        {"add past 99", "ADD_ITEM 5 60\nADD_ITEM 5 60", {{5, 99}}, {{5, true}}, {}, {}},
        {"add below 0", "ADD_ITEM 5 3\nADD_ITEM 5 -5", {{5, 0}}, {{5, true}}, {}, {}},
        {"adding 0 marks obtained", "ADD_ITEM 5 0", {{5, 0}}, {{5, true}}, {}, {}},
        {"operands from variables",
         "SET_VAL 0 9\nSET_VAL 1 7\nSET_ITEM var 0 var 1",
         {{9, 7}},
         {{9, true}},
         {},
         {{0, 9}, {1, 7}}},
        {"stock into a variable", "SET_ITEM 6 4\nGET_ITEM 6 -5", {{6, 4}}, {}, {}, {{-5, 4}}},
        {"item 300",
         "SET_VAL 0 300\nSET_VAL 1 8\nSET_ITEM var 0 5\nADD_ITEM var 0 5\nGET_ITEM var 0 1",
         {},
         {},
         {},
         {{0, 300}, {1, 8}},
         3,
         "SET_ITEM: item 300 outside 0..255, nothing changed"},
        {"item -1", "SET_VAL 0 -1\nADD_ITEM var 0 5", {}, {}, {}, {{0, -1}}, 1, "ADD_ITEM: item -1 outside"},
        {"flag on, read", "FLG_ON 100\nFLG_GET 100 1", {}, {}, {{100, true}}, {{1, 1}}},
        {"flag off, read", "FLG_ON 100\nFLG_OFF 100\nFLG_GET 100 1", {}, {}, {{100, false}}, {}},
        {"flag 72 sets 650, clears 667",
         "FLG_ON 667\nFLG_ON 72",
         {},
         {},
         {{72, true}, {650, true}, {667, false}},
         {}},
        {"flag from a variable",
         "SET_VAL 0 998\nFLG_ON var 0\nFLG_GET var 0 2",
         {},
         {},
         {{998, true}},
         {{0, 998}, {2, 1}}},
        {"flag 1200",
         "SET_VAL 0 1200\nSET_VAL 1 7\nFLG_ON var 0\nFLG_GET var 0 1",
         {},
         {},
         {},
         {{0, 1200}, {1, 7}},
         2,
         "FLG_ON: flag 1200 outside 0..998, nothing changed"},
    };
    // Stocks, flags and traces start afresh for each case, so the refusal count belongs to that
    // case alone.
    for (const Case& c : cases) {
        Main::initItems();
        Main::initFlgs();
        fd->host().traces.clear();
        load(c.src);
        EXPECT_FALSE(srt.update()) << c.name;
        // The whole table is compared, so a command that also touched a neighbouring item would
        // show.
        for (int no = 0; no < Main::SUU_KIND_ITEM; ++no) {
            auto s = c.stocks.find(no);
            EXPECT_EQ(Main::getItem(no), s == c.stocks.end() ? 0 : s->second) << c.name << " item " << no;
            auto o = c.obtained.find(no);
            EXPECT_EQ(Main::isGetItm[static_cast<size_t>(no)],
                      o == c.obtained.end() ? Main::getItem(no) > 0 : o->second)
                << c.name << " item " << no;
        }
        for (int no = 0; no < Main::SUU_FLG; ++no) {
            auto f = c.flags.find(no);
            EXPECT_EQ(Main::getFlg(no), f != c.flags.end() && f->second) << c.name << " flag " << no;
        }
        // A write past the table would have grown it.
        EXPECT_EQ(Main::flgs.size(), static_cast<size_t>(Main::SUU_FLG)) << c.name;
        // The range takes in -5, which one case writes, and its neighbours on both sides.
        for (int ix = -6; ix < 4; ++ix) {
            auto v = c.vars.find(ix);
            EXPECT_EQ(srt.getVal(ix), v == c.vars.end() ? 0 : v->second) << c.name << " variable " << ix;
        }
        EXPECT_EQ(traced("nothing changed"), c.refused) << c.name;
        // Cases without a refusal have an empty trace text, which would match every line, so the
        // text is looked for only when a refusal is expected.
        if (c.refused) {
            EXPECT_EQ(traced(c.trace), 1) << c.name;
        }
    }
}

// Flag 90 is set first but its event keeps page 0, giving 0 0 0. PAL_ON then makes the pages be
// chosen again, and the flag's event turns along with the companion's: 0 1 1. The item gives 1 1
// 1, PAL_OFF 1 0 1, and taking the item away 0 0 1.
TEST_F(DataCmnds, ItemAndCompanionChangesChooseThePagesAtOnceFlagsDoNot) {
    // The slot needs a companion in it, as PAL_ON on an empty slot joins no one.
    Main::getPal(SLOT)->init(0, "Rue", true);
    std::vector<int> seen;
    srt.clear();
    for (const char* src : {"FLG_ON 90", "PAL_ON 3", "SET_ITEM 7 1", "PAL_OFF 3", "ADD_ITEM 7 -1"}) {
        append(src);
        srt.addScrCmnd(std::make_unique<PeekPages>(&srt, seen, *map));
    }
    EXPECT_FALSE(srt.update());
    // Pages of the item, companion and flag events after each command.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 1}));
}

TEST_F(DataCmnds, CompanionsJoinLeaveAndAreAskedFor) {
    Pal& pal = *Main::getPal(SLOT);
    pal.init(0, "Rue", true);
    // Counts the slot's entries in the party order, so a companion listed twice would give 2.
    auto listed = [] { return std::count(Main::palSort.begin(), Main::palSort.end(), SLOT); };

    // PAL_GET tells whether the slot holds a companion, not whether it has joined: variable 0 is 1
    // although it is read before PAL_ON. Slot 4 is empty and gives 0.
    load("PAL_GET 3 0\nPAL_ON 3\nPAL_GET 3 1\nPAL_GET 4 2");
    srt.update();
    EXPECT_EQ(listed(), 1);
    EXPECT_TRUE(pal.flgBtl);  // the party was empty
    EXPECT_EQ(srt.getVal(0), 1);
    EXPECT_EQ(srt.getVal(1), 1);
    EXPECT_EQ(srt.getVal(2), 0);

    // Joining again lists the companion once; an empty slot and slot 25 join no one.
    load("PAL_ON 3\nPAL_ON 4\nSET_VAL 0 25\nPAL_ON var 0\nPAL_OFF var 0\nSET_VAL 1 9\nPAL_GET var 0 1");
    srt.update();
    EXPECT_EQ(listed(), 1);
    EXPECT_EQ(std::count(Main::palSort.begin(), Main::palSort.end(), 4), 0);
    EXPECT_EQ(srt.getVal(1), 9);
    EXPECT_EQ(traced("companion slot 3 is in the party already"), 1);
    EXPECT_EQ(traced("companion slot 4 is empty"), 1);
    // One line each from PAL_ON, PAL_OFF and PAL_GET. The refused PAL_GET leaves the 9 in variable
    // 1.
    EXPECT_EQ(traced("companion slot 25 outside 0..19, nothing changed"), 3);

    load("PAL_OFF 3\nPAL_GET 3 0");
    // Preset to 5 so that the 0 stored by PAL_GET can be told from an untouched variable. Leaving
    // also empties the slot, which is why the answer is now 0.
    srt.setVal(0, 5);
    srt.update();
    EXPECT_EQ(listed(), 0);
    EXPECT_FALSE(Main::isPal(SLOT));
    EXPECT_EQ(srt.getVal(0), 0);
}

// MUKI turns the event's character opposite to the partner's own facing, whatever their tiles: a
// partner facing 1 gives 3, one facing 0 gives 2. SOUNO_AITE stores the partner's layer and event
// number, here 2 and 0. As 0 is also the rest value, the cases without a usable partner preset -7
// to show that nothing was stored.
TEST_F(DataCmnds, FacingsAndThePartnerReference) {
    TaskChar& chr = *Main::eveChr;
    TaskChar& aite = *Main::eveAite;
    struct Case {
        const char* name;
        const char* src;
        std::function<void()> before;
        int muki;
        std::map<int, int> vars;
    };
    const auto none = [] {};
    const Case cases[] = {
        {"faces the partner", "MUKI\nSOUNO_AITE 4 5", [&] { aite.setMuki(1); }, 3, {{4, 2}, {5, 0}}},
        {"faces the partner from below", "MUKI", [&] { aite.setMuki(0); }, 2, {}},
        {"no partner", "SET_VAL 4 -7\nMUKI\nSOUNO_AITE 4 5", [] { Main::eveAite = nullptr; }, 1, {{4, -7}}},
        {"partner stopped", "SET_VAL 5 -7\nMUKI\nSOUNO_AITE 4 5", [&] { aite.stop(); }, 1, {{5, -7}}},
        {"a direction", "MUKI_DIR 3", none, 3, {}},
        {"a direction from a variable", "SET_VAL 0 2\nMUKI_DIR var 0", none, 2, {{0, 2}}},
        {"variable 255", "SOUNO_AITE 255 0", none, 1, {{255, 2}}},
    };
    // Earlier cases may have dropped or stopped the partner, so it is put back and started again.
    // The character starts at facing 1, which is therefore the expected value wherever nothing
    // turns it.
    for (const Case& c : cases) {
        Main::eveAite = &aite;
        if (!aite.isAlive()) aite.startPrio(TaskChar::PRIO);
        chr.setMuki(1);
        c.before();
        load(c.src);
        EXPECT_FALSE(srt.update()) << c.name;
        EXPECT_EQ(chr.getMuki(), c.muki) << c.name;
        for (int ix : {0, 4, 5, 255}) {
            auto v = c.vars.find(ix);
            EXPECT_EQ(srt.getVal(ix), v == c.vars.end() ? 0 : v->second) << c.name << " variable " << ix;
        }
    }
    // The landing event has no event character: nothing turns and nothing fails.
    Main::eveChr = nullptr;
    // The last case left the character at facing 1, so a turn to 0 would be seen.
    load("MUKI\nMUKI_DIR 0");
    EXPECT_FALSE(srt.update());
    EXPECT_EQ(chr.getMuki(), 1);
}

// The operands of ANIM are the animation, the layer and event number of the target, and whether to
// wait.
TEST_F(DataCmnds, AnimationsPlayOnTheirTargetAndAWaitHoldsUntilTheEnd) {
    BtlAnim& anim = *Main::animTasks.at(0);
    // Without a wait the script goes on while it plays on the event's character.
    load("ANIM 0 0 0 0\nSET_VAL 0 1");
    EXPECT_FALSE(srt.update());
    EXPECT_EQ(srt.getVal(0), 1);
    EXPECT_TRUE(anim.isPlaying());
    EXPECT_EQ(anim.getTarget(), map->getChr(0, TALKER)->getSpr());

    // No target: a negative layer, a missing event, a stopped character.
    map->getChr(0, BY_FLAG)->stop();
    // A target that cannot be found does not stop the animation: it plays with none.
    for (const char* src : {"ANIM 0 -1 0 0", "ANIM 0 1 9 0", "ANIM 0 0 3 0"}) {
        load(src);
        srt.update();
        EXPECT_TRUE(anim.isPlaying()) << src;
        EXPECT_EQ(anim.getTarget(), nullptr) << src;
    }

    // Waited on: the script resumes after it once the animation has ended.
    load("SET_VAL 0 2\nANIM var 0 2 0 1\nSET_VAL 1 1");
    BtlAnim& waited = *Main::animTasks.at(2);
    // True means the script yielded at the waiting ANIM and will need another update().
    EXPECT_TRUE(srt.update());
    EXPECT_TRUE(waited.isWait());
    EXPECT_EQ(waited.getTarget(), Main::eveAite->getSpr());
    // The limit keeps an animation that fails to end from hanging the test.
    int frames = 0;
    while (waited.isPlaying() && frames < 200) fd->frame(), ++frames;
    EXPECT_GT(frames, 1);
    // The end of the animation clears the wait by itself, and the next update() then runs the rest
    // of the script.
    EXPECT_FALSE(waited.isWait());
    EXPECT_FALSE(srt.update());
    EXPECT_EQ(srt.getVal(1), 1);
}

TEST_F(DataCmnds, AnimationsThatCannotEndOrDoNotExistDoNotWait) {
    // The first number behind the table, so the upper bound is tested however many animations the
    // sample data has.
    const int past = static_cast<int>(Main::animTasks.size());
    struct Case {
        std::string src;
        const char* trace;
    };
    const Case cases[] = {
        {"SET_VAL 0 " + std::to_string(past) + "\nANIM var 0 0 0 1", "no animation"},
        {"SET_VAL 0 -1\nANIM var 0 0 0 1", "no animation -1, nothing played"},
        // The cursor starts over for ever.
        {"ANIM 8 0 0 1", "animation 8 loops, not waited on"},
    };
    for (const Case& c : cases) {
        fd->host().traces.clear();
        // The added SET_VAL shows that the script passed the ANIM within the same update().
        load(c.src + "\nSET_VAL 1 1");
        EXPECT_FALSE(srt.update()) << c.src;
        EXPECT_EQ(srt.getVal(1), 1) << c.src;
        EXPECT_EQ(traced(c.trace), 1) << c.src;
    }
    // Only the wait is refused for the looping animation; it is played all the same.
    EXPECT_TRUE(Main::animTasks.at(8)->isPlaying());
    EXPECT_FALSE(Main::animTasks.at(8)->isWait());
}

TEST_F(DataCmnds, SoundEffectsGoThroughTheEffectChannel) {
    // The driver's sound backend is swapped for the fake, which records what is started, and put
    // back at the end.
    plat::Sound* was = plat::env().sound;
    plat::env().sound = &snd;
    for (int i : {4, 5}) {
        const std::string path = "snd/" + std::string(Main::SOUND_FILE[static_cast<size_t>(i)]) + ".mp3";
        snd.files.insert(path);
        Game::setSound(i, snd.load(path));
    }
    Game::loadedSound = true;
    Main::setFlgSound(true);
    // One number is given directly and one through a variable; both must start their own file, in
    // script order.
    load("PLAY_SOUND 4\nSET_VAL 0 5\nPLAY_SOUND var 0");
    EXPECT_FALSE(srt.update());
    ASSERT_EQ(snd.started.size(), 2u);
    EXPECT_EQ(snd.started[0]->path, "snd/" + std::string(Main::SOUND_FILE[4]) + ".mp3");
    EXPECT_EQ(snd.started[1]->path, "snd/" + std::string(Main::SOUND_FILE[5]) + ".mp3");
    plat::env().sound = was;
}

}  // namespace
}  // namespace orv
