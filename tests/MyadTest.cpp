// The promotion page over a scripted web view, on the headless clock (25 ms a frame).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ads.h"
#include "Env.h"
#include "MvMyad.h"
#include "Myad.h"
#include "Services.h"
#include "support/FrameDriver.h"
#include "support/ScriptedWebView.h"

namespace orv {
namespace {

// Runs the promotion page from show() to its single result, logged here as -1 for an error, 0 for
// a cancel and 1 for a finished countdown. show() attaches the web view and the header bar,
// finishLoad() lets the countdown begin, and a tap or fail() ends the showing. Nothing advances
// unless a test runs frames, so times are given as frame counts. After a showing has ended,
// several tests run on for longer than a whole countdown to prove that no second result arrives.
struct Results : IMyad {
    void myadError() override { log.push_back(-1); }
    void myadCancel() override { log.push_back(0); }
    void myadLoaded() override { log.push_back(1); }
    std::vector<int> log;
};

constexpr const char* URL1 = "https://promo.test/myad.php";
constexpr const char* URL2 = "https://promo.test/myad2.php";

// myad is declared last because it takes pointers to the stage and to results; it is therefore
// built after them and destroyed before them. The kernel 3.18 set here makes show() load URL1.
struct MyadFixture {
    MyadFixture() {
        fd.loop().stage().setTouchPoints(true);
        fd.loop().app().os = "Linux 3.18.71";
    }
    bool show() { return myad.show("de", 15, URL2, URL1); }
    test::ScriptedWebView& view() { return *views.view; }
    const std::string& text() { return myad.getBar()->txt.text(); }
    // A finger on the header bar's button.
    void tap() {
        const plat::Container& btn = myad.getBar()->btn;
        double x, y;
        // Maps the button's centre through the bar's scale and offset to stage coordinates, so the
        // tap still lands when the layout changes.
        btn.globalMatrix().apply(MvMyad::W_BTN / 2.0, MvMyad::H_BTN / 2.0, x, y);
        fd.loop().touch(0, 7, x, y);
        fd.loop().touch(2, 7, x, y);
    }
    test::FrameDriver fd;
    test::ScriptedWebViews views;
    Results results;
    Myad myad{&fd.loop().stage(), &results, nullptr};
};

// The version is major * 1000 + minor: 3.18 gives 3018 and 4.4 gives 4004. A part that is missing
// or not a number counts as 0, as does a system other than Linux. From 3018 upward the page is
// URL1; 3010 still gets URL2.
TEST(Myad, ThePageFollowsTheKernelVersion) {
    struct Case {
        const char* os;
        int version;
    };
    for (const Case& c : {Case{"Linux 3.18.71", 3018}, Case{"Linux 4.4.0", 4004}, Case{"Linux 3.10.0", 3010},
                          Case{"Linux 5", 5000}, Case{"Linux 3.x.1", 3000}, Case{"Linux rc.18", 18},
                          Case{"Linux", 0}, Case{"Windows 10.0", 0}, Case{"", 0}}) {
        EXPECT_EQ(Myad::kernelVersion(c.os), c.version) << c.os;
        EXPECT_EQ(Myad::pageUrl(c.os, "ja", URL2, URL1),
                  std::string(c.version >= 3018 ? URL1 : URL2) + "?l=ja")
            << c.os;
    }
    // Without a primary page the other one serves every device.
    EXPECT_EQ(Myad::pageUrl("Linux 4.4.0", "en", URL2, ""), std::string(URL2) + "?l=en");
}

TEST(Myad, WithoutAWebViewNothingShowsAndNoCallbackFollows) {
    test::FrameDriver fd;
    Results results;
    Myad myad(&fd.loop().stage(), &results, nullptr);
    EXPECT_FALSE(myad.show("en", 15, URL2, URL1));
    // Until this object exists there is no web view at all; from here one is present but reports
    // itself unsupported, and show() must refuse before creating it.
    test::ScriptedWebViews views;
    views.supported = false;
    EXPECT_FALSE(myad.show("en", 15, URL2, URL1));
    // 700 frames are 17.5 seconds, longer than the countdown, so a timer left running would show.
    fd.frame(700);
    EXPECT_TRUE(results.log.empty());
    EXPECT_EQ(views.creates, 0);
    EXPECT_EQ(fd.loop().stage().getChildByName("mvMyad"), nullptr);
}

TEST(Myad, TheCountdownRunsFromTheLoadedPageToOk) {
    MyadFixture f;
    ASSERT_TRUE(f.show());
    test::ScriptedWebView& v = f.view();
    EXPECT_EQ(v.stage, &f.fd.loop().stage());
    EXPECT_EQ(v.loads, std::vector<std::string>{std::string(URL1) + "?l=de"});
    MvMyad* bar = f.myad.getBar();
    EXPECT_EQ(f.fd.loop().stage().getChildByName("mvMyad"), bar);
    // As wide as the stage's longer side, centred; the web view below it.
    EXPECT_DOUBLE_EQ(bar->scaleX, 1.5);
    // The bar is 720 wide on a stage 480 wide, so x = (480 - 720) / 2 = -120 and 120 pixels hang
    // over each side.
    EXPECT_DOUBLE_EQ(bar->x, -120);
    EXPECT_EQ(v.y, 72);
    EXPECT_EQ(v.w, 480);
    EXPECT_EQ(v.h, 720 - 72);
    double right, y;
    bar->btn.globalMatrix().apply(MvMyad::W_BTN, 0, right, y);
    // The button must stay inside the visible 480 pixels although the bar does not: its right edge
    // is at 477.
    EXPECT_DOUBLE_EQ(right, 480 - 2 * 1.5);
    EXPECT_TRUE(bar->visible && bar->prog.visible);
    EXPECT_FALSE(bar->txt.visible);

    f.fd.frame(100);  // loading takes as long as it takes
    v.finishLoad();
    f.fd.frame();  // the frame that sees the page loaded; each second is 40 frames from here
    EXPECT_TRUE(bar->txt.visible);
    EXPECT_FALSE(bar->prog.visible);
    std::vector<std::string> seen{f.text()};
    for (int s = 0; s < 15; ++s) {
        f.fd.frame(40);
        seen.push_back(f.text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"15", "14", "13", "12", "11", "10", "9", "8", "7", "6", "5",
                                              "4", "3", "2", "1", "OK"}));
    // Reaching OK reports nothing by itself; the result comes with the tap.
    EXPECT_TRUE(f.results.log.empty());
    f.tap();
    EXPECT_EQ(f.results.log, std::vector<int>{1});
    EXPECT_FALSE(bar->visible);
    EXPECT_EQ(v.detaches, 1);
    EXPECT_EQ(v.stage, nullptr);
    // Everything of the showing has ended with it.
    EXPECT_EQ(v.listenerCount(), 1u);  // the web view's error handler, kept for later showings
    f.tap();
    v.finishLoad();
    v.fail();
    f.fd.frame(800);
    EXPECT_EQ(f.results.log, std::vector<int>{1});
}

TEST(Myad, TheButtonCancelsWhileLoadingOrCountingAndAnErrorEndsTheShowing) {
    struct Case {
        const char* name;
        int countMs;  // -1: still loading
        bool error;
        int result;
    };
    for (const Case& c :
         {Case{"cancel while loading", -1, false, 0}, Case{"cancel while counting", 5000, false, 0},
          Case{"error while loading", -1, true, -1}, Case{"error while counting", 7000, true, -1}}) {
        MyadFixture f;
        ASSERT_TRUE(f.show());
        f.fd.frame(20);
        if (c.countMs >= 0) {
            f.view().finishLoad();
            // 5000 ms is 200 frames and 7000 ms is 280, both short of the 600 that 15 seconds
            // take.
            f.fd.frame(c.countMs / 25);
        }
        if (c.error)
            f.view().fail("net");
        else
            f.tap();
        EXPECT_EQ(f.results.log, std::vector<int>{c.result}) << c.name;
        // Copied, because text() returns a reference to the label's live string.
        std::string left = f.text();
        f.fd.frame(800);
        EXPECT_EQ(f.text(), left) << c.name;  // the countdown stopped with it
        f.tap();
        EXPECT_EQ(f.results.log, std::vector<int>{c.result}) << c.name;
        EXPECT_FALSE(f.myad.getBar()->visible) << c.name;
    }
}

TEST(Myad, LinksOpenOnceInTheBrowserAndTheCountdownGoesOn) {
    MyadFixture f;
    for (int showing = 0; showing < 2; ++showing) {
        ASSERT_TRUE(f.show());
        test::ScriptedWebView& v = f.view();
        // Forgets the load made by show(), so the later check on loads sees only the page being
        // loaded again after the link.
        v.loads.clear();
        EXPECT_TRUE(v.navigate("https://elsewhere.test/early"));  // before the page has loaded: its own
        v.finishLoad();
        // One frame notices the loaded page and 120 more are three seconds: 15 - 3 = 12.
        f.fd.frame(121);
        EXPECT_EQ(f.text(), "12") << showing;
        size_t links = f.fd.loop().links().size();
        EXPECT_FALSE(v.navigate("https://shop.test/item?id=3"));
        EXPECT_EQ(f.fd.loop().links().size(), links + 1) << showing;
        EXPECT_EQ(f.fd.loop().links().back(), "https://shop.test/item?id=3");
        EXPECT_EQ(v.loads, std::vector<std::string>{std::string(URL1) + "?l=de"}) << showing;
        // The reloaded page neither restarts nor resets the countdown; its own address is no link.
        EXPECT_TRUE(v.navigate(std::string(URL1) + "?l=de"));
        v.finishLoad();
        EXPECT_EQ(f.text(), "12");
        for (const char* bad :
             {"javascript:alert(1)", "file:///etc/passwd", "intent://scan/#Intent;end", "tel:1"})
            EXPECT_FALSE(v.navigate(bad)) << bad;
        EXPECT_EQ(f.fd.loop().links().size(), links + 1) << showing;
        // The remaining 12 seconds at 40 frames each.
        f.fd.frame(480);
        EXPECT_EQ(f.text(), "OK");
        f.tap();
    }
    EXPECT_EQ(f.results.log, (std::vector<int>{1, 1}));
    // The web view and the bar are made once.
    EXPECT_EQ(f.views.creates, 1);
    EXPECT_EQ(f.view().attaches, 2);
    int bars = 0;
    // Counts every child of that name, since getChildByName could not reveal a second bar.
    for (const plat::Container* c : f.fd.loop().stage().children()) bars += c->name() == "mvMyad";
    EXPECT_EQ(bars, 1);
}

TEST(Myad, OnlyWebAddressesLeaveForTheBrowser) {
    for (const char* ok : {"https://a.test/", "http://a.test/x?y=1"})
        EXPECT_TRUE(Myad::isWebAddress(ok)) << ok;
    // Besides other schemes, this refuses a missing colon, an empty host and a space in the host.
    for (const char* no : {"javascript:x", "file:///x", "intent://x", "HTTPS//a", "http://", "https:///x",
                           "http://a b.test/", "data:text/html,x", ""})
        EXPECT_FALSE(Myad::isWebAddress(no)) << no;
}

}  // namespace
}  // namespace orv
