// The cottage, the world and Brookvale in the whole app run headless on the sample game: the
// start-up load, a new game started as the title starts it, then only keys delivered as the window
// delivers them, with PNG shots of every stop in the test output folder.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Bamen.h"
#include "Chara.h"
#include "Container.h"
#include "Game.h"
#include "GameError.h"
#include "JGraphics.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "Script.h"
#include "U16.h"
#include "layer/LayerImg.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneShop.h"
#include "scene/SceneThread.h"
#include "scene/ThreadAzk.h"
#include "scene/ThreadEquip.h"
#include "scene/ThreadJob.h"
#include "srt/ScrAsm.h"
#include "support/FieldPlay.h"
#include "support/MenuOnScreen.h"
#include "support/MsgOnScreen.h"
#include "support/Steps.h"
#include "support/TitlePlay.h"
#include "task/TaskChar.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

constexpr int UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3;
constexpr std::array<int, 4> KEY_OF{plat::key::UP, plat::key::RIGHT, plat::key::DOWN, plat::key::LEFT};
constexpr int MAP_WORLD = 0, MAP_TOWN = 1, MAP_COTTAGE = 5, MAP_SALTMERE = 22;
constexpr int FLG_GUARD = 103, FLG_SAILOR = 104;
constexpr const char* WELCOME = "Welcome to Brookvale! The inn is up by the north houses.";

struct TownEndToEnd : test::TitlePlay {
    void SetUp() override {
        test::TitlePlay::SetUp();
        if (HasFatalFailure()) return;
        play();
        ASSERT_EQ(Main::nowMap, MAP_COTTAGE);
        ASSERT_NE(ctrl(), nullptr);
    }
    static TaskChar* ctrl() { return SceneField::chrControl; }
    static Map& map() { return *SceneField::getMap(); }
    void shot(const std::string& name) { test::TitlePlay::shot("town_" + name); }
    static std::string shownText() { return SceneEvent::sprMsg->getMsg(); }
    static std::array<int, 2> at() { return {ctrl()->getMapX(), ctrl()->getMapY()}; }

    // One step in dir: the key held until the walker leaves its tile or an event starts, then
    // released and the step finished.
    bool step(int dir) {
        const auto from = at();
        run.loop().key(KEY_OF[static_cast<size_t>(dir)], true);
        until([&] { return !ctrl() || at() != from || Main::isEvent(); }, 40);
        run.loop().key(KEY_OF[static_cast<size_t>(dir)], false);
        until([&] { return !ctrl() || !ctrl()->isMoving(); }, 40);
        return ctrl() && at() != from;
    }
    // Walks the shortest way to (x, y) over free tiles, one key step at a time; stops early when
    // an event starts.
    void walkTo(int x, int y) {
        for (int n = 0; n < 200 && !Main::isEvent() && ctrl() && at() != std::array{x, y}; ++n) {
            const int dir = firstStep(x, y);
            ASSERT_GE(dir, 0) << "no way from " << at()[0] << "," << at()[1] << " to " << x << "," << y;
            step(dir);
        }
        ASSERT_FALSE(Main::isEvent()) << "an event started on the way to " << x << "," << y;
        EXPECT_EQ(at(), (std::array{x, y}));
    }
    int firstStep(int tx, int ty) {
        // Around characters and the exits and entrances on the way.
        return test::FieldPlay::firstStep(tx, ty, [](int x, int y, bool last) {
            Map& m = map();
            return m.isTooreru(x, y) && !m.ariAny2(ctrl(), x, y) && (last || !m.getChrOfSou(1, x, y));
        });
    }
    // Holds dir until an event starts (walking into a character, across a counter, onto an exit),
    // or until done holds for an event that ends in the frame it starts.
    bool walkInto(
        int dir, const std::function<bool()>& done = [] { return false; }) {
        run.loop().key(KEY_OF[static_cast<size_t>(dir)], true);
        const bool ok = until([&] { return Main::isEvent() || done(); }, 200);
        run.loop().key(KEY_OF[static_cast<size_t>(dir)], false);
        frames(1);
        return ok;
    }
    // Enter, a few frames apart, until pred holds or the event is over; whether pred held.
    bool enterUntil(const std::function<bool()>& pred, int presses = 60) {
        for (int i = 0; i < presses; ++i) {
            if (pred()) return true;
            if (!Main::isEvent()) return false;
            frames(4);
            if (pred()) return true;
            press(plat::key::ENTER);
        }
        return pred();
    }
    bool shows(const std::string& text) {
        return Main::isEvent() && SceneEvent::taskMsg->isCursorShown() && shownText() == text;
    }
    // Pages on with Enter until the event is over.
    void finish() {
        enterUntil([] { return !Main::isEvent(); }, 200);
        frames(2);
        ASSERT_FALSE(Main::isEvent());
    }
    // From the cottage's start through its exit and the world into Brookvale, past the greeting.
    void toBrookvale() {
        walkTo(16, 12);
        ASSERT_TRUE(walkInto(DOWN));
        ASSERT_TRUE(until([] { return Main::nowMap == MAP_WORLD && !Main::isEvent(); }));
        walkTo(30, 31);
        ASSERT_TRUE(walkInto(DOWN));
        ASSERT_TRUE(until([this] { return shows(WELCOME); }));
        finish();
        ASSERT_EQ(at(), (std::array{11, 15}));
    }
};

