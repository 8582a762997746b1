#pragma once
// The event scene: runs the event's scripts frame by frame over the waiting field and hands menu and
// screen results to the event's root script. Its statics are also the program-wide message window
// at the bottom of the screen (with an optional face), the waits, the script choice menu and the
// shared thread host for the threads that scripts start.
#include <memory>
#include <string>

#include "Bamen.h"
#include "task/MenuLease.h"

namespace orv {

class Layer;
class LayerImg;
class LayerMenuText;
class LayerMsg;
class SceneShop;
class SceneThread;
class ScrCmnd;
class TaskMenuNormal;
class TaskMsg;
class TaskWait;

class SceneEvent : public Bamen {
public:
    ORV_CLASS(SceneEvent)
    static constexpr int X_WIN = 0;
    static constexpr int Y_WIN = 160;
    static constexpr int W_WIN = 240;
    static constexpr int H_WIN = 80;
    static constexpr int PRIO_WIN = 800;
    static constexpr int PAINT_CD = 1000;
    // The face: a 48 x 48 square taking 54 pixels from the text; its picture.
    static constexpr int SIZE_FACE = 48;
    static constexpr int W_FACE = 54;
    static constexpr int Y_FACE = 16;
    static constexpr int NO_IMG_FACE = 29;
    // The choice menu: rows of 19, at most 8 a page.
    static constexpr int SUU_MENU_ITEM = 10;
    static constexpr int H_MENU_ROW = 19;
    static constexpr int ROWS_MENU = 8;

    // The window's parts; made on the first message, null before.
    static std::unique_ptr<Layer> sprWin;
    static std::unique_ptr<LayerImg> sprFace;
    static std::unique_ptr<LayerMsg> sprMsg;
    static std::unique_ptr<TaskMsg> taskMsg;
    static std::unique_ptr<TaskWait> taskWait;
    static std::unique_ptr<LayerMenuText> sprMenu;
    // The script choice menu while one is open (from the menu pool).
    static inline MenuLease taskMenu;
    // The shared thread host of the threads that scripts start and of the error screen; made with
    // the registry, so that an error before any event still finds it.
    static std::unique_ptr<SceneThread> snBtl;

    SceneEvent();

    // Types str out in the window, the task marked waited on; the caller sets the scene pause, which
    // ends once the last page has been read.
    static TaskMsg* startText(const std::string& str);
    // Shows str at once: no typing, no wait, the scene pause untouched.
    static void paintText(const std::string& str);
    static void stopText();
    // The face picture in the window: pos 0 left, other right. The number and the mirror flag do
    // not change the picture. Later texts sit beside it.
    static void startFace(int no, int pos, bool rev);
    static void stopFace();
    static bool isFaceShown();
    static int getPrioWin();

    // Waits; each holds the scenes under the scene pause until it ends. A negative time waits for a
    // new key press or a tap.
    static void waitTime(int time, int timeMini);
    static void waitKey(bool isRepeat = false);
    static void stopWait();
    // Key k (logical: 0 Enter, 1 up, 2 right, 3 down, 4 left) in the snapshot that ended the key
    // wait: the waiting screen wakes frames after it.
    static bool isKeyAtWaitEnd(int k);

    // The choice menu of cmnd's texts; the choice goes into the root script's variable of operand 0.
    static void startMenu(ScrCmnd* cmnd);
    // A soft-key pair for the next choice menu.
    static void startSoftkey(const std::string& str0, const std::string& str1);
    // cmnd has opened scene sn (already started); its operand noRes names the result variable.
    static void startOther(ScrCmnd* cmnd, Bamen* sn, int noRes = 0);
    static bool isOtherScene() { return cmndOther != nullptr; }

    // ---- Screen commands ----------------------------------------------------------------------
    // The one shop scene, reused by every shop command; made with the event scene.
    static std::unique_ptr<SceneShop> snShop;
    // A choice menu that cannot open: the soft keys pushed for it go.
    static void dropSoftkey();

    // Drops the window's parts (a fresh registry makes them again on the next message).
    static void clearStatics();

protected:
    bool update() override;

private:
    static void makes();
    static void paintSub(const std::string& str);
    static void placeFace();
    bool runScript();
    void menuResult();
    void otherResult();

    static inline ScrCmnd* cmndOther = nullptr;
    static inline Bamen* snOther = nullptr;
    static inline int noRes = 0;
    static inline ScrCmnd* cmndMenu = nullptr;
    static inline bool ariSoft = false;
    static inline int facePos = 0;
};

}  // namespace orv
