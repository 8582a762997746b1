/*
 * Turns each HTTP or HTTPS request into a recorded Request and answers it with a scripted Reply.
 * The GET and POST handlers feed one lambda, which parses the query and form, asks handle() for a
 * reply and lets applyFault() write or damage it. Handlers run on the server's threads while tests
 * queue replies and read the log from their own, so mu_ guards the reply tables, the log and the
 * stop flag. cv_ signals both a new request and the stop. A reply is chosen when its request
 * arrives, so set it up before the client sends.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "net/HttpClient.h"

namespace orv::test {
namespace {

// Undecodable parts are kept as sent.
std::string decode(const std::string& s) {
    return plat::formDecode(s).value_or(s);
}

// Splits before decoding, so an encoded & or = stays inside its value. Order and duplicates are
// kept, and only the first = separates: "a=1&b&a=2=3" gives (a, 1), (b, empty), (a, 2=3). An empty
// part, as in "a=1&&b=2", gives a pair of empty strings, but a trailing & adds nothing.
std::vector<std::pair<std::string, std::string>> pairs(const std::string& q) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t at = 0;
    while (at < q.size()) {
        size_t end = q.find('&', at);
        if (end == std::string::npos) end = q.size();
        std::string part = q.substr(at, end - at);
        size_t eq = part.find('=');
        if (eq == std::string::npos)
            out.emplace_back(decode(part), "");
        else
            out.emplace_back(decode(part.substr(0, eq)), decode(part.substr(eq + 1)));
        at = end + 1;
    }
    return out;
}

// A TLS server whose certificate for 127.0.0.1 is signed by nobody but itself.
std::unique_ptr<httplib::Server> selfSigned() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* x = X509_new();
    if (!key || !x) throw std::runtime_error("loopback server: no key");
    // The field counts from zero: 2 means X.509 v3, the version that allows the extension added
    // below.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 86400);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer equal to subject is what makes it self-signed. The name is copied, so the CN has to
    // be in place first.
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    // Clients match an IP address against the subjectAltName entries, so the CN alone would not
    // name this host.
    if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1")) {
        X509_add_ext(x, san, -1);
        X509_EXTENSION_free(san);
    }
    // Signing comes last because the signature covers every field and extension set above.
    X509_sign(x, key, EVP_sha256());
    // The server takes its own references.
    auto svr = std::make_unique<httplib::SSLServer>(x, key);
    X509_free(x);
    EVP_PKEY_free(key);
    if (!svr->is_valid()) throw std::runtime_error("loopback server: TLS set-up failed");
    return svr;
}

void applyFault(const LoopbackServer::Reply& r, httplib::Response& res) {
    using Fault = LoopbackServer::Fault;
    constexpr const char* FORM = "application/x-www-form-urlencoded";
    switch (r.fault) {
        case Fault::NONE:
            res.set_content(r.body, FORM);
            return;
        case Fault::CLOSE: {
            // Sends half the body but promises 1000 bytes more than all of it: "ret=0" sends 2
            // bytes of a promised 1005. The lambda owns a copy because the provider runs after
            // this function has returned and the reply is gone.
            std::string part = r.body.substr(0, r.body.size() / 2);
            res.set_content_provider(r.body.size() + 1000, FORM,
                                     [part](size_t, size_t, httplib::DataSink& sink) {
                                         sink.write(part.data(), part.size());
                                         return false;  // the connection closes mid-body
                                     });
            return;
        }
        case Fault::OVER_CAP:
            // 5 << 20 is 5,242,880 bytes; the reply's own body is ignored.
            res.set_content(std::string(5u << 20, 'a'), FORM);
            return;
        case Fault::NO_RET: {
            std::string out;
            // The pairs are decoded and encoded again, so "ret=0&nm=A" becomes "nm=A", and a part
            // without = comes back with one.
            for (const auto& [k, v] : pairs(r.body)) {
                if (k == "ret") continue;
                out += (out.empty() ? "" : "&") + plat::formEncode(k) + "=" + plat::formEncode(v);
            }
            res.set_content(out, FORM);
            return;
        }
        case Fault::RAW:
            res.set_content(r.body, "application/octet-stream");
            return;
        case Fault::PAGE:
            res.set_content(r.body, "text/html; charset=utf-8");
            return;
    }
}

}  // namespace

std::vector<std::string> LoopbackServer::Request::values(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& [k, v] : form)
        if (k == name) out.push_back(v);
    return out;
}

// Gives the first match. A missing field and an empty one both read as ""; values() tells them
// apart, with no entry against one empty entry.
std::string LoopbackServer::Request::value(const std::string& name) const {
    for (const auto& [k, v] : form)
        if (k == name) return v;
    return "";
}

std::string LoopbackServer::opponentForm(const std::string& nm, const std::string& chr,
                                         const std::vector<Member>& members, const std::string& extra) {
    auto list = [](const std::vector<int>& v) {
        std::string s;
        for (int n : v) s += (s.empty() ? "" : ",") + std::to_string(n);
        return s;
    };
    std::string out = "ret=0&nm=" + plat::formEncode(nm) + "&chr=" + plat::formEncode(chr);
    for (size_t i = 0; i < members.size(); ++i) {
        const Member& m = members[i];
        // Member 0 with items 1 and 2 gives the key items[0] and the value 1,2, both then encoded.
        // An empty list still sends its key, so every member has all eight fields.
        auto put = [&](const char* k, const std::string& v) {
            out += "&" + plat::formEncode(std::string(k) + "[" + std::to_string(i) + "]") + "=" +
                   plat::formEncode(v);
        };
        put("nm", m.nm);
        put("job", std::to_string(m.job));
        put("lv", std::to_string(m.lv));
        put("plus", std::to_string(m.plus));
        put("items", list(m.items));
        put("sts", list(m.sts));
        put("mgcs", list(m.mgcs));
        put("zokus", list(m.zokus));
    }
    // Appended without encoding, so the caller passes pairs already encoded.
    if (!extra.empty()) out += "&" + extra;
    return out;
}

LoopbackServer::LoopbackServer(bool tls)
    : svr_(tls ? selfSigned() : std::make_unique<httplib::Server>()), tls_(tls) {
    auto serve = [this](const httplib::Request& req, httplib::Response& res, const std::string& body) {
        Request rq;
        rq.method = req.method;
        rq.path = req.path;
        size_t q = req.target.find('?');
        if (q != std::string::npos) rq.rawQuery = req.target.substr(q + 1);
        rq.query = pairs(rq.rawQuery);
        rq.body.assign(body.begin(), body.end());
        rq.contentType = req.get_header_value("Content-Type");
        // A prefix match, so a charset parameter after the type still counts as a form.
        if (rq.contentType.rfind("application/x-www-form-urlencoded", 0) == 0) rq.form = pairs(body);
        std::optional<Reply> r = handle(rq);
        // No reply means the server is stopping; the status only lets the handler return.
        if (!r) {
            res.status = 503;
            return;
        }
        res.status = r->status;
        applyFault(*r, res);
    };
    // One request a connection: a client that keeps its connection open never holds up the stop.
    svr_->set_keep_alive_max_count(1);
    svr_->Get(".*",
              [serve](const httplib::Request& req, httplib::Response& res) { serve(req, res, req.body); });
    // Bodies are read here: the library refuses form bodies past 8 KB on its own, and the editor's
    // largest upload is more, which a real server takes.
    svr_->Post(".*", [serve](const httplib::Request& req, httplib::Response& res,
                             const httplib::ContentReader& read) {
        std::string body;
        read([&](const char* data, size_t n) {
            body.append(data, n);
            return true;
        });
        serve(req, res, body);
    });
    // Binding here, before the thread starts, means port_ is fixed by the time anything reads it.
    port_ = svr_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server: no free port");
    thread_ = std::thread([this] { svr_->listen_after_bind(); });
    while (!svr_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    {
        // Setting the flag under the lock keeps a waiting handler from missing the wake-up. Held
        // and delayed handlers must be woken before the join, since the listener thread waits for
        // them to finish.
        std::lock_guard<std::mutex> lock(mu_);
        stopping_ = true;
    }
    cv_.notify_all();
    svr_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::base() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/";
}

void LoopbackServer::answer(const std::string& path, Reply r) {
    std::lock_guard<std::mutex> lock(mu_);
    replies_[path] = std::move(r);
}

// With a and b queued and c as the default, four requests get a, b, c, c.
void LoopbackServer::queue(const std::string& path, Reply r) {
    std::lock_guard<std::mutex> lock(mu_);
    queues_[path].push_back(std::move(r));
}

std::vector<LoopbackServer::Request> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(mu_);
    return requests_;
}

std::vector<LoopbackServer::Request> LoopbackServer::requestsTo(const std::string& path) const {
    std::vector<Request> out;
    for (const auto& r : requests())
        if (r.path == path) out.push_back(r);
    return out;
}

// Counts requests to all paths since the start, including those already there. A request counts on
// arrival, so true does not mean it has been answered.
bool LoopbackServer::waitFor(size_t n, int ms) const {
    std::unique_lock<std::mutex> lock(mu_);
    return cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return requests_.size() >= n; });
}

std::optional<LoopbackServer::Reply> LoopbackServer::handle(const Request& rq) {
    std::unique_lock<std::mutex> lock(mu_);
    // Recorded before a reply is chosen, so refused, held and unknown requests show up in the log
    // too.
    requests_.push_back(rq);
    cv_.notify_all();
    Reply r;
    // A refused request leaves the path's queue untouched; the queued reply waits for the next
    // sound one.
    const std::string why = whyRefused(rq);
    if (!why.empty()) {
        // A real server refuses what it cannot take, whatever the test meant to answer.
        r.body = "ret=-1&msg=" + plat::formEncode(why);
        if (rq.path == "/php2/hktgGet.php") {
            r.body = why;
            r.fault = Fault::RAW;
        }
    } else if (auto q = queues_.find(rq.path); q != queues_.end() && !q->second.empty()) {
        r = std::move(q->second.front());
        q->second.pop_front();
    } else if (auto it = replies_.find(rq.path); it != replies_.end()) {
        // Copied, not moved, so the default can answer again.
        r = it->second;
    } else if (auto g = game_ ? gameReply(rq) : std::nullopt) {
        // gameReply() is called with mu_ held and must not lock it again, for instance through
        // requests(). When it gives nothing, the path gets the 404.
        r = std::move(*g);
    } else {
        r.status = 404;
    }
    if (r.never) {
        // Waiting releases mu_, so other requests and the test's own calls go on meanwhile.
        cv_.wait(lock, [&] { return stopping_; });
        return std::nullopt;
    }
    // The wait is true only when the server stops; running out the delay gives false and the reply
    // goes out.
    if (r.delayMs > 0 && cv_.wait_for(lock, std::chrono::milliseconds(r.delayMs), [&] { return stopping_; }))
        return std::nullopt;
    return r;
}

int LoopbackServer::closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("loopback server: no socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back. The socket never
    // listens, so connections there are refused.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    // A failed bind or getsockname leaves port at 0 and ends here, after the socket is closed.
    if (port <= 0) throw std::runtime_error("loopback server: no free port");
    return port;
}

}  // namespace orv::test
