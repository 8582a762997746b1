// The editor pickers' rules without screens: what a box may hold and where, which monster may
// fight where, and the refusal each broken limit gives, in the order the limits are tested.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Game.h"
#include "Main.h"
#include "Pal.h"
#include "edit/Editor.h"
#include "scene/ThreadEdit.h"
#include "support/PlayState.h"
#include "support/SampleData.h"
#include "support/TableEdit.h"

namespace orv {
namespace {

using Refusal = ThreadEdit::Refusal;

// Roster: 0-3 size 1, 4 size 2, 5 size 3, 6 a job that knows magic 47, 7 job 121 knowing 148.
constexpr int R_BUG = 6, R_MISFIT = 7, R_SIZE2 = 4, R_SIZE3 = 5;
// Items: kind 3 (many boxes allowed), two weapons, one kind-5 item, list prices bent per test.
constexpr int I_MAGIC = 0, I_WEAPON0 = 10, I_WEAPON1 = 11, I_KIND5 = 9, I_ARMOUR = 54;

// Calls the static rules of ThreadEdit directly on an Editor, with no thread or menu running. The
// rules read two places, the editor's floors and the stock and item table in Main, so a case may
// have to prepare both.
class ThreadEditPickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Loaded first because a refusal turns its key into text through these strings.
        Game::loadString((test::sampleAssetRoot() / "xml/110/str_en.xml").string());
        test::loadPlayState();
        for (int s = 0; s < 4; ++s) test::joinPal(s, 5 + s, 10);
        test::joinPal(R_SIZE2, 41, 10);
        test::joinPal(R_SIZE3, 120, 10);
        test::joinPal(R_BUG, 12, 10).setMgc(3, 47, 30);
        test::joinPal(R_MISFIT, 121, 10).setMgc(3, 148, 1);
        // The roster has to be complete before this call. A companion who joins later must be
        // handed to the editor with setPal, as the case with a fifth guard does.
        ed.init();
        while (ed.getSuuFloor() < ThreadEdit::SUU_MAX_FLOOR) ed.addFloor(std::make_unique<Floor>());
        // So many of each are held that the limit on held items stays out of the way; the cases
        // about that limit lower the stock to 2 themselves.
        for (int no : {I_MAGIC, I_WEAPON0, I_WEAPON1, I_KIND5, I_ARMOUR}) Main::setItem(no, 99);
    }
    void TearDown() override { Main::clearData(); }

    Floor& fl(int ix) { return *ed.getFloor(ix); }
    // Writes into the shared item table, not into the editor, so a case that depends on a price
    // sets it first. The prices sit on the edges of the depth rule: 499 goes on floor 1, 500 needs
    // floor 2, 4500 needs floor 10, and 90000 asks for no more than that. A kind-5 item counts 100
    // times its price, so 5 acts as 500.
    void price(int no, int p) {
        Main::INF_ITM[no] = test::withCell(Main::INF_ITM[no], Main::II_PRICE, Cell::num(p));
    }
    // n boxes of item no on floor ix, placed without the rules.
    void boxes(int ix, int n, int no = I_MAGIC) {
        // Going past pickBox lets a case build a full floor or dungeon at once, without earlier
        // rules getting in the way.
        for (int j = 0; j < n; ++j) fl(ix).addItem(EdItem(no));
    }

    Editor ed;
};

