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
    // A further error while the screen is up (a scene's or the report flow's): the restart notice
    // comes next and the app ends after it; a second one ends the app at once.
    void fail();

    // Makes the report flow's thread; the online request by default, a test may replace it.
    static inline std::function<std::shared_ptr<plat::co::Thread>()> makeReport;

protected:
    void run() override;

private:
    static constexpr const char* JOGAI_ERR = "#1502";
    bool isErrPc1502();
    struct ReportHost;
    void message(const std::string& key, const std::vector<std::string>& args = {});
    // Releases every menu of the pool and every soft-key pair, so that the screen's own question
    // always gets its menu and its soft-key pair.
    static void clearUi();
    // True when a failure has sent the screen to its restart notice; the step then gives way.
    bool diverted();
    void restartNotice();

    bool skipMsg;
    bool flgFail = false;
    bool flgNotice = false;
    bool flgEnded = false;
    std::shared_ptr<ReportHost> reportHost;
};

}  // namespace orv
