// The map's events and character pool: page conditions and the page choice, copies, the pool's
// limit, the look-ups by tile, the all-character operations, and the decoder of map event data.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ByteArray.h"
#include "Event.h"
#include "GameError.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "Script.h"
#include "scene/SceneField.h"
#include "srt/ScrAsm.h"
#include "support/FrameDriver.h"
#include "support/PlayState.h"
#include "task/TaskChar.h"

namespace orv {
namespace {

// Checks how Map keeps events, chooses their pages and hands out characters, on a plain 20 x 20
// map with play data loaded. A test places an event by layer and number, gives it pages with
// conditions, calls updateAllEvent and reads the outcome from the character. Setting a flag does
// not change a page by itself; the next updateAllEvent does. Later tests write event data byte by
// byte with EveData and pass it to Main::setEveByData, checking both what is built and what is
// refused. Flags, the script stack and the event pointers are static in Main, so tests that run
// scripts reset the stack with makeSrt.
class MapEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the map is built, because initOld below takes its tile tables out of Main.
        test::loadPlayState();
        map = std::make_unique<Map>(240, 240, 256, 256, 96);
        map->initOld(Map::Rows(20, std::vector<int>(20, 1)), Map::Rows(20, std::vector<int>(20, 255)),
                     nullptr, nullptr, nullptr, Main::masinf[0], Main::masinf[1], false);
        SceneField::map = map.get();
    }
    void TearDown() override {
        map.reset();
        Main::clearData();
    }
    // A plain page: no picture, standing.
    void page(int sou, int no, int ptn) {
        // The fourth argument is tooru, the tenth the facing, the last but one hindo and the last
        // the script; CopiedPagesAndEvents reads these back from a page.
        map->setEvePtn(sou, no, ptn, false, -1, 0, 0, 16, 16, 2, false, 0, 0, 0, 2, 0, nullptr);
    }
    // Looks for the text anywhere in a trace line, so a message can be found whatever stands
    // before it.
    bool traced(const std::string& part) {
        for (const auto& t : fd.host().traces)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    test::FrameDriver fd{{{"trace", "true"}}};
    std::unique_ptr<Map> map;
};

TEST_F(MapEventTest, ConditionsHoldByKind) {
    Main::setItem(7, 1);
    Main::setVal(30, 5);
    Main::setFlg(40, true);
    test::joinPal(2, 4, 1);
    struct Case {
        int kind, no, val;
        bool holds;
    };
    // For a flag only zero or non-zero matters: flag 40 is set, so val 5 holds and val 0 does not.
    // Kind 5 asks whether the companion in slot 2 lives, and kinds 4 and 9 hold with numbers that
    // name nothing.
    for (const Case& c :
         {Case{0, 7, 1, true}, Case{0, 7, 0, false}, Case{0, 8, 0, true},  // items
          Case{1, 2, 1, true}, Case{1, 3, 1, false}, Case{1, 3, 0, true},  // slots
          Case{2, 30, 5, true}, Case{2, 30, 6, false}, Case{2, 31, 0, true}, Case{3, 40, 5, true},
          Case{3, 40, 0, false}, Case{3, 41, 0, true}, Case{5, 2, 1, true}, Case{5, 2, 0, false},
          Case{4, 99, -1, true}, Case{9, 0, 0, true},
          // Outside the tables, and an empty slot for kind 5: never.
          Case{0, -1, 0, false}, Case{0, 9999, 0, false}, Case{1, 20, 0, false}, Case{2, 160, 0, false},
          Case{2, -1, -5, false}, Case{3, 999, 0, false}, Case{3, -3, 0, false}, Case{5, 3, 0, false},
          Case{5, 25, 1, false}}) {
        EveJouken j;
        j.init(c.kind, c.no, c.val);
        EXPECT_EQ(j.isTrue(), c.holds) << c.kind << " " << c.no << " " << c.val;
    }
    // The same condition was false in the table above while the companion had hit points; at 0 it
    // holds.
    Main::getPal(2)->setHp(0);
    EveJouken dead;
    dead.init(5, 2, 0);
    EXPECT_TRUE(dead.isTrue());
}

TEST_F(MapEventTest, TheFirstHoldingPageIsActiveAndFollowsTheFlags) {
    map->setEve(0, 3, 4, 5);
    page(0, 3, 0);
    map->addEveJouken(0, 3, 0, 3, 50, 0);  // flag 50 clear
    page(0, 3, 1);
    page(0, 3, 2);
    map->addEveJouken(0, 3, 2, 3, 51, 1);  // never reached: page 1 has no condition
    map->updateAllEvent();
    TaskChar* c = map->getChr(0, 3);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getPtnNo(), 0);
    EXPECT_TRUE(c->isAlive());
    // Page 0 now fails. Pages 1 and 2 both hold, and the lower number wins, so page 1 becomes
    // active.
    Main::setFlg(50, true);
    Main::setFlg(51, true);
    map->updateAllEvent();
    EXPECT_EQ(c->getPtnNo(), 1);
    EXPECT_EQ(c->getMapX(), 4);