TEST_F(TownEndToEnd, OutOfTheCottageAndIntoBrookvale) {
    shot("cottage.png");
    walkTo(16, 12);
    ASSERT_TRUE(walkInto(DOWN));
    // WAIT 1 holds the warp for a frame; then the world fades in from black over 10 frames.
    ASSERT_TRUE(until([] { return Main::nowMap == MAP_WORLD; }, 20));
    std::vector<double> mul;
    for (int i = 0; i < 14; ++i) {
        mul.push_back(Main::game->getColTran().mulR);
        frames(1);
    }
    EXPECT_LE(mul[0], 0.1 + 1e-9);
    size_t steps = 0;
    for (size_t i = 1; i < mul.size() && mul[i - 1] < 1; ++i, ++steps)
        EXPECT_NEAR(mul[i] - mul[i - 1], 0.1, 1e-9) << i;
    EXPECT_EQ(std::lround(mul[0] * 10) + static_cast<long>(steps), 10);
    EXPECT_EQ(mul.back(), 1.0);
    EXPECT_TRUE(Main::game->getColTran().isIdentity());
    // On the exit script's tile, facing down.
    ASSERT_TRUE(until([] { return !Main::isEvent(); }));
    EXPECT_EQ(at(), (std::array{29, 28}));
    EXPECT_EQ(ctrl()->getMuki(), DOWN);
    shot("world_from_cottage.png");

    // Brookvale's entrance records the town as the second warp point and leads in at the gate.
    ASSERT_EQ(Main::worps.size(), 1u);
    walkTo(30, 31);
    ASSERT_TRUE(walkInto(DOWN));
    ASSERT_TRUE(until([] { return Main::nowMap == MAP_TOWN && ctrl(); }, 40));
    ASSERT_EQ(Main::worps.size(), 2u);
    EXPECT_EQ(Main::worps[1], (std::array{0, 30, 33, 1, 27, 29}));
    EXPECT_TRUE(Main::isVisited(MAP_TOWN));
    EXPECT_EQ(at(), (std::array{11, 15}));
    EXPECT_EQ(ctrl()->getMuki(), UP);
    // The greeting of the first visit runs on arrival.
    ASSERT_TRUE(until([this] { return shows(WELCOME); }));
    shot("brookvale_welcome.png");
    finish();
    EXPECT_TRUE(Main::getFlg(102));
}

