#pragma once
// The title scene: the first scene, at the bottom of the stack for the whole run. It drives the
// start-up (fade, settings, slot index, loader, layout questions, font, start-up assets), the
// start screen, the title menu, the first-start questions, the start of the field and the end
// screen after play.
#include <memory>
#include <string>

#include <vector>

#include "Bamen.h"
#include "co/Thread.h"
#include "task/MenuLease.h"

namespace orv {

class LayerImg;
class SceneThread;
class TaskMenu;
class TaskMenuNormal;
class ThreadSave;

class SceneMain : public Bamen {
public:
    ORV_CLASS(SceneMain)
    static constexpr int MAX_WAIT_LOOP = 1;
    static constexpr int WAIT_ADS = 130;
    static constexpr int PTN_TATE = 6;
    static constexpr int NO_SE_FIRST = 4;
    static constexpr int NO_VAL_DROP_UP = 44;

    SceneMain();
    ~SceneMain() override;

    // The field scene, made anew with each start screen.
    static inline Bamen* snField = nullptr;  // the field owns itself
    static inline MenuLease menu;
    static std::unique_ptr<LayerImg> sprLogo;
    // Data was taken over from the server (the save screen then starts on the network choice).
    static inline bool flgNetData = false;
    // Languages with the extra explanations.
    static bool okLang();
    // The one place the field scene is made.
    static Bamen* makeField();
    // Drops the statics (a fresh registry makes them again).
    static void clearStatics();

    bool isFirst() const { return flgFirst; }
    SceneThread* getSub() const { return snSub.get(); }

protected:
    bool update() override;
    // Phases of update too long for a case of their own.
    bool makeGame();
    bool chooseTitle();
    bool answerUpdate();

private:
    // The next phase runs in the next frame.
    bool waitPhase(int next);
    // The next phase runs at once.
    bool goPhase(int next);
    void startSub(std::shared_ptr<plat::co::Thread> t);
    void makeLogo();
    // A menu of texts in the shared window; cursor on pos.
    void startMenu(const std::vector<std::string>& texts, int x, int y, int w, int h, int pos = 0);
    void releaseMenu();
    // The menu or the soft keys answered; otherwise the pause goes back on and the phase waits on.
    bool answered();
    std::string getNanidoEx() const;

    std::unique_ptr<SceneThread> snSub;
    std::shared_ptr<ThreadSave> thSave;
    int cntWaitAds = 0;
    int cntWaitLoop = 0;
    int cntFrame = 0;
    int rowNanido = -1;
    bool flgFirst = false;
    bool ngFont = false;
};

}  // namespace orv
