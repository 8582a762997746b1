// The display tree and the stage: hit tests under transforms, the frame event, touch points and
// the keyboard focus.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Stage.h"

namespace plat {
namespace {

TEST(Stage, HitTestFollowsPositionScaleRotationAndVisibility) {
    Stage st(480, 720);
    Container box("box");
    box.setRect(100, 50, 0xFFFFFFFF);
    box.x = 200;
    box.y = 100;
    st.addChild(&box);
    EXPECT_EQ(st.hitTest(250, 120), &box);
    // One pixel left of the box, whose left edge is at x = 200, so nothing is hit and the bare
    // stage answers null.
    EXPECT_EQ(st.hitTest(199, 120), nullptr);

    box.scaleX = 2;  // now 200 wide
    // The point is mapped back into the box's own units: (390 - 200) / 2 = 95, still inside its
    // width of 100.
    EXPECT_EQ(st.hitTest(390, 120), &box);
    box.scaleX = 1;

    box.rotation = 90;  // the 100 x 50 box now hangs down and to the left of (200, 100)
    // Undoing the turn gives the local point (50, 20), inside the box; (250, 120) becomes (20,
    // -50), which is outside.
    EXPECT_EQ(st.hitTest(180, 150), &box);
    EXPECT_EQ(st.hitTest(250, 120), nullptr);
    box.rotation = 0;

    Container child("child");
    child.setRect(10, 10, 0xFF000000);
    child.x = 5;
    child.y = 5;
    box.addChild(&child);
    EXPECT_EQ(st.hitTest(207, 107), &child);
    // Switching off hits on the child does not make a hole: the point falls through to the
    // parent's own rectangle.
    child.hitEnabled = false;
    EXPECT_EQ(st.hitTest(207, 107), &box);
    box.visible = false;
    EXPECT_EQ(st.hitTest(207, 107), nullptr);
}

// Both 50 x 50 boxes sit at the origin, so only the order of adding decides the hit. findByName
// searches the whole tree, while getChildByName looks at direct children only.
TEST(Stage, LaterChildrenLieOnTopAndNamesAreFoundInTheTree) {
    Stage st;
    Container a("a"), b("b"), deep("deep");
    a.setRect(50, 50, 1);
    b.setRect(50, 50, 2);
    st.addChild(&a);
    st.addChild(&b);
    b.addChild(&deep);
    EXPECT_EQ(st.hitTest(10, 10), &b);
    EXPECT_EQ(st.findByName("deep"), &deep);
    EXPECT_EQ(st.getChildByName("deep"), nullptr);
    // A container cannot be put inside its own subtree.
    deep.addChild(&b);
    // The refused call must leave b attached where it was, not take it off the stage first.
    EXPECT_EQ(b.parent(), &st);
}

TEST(Stage, FrameListenersRunInOrderTrappedAndThoseAddedDuringAFrameWait) {
    Stage st;
    std::vector<std::string> seen;
    std::vector<std::string> errors;
    // An exception pointer carries no readable text, so the sink rethrows it to get at the
    // message.
    st.setErrorSink([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            errors.push_back(x.what());
        }
    });
    bool added = false;
    st.addFrameListener([&] {
        seen.push_back("first");
        // The flag keeps this to one extra listener; without it each frame would add another and
        // the second frame's list would not be predictable at a glance.
        if (!added) {
            added = true;
            st.addFrameListener([&] { seen.push_back("late"); });
        }
    });
    // Placed between two others on purpose: its exception must reach the sink while "third" still
    // runs in the same frame.
    st.addFrameListener([&] { throw std::runtime_error("boom"); });
    st.addFrameListener([&] { seen.push_back("third"); });
    st.dispatchFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(errors, std::vector<std::string>{"boom"});
    seen.clear();
    st.dispatchFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "third", "late"}));
}

// Records touches as "name:type:id", with moves in a list of their own so that the order of the
// other events can be compared exactly. The listener holds references to the log and the
// container, so both must outlive the last touch sent.
struct TouchLog {
    std::vector<std::string> events;
    std::vector<std::string> moves;
    void attach(Container& c) {
        c.addTouchListener([this, &c](const TouchEvent& e) {
            // Indexed by the event type, so the names must stay in the order of the enumerators of
            // TouchEvent.
            static const char* names[] = {"begin", "end", "over", "out", "move"};
            (e.type == TouchEvent::MOVE ? moves : events)
                .push_back(c.name() + ":" + names[e.type] + ":" + std::to_string(e.id));
        });
    }
};