TEST_F(TownEndToEnd, BuyingStayingAndTheRiddle) {
    constexpr int ANTIDOTE = 2, STICK = 10, SEED = 32;
    toBrookvale();
    // The stall keeper across the counter, with 3000 gold: two swift seeds, an oak stick that goes
    // on the lead at once, then an antidote sold.
    walkTo(11, 12);
    Main::setGold(3000);
    Main::setItem(ANTIDOTE, 1);
    Main::setItem(STICK, 0);
    const int seeds = Main::getItem(SEED);
    ASSERT_TRUE(walkInto(UP));
    EXPECT_EQ(Main::eveChr, map().getChr(2, 20));
    ASSERT_TRUE(until([this] { return shows("Fresh herbs and stout sticks! Have a look at the stall."); }));
    shot("shop_greeting.png");
    SceneShop& shop = *SceneEvent::snShop;
    auto at = [&](const std::function<TaskMenuNormal*()>& m, const Bamen* sn) {
        const bool ok = until([&] {
            TaskMenuNormal* t = m();
            return Bamen::getNowScene() == sn && Bamen::isPause() && t && t->isAlive();
        });
        frames(1);
        return ok;
    };
    auto atChoice = [&] { return at([&] { return shop.getMenuChoice(); }, &shop); };
    auto atList = [&] { return at([&] { return shop.getMenuItem(); }, &shop); };
    auto atSuu = [&] { return at([&] { return shop.getMenuSuu(); }, &shop); };
    auto keys = [&](int code, int n) {
        for (int i = 0; i < n; ++i) press(code);
    };
    // The lines of text the message window shows once the message is typed out.
    auto shownLines = [&] {
        until([] { return SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown(); });
        return test::msgLines(screen(), *SceneEvent::sprMsg);
    };
    std::vector<test::InkLine> lines;
    auto thanked = [&](const std::string& text) {
        const bool ok = until([&] { return shows(text); });
        EXPECT_TRUE(ok) << shownText();
        lines = shownLines();
        press(plat::key::ENTER);
        return ok;
    };
    press(plat::key::ENTER);
    ASSERT_TRUE(atChoice());
    press(plat::key::ENTER);
    ASSERT_TRUE(atList());
    ASSERT_EQ(shop.getMenuItem()->getItemPos(4)->getCd(), 27);
    ASSERT_GT(Main::getBuyPrice(27), Main::getGold());
    shot("shop_goods.png");
    // Rows of 24 from y 24: the power seed (row 4) is out of reach, the swift seed (row 3) is not.
    auto grey = [&](int row) {
        const plat::Bitmap& b = screen();
        const int zm = static_cast<int>(Game::zmImg);
        for (int y = (24 + 24 * row) * zm; y < (48 + 24 * row) * zm; ++y)
            for (int x = 20 * zm; x < 120 * zm; ++x)
                if (b.getPixel(x, y) == (0xFF000000u | JGraphics::GRAY)) return true;
        return false;
    };
    EXPECT_TRUE(grey(4));
    EXPECT_FALSE(grey(3));
    keys(plat::key::DOWN, 3);
    press(plat::key::ENTER);
    ASSERT_TRUE(atSuu());
    press(plat::key::DOWN);
    press(plat::key::ENTER);
    ASSERT_TRUE(thanked(Game::getString("thank")));
    ASSERT_TRUE(atList());
    EXPECT_EQ(Main::getGold(), 3000 - 1600);
    EXPECT_EQ(Main::getItem(SEED), seeds + 2);
    keys(plat::key::UP, 1);
    press(plat::key::ENTER);
    ASSERT_TRUE(atSuu());
    press(plat::key::ENTER);
    ASSERT_TRUE(thanked(Game::getString("thank") + "\\n" + Game::getString("whoequip")));
    ASSERT_EQ(lines.size(), 2u);  // thanks and the equip question on lines of their own
    EXPECT_TRUE(test::lineIs(lines[0], *SceneEvent::sprMsg, Main::game->getGrp(), Game::getString("thank")));
    EXPECT_TRUE(
        test::lineIs(lines[1], *SceneEvent::sprMsg, Main::game->getGrp(), Game::getString("whoequip")));
    auto equip = [&] { return std::dynamic_pointer_cast<ThreadEquip>(shop.getSub()->thread); };
    ASSERT_TRUE(at([&] { return equip() ? equip()->getMenu() : nullptr; }, shop.getSub()));
    shot("shop_equip.png");
    const int slot = equip()->getPals().at(0);
    press(plat::key::ENTER);
    ASSERT_TRUE(atList());
    EXPECT_EQ(Main::getPal(slot)->getItem(Main::getEquipAt(STICK)), STICK);
    EXPECT_EQ(Main::getItem(STICK), 0);
    const int gold = Main::getGold();
    press(plat::key::F1);
    ASSERT_TRUE(atChoice());
    press(plat::key::DOWN);
    press(plat::key::ENTER);
    ASSERT_TRUE(atList());
    int row = -1;
    for (int i = 0; i < shop.getMenuItem()->getSuuItem(); ++i)
        if (shop.getMenuItem()->getItemPos(i)->getCd() == ANTIDOTE) row = i;
    ASSERT_GE(row, 0);
    keys(plat::key::DOWN, row);
    press(plat::key::ENTER);
    ASSERT_TRUE(atSuu());
    press(plat::key::ENTER);
    ASSERT_TRUE(thanked(Game::getString("thank")));
    ASSERT_TRUE(atList());
    EXPECT_EQ(Main::getGold(), gold + Main::getSellPrice(ANTIDOTE));
    EXPECT_EQ(Main::getItem(ANTIDOTE), 0);
    press(plat::key::F1);
    ASSERT_TRUE(atChoice());
    press(plat::key::F1);
    ASSERT_TRUE(until([this] { return shows("Thank you kindly! Come again."); }));
    EXPECT_EQ(Main::eveSrt->getVal(0), 3);
    shot("shop_thanks.png");
    finish();

    // The inn after a hard day: 10 gold a head, everyone back to full HP.
    Pal& lead = *Main::getPal(0);
    lead.setHp(3);
    walkTo(8, 5);
    const int purse = Main::getGold(), guests = Main::getSuuAlive();
    ASSERT_GE(guests, 1);
    ASSERT_TRUE(walkInto(UP));
    EXPECT_EQ(Main::eveChr, map().getChr(2, 21));
    ASSERT_TRUE(enterUntil([this] { return shows("Good morning! You look well rested."); }));
    EXPECT_EQ(Main::getGold(), purse - 10 * guests);
    for (int i = 0; i < Main::SUU_PAL; ++i)
        if (Main::isPal(i) && Main::getPal(i)->isAlive()) {
            EXPECT_EQ(Main::getPal(i)->getHp(), Main::getPal(i)->getSts(Main::STS_MHP)) << i;
        }
    shot("inn_morning.png");
    finish();

    // The riddle: the right soft key asks for the hint, the -2 branch.
    walkTo(13, 5);
    ASSERT_TRUE(walkInto(UP));
    EXPECT_EQ(Main::eveChr, map().getChr(2, 23));
    ASSERT_TRUE(enterUntil([] { return SceneEvent::taskMenu.get() != nullptr; }));
    frames(5);
    shot("riddle_menu.png");
    press(plat::key::F2);
    ASSERT_TRUE(until([this] {
        return shows("Follow the ducks: they ride the current down to the sea.") || !Main::isEvent();
    }));
    EXPECT_EQ(Main::eveSrt->getVal(0), -2);
    EXPECT_EQ(shownText(), "Follow the ducks: they ride the current down to the sea.");
    shot("riddle_hint.png");
    finish();
}

