// Where the message window's lines break, with the real faces in the window's text rectangle:
// languages written with spaces wrap at the last blank that fits, Japanese between characters;
// a line feed byte breaks a line as the markup does. Each case's screen goes to the test output.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Env.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "edit/Editor.h"
#include "layer/LayerMsg.h"
#include "support/MsgOnScreen.h"
#include "support/TextSupport.h"

namespace orv {
namespace {

// The real engine, recording the coloured runs drawn (the black shadow left out).
struct Runs : plat::TextEngine {
    plat::TextEngine* real = nullptr;
    JGraphics* g = nullptr;
    std::vector<std::string> drawn;
    int width(const plat::FontSpec& f, std::string_view t) override { return real->width(f, t); }
    int height(const plat::FontSpec& f, std::string_view t) override { return real->height(f, t); }
    const plat::TextMask* render(const plat::FontSpec& f, std::string_view t) override {
        if (g->getTextColor() != JGraphics::BLACK) drawn.emplace_back(t);
        return real->render(f, t);
    }
    std::string registerFont(std::vector<std::uint8_t> b) override {
        return real->registerFont(std::move(b));
    }
};

struct MsgLines : ::testing::Test {
    JGraphics g{240, 240};
    Runs runs;
    plat::TextEngine* saved = nullptr;
    LayerMsg m;
    void SetUp() override {
        ASSERT_TRUE(test::installText());
        saved = plat::env().text;
        runs.real = saved;
        runs.g = &g;
        plat::env().text = &runs;
        Layer::make(50);
        Main::msgSource = {};
        Main::editor = std::make_unique<Editor>();
    }
    void TearDown() override {
        plat::env().text = saved;
        Main::msgSource = {};
        Main::editor.reset();
        Main::lang = 0;
    }
    // The event window's text rectangle: 228 x 68 inside a 240 x 80 window at the foot.
    void show(const std::string& s, int spd) {
        g.setColor(0x203060);  // a window's blue, no colour of the text
        g.fillRect(0, 0, 240, 240);
        m.initMsg(s, 6, 166, 228, 68);
        m.start();
        m.startMsg(spd);
    }
    int step() {
        m.setAddPaint(true);
        Layer::paintSprite(&g);
        return m.getMsgCd();
    }
    // The lines of the first page, each run's trailing blank (drawn, invisible) left out.
    std::vector<std::string> firstPage(const std::string& s) {
        show(s, 0);
        runs.drawn.clear();
        Layer::paintSprite(&g);
        std::vector<std::string> out;
        for (std::string r : runs.drawn) {
            while (!r.empty() && r.back() == ' ') r.pop_back();
            out.push_back(r);
        }
        return out;
    }
};

TEST_F(MsgLines, WhereEnglishAndJapaneseLinesBreak) {
    struct Case {
        int lang;  // Main::lang: 1 en, 2 ja
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // A word that no longer fits starts the next line; the blank before it ends this one.
        {1,
         "en_words",
         "Which way does the brook run? Follow the reeds upstream to the old mill and ask.",
         {"Which way does the brook run? Follow", "the reeds upstream to the old mill and", "ask."}},
        // Only a word wider than the whole line is cut, after it has started a line of its own.
        {1,
         "en_long_word",
         "Go to Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch now.",
         {"Go to", "Llanfairpwllgwyngyllgogerychwyrndrobwl", "lllantysiliogogogoch now."}},
        // A closing mark that no longer fits stays on its line, past the edge.
        {1,
         "en_closing_mark",
         "Bring two lanterns, a rope and the map.",
         {"Bring two lanterns, a rope and the map."}},
        // A line feed byte and the markup both break the line; neither is drawn.
        {1,
         "en_line_feed",
         "First line\nSecond line\\nThird line",
         {"First line", "Second line", "Third line"}},
        // Japanese breaks between any two characters, blanks or not, a closing mark kept on its line.
        {2,
         "ja_characters",
         "むかし むかし、やまの ふもとに ちいさな むらが ありました。",
         {"むかし むかし、やまの ふもとに ちいさ", "な むらが ありました。"}},
        {2,
         "ja_closing_mark",
         "あいうえおかきくけこさしすせそたちつて。とな",
         {"あいうえおかきくけこさしすせそたちつて。", "とな"}},
        {2, "ja_line_feed", "ひとつめ\nふたつめ", {"ひとつめ", "ふたつめ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main::lang = c.lang;
        EXPECT_EQ(firstPage(c.text), c.lines);
        // On the screen: one band of ink per line, none past the page.
        EXPECT_EQ(test::msgLines(g.getBitmapData(), m).size(), c.lines.size());
        test::writePng(g.getBitmapData(), std::string("msg_lines_") + c.name + ".png");
    }
    // Colour escapes take no room, and a line break right after a full line makes no empty line.
    Main::lang = 1;
    firstPage("Double experience for \\C[15]23\\C[14] more battles!\\nDouble experience: 28 battles left.");
    const auto lines = test::msgLines(g.getBitmapData(), m);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(test::lineIs(lines[0], m, &g, "Double experience for 23 more battles!"));
    EXPECT_EQ(lines[1].top - lines[0].top, 2 * (g.stringHeight() + LayerMsg::H_ROW));
    test::writePng(g.getBitmapData(), "msg_lines_en_colours.png");
}

TEST_F(MsgLines, TypingAndRedrawsCountTheSameCharactersAsTheWrappedPage) {
    Main::lang = 1;
    // Five lines' worth: the page holds four 14-px lines, so the fifth starts the next page.
    const std::string text =
        "The ferry leaves at dawn; bring the lantern oil and the map of the eastern reef, for the tide "
        "turns twice before noon and the old pier floods after the bell rings. Wait at the gate.";
    firstPage(text);
    const std::vector<std::string> atOnce = runs.drawn;
    EXPECT_EQ(atOnce.back(), "noon and the old pier floods after the");  // the blank after it is not drawn
    ASSERT_EQ(atOnce.size(), 4u);
    const plat::Bitmap whole = g.getBitmapData();
    const int chars = m.getSuuMoji();
    // Every stored character of the page is counted once, the blanks the lines break at too.
    EXPECT_EQ(chars, static_cast<int>(text.find("bell rings")));
    // One character a step reaches the same page on the same lines, a step per character (the
    // step that finds the page full may take the blank it breaks at).
    show(text, 3);
    int steps = 0, cd = 0;
    while ((cd = step()) == LayerMsg::CD_CHUNK && steps < 1000) ++steps;
    EXPECT_EQ(cd, LayerMsg::CD_PAGE);
    EXPECT_EQ(m.getSuuMoji(), chars);
    EXPECT_GE(steps, chars - 1);
    EXPECT_LE(steps, chars);
    EXPECT_EQ(test::msgLines(g.getBitmapData(), m), test::msgLines(whole, m));
    EXPECT_EQ(test::msgLines(whole, m).size(), 4u);
    // A redraw of the page draws what the steps drew.
    runs.drawn.clear();
    Layer::paintSprite(&g);
    m.repaint();
    Layer::paintSprite(&g);
    EXPECT_EQ(runs.drawn, atOnce);
    // The next page starts with the word that did not fit.
    m.nextPage();
    runs.drawn.clear();
    m.setMsgSpd(0);
    step();
    EXPECT_EQ(runs.drawn, (std::vector<std::string>{"bell rings. Wait at the gate."}));
}

}  // namespace
}  // namespace orv
