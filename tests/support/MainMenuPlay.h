#pragma once
// The field's main menu opened from the field through the real frame, driven by scripted keys.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "Bamen.h"
#include "scene/SceneField.h"
#include "scene/SceneMainMenu.h"
#include "support/FieldPlay.h"
#include "support/Steps.h"
#include "task/MenuItem.h"
#include "task/TaskMenuNormal.h"

namespace orv::test {

struct MainMenuPlay : ::testing::Test {
    FieldPlay play;
    static SceneMainMenu& menu() { return *SceneField::getMenu(); }
    // The menu's phase; -1 while another scene is on top.
    int phase() const { return Bamen::getNowScene() == &menu() ? menu().getPhase() : -1; }
    void tap(int k) { play.tap(k); }
    void taps(std::initializer_list<int> ks) {
        for (int k : ks) tap(k);
    }
    // Starts play and opens the menu on its entry list.
    void open() {
        play.start();
        tap(KEY_SOFT1);
        for (int i = 0; i < 120 && phase() != 10; ++i) play.frame();
        ASSERT_EQ(phase(), 10);
    }
    // From the entry list: the cursor onto entry e, then Enter.
    void choose(int e) {
        for (int i = 0; i < 10 && menu().getMenuMain()->getItem()->getCd() != e; ++i) tap(KEY_DOWN);
        ASSERT_EQ(menu().getMenuMain()->getItem()->getCd(), e);
        tap(KEY_ENTER);
    }
    // Runs frames until pred holds, at most frames of them.
    bool until(const std::function<bool()>& pred, int frames = 300) {
        return test::until(play.driver(), pred, frames);
    }
};

}  // namespace orv::test