// The bout is the real battle; Enter through the command menus chooses the first command (attack)
// and the first target, which beats the guard's one weak foe.
TEST_F(TownEndToEnd, TheGuardsBout) {
    toBrookvale();
    ASSERT_FALSE(Main::getFlg(FLG_GUARD));
    ASSERT_TRUE(walkInto(RIGHT));
    EXPECT_EQ(Main::eveChr, map().getChr(2, 24));
    ASSERT_TRUE(until([this] { return shows("Halt! Newcomers owe the gate one friendly bout. On guard!"); }));
    press(plat::key::ENTER);
    ASSERT_TRUE(until([] { return Bamen::getNowScene() == SceneEvent::snBtl.get(); }, 100));
    frames(40);
    shot("guard_battle.png");
    ASSERT_TRUE(enterUntil([this] { return shows("Well fought! The road is yours."); }, 600));
    EXPECT_EQ(Main::eveSrt->getVal(0), 0);
    EXPECT_TRUE(Main::getFlg(FLG_GUARD));
    shot("guard_won.png");
    finish();
    EXPECT_EQ(Bamen::getNowScene(), SceneField::get());
    // Beaten, the guard shows his second page.
    EXPECT_EQ(map().getChr(2, 24)->getPtnNo(), 1);
}

// The sailor lends the boat to a party that carries the Old Compass from Mossy Hollow.
TEST_F(TownEndToEnd, TheSailorsBoatAcrossThePond) {
    constexpr int COMPASS = 59;
    toBrookvale();
    Main::setItem(COMPASS, 1);
    map().updateAllEvent();
    ASSERT_TRUE(walkInto(LEFT));
    EXPECT_EQ(Main::eveChr, map().getChr(2, 25));
    finish();
    EXPECT_TRUE(Main::getFlg(FLG_SAILOR));
    EXPECT_EQ((std::array{Main::shipMaps[0], Main::shipXs[0], Main::shipYs[0]}), (std::array{0, 27, 29}));

    // Out of the gate, below the town's entrance: the boat is moored in the pond.
    ASSERT_TRUE(walkInto(DOWN));
    ASSERT_TRUE(until([] { return Main::nowMap == MAP_WORLD && !Main::isEvent(); }));
    EXPECT_EQ(at(), (std::array{30, 33}));
    EXPECT_EQ(ctrl()->getMuki(), DOWN);
    TaskChar* boat = map().getChr(2, Main::BASE_NO_SHIP);
    ASSERT_NE(boat, nullptr);
    EXPECT_TRUE(boat->isAlive());
    EXPECT_EQ((std::array{boat->getMapX(), boat->getMapY()}), (std::array{27, 29}));
    TaskChar* walker = ctrl();

    // From the jetty into the boat: boarding runs common script 0.
    walkTo(28, 29);
    frames(10);
    shot("jetty.png");
    ASSERT_NE(boat->getSrt(), nullptr);
    EXPECT_EQ(boat->getSrt()->bytes(), Main::srtCmns.at(0).bytes());
    ASSERT_TRUE(walkInto(LEFT, [boat] { return ctrl() == boat; }));
    ASSERT_TRUE(until([] { return !Main::isEvent(); }));
    EXPECT_EQ(ctrl(), boat);
    EXPECT_EQ(SceneField::getNowNoShip(), 0);
    EXPECT_FALSE(walker->getSpr()->isChild());
    // The key still held in the boarding frame may already row the boat a tile on.
    EXPECT_EQ(at()[1], 29);
    shot("aboard.png");

    // Sail down and right, then Enter facing the shore: landing runs common script 1 and puts the
    // walker on the tile in front.
    EXPECT_TRUE(step(DOWN));
    while (at()[0] < 28 && step(RIGHT)) {
    }
    ASSERT_EQ(at(), (std::array{28, 30}));
    ASSERT_EQ(ctrl()->getMuki(), RIGHT);
    press(plat::key::ENTER);
    ASSERT_TRUE(until([] { return !Main::isEvent() && ctrl() && !ctrl()->isShip(); }, 100));
    EXPECT_EQ(ctrl(), walker);
    EXPECT_EQ(at(), (std::array{29, 30}));
    EXPECT_EQ(SceneField::getNowNoShip(), -1);
    EXPECT_EQ((std::array{Main::shipXs[0], Main::shipYs[0]}), (std::array{28, 30}));
    frames(10);
    shot("landed.png");
}