    // No page holds: the character leaves the map, and comes back on its tile.
    map->addEveJouken(0, 3, 1, 3, 52, 1);
    // Flag 52 is still clear, so page 1 fails and the choice falls through to page 2, whose flag
    // 51 is set.
    map->updateAllEvent();
    EXPECT_EQ(c->getPtnNo(), 2);
    // Page 2 now has two conditions, 51 set and 52 set. One of them failing is enough to rule the
    // page out, which leaves no page at all and the number -1.
    map->addEveJouken(0, 3, 2, 3, 52, 1);
    map->updateAllEvent();
    EXPECT_EQ(c->getPtnNo(), -1);
    EXPECT_FALSE(c->isAlive());
    Main::setFlg(52, true);
    map->updateAllEvent();
    EXPECT_EQ(c->getPtnNo(), 1);
    EXPECT_TRUE(c->isAlive());
    EXPECT_EQ(c->getMapY(), 5);
}

TEST_F(MapEventTest, AnUnchangedPageLeavesTheCharacterAlone) {
    map->setEve(2, 5, 1, 1);
    map->setEvePtn(2, 5, 0, false, 6, 0, 0, 24, 32, 2, true, 0, 0, 0, 2, 0, nullptr);
    map->updateAllEvent();
    TaskChar* c = map->getChr(2, 5);
    fd.frame(3);  // the stepping animation moves on
    const int anim = c->getPtnAnim();
    // A count still at 0 would make the comparison below pass even if the page had been set up
    // again.
    EXPECT_NE(anim, 0);
    map->updateAllEvent();
    EXPECT_EQ(c->getPtnAnim(), anim);
    // resetAllEvent sets the page up again, but never the player's walker.
    map->resetAllEvent();
    EXPECT_EQ(c->getPtnAnim(), 0);
    // Layer 2, number 0 is the player's walker. It gets the same page and the same three frames as
    // the event above, but must keep its count through the reset.
    map->setEve(2, 0, 2, 2);
    map->setEvePtn(2, 0, 0, false, 6, 0, 0, 24, 32, 2, true, 0, 0, 0, 2, 0, nullptr);
    map->updateAllEvent();
    fd.frame(3);
    const int walker = map->getChr(2, 0)->getPtnAnim();
    map->resetAllEvent();
    EXPECT_EQ(map->getChr(2, 0)->getPtnAnim(), walker);
}

