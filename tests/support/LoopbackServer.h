#pragma once
// An HTTP server on 127.0.0.1 for the tests: started on a free port, it records every request and
// answers each path from a table of canned replies (404 for the rest). A reply can be delayed, or
// held back until the server stops.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace orv::test {

class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;
        // Never answers: the request is held until the server stops.
        bool never = false;

        static Reply hold() {
            Reply r;
            r.never = true;
            return r;
        }
        static Reply after(int ms, std::string body) {
            Reply r;
            r.body = std::move(body);
            r.delayMs = ms;
            return r;
        }
    };
    struct Request {
        std::string method;
        std::string path;
        // The query as sent, and its pairs decoded, in order.
        std::string rawQuery;
        std::vector<std::pair<std::string, std::string>> query;
        std::vector<uint8_t> body;
        std::string contentType;
    };

    // tls: speaks https with a self-signed certificate for 127.0.0.1, which a checking client refuses.
    explicit LoopbackServer(bool tls = false);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT/" (https for a TLS server).
    std::string base() const;
    void answer(const std::string& path, Reply r);
    std::vector<Request> requests() const;
    // Blocks (at most ms) until n requests have arrived; false when they did not.
    bool waitFor(size_t n, int ms = 5000) const;
    // A loopback port where nothing listens.
    static int closedPort();

private:
    void handle(const Request& rq, int& status, std::string& body);

    std::unique_ptr<httplib::Server> svr_;
    std::thread thread_;
    int port_ = 0;
    bool tls_ = false;
    mutable std::mutex mu_;
    mutable std::condition_variable cv_;
    std::map<std::string, Reply> replies_;
    std::vector<Request> requests_;
    bool stopping_ = false;
};

}  // namespace orv::test
