// The message text layer on exact metrics (every character 10 logical pixels wide, lines 16 apart):
// set-up inserts, wrapping, pages, step budgets and the drawing escapes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameData.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "edit/Editor.h"
#include "layer/LayerMsg.h"
#include "support/FakeText.h"
#include "support/FrameDriver.h"
#include "support/SampleData.h"

namespace orv {
namespace {

// Records each coloured run (the black shadow before it is left out) with its colour and place.
struct RunText : test::FakeText {
    JGraphics* g = nullptr;
    struct Run {
        std::string text;
        int col;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;
    const plat::TextMask* render(const plat::FontSpec& f, std::string_view t) override {
        if (g->getTextColor() != JGraphics::BLACK) runs.push_back({std::string(t), g->getTextColor()});
        return FakeText::render(f, t);
    }
};

std::ostream& operator<<(std::ostream& o, const RunText::Run& r) {
    return o << '"' << r.text << "\"/" << std::hex << r.col;
}

constexpr int W = JGraphics::WHITE;
constexpr int Y = JGraphics::YELLOW;

struct Msg : ::testing::Test {
    JGraphics g{240, 240};
    RunText text;
    plat::TextEngine* saved = nullptr;
    LayerMsg m;
    void SetUp() override {
        saved = plat::env().text;
        plat::env().text = &text;
        text.g = &g;
        Layer::make(50);
        Main::msgSource = {};
        Main::playerNm = "Tavi";
        Main::editor = std::make_unique<Editor>();
        g.setColor(JGraphics::BLACK);
        g.fillRect(0, 0, 240, 240);
    }
    void TearDown() override {
        plat::env().text = saved;
        Main::msgSource = {};
        Main::playerNm.clear();
        Main::editor.reset();
    }
    // 10 characters a line, three lines a page.
    void show(const std::string& s, int spd) {
        m.initMsg(s, 0, 0, 100, 50);
        m.start();
        m.startMsg(spd);
    }
    int stepCd() {
        text.runs.clear();
        m.setAddPaint(true);
        Layer::paintSprite(&g);
        return m.getMsgCd();
    }
    int firstCd() {
        text.runs.clear();
        Layer::paintSprite(&g);
        return m.getMsgCd();
    }
    // The colour of logical pixel (x, y).
    uint32_t at(int x, int y) { return g.getBitmapData().getPixel(2 * x + 1, 2 * y + 1) & 0xFFFFFF; }
};

TEST_F(Msg, SetUpInsertsAndWhatStaysForDrawing) {
    Main::editor->setNm("Mirror Cave");
    Main::editor->setAuthor("Osk");
    Main::msgSource.suuJob = [] { return 3; };
    Main::msgSource.jobName = [](int n) { return "job" + std::to_string(n); };
    Main::msgSource.suuMap = [] { return 2; };
    Main::msgSource.mapName = [](int n) { return "map" + std::to_string(n); };
    Main::msgSource.value = [](int n, int& v) {
        if (n < 0 || n >= 160) return false;
        v = n == 7 ? -42 : n;
        return true;
    };
    Main::msgSource.itemName = [](int n) { return n >= 0 && n < 256 ? "item" + std::to_string(n) : ""; };
    Main::msgSource.groupNames = [](int n) { return n == 5 ? std::string("imp bat slime") : ""; };
    const std::vector<std::pair<std::string, std::string>> cases{
        {"\\Q", "\""},
        {"\\N", "Tavi"},
        {"\\N[2]", "job2"},
        {"\\N[3]", "Tavi"},
        {"\\N[998]", "Osk"},
        {"\\M", "Mirror Cave"},
        {"\\M[1]", "map1"},
        {"\\M[9]", "Mirror Cave"},
        {"\\V[7]", "-42"},
        {"\\V[12.9]", "12"},
        {"\\V[x]", "0"},
        {"\\V[160]", ""},
        {"\\V", ""},
        {"\\I[3]", "item3"},
        {"\\I[999]", ""},
        {"\\i[5]", "item5"},
        {"\\i[999]", ""},
        {"\\G[5]", "imp bat slime"},
        {"\\G[999]", ""},
        {"\\J[1]", ""},
        {"a\\\\Nb", "a\\\\Nb"},
        {"\\C[3]\\n\\p\\z", "\\C[3]\\n\\p\\z"},
        {"end\\", "end\\"},
        {"\\N[2", "Tavi[2"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(LayerMsg::umekomi(in), out) << in;
    // Inserted texts are not scanned again.
    Main::playerNm = "\\V[7]";
    EXPECT_EQ(LayerMsg::umekomi("\\N"), "\\V[7]");
    // A line break right before a page mark goes at set-up.
    m.initMsg("a\\n\\p\\n\\pb", 0, 0, 100, 50);
    EXPECT_EQ(m.getMsg(), "a\\p\\pb");
}

TEST_F(Msg, WrapsAtTheRightEdgeExceptBeforeClosingMarks) {
    show("ABCDEFGHIJKLM", 0);
    EXPECT_EQ(firstCd(), LayerMsg::CD_END);
    EXPECT_EQ(text.runs, (std::vector<RunText::Run>{{"ABCDEFGHIJ", W}, {"KLM", W}}));
    EXPECT_EQ(at(5, 16 + 5), 0xFFFFFFu);  // K starts the second line
    show("ABCDEFGHIJ。KL", 0);
    firstCd();
    EXPECT_EQ(text.runs, (std::vector<RunText::Run>{{"ABCDEFGHIJ。", W}, {"KL", W}}));
    // The backslash of an escape is measured too, so an escape at a full line starts a new one.
    show("ABCDEFGHIJ\\C[15]K", 0);
    firstCd();
    EXPECT_EQ(text.runs, (std::vector<RunText::Run>{{"ABCDEFGHIJ", W}, {"K", Y}}));
    EXPECT_EQ(at(5, 16 + 5), 0xFFFF00u);
}

TEST_F(Msg, PagesEndWhenFullOrAtAPageMark) {
    show("1\\n2\\n3\\n4\\p5\\n\\p6", 0);
    EXPECT_EQ(firstCd(), LayerMsg::CD_PAGE);
    EXPECT_EQ(m.getSuuMoji(), 3);
    m.nextPage();
    EXPECT_EQ(stepCd(), LayerMsg::CD_PAGE);  // "4" then the page mark
    EXPECT_EQ(m.getSuuMoji(), 1);
    m.nextPage();
    EXPECT_EQ(stepCd(), LayerMsg::CD_PAGE);  // "5" and "\n\p" as one page end
    m.nextPage();
    EXPECT_EQ(stepCd(), LayerMsg::CD_END);
    EXPECT_EQ(text.runs, (std::vector<RunText::Run>{{"6", W}}));
}

TEST_F(Msg, StepBudgetsOfTheSpeedPatterns) {
    show("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 2);
    std::vector<int> cds{firstCd()};
    EXPECT_EQ(text.runs, (std::vector<RunText::Run>{{"ABC", W}}));
    while (cds.back() == LayerMsg::CD_CHUNK) cds.push_back(stepCd());
    // 30 characters fill three lines, three at a time; the page is found full only when the 31st is
    // tried, by a step that draws nothing.
    EXPECT_EQ(cds.size(), 11u);
    EXPECT_EQ(cds.back(), LayerMsg::CD_PAGE);
    EXPECT_TRUE(text.runs.empty());
    EXPECT_EQ(m.getSuuMoji(), 30);
    // Pattern 1: one line per step; the line break that fills the page gives -4.
    show("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 1);
    EXPECT_EQ(firstCd(), LayerMsg::CD_CHUNK);
    EXPECT_EQ(stepCd(), LayerMsg::CD_CHUNK);
    EXPECT_EQ(stepCd(), LayerMsg::CD_PAGE);
    EXPECT_EQ(m.getSuuMoji(), 30);
    // Patterns 3 and above: one character, with a weight of one frame from 4 on.
    for (auto [spd, weight] : {std::pair{3, 0}, {4, 1}, {9, 1}}) {
        show("ABC", spd);
        EXPECT_EQ(firstCd(), LayerMsg::CD_CHUNK);
        EXPECT_EQ(m.getSuuMoji(), 1);
        EXPECT_EQ(m.getWeight(), weight);
    }
}

TEST_F(Msg, SpeedEscapesChangeTheStepUnderWay) {
    show("AB\\S[0]CDEFGH\\S[3]IJ", 2);
    EXPECT_EQ(firstCd(), LayerMsg::CD_CHUNK);
    // No budget after \S[0]; the budget of one at \S[3] is used up already, so the step ends there.
    EXPECT_EQ(m.getSuuMoji(), 8);
    EXPECT_EQ(m.getMsgSpd(), 3);
    EXPECT_EQ(stepCd(), LayerMsg::CD_CHUNK);
    EXPECT_EQ(m.getSuuMoji(), 9);
    show("A\\>BCDEFG\\<HIJ", 3);
    EXPECT_EQ(firstCd(), LayerMsg::CD_CHUNK);
    EXPECT_EQ(m.getSuuMoji(), 1);
    EXPECT_EQ(stepCd(), LayerMsg::CD_CHUNK);
    EXPECT_EQ(m.getSuuMoji(), 7);
    EXPECT_EQ(stepCd(), LayerMsg::CD_CHUNK);
    EXPECT_EQ(m.getSuuMoji(), 8);
    // The next page (or the end of a pause) ends a \> span.
    show("\\>ABC\\pDEF", 3);
    EXPECT_EQ(firstCd(), LayerMsg::CD_PAGE);
    m.nextPage();
    EXPECT_EQ(stepCd(), LayerMsg::CD_CHUNK);
    EXPECT_EQ(m.getSuuMoji(), 1);
}

TEST_F(Msg, ColoursCarryOverPagesAndEveryStartIsWhite) {
    show("AB\\C[15]CD\\pEF\\C[99]G\\C[-1]H\\C[5", 0);
    EXPECT_EQ(firstCd(), LayerMsg::CD_PAGE);
    EXPECT_EQ(text.runs, (std::vector<RunText::Run>{{"AB", W}, {"CD", Y}}));
    m.nextPage();
    stepCd();
    // A number outside the table is colour 0; a negative one changes nothing and keeps the run; an
    // unclosed one has no number, so its bracket is text.
    EXPECT_EQ(text.runs, (std::vector<RunText::Run>{{"EF", Y}, {"GH[5", JGraphics::AQUA}}));
    m.startMsg(0);
    EXPECT_EQ(stepCd(), LayerMsg::CD_PAGE);
    EXPECT_EQ(text.runs.front(), (RunText::Run{"AB", W}));
}

TEST_F(Msg, PauseAndEndMarksStopStepsButNotRedraws) {
    show("AB\\![7]CD\\!E\\^F", 0);
    EXPECT_EQ(firstCd(), LayerMsg::CD_PAUSE);
    EXPECT_EQ(m.getVal(), 7);
    EXPECT_EQ(stepCd(), LayerMsg::CD_PAUSE);
    EXPECT_EQ(m.getVal(), -1);
    EXPECT_EQ(stepCd(), LayerMsg::CD_MARK_END);
    EXPECT_EQ(stepCd(), LayerMsg::CD_END);
    EXPECT_EQ(m.getSuuMoji(), 6);
    // A redraw repaints the whole page so far in one go, in the page's first colour.
    text.runs.clear();
    m.repaint();
    Layer::paintSprite(&g);
    EXPECT_EQ(text.runs, (std::vector<RunText::Run>{{"AB", W}, {"CD", W}, {"E", W}, {"F", W}}));
    EXPECT_EQ(m.getMsgCd(), LayerMsg::CD_END);
}

TEST_F(Msg, ARedrawDuringAPauseOrAPageWaitKeepsTheColourReached) {
    struct Case {
        const char* text;
        int cd;
    };
    // The colour changes after the last drawn character, just before the step stops.
    for (const Case& c :
         {Case{"AB\\C[15]\\![3]CD", LayerMsg::CD_PAUSE}, Case{"AB\\C[15]\\pCD", LayerMsg::CD_PAGE}}) {
        show(c.text, 0);
        EXPECT_EQ(firstCd(), c.cd) << c.text;
        text.runs.clear();
        m.repaint();
        Layer::paintSprite(&g);
        EXPECT_EQ(text.runs, (std::vector<RunText::Run>{{"AB", W}})) << c.text;
        if (c.cd == LayerMsg::CD_PAGE) m.nextPage();
        stepCd();
        EXPECT_EQ(text.runs, (std::vector<RunText::Run>{{"CD", Y}})) << c.text;
    }
    // A redraw shows no more than the steps have: nothing yet when only escapes were read.
    show("\\C[15]\\![5]Hello", 0);
    EXPECT_EQ(firstCd(), LayerMsg::CD_PAUSE);
    text.runs.clear();
    m.repaint();
    Layer::paintSprite(&g);
    EXPECT_TRUE(text.runs.empty());
    stepCd();
    EXPECT_EQ(text.runs, (std::vector<RunText::Run>{{"Hello", Y}}));
}

TEST_F(Msg, GapsBackslashesAndUnknownEscapes) {
    show("A\\_B\\_[0]C\\_[30]D\\\\E\\zF\\", 0);
    EXPECT_EQ(firstCd(), LayerMsg::CD_END);
    EXPECT_EQ(text.runs, (std::vector<RunText::Run>{{"A", W}, {"B", W}, {"C", W}, {"D\\E", W}, {"F", W}}));
    // Half a blank (5) after A; nothing after B; 30 after C.
    EXPECT_EQ(at(10, 5), 0u);
    EXPECT_EQ(at(16, 5), 0xFFFFFFu);
    EXPECT_EQ(at(26, 5), 0xFFFFFFu);
    EXPECT_EQ(at(36, 5), 0u);
    EXPECT_EQ(at(66, 5), 0xFFFFFFu);
    EXPECT_EQ(m.getSuuMoji(), 7);
}

TEST_F(Msg, UndrivenShowsOnlyTheFirstPage) {
    show("1\\n2\\n3\\n4\\n5", 0);
    firstCd();
    EXPECT_EQ(text.runs, (std::vector<RunText::Run>{{"1", W}, {"2", W}, {"3", W}}));
    text.runs.clear();
    Layer::paintSprite(&g);
    EXPECT_TRUE(text.runs.empty());
}

TEST_F(Msg, ACharacterWiderThanTheLineStillMovesOn) {
    m.initMsg("WWW", 0, 0, 5, 50);
    m.start();
    m.startMsg(0);
    firstCd();
    EXPECT_EQ(text.runs.size(), 3u);
}

TEST_F(Msg, ByWinNormalInsetsSixPixelsAndClearsThroughTheWindow) {
    Layer win;
    win.init(0, 160, 240, 80);
    m.initByWinNormal("A\\pB", &win);
    EXPECT_EQ(m.getX(), 6);
    EXPECT_EQ(m.getY(), 166);
    EXPECT_EQ(m.getWidth(), 228);
    EXPECT_EQ(m.getHeight(), 68);
    EXPECT_EQ(m.getWin(), &win);
    win.start();
    m.start();
    m.startMsg(0);
    Layer::paintSprite(&g);
    EXPECT_FALSE(win.getNeedPaint());
    m.nextPage();
    EXPECT_TRUE(win.getNeedPaint());
}

TEST(MsgTables, InsertsReadTheLoadedSampleTables) {
    test::FakeTextScope text;
    test::FrameDriver drv;
    plat::ByteArray blob = test::sampleBlob(test::sampleAssetRoot(), "en");
    ASSERT_GT(blob.length(), 0u);
    GameData::read(blob);
    Main::playerNm = "Tavi";
    const int jobs = static_cast<int>(Main::NM_JOB.size()), maps = static_cast<int>(Main::MAP_INF.size());
    ASSERT_GT(jobs, 16);
    Main::editor->setNm("Mirror Cave");
    // Game values are not part of the tables: \\G reads its group number through this stand-in.
    Main::msgSource.value = [](int n, int& v) {
        v = n;
        return n >= 0 && n < 10;
    };
    const std::vector<std::pair<std::string, std::string>> cases{
        {"\\I[0]", "Herb"},
        {"\\I[3]", "Ember Feather"},
        {"\\I[256]", ""},
        {"\\I[-1]", ""},
        {"\\N[2]", "Batty"},
        {"\\N[15]", "Boar"},
        {"\\N[" + std::to_string(jobs - 1) + "]", Main::NM_JOB.back()},
        {"\\N[" + std::to_string(jobs) + "]", "Tavi"},
        {"\\N", "Tavi"},
        {"\\M[1]", "Brookvale"},
        {"\\M[6]", "Deep Warren"},
        {"\\M[" + std::to_string(maps) + "]", "Mirror Cave"},
        {"\\G[0]", "Drip Bud"},
        {"\\G[1]", "Batty Batty"},
        {"\\G[9999]", ""},
        {"\\G[" + std::to_string(Main::GROUP_INF.size()) + "]", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(LayerMsg::umekomi(in), out) << in;
    Main::clearData();
}

}  // namespace
}  // namespace orv
