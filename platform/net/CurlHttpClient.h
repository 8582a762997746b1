#pragma once
// The HTTP client through libcurl: certificate and host-name checks on, no redirects, connect and
// total time-outs and a cap on the reply. One worker thread runs every transfer; finished
// transfers wait in a queue until deliver() hands them to the frame thread.
#include <map>
#include <memory>

#include "net/HttpClient.h"

namespace plat {

class CurlHttpClient : public HttpClient {
public:
    explicit CurlHttpClient(Limits limits = {});
    // Aborts every transfer still running; their done handlers never run.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    int post(HttpRequest req, Done done) override;
    void cancel(int id) override;
    void deliver() override;
    size_t pending() const override { return handlers_.size(); }
    // For later posts (tests shorten the time-outs).
    void setLimits(Limits limits) { limits_ = limits; }
    const Limits& limits() const { return limits_; }

    struct Worker;

private:
    Limits limits_;
    int nextId_ = 1;
    // Frame thread only.
    std::map<int, Done> handlers_;
    std::unique_ptr<Worker> worker_;
};

}  // namespace plat
