// The shop through its script commands on the real field: buy quantities and limits, sell prices
// and the rebuilt sell list, the result bits, and equipping a purchase at once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Bamen.h"
#include "ByteArray.h"
#include "Game.h"
#include "Layer.h"
#include "Main.h"
#include "Pal.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "Softkey.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneShop.h"
#include "scene/SceneThread.h"
#include "scene/ThreadEquip.h"
#include "srt/ScrAsm.h"
#include "support/MenuOnScreen.h"
#include "support/ScreenPlay.h"
#include "support/TextSupport.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv {
namespace {

using namespace test;

// Item numbers, used as operands of the script commands, as codes of the goods rows and as indexes
// for the counts held.
constexpr int HERB = 0, ANTIDOTE = 2, TRAP = 8, STICK = 10, BEAD = 31, SEED = 32, PLAIN = 20;

// A test opens the shop with a line of script and then walks from the choice to the goods list to
// the quantity list. The at...() helpers both check the screen and wait for it, so keys should
// follow only a successful one.
struct Shop : ScreenPlay {
    void SetUp() override {
        // The base set-up comes first; the tests then set their own counts on top of what
        // initItems() leaves.
        ScreenPlay::SetUp();
        Main::initItems();
    }
    // Dereferences the shop scene, so it may be called only once the scene exists.
    static SceneShop& shop() { return *SceneEvent::snShop; }
    static bool waiting(const Bamen* sn) { return Bamen::getNowScene() == sn && Bamen::isPause(); }
    // The menu m() while it takes input on the shop.
    bool at(const std::function<TaskMenuNormal*()>& m) {
        // The getter runs again on every frame, because the shop replaces its menus, for example
        // the list after a sale. A pointer fetched once could belong to a menu that is gone.
        const bool ok = until([&] {
            TaskMenuNormal* t = m();
            return waiting(&shop()) && t && t->isAlive();
        });
        // One more frame after the menu shows up, so that it is ready for the next key.
        if (ok) play.frame();
        return ok;
    }
    bool atChoice() {
        return at([] { return shop().getMenuChoice(); });
    }
    bool atList() {
        return at([] { return shop().getMenuItem(); });
    }
    bool atSuu() {
        return at([] { return shop().getMenuSuu(); });
    }
    std::shared_ptr<ThreadEquip> equipScreen() {
        // The sub scene itself must exist. Null comes back when it has no thread or a thread of
        // another type, which a later test uses as the sign that no equip screen opened.
        return std::dynamic_pointer_cast<ThreadEquip>(shop().getSub()->thread);
    }
    bool atEquip() {
        // Waits on the shop's sub scene and not on the shop, since the equip screen runs there.
        const bool ok = until([&] {
            auto t = equipScreen();
            return waiting(shop().getSub()) && t && t->getMenu() && t->getMenu()->isAlive();
        });
        if (ok) play.frame();
        return ok;
    }
    // The codes mean item numbers in the goods lists and numbers of pieces in the quantity list. A
    // null menu gives an empty vector.
    static std::vector<int> cds(TaskMenuNormal* m) {
        std::vector<int> out;
        for (int i = 0; m && i < m->getSuuItem(); ++i) out.push_back(m->getItemPos(i)->getCd());
        return out;
    }
    // The command writes its result to variable 6. The scripts set it to 9 beforehand, so a result
    // of 0 can be told from a variable that was never written.
    int var6() const { return root->getVal(6); }
};

// The result is a set of bits: 1 once something was bought, 2 once something was sold, 3 for both.
TEST_F(Shop, BuyingTwiceAndSellingGiveTheBitsAndThePrices) {
    Main::setGold(3000);
    Main::setItem(TRAP, 2);
    open("SET_VAL 6 9\nSHOP 6 " + std::to_string(SEED) + " 2 " + std::to_string(BEAD));
    ASSERT_TRUE(atChoice());
    play.tap(KEY_ENTER);
    ASSERT_TRUE(atList());
    EXPECT_EQ(cds(shop().getMenuItem()), (std::vector<int>{SEED, ANTIDOTE, BEAD}));
    // The seed of price 8 is a kind-5 item: 800 a piece, 3000 gold reach three.
    ASSERT_EQ(Main::getBuyPrice(SEED), 800);
    pick(0);
    ASSERT_TRUE(atSuu());
    EXPECT_EQ(cds(shop().getMenuSuu()), (std::vector<int>{1, 2, 3}));
    // Row 1 of the quantity list stands for two pieces.
    pick(1);
    ASSERT_TRUE(read(Game::getString("thank")));
    ASSERT_TRUE(atList());
    // Two seeds cost 1600, and 3000 - 1600 leaves 1400.
    EXPECT_EQ(Main::getGold(), 1400);
    EXPECT_EQ(Main::getItem(SEED), 2);
    EXPECT_EQ(shop().getResult(), 1);
    // The list has kept its cursor on the seed, so one DOWN reaches the antidote, of which one
    // piece is bought for 10.
    play.tap(KEY_DOWN);
    play.tap(KEY_ENTER);
    ASSERT_TRUE(atSuu());
    play.tap(KEY_ENTER);
    ASSERT_TRUE(read(Game::getString("thank")));
    ASSERT_TRUE(atList());
    // A second purchase sets the same bit again; nothing is added up.
    EXPECT_EQ(shop().getResult(), 1);
    // Back to the choice, then selling: the seed sells at 8 x 3 / 4 = 6, without the kind's factor.
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(atChoice());
    play.tap(KEY_DOWN);
    play.tap(KEY_ENTER);
    ASSERT_TRUE(atList());
    const std::vector<int> sell = cds(shop().getMenuItem());
    ASSERT_EQ(sell.size(), 3u);
    // The test does not rely on the order of the sell list but searches for the seed. The ASSERT
    // below it catches the past-the-end index of a failed search.
    const size_t seedRow = std::find(sell.begin(), sell.end(), SEED) - sell.begin();
    ASSERT_LT(seedRow, sell.size());
    pick(static_cast<int>(seedRow));
    ASSERT_TRUE(atSuu());
    // Everything held first, counting down.
    EXPECT_EQ(cds(shop().getMenuSuu()), (std::vector<int>{2, 1}));
    // Row 1 of {2, 1} is a single piece, so one seed is sold and one is kept.
    pick(1);
    ASSERT_TRUE(read(Game::getString("thank")));
    ASSERT_TRUE(atList());
    // 1400 less 10 for the antidote plus 6 for the seed makes 1396.
    EXPECT_EQ(Main::getGold(), 1400 - 10 + 6);
    EXPECT_EQ(shop().getResult(), 3);
    // The first Back leads from the list to the choice, the second closes the shop and lets the
    // script end.
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(atChoice());
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(var6(), 3);
}

TEST_F(Shop, QuantityListsStopAtTheGoldAndAtNinetyNine) {
    // `want` is the exact quantity list for the gold and the count held: 25 gold pay for two
    // antidotes, 98 held leave room for one, and 10 gold are just enough for one.
    struct Case {
        int gold, held, no;
        std::vector<int> want;
    };
    // The antidote costs 10; the plain row has no price at all.
    const Case cases[] = {
        {25, 0, ANTIDOTE, {1, 2}},
        {25, 98, ANTIDOTE, {1}},
        {10, 0, ANTIDOTE, {1}},
        {100, 0, PLAIN, {}},
    };
    // A price of 0 must give an empty list, not an unlimited one.
    ASSERT_EQ(Main::getBuyPrice(PLAIN), 0);
    for (const Case& c : cases) {
        Main::setGold(c.gold);
        // Set in every round, because the 98 held in the second case would otherwise carry over
        // into the third.
        Main::setItem(c.no, c.held);
        // BUY opens the goods list directly, without the choice between buying and selling, so a
        // single Back ends it.
        open("SET_VAL 6 9\nBUY 6 " + std::to_string(c.no));
        ASSERT_TRUE(atList());
        play.tap(KEY_ENTER);
        ASSERT_TRUE(atSuu()) << c.gold << " " << c.held;
        EXPECT_EQ(cds(shop().getMenuSuu()), c.want) << c.gold << " " << c.held;
        // An empty list takes nothing but Back.
        if (c.want.empty()) play.tap(KEY_ENTER);
        // Each round backs out without buying, so the result must be 0 and the gold untouched.
        play.tap(KEY_SOFT1);
        ASSERT_TRUE(atList());
        play.tap(KEY_SOFT1);
        ASSERT_TRUE(ended());
        EXPECT_EQ(var6(), 0);
        EXPECT_EQ(Main::getGold(), c.gold);
    }
}

// The two refusals differ: a price out of reach is ignored silently, while a full count is
// answered with a message.
TEST_F(Shop, GoodsOutOfReachOrAtNinetyNineBuyNothing) {
    Main::setGold(9);
    Main::setItem(HERB, Main::MAX_SUU_ITEM);
    open("SET_VAL 6 9\nBUY 6 " + std::to_string(ANTIDOTE) + " " + std::to_string(HERB));
    ASSERT_TRUE(atList());
    // One gold short: Enter does nothing.
    play.tap(KEY_ENTER);
    // A few frames give a wrongly opened quantity list time to appear before its absence is
    // checked.
    play.frame(5);
    EXPECT_EQ(shop().getMenuSuu(), nullptr);
    EXPECT_TRUE(shop().getMenuItem()->isAlive());
    play.tap(KEY_DOWN);
    play.tap(KEY_ENTER);
    ASSERT_TRUE(read(Game::getString("motezu")));
    ASSERT_TRUE(atList());
    EXPECT_EQ(shop().getMenuSuu(), nullptr);
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(var6(), 0);
    EXPECT_EQ(Main::getItem(HERB), Main::MAX_SUU_ITEM);
}

// One sale checks three things: a row sold out disappears, an unsellable row stays, and the gold
// stops at its maximum.
TEST_F(Shop, TheSellListShrinksUnsellableRowsStayAndTheGoldIsCapped) {
    // The bead (price 1) cannot be sold; the antidote is the last row.
    Main::setItem(BEAD, 1);
    Main::setItem(ANTIDOTE, 2);
    // Room for three gold only. The two antidotes bring in more than that, so the sum has to stop
    // at MAX_GOLD.
    Main::setGold(Main::MAX_GOLD - 3);
    open("SET_VAL 6 9\nSELL 6");
    ASSERT_TRUE(atList());
    const std::vector<int> rows = cds(shop().getMenuItem());
    ASSERT_EQ(rows.size(), 2u);
    // The bead may be in either row; the key that leads to the antidote is chosen to match.
    const int beadRow = rows[0] == BEAD ? 0 : 1;
    pick(beadRow);
    play.frame(5);
    EXPECT_EQ(shop().getMenuSuu(), nullptr) << "an unsellable row does nothing";
    ASSERT_TRUE(atList());
    play.tap(beadRow == 0 ? KEY_DOWN : KEY_UP);
    play.tap(KEY_ENTER);
    ASSERT_TRUE(atSuu());
    // The quantity list opens on everything held, so Enter sells both antidotes and their row goes
    // away.
    play.tap(KEY_ENTER);
    ASSERT_TRUE(read(Game::getString("thank")));
    ASSERT_TRUE(atList());
    EXPECT_EQ(Main::getGold(), Main::MAX_GOLD);
    EXPECT_EQ(cds(shop().getMenuItem()), (std::vector<int>{BEAD}));
    // The cursor must not stay on a row the shorter list no longer has.
    EXPECT_EQ(shop().getMenuItem()->getPos(), 0);
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
    // Only the selling bit is set, as nothing was bought.
    EXPECT_EQ(var6(), 2);

    // Nothing to sell: an empty list, "nashi" on top, only Back.
    Main::setItem(BEAD, 0);
    open("SET_VAL 6 9\nSELL 6");
    ASSERT_TRUE(atList());
    EXPECT_EQ(shop().getMenuItem()->getSuuItem(), 0);
    // -1 stands for no item: the empty list has none to show.
    EXPECT_EQ(Main::noItmPaint, -1);
    play.tap(KEY_ENTER);
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(var6(), 0);
}

TEST_F(Shop, WornPiecesAreNotForSale) {
    Pal& a = *Main::getPal(0);
    ASSERT_TRUE(Main::okJobPal(0, STICK));
    // Puts the stick on the companion without touching the count held. The one piece counted next
    // is a separate one, so the quantity list must offer 1 and not 2.
    a.setItem(Main::getEquipAt(STICK), STICK);
    Main::setItem(STICK, 1);
    open("SET_VAL 6 9\nSELL 6");
    ASSERT_TRUE(atList());
    EXPECT_EQ(cds(shop().getMenuItem()), (std::vector<int>{STICK}));
    play.tap(KEY_ENTER);
    ASSERT_TRUE(atSuu());
    EXPECT_EQ(cds(shop().getMenuSuu()), (std::vector<int>{1}));
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(atList());
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
}

// The companion's weapon is held 99 times already: the bought one cannot take its place, the
// screen says so, nothing changes and the list takes keys again.
TEST_F(Shop, ABoughtWeaponCannotReplaceOneHeldNinetyNineTimes) {
    // Looks among the first 60 items for another one worn in the same place as the stick, instead
    // of relying on a fixed number. The ASSERT after the loop stops the test if there is none.
    const int at = Main::getEquipAt(STICK);
    int worn = -1;
    for (int no = 0; no < 60 && worn < 0; ++no)
        if (no != STICK && Main::getEquipAt(no) == at) worn = no;
    ASSERT_GE(worn, 0);
    Pal& a = *Main::getPal(0);
    a.setItem(at, worn);
    // Taking this piece off would return it to a count already at 99, so the exchange has to be
    // refused.
    Main::setItem(worn, 99);
    // Companion 0 must be the only one who can wear the stick, so that Enter on the first row
    // means that companion.
    ASSERT_EQ(Main::getPalsOkJob(STICK), std::vector<int>{0});
    Main::setGold(1000);
    open("SET_VAL 6 9\nBUY 6 " + std::to_string(STICK));
    ASSERT_TRUE(atList());
    play.tap(KEY_ENTER);
    ASSERT_TRUE(atSuu());
    play.tap(KEY_ENTER);
    ASSERT_TRUE(readLines({Game::getString("thank"), Game::getString("whoequip")}));
    ASSERT_TRUE(atEquip());
    play.tap(KEY_ENTER);
    ASSERT_TRUE(read(Game::getString("motezu")));
    // The equip screen is still open after the refusal and takes keys again. The bought stick
    // stays among the items held.
    ASSERT_TRUE(atEquip());
    EXPECT_EQ(a.getItem(at), worn);
    EXPECT_EQ(Main::getItem(worn), 99);
    EXPECT_EQ(Main::getItem(STICK), 1);
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(atList());
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
}

TEST_F(Shop, ABoughtWeaponGoesOnTheCompanionsOneAfterAnother) {
    // Two companions who may wear the stick; three bought.
    Main::getPal(0)->setItem(Main::getEquipAt(STICK), -1);
    // The second companion gets the first one's job and so may wear the same weapon. It is filled
    // in before setPal() makes it a member.
    Pal& b = *Main::getPal(1);
    b.init(Main::getPal(0)->job, "B", true);
    Main::setPal(1, true);
    ASSERT_EQ(Main::getPalsOkJob(STICK), (std::vector<int>{0, 1}));
    Main::setGold(1000);
    open("SET_VAL 6 9\nBUY 6 " + std::to_string(STICK));
    ASSERT_TRUE(atList());
    play.tap(KEY_ENTER);
    ASSERT_TRUE(atSuu());
    // Row 2 of the quantity list means three pieces.
    pick(2);
    // Thanks, and the equip question on a line of its own.
    ASSERT_TRUE(readLines({Game::getString("thank"), Game::getString("whoequip")}));
    ASSERT_TRUE(atEquip());
    EXPECT_EQ(equipScreen()->getPals(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Main::noItmPaint, STICK);
    {
        // The equip screen covers the goods list: nothing of the list blinks through, only the
        // equip list's own cursor moves.
        play.frame(2);
        // A copy of the whole screen, which each of the next 40 frames is compared with. The row
        // under the cursor is left out, because only there may the picture change.
        const plat::Bitmap covered = play.screen();
        EXPECT_FALSE(writePng(covered, "shop_equip_after_purchase.png").empty());
        const TaskMenuNormal& list = *equipScreen()->getMenu();
        for (int i = 0; i < 40; ++i) {
            play.frame();
            ASSERT_EQ(changedOutside(covered, play.screen(), list, list.getPos()), 0) << "frame " << i;
        }
    }
    const int at = Main::getEquipAt(STICK);
    // Companion 0 wore nothing in this place, so no piece comes back and the three held become
    // two.
    play.tap(KEY_ENTER);
    ASSERT_TRUE(atEquip());
    EXPECT_EQ(Main::getPal(0)->getItem(at), STICK);
    EXPECT_EQ(Main::getItem(STICK), 2);
    // Wearing it again returns the worn piece: the count stays.
    play.tap(KEY_ENTER);
    ASSERT_TRUE(atEquip());
    EXPECT_EQ(Main::getItem(STICK), 2);
    // The second companion takes another piece, which leaves one. With a piece left the screen
    // stays open, and the test has to leave it with Back.
    play.tap(KEY_DOWN);
    play.tap(KEY_ENTER);
    ASSERT_TRUE(atEquip());
    EXPECT_EQ(b.getItem(at), STICK);
    EXPECT_EQ(Main::getItem(STICK), 1);
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(atList());
    EXPECT_EQ(shop().getMenuSuu(), nullptr);
    // Leaving the equip screen must also remove its detail sprite, or it would stay over the goods
    // list.
    EXPECT_FALSE(ThreadEquip::sprDetail->isAlive());
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(var6(), 1);

    // One piece bought and put on ends the screen at once.
    b.setItem(at, -1);
    // No stick is left over, so the purchase that follows gives exactly one.
    Main::setItem(STICK, 0);
    open("SET_VAL 6 9\nBUY 6 " + std::to_string(STICK));
    ASSERT_TRUE(atList());
    play.tap(KEY_ENTER);
    ASSERT_TRUE(atSuu());
    play.tap(KEY_ENTER);
    // Thanks, and the equip question on a line of its own.
    ASSERT_TRUE(readLines({Game::getString("thank"), Game::getString("whoequip")}));
    ASSERT_TRUE(atEquip());
    play.tap(KEY_DOWN);
    play.tap(KEY_ENTER);
    // The goods list comes back without a Back key, because the last piece has been put on.
    ASSERT_TRUE(atList());
    EXPECT_EQ(b.getItem(at), STICK);
    EXPECT_EQ(Main::getItem(STICK), 0);
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
}

TEST_F(Shop, EquipmentNobodyMayWearBringsOnlyTheThanks) {
    constexpr int NO_WEAPON = 57, JOB = 20;
    ASSERT_FALSE(Main::okJob(JOB, NO_WEAPON));
    // The only companion gets a job that may not wear this weapon, as the ASSERT above has
    // checked.
    Main::getPal(0)->init(JOB, "A", true);
    // The gold is exactly the price, so one piece is the most that can be bought.
    Main::setGold(Main::getBuyPrice(NO_WEAPON));
    open("SET_VAL 6 9\nBUY 6 " + std::to_string(NO_WEAPON));
    ASSERT_TRUE(atList());
    play.tap(KEY_ENTER);
    ASSERT_TRUE(atSuu());
    play.tap(KEY_ENTER);
    ASSERT_TRUE(read(Game::getString("thank")));
    ASSERT_TRUE(atList());
    // The shop's sub scene must hold no equip thread: with nobody to wear the weapon, the question
    // is left out.
    EXPECT_EQ(equipScreen(), nullptr);
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(var6(), 1);
}

TEST_F(Shop, GoodsCountsComeFromTheCommand) {
    Script s(16, 16, 16);
    plat::ByteArray code = ScrAsm::assemble("SHOP 6 1 2 3", "fixture", nullptr);
    ASSERT_TRUE(s.setByData(code));
    // After variable 6 come three goods. The assembler puts their number in front of them, and
    // that is argument 1.
    EXPECT_EQ(s.getScrCmnd(0)->getArg(1), 3);
    // A negative count byte lists no goods: an empty list, only Back.
    plat::ByteArray b;
    // Written byte by byte, because the assembler counts the goods itself and would not produce a
    // negative count. The order is the command as a short, then the variable, then the count.
    b.writeShort(ScrCmnd::ASRT_BUY);
    b.writeByte(6);
    b.writeByte(-3);
    // Kept in the fixture's `root`, since startEventSrt() below receives a bare pointer: the
    // script has to live while the event runs, and its variable is read at the end.
    root = std::make_unique<Script>(16, 16, 16);
    ASSERT_TRUE(root->setByData(b));
    Main::startEventSrt(root.get(), nullptr, SceneField::chrControl, SceneField::getMap());
    // One step by hand, so that the command has run before atList() asks for the shop.
    Main::step1();
    ASSERT_TRUE(atList());
    EXPECT_EQ(shop().getMenuItem()->getSuuItem(), 0);
    play.tap(KEY_ENTER);
    play.tap(KEY_SOFT1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(root->getVal(6), 0);
}

}  // namespace
}  // namespace orv