// A script made by the sample-data tool that opens with the shop, with no text before it, opens the
// shop over the field; backing out ends it.
TEST_F(TownEndToEnd, AToolMadeShopkeeperOpeningWithTheShopDoesNotHang) {
    const plat::ByteArray srt =
        ScrAsm::assemble("    SHOP 0 0 2 10\n", "shop.txt", [](const std::string&) { return std::nullopt; });
    ASSERT_TRUE(Main::startEvent(srt, map().getChr(2, 20), ctrl(), &map()));
    frames(10);
    shot("shop_first.png");
    ASSERT_NE(SceneEvent::snShop->getMenuChoice(), nullptr);
    for (int i = 0; i < 10 && Main::isEvent(); ++i) {
        press(plat::key::F1);
        frames(3);
    }
    EXPECT_FALSE(Main::isEvent());
    EXPECT_EQ(Bamen::getNowScene(), SceneField::get());
}

// The storage keeper: the second companion is left, its club back in the bag, and taken back into
// the reserve.
TEST_F(TownEndToEnd, TheStorageKeeperTakesAndGivesBackACompanion) {
    constexpr int STICK = 10;
    toBrookvale();
    Pal& b = *Main::getPal(1);
    ASSERT_FALSE(Main::isPal(1));
    b.init(Main::getPal(0)->job, "Bo", true);
    Main::setPal(1, true);
    b.flgBtl = false;
    b.setItem(Main::getEquipAt(STICK), STICK);
    const int sticks = Main::getItem(STICK);
    walkTo(20, 13);
    auto onTop = [] { return Bamen::getNowScene() == SceneEvent::snBtl.get() && Bamen::isPause(); };
    auto azk = [] { return std::dynamic_pointer_cast<ThreadAzk>(SceneEvent::snBtl->thread); };
    auto atList = [&](int cd) {
        const bool ok = until([&] {
            TaskMenuNormal* m = azk() ? azk()->getMenu() : nullptr;
            return onTop() && m && m->isAlive() && m->getCd() == cd;
        });
        frames(1);
        return ok;
    };
    std::vector<test::InkLine> lines;
    auto read = [&](const std::string& text) {
        const bool ok = until([&] { return onTop() && shows(text); });
        EXPECT_TRUE(ok) << "waited for \"" << text << "\", saw \"" << shownText() << "\"";
        if (ok) {
            until([] { return SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown(); });
            lines = test::msgLines(screen(), *SceneEvent::sprMsg);
            press(plat::key::ENTER);
        }
        return ok;
    };
    auto toMenu = [&](int row) {
        ASSERT_TRUE(walkInto(DOWN));
        EXPECT_EQ(Main::eveChr, map().getChr(2, 31));
        ASSERT_TRUE(enterUntil([] { return SceneEvent::taskMenu.get() != nullptr; }));
        frames(5);
        for (int i = 0; i < row; ++i) press(plat::key::DOWN);
        press(plat::key::ENTER);
    };
    toMenu(0);
    ASSERT_TRUE(atList(ThreadAzk::CD_AZK));
    shot("storage_list.png");
    press(plat::key::DOWN);
    press(plat::key::ENTER);
    ASSERT_TRUE(until([&] { return onTop() && SceneThread::getMenuConfirm(); }));
    frames(1);
    press(plat::key::ENTER);
    ASSERT_TRUE(read(Game::getString("azk0", {"Bo"}) + "\\n" + Game::getString("azk1", {9})));
    ASSERT_EQ(lines.size(), 2u);  // the deposit and the places left on lines of their own
    EXPECT_TRUE(
        test::lineIs(lines[0], *SceneEvent::sprMsg, Main::game->getGrp(), Game::getString("azk0", {"Bo"})));
    EXPECT_TRUE(
        test::lineIs(lines[1], *SceneEvent::sprMsg, Main::game->getGrp(), Game::getString("azk1", {9})));
    ASSERT_TRUE(read(Game::getString("azkerr0")));
    ASSERT_TRUE(until([this] { return shows("They are in good hands with me."); }));
    EXPECT_EQ(Main::eveSrt->getVal(0), 1);
    EXPECT_FALSE(Main::isPal(1));
    EXPECT_EQ(Main::getItem(STICK), sticks + 1);
    finish();

    toMenu(1);
    ASSERT_TRUE(atList(ThreadAzk::CD_PAL));
    press(plat::key::ENTER);
    ASSERT_TRUE(read(Game::getString("azk2", {"Bo"})));
    ASSERT_TRUE(atList(ThreadAzk::CD_PAL));
    press(plat::key::F1);
    ASSERT_TRUE(until([this] { return shows("They are in good hands with me."); }));
    EXPECT_EQ(Main::eveSrt->getVal(0), 1);
    ASSERT_TRUE(Main::isPal(1));
    EXPECT_EQ(Main::getPal(1)->getName(), "Bo");
    EXPECT_FALSE(Main::getPal(1)->flgBtl);
    EXPECT_EQ(Main::getSuuAzk(), 0);
    finish();
}

