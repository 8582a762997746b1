#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ListenerInput.h"
#include "scene/ThreadCommon.h"
#include "task/MenuLease.h"

namespace orv {

class Layer;
class LayerMenu;
class LayerMenuText;
class TaskMenu;
class TaskMenuNormal;

// Typing a name in the platform's text box: a companion's or a dungeon's name (mode 0), or the
// player's look and name at a new game (mode 1) or for a script (mode 2). The result goes to the
// hosting scene: 1 confirmed, 0 back, -1 "later" in the new-game setup; mode 2 always gives 0.
class ThreadName : public ThreadCommon, public ListenerInput {
public:
    // Back to the start-up state; the registry calls it when it is (re)built.
    static void clearStatics();
    ORV_THREAD_CLASS(ThreadName)
    // A title of "xxxxx" stands for the text of "nmfs".
    explicit ThreadName(const std::string& defo, int len = 10, const std::string& msg = "xxxxx");
    ~ThreadName() override;
    void init(int para);
    // The working name: the last trimmed text of the box.
    static const std::string& getNm() { return wnm; }
    void endInput(const std::string& str) override;
    // The menu shown (setup, confirmation or grid), null while none is.
    TaskMenuNormal* getMenu() const { return menu.get(); }

    static inline std::string wnm;
    // Counted in UTF-16 units.
    static inline int lenMax = 10;
    // The title panel 12000 shows.
    static inline std::string msg;
    // The message of the first thing wrong with a trimmed name, "" when it is fine.
    static std::string whyBad(const std::string& nm, int len);

protected:
    void run() override;

private:
    using Step = void (ThreadName::*)();
    void procInput();
    void procInputEnd();
    void procConfirm();
    void procConfirmEnd();
    void procSetup();
    void procSetupEnd();
    void procGrid();
    void procGridEnd();
    void procKetteiEnd();
    // A waited-on message without soft keys; then step.
    void message(const std::string& text, Step step);
    void setResult(int r);
    // True once m or the soft keys have an answer; else waits again.
    bool answered(const TaskMenu* m);
    // Text rows at the top of the screen; the cursor on pos.
    void openText(const std::vector<std::string>& rows, int pos);
    void closeMenu();
    void closeBox();

    int para = 0;
    bool isCmnd = false;
    Step backFromInput = nullptr;
    Step backFunc = nullptr;
    MenuLease menu;
    std::unique_ptr<LayerMenuText> sprText;
    std::unique_ptr<LayerMenu> sprGrid;
    std::unique_ptr<Layer> sprInput;
    std::unique_ptr<Layer> sprBox;
    int posSetup = 0;
    bool gotInput = false;
};

}  // namespace orv