TEST_F(MapEventTest, CopiedPagesAndEvents) {
    map->setEve(1, 0, 3, 3);
    page(1, 0, 0);
    map->addEveJouken(1, 0, 0, 3, 60, 1);
    map->setEvePtn(1, 0, 1, true, 6, 0, 0, 24, 32, 1, false, 0, 0, 0, 2, 3, nullptr);
    map->getEvent(1, 0)->getOwnPtn(1)->setSrt(std::make_shared<plat::ByteArray>(std::vector<uint8_t>{1, 2}));
    // Copies page 1 onto page 2: flag, facing, hindo and script come along. Page 1 has no
    // condition, so page 2 has none either; the one on flag 60 belongs to page 0.
    map->copyEvePtn(1, 0, 2, 1);
    const EvePtn& p2 = *map->getEvent(1, 0)->getOwnPtn(2);
    EXPECT_TRUE(p2.tooru);
    EXPECT_EQ(p2.muki, 1);
    EXPECT_EQ(p2.hindo, 3);
    EXPECT_EQ(p2.getSuuJouken(), 0);
    ASSERT_NE(p2.getSrt(), nullptr);
    EXPECT_EQ(p2.getSrt()->bytes().size(), 2u);

    // An event with no pages of its own chooses among the pages it copies, on its own tile.
    map->setEve(1, 4, 9, 9);
    // With flag 60 clear, page 0 of event 1-0 fails and its page 1 is taken; once the flag is set,
    // page 0 comes first. The tile stays 9, 9 and does not become the source's 3, 3.
    map->getEvent(1, 4)->setCopy(1, 0);
    map->updateAllEvent();
    EXPECT_EQ(map->getChr(1, 4)->getPtnNo(), 1);
    Main::setFlg(60, true);
    map->updateAllEvent();
    EXPECT_EQ(map->getChr(1, 4)->getPtnNo(), 0);
    EXPECT_EQ(map->getChr(1, 4)->getMapX(), 9);

    // A script reference is followed to its end.
    map->setEve(0, 1, 0, 0);
    page(0, 1, 0);
    map->getEvent(0, 1)->getOwnPtn(0)->setCopySrt(0, 2, 0);
    map->setEve(0, 2, 0, 1);
    page(0, 2, 0);
    map->getEvent(0, 2)->getOwnPtn(0)->setCopySrt(1, 0, 1);
    // The way leads from 0-1 to 0-2 and on to page 1 of 1-0. Comparing the pointers shows that
    // both ends hand out the very same script object.
    EXPECT_EQ(map->getEvent(0, 1)->getOwnPtn(0)->getSrt(), map->getEvent(1, 0)->getOwnPtn(1)->getSrt());
}

TEST_F(MapEventTest, ThePoolHoldsNinetySixAndThenRefuses) {
    // 96 is the pool size given to the Map constructor. On 20 columns the events fill rows 0 to 4,
    // the last one, 95, standing at (15, 4).
    for (int i = 0; i < 96; ++i) {
        map->setEve(0, i, i % 20, i / 20);
        page(0, i, 0);
    }
    EXPECT_FALSE(traced("<Map#getNextChr> over flow"));
    // The 97th event is still created and returned, only without a character, so code that walks
    // the events has to allow for a null chr.
    Event* e = map->setEve(1, 0, 5, 5);
    EXPECT_TRUE(traced("<Map#getNextChr> over flow"));
    EXPECT_EQ(e->chr, nullptr);
    page(1, 0, 0);
    map->updateAllEvent();  // passes over the event without a character
    map->resetAllEvent();
    EXPECT_EQ(map->getChr(1, 0), nullptr);
    EXPECT_EQ(map->getChrOfSou(1, 5, 5), nullptr);
    // Stopping must reach the event itself as well, since it has no character to stop.
    map->stopAllEvent();
    EXPECT_FALSE(e->isAlive());
    // The next map starts the pool again.
    map->initOld(Map::Rows(5, std::vector<int>(5, 1)), Map::Rows(5, std::vector<int>(5, 255)), nullptr,
                 nullptr, nullptr, Main::masinf[0], Main::masinf[1], false);
    EXPECT_EQ(map->getSuuChr(), 0);
    EXPECT_NE(map->setEve(1, 0, 1, 1)->chr, nullptr);
}