// The office keeper's fusion: job 19 wearing a weapon job 20 may not wear absorbs job 5 with an
// experience-halving item; the keeper thanks the party once the office reports work done.
TEST_F(TownEndToEnd, TheOfficeKeepersFusion) {
    constexpr int JOB_SRC = 19, JOB_AITE = 5, JOB_NEW = 20, NO_WEAPON = 57;
    toBrookvale();
    auto put = [](int slot, int job) -> Pal& {
        Pal& p = *Main::getPal(slot);
        const int lv = Main::CHG_JOB.at(size_t(job))[Main::CJ_NEED_LV].asInt();
        p.init(job, "P" + std::to_string(slot), true);
        p.setLv(lv);
        p.exp = p.getExpOfLv(lv);
        Main::setPal(slot, true, true);
        return p;
    };
    Main::initPals();
    Pal& src = put(0, JOB_SRC);
    const int weaponAt = Main::getEquipAt(NO_WEAPON);
    ASSERT_FALSE(Main::okJob(JOB_NEW, NO_WEAPON));
    src.setItem(weaponAt, NO_WEAPON);
    put(1, JOB_AITE);
    Main::setItem(ThreadJob::NO_ITM_EXP_HALF, 3);
    Main::onEne(JOB_NEW, Main::IS_ENE_ENC);
    const int weapons = Main::getItem(NO_WEAPON);

    walkTo(18, 6);
    ASSERT_TRUE(walkInto(RIGHT));
    EXPECT_EQ(Main::eveChr, map().getChr(2, 27));
    ASSERT_TRUE(until([this] { return shows("Welcome to the companion office. What can I do for you?"); }));
    ASSERT_TRUE(enterUntil([] { return SceneEvent::taskMenu.get() != nullptr; }));
    frames(5);
    shot("office_menu.png");
    press(plat::key::ENTER);

    auto job = [] { return std::dynamic_pointer_cast<ThreadJob>(SceneEvent::snBtl->thread); };
    auto onTop = [] { return Bamen::getNowScene() == SceneEvent::snBtl.get() && Bamen::isPause(); };
    auto atList = [&](int cd) {
        const bool ok = until([&] {
            auto th = job();
            TaskMenuNormal* m = th ? th->getMenuPal() : nullptr;
            return onTop() && m && m->isAlive() && m->getCd() == cd;
        });
        frames(1);
        return ok;
    };
    auto read = [&](const std::string& text) {
        const bool ok = until([&] {
            return onTop() && SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown() &&
                   shownText() == text;
        });
        EXPECT_TRUE(ok) << "waited for \"" << text << "\", saw \"" << shownText() << "\"";
        if (ok) press(plat::key::ENTER);
        return ok;
    };
    auto yes = [&](const std::string& text) {
        const bool ok = until([&] {
            const TaskMenu* m = SceneThread::getMenuConfirm();
            return onTop() && m && m->isAlive() && shownText() == text;
        });
        EXPECT_TRUE(ok) << "waited for \"" << text << "\", saw \"" << shownText() << "\"";
        frames(1);
        if (ok) press(plat::key::ENTER);
        return ok;
    };
    auto pick = [&](int from, int pos) {
        for (int i = from; i < pos; ++i) {
            press(plat::key::DOWN);
            frames(2);
        }
        press(plat::key::ENTER);
    };

    // Source row 0, partner row 1, the prediction, then the 248 row and yes twice.
    ASSERT_TRUE(atList(1012));
    pick(0, 0);
    ASSERT_TRUE(read(Game::getString("jb17", {"P0"})));
    ASSERT_TRUE(atList(1013));
    pick(0, 1);
    ASSERT_TRUE(read(Game::getString("jb25", {"P0", "P1"})));
    ASSERT_TRUE(until([&] { return onTop() && job() && job()->getMenuConf(); }));
    frames(1);
    pick(1, 2);
    ASSERT_TRUE(yes(Game::getString("jb27", {Main::NM_ITM[ThreadJob::NO_ITM_EXP_HALF]})));
    const std::string nmNew = Main::getUniqueName(u16::cut(Main::NM_JOB[JOB_NEW], Main::LEN_NM));
    ASSERT_TRUE(read(Game::getString("jb28", {"P0", Main::NM_JOB[JOB_NEW] + "+1"})));
    ASSERT_TRUE(yes(Game::getString("jb30", {"P0", nmNew})));
    ASSERT_TRUE(read(Game::getString("jb31", {"P0", nmNew})));
    ASSERT_TRUE(atList(1012));
    press(plat::key::F1);

    ASSERT_TRUE(until([this] { return shows("Thank you! Your companions are in good hands."); }));
    EXPECT_EQ(Main::eveSrt->getVal(0), 1);
    shot("office_thanks.png");
    // The keeper asks again and keeps her entries until the player leaves (the last one).
    ASSERT_TRUE(enterUntil([this] { return shows("Anything else I can do for you?"); }));
    ASSERT_TRUE(enterUntil([] { return SceneEvent::taskMenu.get() != nullptr; }));
    frames(5);
    for (int i = 0; i < 6; ++i) {
        press(plat::key::DOWN);
        frames(2);
    }
    press(plat::key::ENTER);
    EXPECT_EQ(Main::getPal(0)->job, JOB_NEW);
    EXPECT_EQ(Main::getPal(0)->plus, 1);
    EXPECT_FALSE(Main::isPal(1));
    EXPECT_EQ(Main::getItem(NO_WEAPON), weapons + 1);
    EXPECT_EQ(Main::getItem(ThreadJob::NO_ITM_EXP_HALF), 2);
    finish();
}

