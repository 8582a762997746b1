#pragma once
#include <memory>
#include <string>

#include "LocalStore.h"
#include "NetReply.h"
#include "co/Thread.h"
#include "net/HttpClient.h"

namespace plat::co {
class HttpLoader;
}

namespace orv {

// The online request thread, run in its own thread host; its outcome is the host's result. Mode 91
// is the error report and mode 16 the hand-over upload; neither reaches the game server yet (the
// error report leaves its host's result at -1, "not sent"; the upload answers -1, "given up").
// The broken-save report's request lives here too, for the load screen to run as a child.
class ThreadNet : public plat::co::Thread {
public:
    const char* className() const override { return "ThreadNet"; }
    static constexpr int MODE_UPLOAD = 16;
    static constexpr int MODE_ERR = 91;
    void init(int para) { mode = para; }
    // What the upload's stand-in answers: -1 given up; a test may let it succeed (0).
    static inline int resultUploadStandIn = -1;
    int getMode() const { return mode; }

    // ---- Broken-save report ----------------------------------------------------------------
    static constexpr const char* SV_HOUKOKU = "houkokuDt";
    // The query key that carries the runtime's version text.
    static constexpr const char* KEY_RUNTIME = "rtver";
    // The trace shows at most this much of a reply.
    static constexpr size_t MAX_LOG_REPLY = 256;
    // POST to the server base + "php2/houkokuDt": the query in the server's order, the slot's
    // stored bytes as the body.
    static plat::HttpRequest reqSendErrDt(const plat::Bytes& ba);
    // Starts the request (inside a step: as a child of the running thread, which joins it).
    // Neither the query nor the body is traced: they carry the player ids and the hand-over code.
    static std::shared_ptr<plat::co::HttpLoader> sendErrDt(const plat::Bytes& ba);
    // The outcome of the ended request: OK, NG (ret below 0, with the server's text) or FAIL (no
    // transfer, or a reply that does not read; with the "netfail" text).
    static NetReply sendErr3(const plat::co::HttpLoader& loader);

protected:
    void run() override;

private:
    // Until the online services are built: the player gives up at once.
    void uploadStandIn();

    int mode = 0;
};

}  // namespace orv
