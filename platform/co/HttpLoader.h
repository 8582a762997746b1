#pragma once
// One HTTP request as a cooperative thread: posts it through env().http in its first step and
// waits, without holding the frame, until the completion arrives between frames; then it ends with
// the reply. A loader dropped before its reply came cancels the transfer.
#include <optional>

#include "co/Thread.h"
#include "net/HttpClient.h"

namespace plat::co {

class HttpLoader : public Thread {
public:
    explicit HttpLoader(HttpRequest req) : req_(std::move(req)) {}
    ~HttpLoader() override;
    const char* className() const override { return "HttpLoader"; }
    // Ended with a reply (which may be a failure).
    bool isComplete() const { return isEnded() && reply_.has_value(); }
    // The reply; a failure of kind OTHER while there is none yet.
    const HttpReply& reply() const;

protected:
    void run() override;

private:
    void check();

    HttpRequest req_;
    std::optional<HttpReply> reply_;
    HttpClient* client_ = nullptr;
    int id_ = 0;
};

}  // namespace plat::co
