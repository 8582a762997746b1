#pragma once
#include <memory>

#include "co/Thread.h"

namespace orv {

class SceneThread;

// The error screen: silences the game, shows the error code, offers to send a report, asks the
// player to restart and ends the app. It never returns to the game.
class ThreadError : public plat::co::Thread {
public:
    explicit ThreadError(bool skipMsg = false) : skipMsg(skipMsg) {}
    const char* className() const override { return "ThreadError"; }

    void proc0();
    void procErrPc1502();
    void proc1();
    void proc2();
    void okSend();
    void proc3();
    void procEnd();
    void loopMugen();

    // Makes the report flow's thread; the online request by default, a test may replace it.
    static inline std::function<std::shared_ptr<plat::co::Thread>()> makeReport;

protected:
    void run() override;

private:
    static constexpr const char* JOGAI_ERR = "#1502";
    bool isErrPc1502();
    void message(const std::string& key, const std::vector<std::string>& args = {});

    bool skipMsg;
    std::shared_ptr<SceneThread> reportHost;
};

}  // namespace orv
