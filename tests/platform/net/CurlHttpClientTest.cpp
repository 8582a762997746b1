// The HTTP client against the loopback server: what goes over the wire, what comes back, when it
// is handed over, and how each kind of failure is reported.
#include "net/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackServer.h"

namespace plat {
namespace {

using orv::test::LoopbackServer;

// Delivers until the reply came (at most ms of real time).
std::optional<HttpReply> await(CurlHttpClient& c, std::optional<HttpReply>& got, int ms = 5000) {
    // The steady clock keeps a change of the system time from shortening or stretching the wait.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The handlers fill got from inside deliver, which runs on this thread, so the loop can read
    // it without a lock.
    while (!got && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        c.deliver();
    }
    // On a timeout the returned optional is empty and the caller's ASSERT_TRUE fails. It is a
    // copy, so the tests go on to read the reply from got itself.
    return got;
}

TEST(CurlHttpClient, PostsTheQueryInOrderAndTheBodyAsBytes) {
    LoopbackServer srv;
    srv.answer("/php2/x", {200, "ret=0&msg=ok"});
    CurlHttpClient c;
    // The values cover a space, the separators & and =, plain text, a two-byte UTF-8 letter and an
    // empty value. The body starts with a zero byte, so code that took it for a C string would
    // send nothing.
    HttpRequest rq{srv.base() + "php2/x",
                   {{"md", "x y"}, {"id0", "a&b=c"}, {"ver", "3.0.5"}, {"lang", "\xC3\xA9"}, {"empty", ""}},
                   {0, 1, 0xFF, 0, '\n', 'z'}};
    std::optional<HttpReply> got;
    c.post(rq, [&](HttpReply r) { got = std::move(r); });
    EXPECT_FALSE(got) << "a completion is never run inside post";
    ASSERT_TRUE(srv.waitFor(1));
    // The server has it; the reply still waits for the frame thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The pause gives the reply time to reach the client. That got is still empty shows that a
    // finished transfer is held back until deliver is called.
    EXPECT_FALSE(got);
    ASSERT_TRUE(await(c, got));
    EXPECT_TRUE(got->ok()) << got->error;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(std::string(got->body.begin(), got->body.end()), "ret=0&msg=ok");
    EXPECT_EQ(c.pending(), 0u);

    auto reqs = srv.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].path, "/php2/x");
    // A space becomes %20 and not a plus, & and = inside a value become %26 and %3D, and each
    // UTF-8 byte is escaped by itself. An empty value keeps its equals sign, and the order is that
    // of the request.
    EXPECT_EQ(reqs[0].rawQuery, "md=x%20y&id0=a%26b%3Dc&ver=3.0.5&lang=%C3%A9&empty=");
    EXPECT_EQ(reqs[0].query, rq.query);
    EXPECT_EQ(reqs[0].body, rq.body);
    EXPECT_EQ(reqs[0].contentType, "application/octet-stream");
}

TEST(CurlHttpClient, EachKindOfFailureIsReportedWithoutTheAddress) {
    LoopbackServer srv;
    srv.answer("/never", LoopbackServer::Reply::hold());
    // 5000 bytes against the maxReply of 1000 that both clients below are given.
    srv.answer("/big", {200, std::string(5000, 'x')});
    srv.answer("/fail", {500, "oops"});
    LoopbackServer selfSigned(true);
    selfSigned.answer("/cert", {200, "ret=0"});
    // Nothing listens on this port, so the attempt ends while connecting, before any HTTP is
    // spoken.
    const std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/a";
    struct Case {
        std::string url;
        HttpFailure want;
    } cases[] = {
        {closed, HttpFailure::CONNECT},
        {srv.base() + "never", HttpFailure::TIMEOUT},
        {srv.base() + "big", HttpFailure::TOO_LARGE},
        {srv.base() + "fail", HttpFailure::STATUS},
        {selfSigned.base() + "cert", HttpFailure::CERTIFICATE},
        // TLS to a server that speaks none: the handshake fails as a refused certificate does.
        {"https://127.0.0.1:" + std::to_string(srv.port()) + "/tls", HttpFailure::CERTIFICATE},
        {"http://game.orvel.example/php2/x", HttpFailure::REFUSED_URL},
        {"ftp://127.0.0.1/x", HttpFailure::REFUSED_URL},
    };
    // Only the held reply needs the short total time; the others get room for a loaded machine.
    CurlHttpClient quick({.connectMs = 2000, .totalMs = 400, .maxReply = 1000});
    CurlHttpClient roomy({.connectMs = 5000, .totalMs = 10000, .maxReply = 1000});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.url);
        // The held reply would take the full 10 seconds on the roomy client; on the quick one it
        // ends after 400 ms.
        CurlHttpClient& c = k.want == HttpFailure::TIMEOUT ? quick : roomy;
        std::optional<HttpReply> got;
        // The marker in the query makes a leak visible: the checks below search the error text for
        // it and for the host.
        c.post({k.url, {{"id0", "SECRETID"}}, {}}, [&](HttpReply r) { got = std::move(r); });
        // The wait is longer than the roomy client's total of 10000 ms, so the client's own limit
        // comes first and a missing reply means a lost completion.
        ASSERT_TRUE(await(c, got, 15000));
        EXPECT_EQ(got->failure, k.want) << got->error;
        // A failure carries no body, not even for the 500 answer, which did send "oops".
        EXPECT_TRUE(got->body.empty());
        EXPECT_FALSE(got->error.empty());
        EXPECT_EQ(got->error.find("SECRETID"), std::string::npos);
        EXPECT_EQ(got->error.find("127.0.0.1"), std::string::npos);
    }
    for (const auto& r : srv.requests()) EXPECT_NE(r.path, "/x") << "a refused address was sent";
    // The certificate is checked during the handshake, before the request is written, so the query
    // has not left the client when it gives up.
    EXPECT_TRUE(selfSigned.requests().empty()) << "a request went to an unchecked server";
}