TEST_F(ThreadEditPickTest, EachBrokenLimitGivesItsRefusalAndChangesNothing) {
    // One rule check: setUp builds the state, pick makes the choice under test, and after looks at
    // the model, so a refusal that still changed something fails too.
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::function<Refusal()> pick;
        const char* key;  // "" taken
        // The number put into the refusal's text: the limit of 100, or the first floor deep
        // enough. It is -1 where there is none.
        int arg;
        std::function<bool()> after;  // the model after the choice
    };
    // The functions capture the fixture and run in the loop below, not here, so each sees the
    // state that was rebuilt just before it.
    const Case cases[] = {
        // Boxes.
        {"16 on the floor and 100 in the dungeon: the dungeon limit first",
         [&] {
             // 16 and 84 make exactly 100, so the floor limit and the dungeon limit are both
             // reached and the order of the tests decides which is reported.
             boxes(0, 16);
             boxes(1, 84);
         },
         [&] { return ThreadEdit::pickBox(ed, 0, I_MAGIC); }, "ederr4", 100,
         [&] { return ed.getSuuItem() == 100; }},
        {"16 on the floor", [&] { boxes(0, 16); }, [&] { return ThreadEdit::pickBox(ed, 0, I_MAGIC); },
         "ederr5", -1, [&] { return fl(0).getSuuItem() == 16; }},
        {"a third box of an item held twice, on another floor",
         [&] {
             // The two boxes lie on floors 1 and 3 and the third is tried on floor 2, so the count
             // has to cover the whole dungeon.
             Main::setItem(I_MAGIC, 2);
             boxes(0, 1);
             boxes(2, 1);
         },
         [&] { return ThreadEdit::pickBox(ed, 1, I_MAGIC); }, "ederr6", -1,
         [&] { return fl(1).getSuuItem() == 0; }},
        {"the second box of an item held twice",
         [&] {
             // One box is placed and two are held, so the new box just reaches the limit and is
             // taken.
             Main::setItem(I_MAGIC, 2);
             boxes(3, 1);
         },
         [&] { return ThreadEdit::pickBox(ed, 0, I_MAGIC); }, "", -1,
         [&] { return ed.getSuuItemKind(I_MAGIC) == 2; }},
        {"a second weapon anywhere", [&] { boxes(4, 1, I_WEAPON0); },
         [&] { return ThreadEdit::pickBox(ed, 0, I_WEAPON1); }, "ederr7", -1,
         [&] { return fl(0).getSuuItem() == 0; }},
        {"a tenth magic item", [&] { boxes(0, 9); }, [&] { return ThreadEdit::pickBox(ed, 0, I_MAGIC); }, "",
         -1, [&] { return fl(0).getSuuItem() == 10 && fl(0).getItem(9).getItem() == I_MAGIC; }},
        {"price 499 on floor 1", [&] { price(I_ARMOUR, 499); },
         [&] { return ThreadEdit::pickBox(ed, 0, I_ARMOUR); }, "", -1,
         [&] { return fl(0).getSuuItem() == 1; }},
        {"price 500 on floor 1", [&] { price(I_ARMOUR, 500); },
         [&] { return ThreadEdit::pickBox(ed, 0, I_ARMOUR); }, "ederr8", 2,
         [&] { return ed.getSuuItem() == 0; }},
        {"price 500 on floor 2", [&] { price(I_ARMOUR, 500); },
         [&] { return ThreadEdit::pickBox(ed, 1, I_ARMOUR); }, "", -1,
         [&] { return fl(1).getSuuItem() == 1; }},
        {"price 4500 on floor 9", [&] { price(I_ARMOUR, 4500); },
         [&] { return ThreadEdit::pickBox(ed, 8, I_ARMOUR); }, "ederr8", 10,
         [&] { return ed.getSuuItem() == 0; }},
        {"price 4500 on floor 10", [&] { price(I_ARMOUR, 4500); },
         [&] { return ThreadEdit::pickBox(ed, 9, I_ARMOUR); }, "", -1,
         [&] { return fl(9).getSuuItem() == 1; }},
        {"far above 4500 still needs floor 10 only", [&] { price(I_ARMOUR, 90000); },
         [&] { return ThreadEdit::pickBox(ed, 9, I_ARMOUR); }, "", -1,
         [&] { return fl(9).getSuuItem() == 1; }},
        {"kind 5 buys at 100 times its list price", [&] { price(I_KIND5, 5); },
         [&] { return ThreadEdit::pickBox(ed, 0, I_KIND5); }, "ederr8", 2,
         [&] { return ed.getSuuItem() == 0; }},
        // Guards.
        {"sizes 2 and 3, then 1",
         [&] {
             // Sizes 2 and 3 make 5, and one more guard of size 1 would make 6.
             boxes(0, 1);
             fl(0).getItem(0).addEne(R_SIZE2);
             fl(0).getItem(0).addEne(R_SIZE3);
         },
         [&] { return ThreadEdit::pickGuard(ed, fl(0).getItem(0), 0); }, "ederr11", -1,
         [&] { return fl(0).getItem(0).getSuuEne() == 2; }},
        {"four of size 1",
         [&] {
             boxes(0, 1);
             // Three are placed directly and the fourth goes through the rule, which is the last
             // one that fits.
             for (int m : {0, 1, 2}) fl(0).getItem(0).addEne(m);
         },
         [&] { return ThreadEdit::pickGuard(ed, fl(0).getItem(0), 3); }, "", -1,
         [&] { return fl(0).getItem(0).getSuuEne() == 4; }},
        {"a fifth guard, all of size 1",
         [&] {
             // Five guards of size 1 add up to 5, the same sum that sizes 2 and 3 reach in one
             // box, yet the fifth is refused. The sum of sizes alone does not decide.
             boxes(0, 1);
             for (int m : {0, 1, 2, 3}) fl(0).getItem(0).addEne(m);
             // The roster from SetUp ends at slot 7, so a further companion of size 1 is joined
             // and then passed to the editor.
             test::joinPal(8, 9, 10);
             ed.setPal(8, 8);
         },
         [&] { return ThreadEdit::pickGuard(ed, fl(0).getItem(0), 8); }, "ederr11", -1,
         [&] { return fl(0).getItem(0).getSuuEne() == 4; }},
        {"a monster on the lists of floors 1 and 3",
         [&] {
             // The box is on floor 2, while the monster is listed on the floors above and below
             // it, so the rule must look at all floors' lists.
             boxes(1, 1);
             fl(0).addEne(2);
             fl(2).addEne(2);
         },
         [&] { return ThreadEdit::pickGuard(ed, fl(1).getItem(0), 2); }, "ederr10", -1,
         [&] { return fl(1).getItem(0).getSuuEne() == 0; }},
        {"a monster guarding another box",
         [&] {
             boxes(0, 2);
             fl(0).getItem(1).addEne(1);
         },
         [&] { return ThreadEdit::pickGuard(ed, fl(0).getItem(0), 1); }, "ederr10", -1,
         [&] { return fl(0).getItem(0).getSuuEne() == 0; }},
        {"a guard chosen again leaves its box",
         [&] {
             // A guard already in this very box must be removed, not refused as busy; monster 2
             // then moves up to position 0.
             boxes(0, 1);
             fl(0).getItem(0).addEne(1);
             fl(0).getItem(0).addEne(2);
         },
         [&] { return ThreadEdit::pickGuard(ed, fl(0).getItem(0), 1); }, "", -1,
         [&] { return fl(0).getItem(0).getSuuEne() == 1 && fl(0).getItem(0).getEne(0) == 2; }},
        {"a job knowing magic 47 as a guard", [&] { boxes(0, 1); },
         [&] { return ThreadEdit::pickGuard(ed, fl(0).getItem(0), R_BUG); }, "ederr0", -1,
         [&] { return fl(0).getItem(0).getSuuEne() == 0; }},
        // Encounter lists.
        {"a guard as an encounter monster",
         [&] {
             // The mirror of the guard rule: a monster guarding a box on floor 4 cannot be listed
             // on floor 1.
             boxes(3, 1);
             fl(3).getItem(0).addEne(1);
         },
         [&] { return ThreadEdit::pickEnc(ed, fl(0), 1); }, "ederr1", -1,
         [&] { return fl(0).getSuuEne() == 0; }},
        {"a 21st encounter monster",
         [&] {
             // The list takes plain roster numbers, so 0 to 19 can fill it although fewer
             // companions exist.
             for (int m = 0; m < 20; ++m) fl(0).addEne(m);
             // Slot 20 needs a real companion, because choosing an empty slot does nothing and
             // would never get to the limit.
             auto p = std::make_unique<Pal>();
             p->init(5, "X", true);
             ed.setPal(20, std::move(p));
         },
         [&] { return ThreadEdit::pickEnc(ed, fl(0), 20); }, "ederr2", -1,
         [&] { return fl(0).getSuuEne() == 20; }},
        {"the job knowing magic 47", [] {}, [&] { return ThreadEdit::pickEnc(ed, fl(0), R_BUG); }, "ederr0",
         -1, [&] { return fl(0).getSuuEne() == 0; }},
        {"job 121 may know 148", [] {}, [&] { return ThreadEdit::pickEnc(ed, fl(0), R_MISFIT); }, "", -1,
         [&] { return fl(0).ariEne(R_MISFIT) == 0; }},
        {"the same monster on a second floor", [&] { fl(1).addEne(2); },
         [&] { return ThreadEdit::pickEnc(ed, fl(0), 2); }, "", -1, [&] { return fl(0).ariEne(2) == 0; }},
        {"a listed monster chosen again leaves the list",
         [&] {
             fl(0).addEne(2);
             fl(0).addEne(3);
         },
         [&] { return ThreadEdit::pickEnc(ed, fl(0), 2); }, "", -1,
         [&] { return fl(0).getSuuEne() == 1 && fl(0).getEne(0) == 3; }},
        {"a roster index without a companion does nothing", [] {},
         [&] { return ThreadEdit::pickEnc(ed, fl(0), 15); }, "", -1, [&] { return fl(0).getSuuEne() == 0; }},
        {"a companion let go since does nothing", [&] { Main::getPal(3)->clear(); },
         [&] { return ThreadEdit::pickGuard(ed, (boxes(0, 1), fl(0).getItem(0)), 3); }, "", -1,
         [&] { return fl(0).getItem(0).getSuuEne() == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is rebuilt by hand between cases, since the framework does so only once per
        // test. The first round discards the state the framework prepared, and the last case is
        // left to its own TearDown.
        TearDown();
        SetUp();
        c.setUp();
        const Refusal r = c.pick();
        EXPECT_EQ(r.key, c.key);
        EXPECT_EQ(r.arg, c.arg);
        EXPECT_TRUE(c.after());
        // Text is asked for only when the choice was refused; a choice that was taken has nothing
        // to tell.
        if (r.refused()) {
            EXPECT_FALSE(r.text().empty());
        }
    }
}

// The refusals are made by hand, so this checks only that the number reaches the text, whatever
// rule produced it.
TEST_F(ThreadEditPickTest, RefusalTextsCarryTheirArgument) {
    const Refusal all{"ederr4", 100}, deep{"ederr8", 2};
    EXPECT_NE(all.text().find("100"), std::string::npos);
    EXPECT_NE(deep.text().find('2'), std::string::npos);
}

TEST_F(ThreadEditPickTest, OfferedItemsFollowThePlayersListsAndSkipWhatCannotGo) {
    // Clears what SetUp put in stock, so that the expected list depends only on the items set
    // here.
    for (int no = 0; no < Main::SUU_KIND_ITEM; ++no) Main::setItem(no, 0);
    Main::isGetItm.fill(false);
    // Held: a weapon, two magic items, an armour piece, a reserved armour piece (244), a free item
    // (price 0) and an item of list 6 (kind 6).
    for (int no : {I_WEAPON1, 5, 1, I_ARMOUR, 244, 30, 31}) Main::setItem(no, 1);
    // Obtained once, none held now.
    Main::setItem(I_WEAPON0, 1);
    // Going from 1 to 0 leaves the item obtained but not held, and it must not be offered.
    Main::setItem(I_WEAPON0, 0);
    // The player's lists are built from the stock, so they are set up and sorted only after the
    // stock is final.
    Main::initSortItem();
    for (int k = 0; k < Main::SUU_ITM_SORT; ++k) Main::sortItem(k);
    // List 0 by price (1 costs 30, 5 costs 40), then the weapons, then armour.
    EXPECT_EQ(ThreadEdit::getOfferItems(), (std::vector<int>{1, 5, I_WEAPON1, I_ARMOUR}));

    // The items stay marked as obtained here and only the counts drop to zero, so the empty result
    // comes from nothing being held.
    for (int no = 0; no < Main::SUU_KIND_ITEM; ++no) Main::setItem(no, 0);
    Main::initSortItem();
    EXPECT_TRUE(ThreadEdit::getOfferItems().empty()) << "nothing held, nothing offered";
}

}  // namespace
}  // namespace orv