TEST_F(MapEventTest, LookUpsByTile) {
    auto place = [&](int sou, int no, int x, int y) {
        map->setEve(sou, no, x, y);
        page(sou, no, 0);
    };
    place(2, 3, 4, 4);
    place(2, Main::BASE_NO_SHIP, 6, 6);      // a boat
    place(3, Main::BASE_NO_SHIP + 3, 7, 7);  // the flying ship
    place(1, 2, 8, 8);
    // Without a page the character is not running, so ariAny below finds nobody at 8, 8 although
    // the event stands there.
    map->getEvent(1, 2)->getOwnPtn(0)->clear();  // no page: not running
    map->updateAllEvent();
    TaskChar* walker = map->getChr(2, 3);
    EXPECT_EQ(map->getChrOfSou(2, 4, 4), walker);
    EXPECT_EQ(map->getChrOfSou(1, 4, 4), nullptr);
    // The character given first is left out of the search, so a walker does not block its own
    // tile; with nullptr nobody is left out and the same tile counts as taken.
    EXPECT_FALSE(map->ariChr(walker, 2, 4, 4));
    EXPECT_TRUE(map->ariChr(nullptr, 2, 4, 4));
    EXPECT_TRUE(map->ariAny(nullptr, 6, 6));
    EXPECT_FALSE(map->ariAny2(nullptr, 6, 6));  // ships do not count
    EXPECT_TRUE(map->ariAny2(nullptr, 4, 4));
    EXPECT_FALSE(map->ariAny(nullptr, 8, 8));
    // The first argument picks the kind of ship: 1 finds the flying ship on layer 3, 0 the boat on
    // layer 2, and asking with 0 on the flying ship's tile gives nothing.
    EXPECT_EQ(map->getShip(1, 7, 7), map->getChr(3, Main::BASE_NO_SHIP + 3));
    EXPECT_EQ(map->getShip(0, 7, 7), nullptr);
    EXPECT_EQ(map->getShip(0, 6, 6), map->getChr(2, Main::BASE_NO_SHIP));
    // Not alive: no character.
    map->getEvent(2, 3)->setAlive(false);
    // The character still exists in the pool, but getChr hides it as long as its event is not
    // alive.
    EXPECT_EQ(map->getChr(2, 3), nullptr);
    map->getEvent(2, 3)->setAlive(true);

    map->stopAllChr();
    EXPECT_FALSE(walker->isAlive());
    map->startAllChr();
    EXPECT_TRUE(walker->isAlive());
    // Unlike the pause by stopAllChr, which startAllChr undoes, stop is also seen to leave the
    // page number at -1.
    map->stop();
    EXPECT_FALSE(walker->isAlive());
    EXPECT_EQ(walker->getPtnNo(), -1);
}