// The stall's buy-or-sell choice opens over the live town map, which is drawn every frame: the
// choice stays drawn in front of it, also when Back from the goods list brings it again.
TEST_F(TownEndToEnd, TheStallsChoiceStaysInFrontOfTheLiveMap) {
    toBrookvale();
    walkTo(11, 12);
    ASSERT_TRUE(walkInto(UP));
    ASSERT_TRUE(until([this] { return shows("Fresh herbs and stout sticks! Have a look at the stall."); }));
    SceneShop& shop = *SceneEvent::snShop;
    auto choiceShown = [&] {
        auto m = [&] { return shop.getMenuChoice(); };
        if (!until(
                [&] { return Bamen::getNowScene() == &shop && Bamen::isPause() && m() && m()->isAlive(); }))
            return false;
        // Long after the choice was drawn: the map has been drawn many times since.
        frames(20);
        const LayerMenu& l = *m()->getLayer();
        for (int row = 0; row < 2; ++row)
            if (test::pixelsInCell(l, row, screen(), JGraphics::WHITE) < 20) return false;
        return true;
    };
    press(plat::key::ENTER);
    EXPECT_TRUE(choiceShown());
    shot("shop_choice.png");
    press(plat::key::ENTER);
    ASSERT_TRUE(until([&] { return shop.getMenuItem()->isAlive() && Bamen::isPause(); }));
    frames(2);
    press(plat::key::F1);
    EXPECT_TRUE(choiceShown());
    shot("shop_choice_again.png");
    press(plat::key::F1);
    finish();
}

