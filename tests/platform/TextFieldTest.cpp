// The one-line text field: limits in UTF-16 units, refused characters, editing and paste.
#include <gtest/gtest.h>

#include "Env.h"
#include "Services.h"
#include "TextField.h"

namespace plat {
namespace {

TEST(TextField, TypingStopsAtTheLimitButProgramTextIsWhole) {
    TextField f(400, 40, 24);
    f.setMaxChars(18);
    f.type("abcdefghijklmnopqr");
    EXPECT_EQ(f.text().size(), 18u);
    f.type("s");
    EXPECT_EQ(f.text(), "abcdefghijklmnopqr");
    f.setText("01234567890123456789");  // 20 characters set by the program
    EXPECT_EQ(f.text(), "01234567890123456789");
    f.type("x");
    EXPECT_EQ(f.text(), "01234567890123456789");
}

TEST(TextField, LimitCountsUtf16Units) {
    TextField f(400, 40, 24);
    f.setMaxChars(3);
    f.type("\xE3\x81\x82\xE3\x81\x84");  // two kana: two units
    f.type("\xF0\x9F\x98\x80");          // needs two more units: refused whole
    EXPECT_EQ(f.text(), "\xE3\x81\x82\xE3\x81\x84");
    f.type("z");
    EXPECT_EQ(f.text(), "\xE3\x81\x82\xE3\x81\x84z");
}

TEST(TextField, TypedDoubleQuoteIsRefusedButSetTextKeepsIt) {
    TextField f(400, 40, 24);
    f.setRefused("\"");
    f.type("a\"b");
    EXPECT_EQ(f.text(), "ab");
    f.setText("say \"hi\"");
    EXPECT_EQ(f.text(), "say \"hi\"");
}

TEST(TextField, CaretEditingWorksOnWholeCharacters) {
    TextField f(400, 40, 24);
    f.setText("a\xC3\xA9z");  // a, e acute, z
    f.caretLeft();
    f.backspace();  // removes the two-byte character
    EXPECT_EQ(f.text(), "az");
    f.caretHome();
    f.type("<");
    f.caretEnd();
    f.type(">");
    EXPECT_EQ(f.text(), "<az>");
    f.caretHome();
    f.deleteForward();
    EXPECT_EQ(f.text(), "az>");
    f.caretRight();
    KeyEvent bs;
    bs.code = key::BACKSPACE;
    f.keyDefault(bs);
    EXPECT_EQ(f.text(), "z>");
    f.caretHome();
    f.backspace();  // nothing before the caret
    EXPECT_EQ(f.text(), "z>");
}

TEST(TextField, CtrlVPastesAsTypedAndAnEmptyClipboardAddsNothing) {
    MemoryClipboard cb;
    Env saved = env();
    env().clipboard = &cb;
    TextField f(400, 40, 24);
    f.setMaxChars(5);
    f.setRefused("\"");
    KeyEvent v;
    v.code = 'v';
    v.ctrl = true;
    f.keyDefault(v);
    EXPECT_EQ(f.text(), "");
    EXPECT_FALSE(cb.getText().has_value());
    cb.setText("ab\"cd\nefgh");
    f.keyDefault(v);
    EXPECT_EQ(f.text(), "abcde");
    KeyEvent plainV;
    plainV.code = 'v';
    f.setText("");
    f.keyDefault(plainV);  // without Ctrl it is a letter for text input, not a paste
    EXPECT_EQ(f.text(), "");
    env() = saved;
}

TEST(TextField, CompositionIsShownApartUntilCommitted) {
    TextField f(400, 40, 24);
    f.textEditing("ni");
    EXPECT_EQ(f.composition(), "ni");
    EXPECT_EQ(f.text(), "");
    f.textInput("\xE3\x81\xAB");
    EXPECT_EQ(f.composition(), "");
    EXPECT_EQ(f.text(), "\xE3\x81\xAB");
}

}  // namespace
}  // namespace plat
