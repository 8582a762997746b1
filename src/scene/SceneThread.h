#pragma once
#include <memory>
#include <string>

#include "Bamen.h"
#include "co/Thread.h"
#include "task/MenuLease.h"

namespace orv {

// The scene that hosts one cooperative thread: starts it, wakes it when it waits on itself, and
// leaves the stack once it has ended. Its result is the thread's outcome.
class SceneThread : public Bamen {
public:
    ORV_CLASS(SceneThread)
    SceneThread() : Bamen(true) {}

    std::shared_ptr<plat::co::Thread> thread;
    void init(std::shared_ptr<plat::co::Thread> t) { thread = std::move(t); }

    // A waited-on message in the program's message window; auto turns its pages by themselves.
    static void startText(const std::string& str);
    static void startTextAuto(const std::string& str, bool autoMode);
    // A yes/no (or three-button) question under the message; one at a time. Null texts take the
    // defaults "yes" and "iie"; without str2 there are two buttons. The lease held for the question
    // goes empty when the question is removed.
    static const MenuLease& startMenuConfirm(const std::string& msg, const std::string* str0 = nullptr,
                                             const std::string* str1 = nullptr,
                                             const std::string* str2 = nullptr);
    // Removes the question; its answer: 0, 1, 2 for the buttons, -1 none (or no question).
    static int stopMenuConfirm();
    // The question's menu while it is shown.
    static TaskMenuNormal* getMenuConfirm();
    // Drops the question's text layer (the registry's teardown).
    static void clearStatics();

protected:
    bool update() override;
};

}  // namespace orv