// Arrival scripts run from the pool as events; a script's run is seen in the pool entry it used.
TEST_F(MapEventTest, ArrivalScriptsThatEndAtOnceRunOneAfterTheOther) {
    Main::makeSrt();
    auto srt = [](const std::string& src, bool badTail) {
        plat::ByteArray b = ScrAsm::assemble(src, "fixture", nullptr);
        // 777 is no opcode, so loading this script leaves a trace. That is the proof that event
        // 0-1 ran, since the scripts after it use the same pool entry and write over value 0.
        if (badTail) b.writeShort(777);
        return std::make_shared<const plat::ByteArray>(b);
    };
    auto place = [&](int sou, int no, std::shared_ptr<const plat::ByteArray> s) {
        map->setEve(sou, no, no, 1);
        map->setEvePtn(sou, no, 0, false, -1, 0, 0, 16, 16, 2, false, 0, 0, 0, 2, 0, std::move(s));
    };
    place(0, 1, srt("SET_VAL 0 1", true));  // its load leaves a trace
    place(0, 2, nullptr);
    place(0, 4, srt("SET_VAL 0 2\nSET_VAL 1 3", false));
    place(1, 0, srt("SET_VAL 0 9", false));  // not an arrival event
    // Flag 80 must be set for 0-4 and clear for 0-5, so exactly one of the two has a page at any
    // time.
    map->getEvent(0, 4)->getOwnPtn(0)->addJouken(3, 80, 1);
    place(0, 5, srt("SET_VAL 0 5", false));
    map->getEvent(0, 5)->getOwnPtn(0)->addJouken(3, 80, 0);
    map->updateAllEvent();
    map->updateAutoEvent();
    EXPECT_TRUE(traced("bad opcode 777 at byte"));
    // Each script ended inside updateAutoEvent itself and was taken off before the next one began,
    // so no event is left and the stack is empty.
    EXPECT_FALSE(Main::isEvent());
    EXPECT_EQ(Main::suuSrt, 0);
    EXPECT_EQ(Main::srtObjs[0]->getVal(0), 5);  // 0-4 has no page, 0-5 ran last
    EXPECT_EQ(Main::eveMap, map.get());
    EXPECT_EQ(Main::eveChr, map->getChr(0, 5));
    EXPECT_EQ(Main::eveAite, nullptr);
    Main::setFlg(80, true);
    map->updateAllEvent();
    map->updateAutoEvent();
    // Only 0-4 writes value 1, so the 3 shows that it ran this time.
    EXPECT_EQ(Main::srtObjs[0]->getVal(1), 3);  // now 0-4 has a page and 0-5 none

    // While an event runs nothing starts; a nested call pushes the event's script.
    Main::startEventSrt(Main::getNextSrt(), nullptr, nullptr, map.get());
    map->updateAutoEvent();
    EXPECT_EQ(Main::suuSrt, 1);
    EXPECT_TRUE(map->startScriptSrt(1, 0));
    EXPECT_EQ(Main::suuSrt, 2);
    EXPECT_EQ(Main::getNowSrt()->getSuuStep(), 1);
    EXPECT_FALSE(map->startScriptSrt(0, 2));  // no script
    EXPECT_FALSE(map->startScriptSrt(3, 9));  // no event
    EXPECT_EQ(Main::suuSrt, 2);
    // Drops the two scripts still on the stack.
    Main::makeSrt();
}

TEST_F(MapEventTest, TheCottagePagesRunTheirScriptsFromTheBuiltData) {
    Main::makeSrt();
    Main::nowMap = 5;
    Main::setEveByData(map.get(), Main::mapeve.at(5).get());
    map->updateAllEvent();
    EXPECT_EQ(map->getChr(2, 20)->getPtnNo(), 0);
    EXPECT_EQ(map->getChr(2, 21)->getPtnNo(), 0);
    int pages = 0;
    for (auto [sou, no] : {std::pair{2, 20}, {2, 21}, {2, 22}, {1, 0}}) {
        Event* e = map->getEvent(sou, no);
        ASSERT_NE(e, nullptr) << sou << "-" << no;
        for (int j = 0; j < Event::SUU_PTN; ++j) {
            const EvePtn* p = e->getPtn(j);
            if (!p->isAlive()) continue;
            ++pages;
            ASSERT_NE(p->getSrt(), nullptr) << sou << "-" << no << " page " << j;
            Script* srt = Main::startSrtObj(*p->getSrt());
            ASSERT_GT(srt->getSuuStep(), 0);
            Main::startSrt(srt);
            // Each runs to its end, waiting only at its texts and the elder's name entry.
            int waits = 0;
            while (srt->update() && waits < 10) ++waits;
            // update answers true as long as the script is waiting. The loop stops at 10 waits, so
            // a script that hangs fails here instead of blocking the test run.
            EXPECT_LE(waits, 6) << sou << "-" << no << " page " << j;
            EXPECT_EQ(srt->getStep(), srt->getSuuStep());
            // Takes the finished script off, so that the next page finds the stack as this one
            // did.
            Main::endSrt();
        }
    }
    EXPECT_EQ(pages, 6);
    EXPECT_FALSE(traced("bad opcode"));
    // The cottage has no arrival event.
    map->updateAutoEvent();
    EXPECT_FALSE(Main::isEvent());
    Main::makeSrt();
}