// A scene that fails in its second update.
struct Failing : Bamen {
    ORV_CLASS(Failing)
    bool update() override {
        if (phase == 1) throw GameError("broken row");
        phase = 1;
        return true;
    }
};

// An error while the stall's goods list is open: the error screen takes the list away, so it is
// neither drawn nor moved by the keys that answer the error screen.
TEST_F(TownEndToEnd, TheErrorScreenTakesTheShopsListAway) {
    toBrookvale();
    walkTo(11, 12);
    ASSERT_TRUE(walkInto(UP));
    ASSERT_TRUE(until([this] { return shows("Fresh herbs and stout sticks! Have a look at the stall."); }));
    SceneShop& shop = *SceneEvent::snShop;
    press(plat::key::ENTER);
    ASSERT_TRUE(
        until([&] { return shop.getMenuChoice() && shop.getMenuChoice()->isAlive() && Bamen::isPause(); }));
    press(plat::key::ENTER);
    TaskMenuNormal& goods = *shop.getMenuItem();
    ASSERT_TRUE(until([&] { return goods.isAlive() && Bamen::isPause(); }));
    frames(2);
    Failing failing;
    failing.start();
    ASSERT_TRUE(until([] { return SceneEvent::sprMsg->isAlive() && !shownText().empty(); }));
    frames(10);
    shot("error_over_shop.png");
    EXPECT_FALSE(goods.isAlive());
    EXPECT_FALSE(goods.getLayer()->isAlive());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(test::pixelsInCell(*goods.getLayer(), row, screen(), JGraphics::WHITE), 0) << row;
    const int pos = goods.getPos();
    press(plat::key::DOWN);
    EXPECT_EQ(goods.getPos(), pos);
    // The error froze the breadcrumb trail; the tests after this one in the same run need it.
    Main::flgSkipLog = false;
}

// The western road from the world into Saltmere, a night at its inn, and the harbour road back.
TEST_F(TownEndToEnd, TheRoadToSaltmereItsInnAndBack) {
    walkTo(16, 12);
    ASSERT_TRUE(walkInto(DOWN));
    ASSERT_TRUE(until([] { return Main::nowMap == MAP_WORLD && !Main::isEvent(); }));
    walkTo(15, 30);
    ASSERT_TRUE(walkInto(DOWN));
    ASSERT_TRUE(until([] { return Main::nowMap == MAP_SALTMERE && ctrl(); }, 60));
    EXPECT_EQ(at(), (std::array{10, 12}));
    EXPECT_EQ(ctrl()->getMuki(), UP);
    // The greeting of the first visit runs on arrival; from here on a save asks for a rating.
    ASSERT_TRUE(until([this] { return shows("Welcome to Saltmere! The Tide Inn is by the east houses."); }));
    shot("saltmere.png");
    finish();
    EXPECT_TRUE(Main::getFlg(16));

    walkTo(16, 6);
    Main::setGold(100);
    const int guests = Main::getSuuAlive();
    ASSERT_GE(guests, 1);
    ASSERT_TRUE(walkInto(UP));
    EXPECT_EQ(Main::eveChr, map().getChr(2, 20));
    ASSERT_TRUE(
        until([this] { return shows("Welcome to the Tide Inn. A bed is 12 gold for each of you."); }));
    shot("saltmere_inn.png");
    ASSERT_TRUE(enterUntil([this] { return shows("Good morning! You look well rested."); }));
    EXPECT_EQ(Main::getGold(), 100 - 12 * guests);
    finish();

    walkTo(10, 12);
    ASSERT_TRUE(walkInto(DOWN));
    ASSERT_TRUE(until([] { return Main::nowMap == MAP_WORLD && ctrl() && !Main::isEvent(); }, 60));
    EXPECT_EQ(at(), (std::array{15, 32}));
    shot("world_from_saltmere.png");
}

}  // namespace
}  // namespace orv
