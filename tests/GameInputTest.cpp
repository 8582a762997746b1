// The text input box over the game view: opening, the pad's Enter, closing once, the focus and
// the trace line.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Game.h"
#include "ListenerInput.h"
#include "Main.h"
#include "Stage.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

// Keeps every text it is given, so the size of the list tells how often the box was closed.
struct Lis : ListenerInput {
    std::vector<std::string> got;
    void endInput(const std::string& text) override { got.push_back(text); }
};

TEST(GameInput, PadEnterClosesTheBoxOnceAndTheViewGetsTheFocusBack) {
    test::FrameDriver fd;
    plat::Stage& st = fd.loop().stage();
    Lis lis;
    Game::startInput(&lis, "Ann", 8, 20, 24);
    plat::TextField* box = Game::getInputBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Game::isInput);
    EXPECT_EQ(st.focus(), box);
    EXPECT_EQ(box->parent(), &fd.game());
    // The position is given in view units and doubled for the box: 20 and 24 become 40 and 48.
    EXPECT_EQ(box->x, 40);
    EXPECT_EQ(box->y, 48);
    // Typed text goes to whatever has the focus. It lands behind "Ann", so the caret starts at the
    // end of the default text.
    st.dispatchText("a");
    fd.key(0, true);
    fd.frame(3);  // held for three frames: only the fresh press counts
    EXPECT_EQ(lis.got, std::vector<std::string>{"Anna"});
    EXPECT_FALSE(Game::isInput);
    EXPECT_EQ(box->parent(), nullptr);
    // The cast picks the game's Container base, so both sides are the same pointer type.
    EXPECT_EQ(st.focus(), static_cast<plat::Container*>(&fd.game()));
    Game::stopInput();  // closed already: the listener is not called again
    EXPECT_EQ(lis.got.size(), 1u);
}

TEST(GameInput, EnterOnTheBoxClosesItAndTypingIsLimitedButSetMojiIsNot) {
    test::FrameDriver fd;
    plat::Stage& st = fd.loop().stage();
    Lis lis;
    Game::startInput(&lis, std::string(20, 'd'), 18, 20, 24);
    EXPECT_EQ(Game::getMoji(), std::string(20, 'd'));  // a longer default is shown whole
    Game::setMoji("");
    // Twenty characters are typed against a limit of 18, so the "s" and the quotation mark are
    // dropped. setMoji() goes past that limit check.
    st.dispatchText("abcdefghijklmnopqrs\"");
    EXPECT_EQ(Game::getMoji(), "abcdefghijklmnopqr");
    Game::setMoji("with \"quotes\"");
    EXPECT_EQ(Game::getMoji(), "with \"quotes\"");
    plat::KeyEvent enter;
    enter.code = plat::key::ENTER;
    st.dispatchKey(enter);
    // The second Enter finds the box closed and must not report the text again.
    st.dispatchKey(enter);
    EXPECT_EQ(lis.got, std::vector<std::string>{"with \"quotes\""});
}

TEST(GameInput, SecondStartReplacesListenerAndTextAndTheTraceOmitsTheText) {
    test::FrameDriver fd(std::map<std::string, std::string>{{"trace", "true"}});
    Lis first, second;
    Game::startInput(&first, "SECRETCODE", 18, 20, 24);
    // Starting again while the box is open drops the first listener without a call, so just the
    // second one hears of the closing.
    Game::startInput(&second, "x", 18, 20, 24);
    EXPECT_EQ(Game::getMoji(), "x");
    Game::stopInput();
    EXPECT_TRUE(first.got.empty());
    EXPECT_EQ(second.got, std::vector<std::string>{"x"});
    std::vector<std::string> lines;
    for (const std::string& t : fd.host().traces)
        if (t.rfind("Game#startInput", 0) == 0) lines.push_back(t);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Game#startInput defo.length=10", "Game#startInput defo.length=1"}));
    // Typed text can be private, so the trace may give its length but no part of it, in any line.
    for (const std::string& t : fd.host().traces) EXPECT_EQ(t.find("SECRET"), std::string::npos);
}

}  // namespace
}  // namespace orv
