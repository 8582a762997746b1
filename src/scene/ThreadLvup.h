#pragma once
// Raises one companion to the level its experience allows, shows the gains and the magic learned,
// and asks which magic to forget while more than the usable number is known. It runs in a scene
// thread host of its own over its caller's scene. Without text (the quiet form) it shows nothing
// unless magic must be forgotten.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "scene/ThreadCommon.h"
#include "task/MenuLease.h"

namespace orv {

class LayerMenuText;
class Pal;
class TaskMenuNormal;
class ThreadBtl;

class ThreadLvup : public ThreadCommon {
public:
    // Back to the start-up state; the registry calls it when it is (re)built.
    static void clearStatics();
    ORV_THREAD_CLASS(ThreadLvup)
    static constexpr int CD_FORGET = 7100;
    static constexpr int CD_PANEL = 7000;
    static constexpr int CD_DETAIL = 5010;

    // btl: the battle whose sprites must stay still under the panel; null outside a battle.
    explicit ThreadLvup(ThreadBtl* btl = nullptr);
    ~ThreadLvup() override;

    // The companion in party slot no; needView false is the quiet form.
    void init(int no, bool needView);
    // False at the top level or while the experience is short of the next level.
    static bool checkUp(const Pal& pal);
    // The seven stat gains of the last raise; the gains panel reads them.
    static inline std::array<int, 7> ups{};
    // The level before the last raise.
    static inline int svLv = 0;

protected:
    void run() override;

private:
    void up1();
    void viewSts();
    void magic();
    void magic2();
    void magicForget();
    void magicForget2();
    void magicForget3();
    void magicForget4();
    void magicForget5();
    void magicEnd();
    void checkNext();

    // The text of key, written to the battle transcript when there is a battle.
    std::string str(const std::string& key, const std::vector<std::string>& args = {});
    // Shows the text and waits for a key.
    void startText(const std::string& text);
    // The magic slots usable at the companion's level.
    std::vector<int> usableSlots() const;
    // Starts the forget list with its cursor hook and waits for the choice.
    void showList();
    // The quiet form fades around the forget dialogue only outside a battle, whose screen is not black.
    bool fadesQuiet() const;
    void releaseMenus();

    ThreadBtl* btl = nullptr;
    int noPal = 0;
    Pal* pal = nullptr;
    bool needView = false;
    MenuLease menu;
    MenuLease menu2;
    std::unique_ptr<LayerMenuText> sprMenu;
    // The slot chosen in the list.
    int ixForget = -1;
};

}  // namespace orv
