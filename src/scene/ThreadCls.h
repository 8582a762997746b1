#pragma once
// The versus class choice: the classes from the highest down with the player's records, each
// class's record panel, a refusal for a class the party is too strong for and a confirmation. The
// host's result is the chosen class's bound (0 is "All battlers"), or -1 without records or when
// the player backs out.
#include <memory>

#include "co/Thread.h"
#include "task/MenuLease.h"

namespace orv {

class LayerMenu;
class TaskMenu;
class TaskMenuNormal;

class ThreadCls : public plat::co::Thread {
public:
    const char* className() const override { return "ThreadCls"; }
    static constexpr int CD_HEAD = 9100, CD_REC = 9120, CD_MENU = 9100;
    static constexpr int H_HEAD = 60, H_MENU = 180, H_REC = 100, SUU_PAGE_ROW = 9;

    ThreadCls();
    ~ThreadCls() override;
    TaskMenuNormal* getMenu() const { return menu.get(); }

protected:
    void run() override;

private:
    void procMenu();
    void procMenu1();
    void procErr();
    void procConf();
    void setResult(int res);
    void close();

    MenuLease menu;
    int cd = -1;
};

}  // namespace orv
