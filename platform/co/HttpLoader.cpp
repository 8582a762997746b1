/*
 * Posts one request in the first step, then sleeps on the thread's own monitor; the completion
 * stores the reply and wakes it, and check() lets it end.
 */
#include "co/HttpLoader.h"

#include "Env.h"

namespace plat::co {

HttpLoader::~HttpLoader() {
    // Only while the client that took the request is still the platform's.
    if (client_ && !reply_ && env().http == client_) client_->cancel(id_);
}

const HttpReply& HttpLoader::reply() const {
    static const HttpReply none{HttpFailure::OTHER, 0, {}, "no reply"};
    return reply_ ? *reply_ : none;
}

void HttpLoader::run() {
    client_ = env().http;
    if (!client_) {
        reply_ = HttpReply{HttpFailure::OTHER, 0, {}, "no HTTP client"};
        return;
    }
    std::weak_ptr<Thread> self = weak_from_this();
    id_ = client_->post(std::move(req_), [this, self](HttpReply r) {
        if (self.expired()) return;
        reply_ = std::move(r);
        notify();
    });
    wait();
    NEXT(check);
}

// An interrupt can wake the thread with no reply yet, so it waits again until one is stored.
void HttpLoader::check() {
    if (reply_) return;
    wait();
    NEXT(check);
}

}  // namespace plat::co