TEST(Stage, TouchPointsCrossContainersAndTheEndAlsoReachesWhereTheyBegan) {
    Stage st;
    Container left("left"), down("down");
    left.setRect(50, 50, 1);
    down.setRect(50, 50, 1);
    down.x = 100;
    st.addChild(&left);
    st.addChild(&down);
    TouchLog log;
    log.attach(left);
    log.attach(down);

    st.touchBegin(0, 10, 10);  // not switched to touch points yet
    EXPECT_TRUE(log.events.empty());
    st.setTouchPoints(true);

    st.touchBegin(0, 10, 10);
    st.touchMove(0, 20, 20);  // still on the same container: nothing
    st.touchMove(0, 110, 10);
    st.touchMove(0, 300, 300);  // onto the bare stage
    st.touchEnd(0, 300, 300);
    // "down" covers x from 100 to 150, so the move to 110 gives an out and an over, and the move
    // to 300 only an out. The end at 300 lies on no container, yet "left" gets it because the
    // touch began there.
    EXPECT_EQ(log.events, (std::vector<std::string>{"left:begin:0", "left:out:0", "down:over:0", "down:out:0",
                                                    "left:end:0"}));
    // Every move reaches the container under the point (none under the bare stage here).
    EXPECT_EQ(log.moves, (std::vector<std::string>{"left:move:0", "down:move:0"}));
}

TEST(Stage, KeysBubbleFromTheFocusAndTextGoesOnlyToTextInput) {
    Stage st;
    Container view("view"), inner("inner");
    st.addChild(&view);
    view.addChild(&inner);
    std::vector<std::string> seen;
    inner.addKeyListener([&](KeyEvent&) { seen.push_back("inner"); });
    view.addKeyListener([&](KeyEvent& e) {
        seen.push_back("view");
        e.preventDefault();
    });
    // preventDefault only marks the event and does not stop it from bubbling. The same event
    // object travels up, so the stage sees the mark set by "view".
    st.addKeyListener([&](KeyEvent& e) { seen.push_back(e.prevented ? "stage:prevented" : "stage"); });
    st.setFocus(&inner);
    KeyEvent k;
    k.code = 'x';
    st.dispatchKey(k);
    EXPECT_EQ(seen, (std::vector<std::string>{"inner", "view", "stage:prevented"}));
    st.dispatchText("abc");  // a plain container takes no text: nothing happens, nothing breaks

    // Removing the focus from the tree drops it.
    st.removeChild(&view);
    // The focus was on "inner", not on the removed container itself: losing an ancestor is enough
    // to drop it.
    EXPECT_EQ(st.focus(), nullptr);
}

TEST(Stage, FingersGetSmallSequentialIdsAndElevenAreRefused) {
    Stage st;
    FingerMap fingers(st.touchIds());
    EXPECT_EQ(fingers.down(987654321012LL), 0);
    EXPECT_EQ(fingers.down(987654321022LL), 1);  // differs by 10 from the first: its own id anyway
    EXPECT_EQ(fingers.down(987654321012LL), 0);  // already down
    EXPECT_EQ(fingers.up(987654321012LL), 0);
    EXPECT_EQ(fingers.down(5), 0);  // the freed id is reused first
    // Ids 0 and 1 are taken by now, so these eight fingers get 2 to 9 and fill all ten places. The
    // next one gets -1 and is not remembered, which is why find and up also answer -1 for it.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(fingers.down(100 + i), 2 + i);
    EXPECT_EQ(fingers.down(999), -1);
    EXPECT_EQ(fingers.find(999), -1);
    EXPECT_EQ(fingers.up(999), -1);
}