// Map event data: block count, then per block its events.
struct EveData {
    plat::ByteArray ba;
    // The decoder reads as many events as this header promises, so the number must match the
    // event() calls that follow, unless a test wants damaged data.
    explicit EveData(int events) {
        ba.writeShort(1);
        ba.writeShort(events);
    }
    // With 0 pages no page data follows, but the layer and number of the event to copy, one byte
    // each.
    void event(int sou, int no, int x, int y, int pages) {
        ba.writeByte(sou);
        ba.writeByte(no);
        ba.writeShort(x);
        ba.writeShort(y);
        ba.writeByte(pages);
    }
    void look(int spd, int img, int srcx, int muki = 2) {
        // A page begins with its speed. A -2 in this place marks a copied page, which goes
        // straight on to its conditions and script.
        ba.writeByte(spd);
        ba.writeBoolean(true);
        ba.writeByte(muki);
        ba.writeByte(3);
        ba.writeBoolean(false);
        // -1 stands for no picture. With -2, a monster picture, srcx carries the group number
        // instead: look(2, -2, 17) queues group 17.
        ba.writeByte(img);
        ba.writeShort(srcx);
        ba.writeByte(0);
        ba.writeByte(24);
        ba.writeByte(32);
        ba.writeByte(1);
        ba.writeByte(2);
        ba.writeByte(0);
    }
    // A count byte, then five bytes for each condition: the kind as a byte, number and value as
    // shorts. One condition thus takes 6 bytes, an empty list 1.
    void conds(std::initializer_list<std::array<int, 3>> cs) {
        ba.writeByte(static_cast<int>(cs.size()));
        for (const auto& c : cs) {
            ba.writeByte(c[0]);
            ba.writeShort(c[1]);
            ba.writeShort(c[2]);
        }
    }
};

TEST_F(MapEventTest, TheDecoderBuildsPagesConditionsAndScripts) {
    EveData d(3);
    d.event(0, 1, 3, 4, 2);
    d.look(1, 6, 24);
    d.conds({{3, 70, 1}});
    // The script tag closes a page: 0 for no script, 1 for an own one with its length as an int
    // and then its bytes, 2 for a reference by layer, number and page.
    d.ba.writeByte(1);  // own script
    d.ba.writeInt(3);
    d.ba.writeByte(9);
    d.ba.writeByte(8);
    d.ba.writeByte(7);
    d.ba.writeByte(-2);  // page 1 copies page 0
    d.conds({});
    d.ba.writeByte(0);
    d.event(2, 3, 5, 5, 1);
    d.look(2, -2, 17);  // a monster picture: its group is queued
    d.conds({});
    d.ba.writeByte(2);  // script of page 0 of event 0-1
    d.ba.writeByte(0);
    d.ba.writeByte(1);
    d.ba.writeByte(0);
    d.event(0, 2, 6, 6, 0);  // copies event 0-1
    d.ba.writeByte(0);
    d.ba.writeByte(1);
    d.ba.compress();
    const auto stored = d.ba.bytes();
    Main::setEveByData(map.get(), &d.ba);
    // Decoding must leave the stored block as it was, still compressed, so that the same data can
    // be decoded again.
    EXPECT_EQ(d.ba.bytes(), stored);

    Event* e = map->getEvent(0, 1);
    ASSERT_NE(e, nullptr);
    const EvePtn& p0 = *e->getOwnPtn(0);
    EXPECT_TRUE(p0.isAlive());
    EXPECT_EQ(p0.animSrcImg, 6);
    EXPECT_EQ(p0.animSrcX, 24);
    EXPECT_EQ(p0.spdIdou, 1);
    EXPECT_EQ(p0.spdAnim, 3);
    EXPECT_EQ(p0.hindo, 2);
    EXPECT_EQ(p0.getSuuJouken(), 1);
    ASSERT_NE(p0.getSrt(), nullptr);
    EXPECT_EQ(p0.getSrt()->bytes(), (std::vector<uint8_t>{9, 8, 7}));
    const EvePtn& p1 = *e->getOwnPtn(1);
    EXPECT_EQ(p1.animSrcX, 24);
    // The copied page keeps its own empty list and does not take over the condition on flag 70.
    // Its script tag is 0, so it shares the script of page 0.
    EXPECT_EQ(p1.getSuuJouken(), 0);
    EXPECT_EQ(p1.getSrt(), p0.getSrt());

    // A layer-2 walker number below 20 gets one more condition that always holds.
    const EvePtn& w = *map->getEvent(2, 3)->getOwnPtn(0);
    EXPECT_EQ(w.getSuuJouken(), 1);
    EXPECT_EQ(w.getJouken(0).getKind(), 4);
    EXPECT_EQ(w.getSrt(), p0.getSrt());
    EXPECT_EQ(Main::bmpEneWork, std::vector<int>{17});

    map->updateAllEvent();
    EXPECT_EQ(map->getChr(0, 2)->getPtnNo(), 1);  // flag 70 clear: the copy page
    // The copying event stands on its own tile 6, 6, not on the 3, 4 of event 0-1.
    EXPECT_EQ(map->getChr(0, 2)->getMapX(), 6);
}

