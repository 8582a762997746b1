#pragma once
// The part common to all menus: a per-frame task over a fixed array of items, with key and touch
// navigation along the items' neighbour links and a result that wakes the waiting scene. Menus are
// built once and borrowed from a shared pool.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Task.h"
#include "task/MenuItem.h"

namespace orv {

class TaskMenu : public Task {
public:
    ORV_CLASS(TaskMenu)

    // ---- The pool ----------------------------------------------------------------------------
    static constexpr int SUU_MEMBER = 8;
    static constexpr int MAX_WAIT_SCR = 8;
    // Takes the next pool slot; a menu beyond the slots is dropped.
    static void addMember(std::unique_ptr<TaskMenu> mem);
    // Empties the pool (the registry rebuilds it).
    static void clearMember();
    static int getSuuMember() { return suuMember; }
    // Members taken and not given back.
    static int getSuuUsed();
    // The first member not in use, now marked in use. With none free the over-flow line goes to the
    // trace and the trail and GameError is raised.
    static TaskMenu* getMember();
    // Stops the menu and hands it back to the pool.
    void release();
    // Hands every menu in use back to the pool.
    static void releaseAll();
    // Bumped each time the pool is emptied: a holder from an older pool must not touch its menu.
    static std::uint64_t getGeneration() { return generation; }
    // Which taking of this menu is current (0 while it is free): a holder that took it earlier and
    // was released from outside sees another number and leaves the menu to its new holder.
    std::uint64_t getTicket() const { return ticket; }
    bool isUsed() const { return used; }

    // ---- Contents ----------------------------------------------------------------------------
    explicit TaskMenu(int suuMax);
    virtual void init();
    // Ignored once every item is in use.
    void addItem(int cd);
    // Focuses item i (past the end the last one, below 0 the first).
    virtual void setPos(int i);
    int getPos() const { return nowItem ? nowItem->getNo() : -1; }
    int getSuuItem() const { return suuItem; }
    int getSuuMax() const { return static_cast<int>(items.size()); }
    // The focused item; null when the menu has no items.
    MenuItem* getItem() { return nowItem; }
    // Item i of the menu's cells; GameError outside them.
    MenuItem* getItemPos(int i);
    int getResult() const { return result; }
    // Null until an item is chosen.
    MenuItem* getResultItem();
    int getResultCd();
    int getCurPos() const { return curPos; }

    // ---- Running -----------------------------------------------------------------------------
    void startSub() override;
    void stop() override;

protected:
    // True when the current touch confirms the focused item.
    virtual bool isTouchSelected() { return false; }
    // What the touch at logical (px, py) points at: an index, -1 nothing, -2 scroll up, -3 down.
    virtual int getTouchPos(int, int) { return -1; }
    // After the focus moved: dir 0-3 for a key or a touch scroll, -1 for a touched item.
    virtual void moveFocus(int, int) {}
    void update() override;

    std::vector<MenuItem> items;
    int suuItem = 0;
    int result = -1;
    int curPos = -1;
    MenuItem* nowItem = nullptr;
    bool used = false;
    int svDirPos = -1;
    int cntWaitScr = 0;
    int cntWaitScrMax = MAX_WAIT_SCR;

private:
    void focus(MenuItem* itm) { nowItem = itm; }
    // Turns a held scroll into steps in its first frame and then after 8, 4, 2, 2, ... frames.
    int paceScroll(int pos);

    std::uint64_t ticket = 0;

    static inline std::vector<std::unique_ptr<TaskMenu>> member;
    static inline int suuMember = 0;
    static inline std::uint64_t generation = 1;
    static inline std::uint64_t lastTicket = 0;
};

}  // namespace orv