TEST(CurlHttpClient, ACancelledTransferNeverCompletes) {
    LoopbackServer srv;
    srv.answer("/never", LoopbackServer::Reply::hold());
    srv.answer("/ok", {200, "ret=0"});
    CurlHttpClient c;
    bool ran = false;
    int id = c.post({srv.base() + "never", {}, {}}, [&](HttpReply) { ran = true; });
    ASSERT_TRUE(srv.waitFor(1));
    // A cancel takes effect at once: pending is 0 in the next line with no deliver in between.
    c.cancel(id);
    EXPECT_EQ(c.pending(), 0u);
    // The worker goes on with other transfers.
    std::optional<HttpReply> got;
    c.post({srv.base() + "ok", {}, {}}, [&](HttpReply r) { got = std::move(r); });
    ASSERT_TRUE(await(c, got));
    EXPECT_TRUE(got->ok());
    EXPECT_FALSE(ran);
    // Destroying the client with a transfer still running neither waits for it nor completes it.
    c.post({srv.base() + "never", {}, {}}, [&](HttpReply) { ran = true; });
    // The count covers the whole test: the cancelled request, the good one and this one. Waiting
    // for the third makes sure it is under way when c is destroyed, which happens before srv goes.
    ASSERT_TRUE(srv.waitFor(3));
}

TEST(CurlHttpClient, OnlyHttpsOrLoopbackHttpAddressesAreAllowed) {
    // The field base is the stricter test: an address may be allowed for a request and still be no
    // server base, because a base must end in a slash.
    struct Case {
        const char* url;
        bool allowed, base;
    } cases[] = {
        {"https://game.orvel.example/", true, true},
        {"https://game.orvel.example:8443/sub/", true, true},
        {"https://game.orvel.example/php2/houkokuDt", true, false},
        {"https://game.orvel.example", true, false},
        {"http://127.0.0.1:8080/", true, true},
        {"http://localhost/", true, true},
        {"http://LOCALHOST:1/", true, true},
        {"http://[::1]:9/", true, true},
        {"http://game.orvel.example/", false, false},
        {"http://127.0.0.1.evil.example/", false, false},
        {"http://localhost@evil.example/", false, false},
        {"https://user@game.orvel.example/", false, false},
        {"https://game.orvel.example/?a=1", false, false},
        {"https://game.orvel.example/#x", false, false},
        {"https://game.orvel.example/a b/", false, false},
        {"https://:443/", false, false},
        {"https://host:0/", false, false},
        {"https://host:65536/", false, false},
        {"https://host:12a/", false, false},
        {"https:///", false, false},
        {"file:///etc/", false, false},
        {"", false, false},
    };
    // Hosts are compared whole, so 127.0.0.1.evil.example is not loopback, and a user part is
    // refused because the real host follows the @. Ports 0 and 65536 lie just outside the valid
    // range of 1 to 65535.
    for (const Case& k : cases) {
        EXPECT_EQ(isAllowedUrl(k.url), k.allowed) << k.url;
        EXPECT_EQ(isServerBase(k.url), k.base) << k.url;
    }
}

}  // namespace
}  // namespace plat