TEST_F(MapEventTest, ACopiedPageTakesItsOwnScriptWhenItHasOne) {
    EveData d(1);
    d.event(1, 5, 2, 2, 2);
    d.look(1, -1, 0);
    d.conds({});
    d.ba.writeByte(2);  // a reference to a page of an event missing here
    d.ba.writeByte(3);
    d.ba.writeByte(9);
    d.ba.writeByte(0);
    d.ba.writeByte(-2);
    d.conds({{3, 71, 1}});
    d.ba.writeByte(1);
    d.ba.writeInt(1);
    d.ba.writeByte(5);
    d.ba.compress();
    Main::setEveByData(map.get(), &d.ba);
    Event& e = *map->getEvent(1, 5);
    // A reference to an event that does not exist is no error; the page simply has no script.
    EXPECT_EQ(e.getOwnPtn(0)->getSrt(), nullptr);
    const EvePtn& p1 = *e.getOwnPtn(1);
    ASSERT_NE(p1.getSrt(), nullptr);
    // The script tag of the copied page is 1, so its own single byte counts and nothing is taken
    // from page 0.
    EXPECT_EQ(p1.getSrt()->bytes(), std::vector<uint8_t>{5});
    EXPECT_EQ(p1.getSuuJouken(), 1);
    EXPECT_EQ(e.getOwnPtn(0)->getSuuJouken(), 0);  // layer 1: no extra condition
}

