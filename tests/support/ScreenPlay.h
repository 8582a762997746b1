#pragma once
// A town screen opened by a script on the real field and driven by scripted keys: the script is
// assembled, started as the field starts an event, and the screen's messages, menus and end are
// waited for frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ByteArray.h"
#include "Layer.h"
#include "Main.h"
#include "Script.h"
#include "Softkey.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "srt/ScrAsm.h"
#include "support/BuiltScript.h"
#include "support/FieldPlay.h"
#include "support/MsgOnScreen.h"
#include "support/Steps.h"
#include "support/SysPicture.h"
#include "support/TextBox.h"
#include "task/TaskMsg.h"

namespace orv::test {

struct ScreenPlay : ::testing::Test {
    FieldPlay play;
    std::unique_ptr<Script> root;
    int softs = 0;
    // The lines of text on the screen when the last message was read.
    std::vector<InkLine> lines;

    // Before play starts: where the party stands, what the field is told.
    virtual void beforeStart() {}
    void SetUp() override {
        play.newGame();
        beforeStart();
        play.start(30);
        ASSERT_EQ(FieldPlay::phase(), 105);
        installSysPicture();
        softs = Softkey::getSuu();
    }
    // Runs src as an event's root script.
    void open(const std::string& src) {
        root = startEvent(src);
        ASSERT_NE(root, nullptr) << src;
    }
    bool until(const std::function<bool()>& pred, int frames = 600) {
        return test::until(play.driver(), pred, frames);
    }
    // The message text waiting for a key; Enter goes on.
    bool read(const std::string& text) {
        const bool ok = until([&] {
            return SceneEvent::taskMsg && SceneEvent::taskMsg->isAlive() &&
                   SceneEvent::taskMsg->isCursorShown() && shownMessage() == text;
        });
        EXPECT_TRUE(ok) << "waited for \"" << text << "\", saw \"" << shownMessage() << "\"";
        if (ok) {
            lines = msgLines(play.screen(), *SceneEvent::sprMsg);
            play.tap(KEY_ENTER);
        }
        return ok;
    }
    // The message of these texts joined by line breaks, read; each shows on a line of its own.
    bool readLines(const std::vector<std::string>& texts) {
        std::string all;
        for (const std::string& t : texts) all += (all.empty() ? std::string() : std::string("\\n")) + t;
        if (!read(all)) return false;
        EXPECT_EQ(lines.size(), texts.size()) << all;
        bool ok = lines.size() == texts.size();
        for (size_t i = 0; ok && i < texts.size(); ++i) {
            ok = lineIs(lines[i], *SceneEvent::sprMsg, play.driver().game().getGrp(), texts[i]);
            EXPECT_TRUE(ok) << "line " << i << " is not \"" << texts[i] << "\"";
        }
        return ok;
    }
    // Row pos of the list on screen (the cursor on row 0), chosen.
    void pick(int pos) {
        for (int i = 0; i < pos; ++i) play.tap(KEY_DOWN);
        play.tap(KEY_ENTER);
    }
    // The event is over and the field walks again, with every soft-key pair and panel given back.
    bool ended() {
        const bool ok = until([] { return !Main::isEvent() && FieldPlay::phase() == 105; });
        EXPECT_EQ(Softkey::getSuu(), softs) << "every soft-key pair given back";
        EXPECT_FALSE(Main::spr->isAlive());
        EXPECT_FALSE(Main::sprItem->isAlive());
        return ok;
    }
};

}  // namespace orv::test