TEST(Stage, RenderDrawsVisibleContentWithAlphaAndScale) {
    Stage st(8, 8);
    Container a("a");
    a.setRect(2, 2, 0xFFFF0000);
    a.scaleX = a.scaleY = 2;
    a.x = 1;
    st.addChild(&a);
    Container b("b");
    b.setRect(1, 1, 0xFF0000FF);
    b.alpha = 0.5;
    b.x = 6;
    st.addChild(&b);
    Bitmap out(8, 8, 0xFF000000);
    renderTree(st, out);
    EXPECT_EQ(out.getPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(out.getPixel(1, 0), 0xFFFF0000u);
    // Scaled by 2 from x = 1, the 2 x 2 box covers x 1 to 4 and y 0 to 3. This is its last corner,
    // and x = 5 is background again.
    EXPECT_EQ(out.getPixel(4, 3), 0xFFFF0000u);
    EXPECT_EQ(out.getPixel(5, 0), 0xFF000000u);
    // Half of blue 255 over black is 127.5, which must come out rounded up to 0x80.
    EXPECT_EQ(out.getPixel(6, 0), 0xFF000080u);
    a.visible = false;
    // A fresh bitmap is needed, since the first one still holds the red pixels.
    Bitmap again(8, 8, 0xFF000000);
    renderTree(st, again);
    EXPECT_EQ(again.getPixel(1, 0), 0xFF000000u);
}

TEST(Stage, BitmapsDrawPlacedScaledAndWithTheirTransparency) {
    Bitmap src(2, 2, 0xFF00FF00);
    src.setPixel(1, 1, 0x00000000);  // transparent
    src.setPixel(1, 0, 0xFFFFFFFF);
    // One picture placement, the output pixel to look at and the colour wanted there; 0xFF101010
    // is the background showing through. At x = 3.5 the centre of pixel 3 lies exactly on the
    // picture's left edge and is still drawn. Turned by 90, source pixel (1, 0) lands on (2, 1).
    struct Case {
        double x, scale, rotation;
        int px, py;
        uint32_t want;
    } cases[] = {
        {3, 1, 0, 3, 0, 0xFF00FF00},   {3, 1, 0, 4, 0, 0xFFFFFFFF},  {3, 1, 0, 4, 1, 0xFF101010},
        {3, 1, 0, 2, 0, 0xFF101010},   {3, 2, 0, 6, 1, 0xFFFFFFFF},  {3, 2, 0, 6, 3, 0xFF101010},
        {3.5, 1, 0, 3, 0, 0xFF00FF00}, {3, 1, 90, 2, 1, 0xFFFFFFFF}, {3, 1, 90, 1, 1, 0xFF101010},
    };
    for (const Case& c : cases) {
        Stage st(8, 8);
        Container pic("pic");
        pic.setBitmap(&src);
        pic.x = c.x;
        pic.scaleX = pic.scaleY = c.scale;
        pic.rotation = c.rotation;
        st.addChild(&pic);
        Bitmap out(8, 8, 0xFF101010);
        renderTree(st, out);
        EXPECT_EQ(out.getPixel(c.px, c.py), c.want) << c.x << " " << c.scale << " " << c.rotation;
    }
}

}  // namespace
}  // namespace plat

namespace plat {
namespace {

TEST(StageTurn, TurnsItselfBetweenPortraitAndLandscapeAndReportsAtTheNextFrame) {
    Stage st(480, 720);
    std::vector<std::string> seen;
    st.setResizeHook(
        [&](int w, int h) { seen.push_back("resize " + std::to_string(w) + "x" + std::to_string(h)); });
    int id = st.addOrientationListener([&] { seen.push_back("turned " + std::to_string(st.stageWidth())); });
    st.addFrameListener([&] { seen.push_back("frame"); });
    st.setOrientation(Stage::Orientation::ROTATED_RIGHT);
    // The new orientation can be read before any frame has been dispatched.
    EXPECT_EQ(st.orientation(), Stage::Orientation::ROTATED_RIGHT);
    st.dispatchFrame();
    // Left to right: still lying, no new size, but the event all the same.
    st.setOrientation(Stage::Orientation::ROTATED_LEFT);
    st.dispatchFrame();
    // The orientation it already has: nothing at all.
    st.setOrientation(Stage::Orientation::ROTATED_LEFT);
    st.dispatchFrame();
    // Only the orientation listener goes; the resize hook is separate and still reports the turn
    // back to 480x720.
    st.removeOrientationListener(id);
    st.setOrientation(Stage::Orientation::UPSIDE_DOWN);
    st.dispatchFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"resize 720x480", "turned 720", "frame", "turned 720", "frame",
                                              "frame", "resize 480x720", "frame"}));
}

TEST(StageTurn, ATurnerReplacesTheStagesOwnTurnAndListenerErrorsStayInTheirListener) {
    Stage st(480, 720);
    std::vector<Stage::Orientation> asked;
    st.setTurner([&](Stage::Orientation o) { asked.push_back(o); });
    st.setOrientation(Stage::Orientation::ROTATED_LEFT);
    EXPECT_EQ(asked, std::vector<Stage::Orientation>{Stage::Orientation::ROTATED_LEFT});
    // With a turner set, setOrientation only passes the request on, so the stage keeps its size.
    EXPECT_EQ(st.stageWidth(), 480);
    int errors = 0, ran = 0;
    st.setErrorSink([&](std::exception_ptr) { ++errors; });
    st.addOrientationListener([] { throw std::runtime_error("bad"); });
    st.addOrientationListener([&] { ++ran; });
    // This call reports a turn that has happened: it sets the orientation and runs the listeners
    // at once, without a frame. The first one throws, and the second must run all the same.
    st.orientationChanged(Stage::Orientation::ROTATED_LEFT);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(st.orientation(), Stage::Orientation::ROTATED_LEFT);
}

}  // namespace
}  // namespace plat