// Each fixture breaks one limit; nothing is placed and the error names the map and the byte.
TEST_F(MapEventTest, BadEventDataIsRefusedBeforeAnyEventIsPlaced) {
    auto plain = [](EveData& d, int sou, int no, int pages) {
        d.event(sou, no, 1, 1, pages);
        for (int j = 0; j < pages; ++j) {
            d.look(1, -1, 0);
            d.conds({});
            d.ba.writeByte(0);
        }
    };
    auto withRef = [](EveData& d, int no, int rs, int rn, int rp) {
        d.event(0, no, 1, 1, 1);
        d.look(1, -1, 0);
        d.conds({});
        d.ba.writeByte(2);
        d.ba.writeByte(rs);
        d.ba.writeByte(rn);
        d.ba.writeByte(rp);
    };
    struct Case {
        const char* what;
        std::function<void(EveData&)> build;
        // The number of events written into the header; it has to agree with what build adds, or
        // the case would fail for another reason than the one it names.
        int events;
    };
    const Case cases[] = {
        {"page 0 a copy",
         [&](EveData& d) {
             // A good event 0-1 comes first in this and most other cases. If it is not there
             // afterwards, the data was checked as a whole before anything was placed.
             plain(d, 0, 1, 1);
             d.event(0, 2, 1, 1, 1);
             // Page 0 has no earlier page it could copy.
             d.ba.writeByte(-2);
             d.conds({});
             d.ba.writeByte(0);
         },
         2},
        {"nine pages", [&](EveData& d) { plain(d, 0, 1, 1), plain(d, 0, 2, 9); }, 2},
        {"layer 4", [&](EveData& d) { plain(d, 0, 1, 1), plain(d, 4, 0, 1); }, 2},
        {"number -1", [&](EveData& d) { plain(d, 0, 1, 1), plain(d, 1, -1, 1); }, 2},
        {"script past the end",
         [&](EveData& d) {
             plain(d, 0, 1, 1);
             d.event(0, 2, 1, 1, 1);
             d.look(1, -1, 0);
             d.conds({});
             d.ba.writeByte(1);
             // Promises 40 bytes of script where only one follows.
             d.ba.writeInt(40);
             d.ba.writeByte(8);
         },
         2},
        {"truncated", [&](EveData& d) { plain(d, 0, 1, 1), d.event(0, 2, 1, 1, 1), d.ba.writeByte(1); }, 2},
        {"copies in a circle",
         [&](EveData& d) {
             plain(d, 0, 1, 1);
             for (int k : {2, 3}) {
                 d.event(0, k, 1, 1, 0);
                 d.ba.writeByte(0);
                 // 5 - k makes event 2 copy event 3 and event 3 copy event 2.
                 d.ba.writeByte(5 - k);
             }
         },
         3},
        {"script references in a circle",
         [&](EveData& d) { plain(d, 0, 1, 1), withRef(d, 2, 0, 3, 0), withRef(d, 3, 0, 2, 0); }, 3},
        {"a page referring to itself", [&](EveData& d) { withRef(d, 2, 0, 2, 0); }, 1},
    };
    for (const Case& c : cases) {
        EveData d(c.events);
        c.build(d);
        d.ba.compress();
        // Caught by hand and not with EXPECT_THROW, because the message is checked too: it must
        // name the map and the byte.
        try {
            Main::setEveByData(map.get(), &d.ba);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const GameError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("map "), std::string::npos) << c.what << ": " << m;
            EXPECT_NE(m.find(" at byte "), std::string::npos) << c.what << ": " << m;
        }
        // The same map serves all cases, so a case that left a character behind would also upset
        // the ones after it.
        EXPECT_EQ(map->getSuuChr(), 0) << c.what;
        EXPECT_EQ(map->getEvent(0, 1), nullptr) << c.what;
    }
    // A reference chain that ends at a page of its own is fine, and so is a copy of nothing.
    EveData ok(4);
    plain(ok, 0, 1, 1);
    // 0-2 refers to 0-3 and that to 0-1, whose page has no script: the chain ends there without
    // coming back to its start.
    withRef(ok, 2, 0, 3, 0);
    withRef(ok, 3, 0, 1, 0);
    ok.event(0, 4, 1, 1, 0);
    // Layer -1 names no event to copy. The event still gets its character, which makes four in the
    // pool.
    ok.ba.writeByte(-1);
    ok.ba.writeByte(0);
    ok.ba.compress();
    Main::setEveByData(map.get(), &ok.ba);
    EXPECT_EQ(map->getSuuChr(), 4);
}

TEST_F(MapEventTest, DamagedEventDataIsAGameError) {
    // The header promises two events, but the data stops after the head of the first.
    EveData d(2);
    d.event(0, 1, 3, 4, 1);
    d.ba.compress();
    EXPECT_THROW(Main::setEveByData(map.get(), &d.ba), GameError);
    EveData bad(1);
    bad.event(0, 1, 3, 4, 9);
    bad.ba.compress();
    EXPECT_THROW(Main::setEveByData(map.get(), &bad.ba), GameError);
    plat::ByteArray none;
    // Nothing to check afterwards: an exception from this call or the next would fail the test.
    Main::setEveByData(map.get(), &none);  // an empty block: no events
    Main::setEveByData(map.get(), nullptr);
}

}  // namespace
}  // namespace orv
