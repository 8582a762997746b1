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
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 86400);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1")) {
        X509_add_ext(x, san, -1);
        X509_EXTENSION_free(san);
    }
    X509_sign(x, key, EVP_sha256());
    // The server takes its own references.
    auto svr = std::make_unique<httplib::SSLServer>(x, key);
    X509_free(x);
    EVP_PKEY_free(key);
    if (!svr->is_valid()) throw std::runtime_error("loopback server: TLS set-up failed");
    return svr;
}

}  // namespace

LoopbackServer::LoopbackServer(bool tls)
    : svr_(tls ? selfSigned() : std::make_unique<httplib::Server>()), tls_(tls) {
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        Request rq;
        rq.method = req.method;
        rq.path = req.path;
        size_t q = req.target.find('?');
        if (q != std::string::npos) rq.rawQuery = req.target.substr(q + 1);
        rq.query = pairs(rq.rawQuery);
        rq.body.assign(req.body.begin(), req.body.end());
        rq.contentType = req.get_header_value("Content-Type");
        int status = 404;
        std::string body;
        handle(rq, status, body);
        res.status = status;
        res.set_content(body, "application/x-www-form-urlencoded");
    };
    // One request a connection: a client that keeps its connection open never holds up the stop.
    svr_->set_keep_alive_max_count(1);
    svr_->Get(".*", serve);
    svr_->Post(".*", serve);
    port_ = svr_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server: no free port");
    thread_ = std::thread([this] { svr_->listen_after_bind(); });
    while (!svr_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    {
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

std::vector<LoopbackServer::Request> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(mu_);
    return requests_;
}

bool LoopbackServer::waitFor(size_t n, int ms) const {
    std::unique_lock<std::mutex> lock(mu_);
    return cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return requests_.size() >= n; });
}

void LoopbackServer::handle(const Request& rq, int& status, std::string& body) {
    std::unique_lock<std::mutex> lock(mu_);
    requests_.push_back(rq);
    cv_.notify_all();
    auto it = replies_.find(rq.path);
    if (it == replies_.end()) return;
    Reply r = it->second;
    if (r.never) {
        cv_.wait(lock, [&] { return stopping_; });
        status = 503;
        return;
    }
    if (r.delayMs > 0 &&
        cv_.wait_for(lock, std::chrono::milliseconds(r.delayMs), [&] { return stopping_; })) {
        status = 503;
        return;
    }
    status = r.status;
    body = r.body;
}

int LoopbackServer::closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("loopback server: no socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    if (port <= 0) throw std::runtime_error("loopback server: no free port");
    return port;
}

}  // namespace orv::test
