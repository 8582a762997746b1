#pragma once
// HTTP as the game sees it: a POST with a query and a byte body, answered by bytes. Transfers run
// off the frame thread; their completions are handed to the game on the frame thread, between
// frames, by deliver().
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

struct HttpRequest {
    // Scheme, host and path, without a query; see isAllowedUrl.
    std::string url;
    // Sent form-encoded, in this order.
    std::vector<std::pair<std::string, std::string>> query;
    std::vector<uint8_t> body;
    // The body's type: bytes unless the sender says it is a form.
    std::string contentType = "application/octet-stream";
};

enum class HttpFailure {
    NONE,
    // Refused before any transfer: not an https address (or plain http to a loopback host).
    REFUSED_URL,
    // No connection: host unknown, connection refused or reset.
    CONNECT,
    TIMEOUT,
    // The server's certificate or host name did not check out, or TLS failed.
    CERTIFICATE,
    // The reply was longer than the client's limit.
    TOO_LARGE,
    // The server answered with a status other than 2xx.
    STATUS,
    // Anything else the transfer reported.
    OTHER,
};

struct HttpReply {
    HttpFailure failure = HttpFailure::NONE;
    int status = 0;
    std::vector<uint8_t> body;
    // What went wrong, without the address or the query (they may carry player ids).
    std::string error;
    bool ok() const { return failure == HttpFailure::NONE; }
};

class HttpClient {
public:
    using Done = std::function<void(HttpReply)>;
    struct Limits {
        int connectMs = 10000;
        int totalMs = 30000;
        size_t maxReply = 4u << 20;
    };

    virtual ~HttpClient() = default;
    // Starts a POST; done runs once, inside a later deliver(), never inside post(). Returns an id
    // for cancel.
    virtual int post(HttpRequest req, Done done) = 0;
    // Aborts the transfer; its done never runs. Unknown or finished ids are ignored.
    virtual void cancel(int id) = 0;
    // Runs the done handlers of the transfers that ended since the last call. The platform loop
    // calls it on the frame thread, between frames.
    virtual void deliver() = 0;
    // Transfers started and not yet delivered or cancelled.
    virtual size_t pending() const = 0;
};

// https with a host, or plain http to 127.0.0.1, [::1] or localhost (the test server); no
// blanks, control characters, user part or fragment.
bool isAllowedUrl(std::string_view url);
// A server base address: an allowed address with no query, ending in "/".
bool isServerBase(std::string_view url);
// Form encoding of one text (RFC 3986 unreserved characters kept, the rest %XX).
std::string formEncode(std::string_view text);
// The reverse: "+" a blank, %XX a byte; none for a "%" without two hex digits.
std::optional<std::string> formDecode(std::string_view text);
std::string formQuery(const std::vector<std::pair<std::string, std::string>>& query);
// The runtime the app runs on, as requests report it: the system's name and release ("Linux 6.1.0").
std::string runtimeVersion();

}  // namespace plat
