/*
 * Runs POSTs through one libcurl multi handle on a worker thread and brings the results back to
 * the thread that calls deliver(). post() queues a Transfer in incoming, the worker's loop sets it
 * up, drives it and puts its outcome in finished, and deliver() matches each reply to its handler
 * by id. The threads exchange data through the queues and the stop flag, under mu. A cancel erases
 * the handler first and tells the worker afterwards, so a reply that is already queued finds
 * nobody to call.
 */
#include "net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace plat {
namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Held by unique_ptr so that its address stays put: the easy handle keeps pointers to it and to
// the bytes of its body. The handle must have left the multi handle before the destructor runs.
struct Transfer {
    int id = 0;
    HttpRequest req;
    HttpClient::Limits limits;
    std::string address;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<uint8_t> reply;
    bool tooLarge = false;

    ~Transfer() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }
};

// A return value other than len makes libcurl end the transfer. A reply of exactly maxReply bytes
// still passes: with a limit of 10 and 8 bytes held, 2 more are kept and 3 more are refused. This
// also bounds replies whose length was not announced.
size_t onData(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t len = size * n;
    if (t->reply.size() + len > t->limits.maxReply) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->reply.insert(t->reply.end(), data, data + len);
    return len;
}

// CURLE_WRITE_ERROR is ambiguous, so it counts as too large only when onData set the flag. NONE
// says nothing about the HTTP status, which collect() checks afterwards.
HttpFailure failureOf(CURLcode rc, const Transfer& t) {
    switch (rc) {
        case CURLE_OK:
            return HttpFailure::NONE;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::TIMEOUT;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return HttpFailure::CONNECT;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return HttpFailure::CERTIFICATE;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpFailure::TOO_LARGE;
        case CURLE_WRITE_ERROR:
            return t.tooLarge ? HttpFailure::TOO_LARGE : HttpFailure::OTHER;
        default:
            return HttpFailure::OTHER;
    }
}

}  // namespace

struct CurlHttpClient::Worker {
    std::mutex mu;
    std::deque<std::unique_ptr<Transfer>> incoming;   // guarded by mu
    std::vector<int> cancelled;                       // guarded by mu
    std::vector<std::pair<int, HttpReply>> finished;  // guarded by mu
    bool stop = false;                                // guarded by mu
    CURLM* multi = nullptr;
    std::thread thread;
    // Worker thread only.
    std::vector<std::unique_ptr<Transfer>> running;

    Worker() {
        globalInit();
        multi = curl_multi_init();
        // Started in the body, not in an initializer, because loop() uses multi and running, and
        // running is declared after thread.
        thread = std::thread([this] { loop(); });
    }
    // The wake-up cuts short a poll that may last a second, and after the join no other thread
    // touches running. The easy handles are then detached, freed and followed by the multi handle,
    // in the order libcurl asks for.
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mu);
            stop = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        for (auto& t : running) curl_multi_remove_handle(multi, t->easy);
        running.clear();
        curl_multi_cleanup(multi);
    }
    void wake() { curl_multi_wakeup(multi); }

    void finish(int id, HttpReply r) {
        std::lock_guard<std::mutex> lock(mu);
        finished.emplace_back(id, std::move(r));
    }

    bool setUp(Transfer& t) {
        t.easy = curl_easy_init();
        if (!t.easy) return false;
        t.address = t.req.url;
        if (!t.req.query.empty()) t.address += "?" + formQuery(t.req.query);
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, t.address.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // A 3xx reply is not followed and ends as a STATUS failure, so no request moves on to an
        // address that isAllowedUrl has not checked.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps libcurl from using signals for time-outs, which do not mix with threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.limits.connectMs));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.limits.totalMs));
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limits.maxReply));
        // The test server on the loopback host is never reached through a proxy.
        curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "orvel");
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // libcurl does not copy the body, so it must stay unchanged until the transfer ends. The
        // empty string replaces a null pointer, which would make libcurl ask a read callback for
        // the data; the explicit size lets the body contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.req.body.empty() ? "" : (const char*)t.req.body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.req.body.size()));
        // No "100 continue" round trip before the body.
        t.headers = curl_slist_append(t.headers, "Expect:");
        t.headers = curl_slist_append(t.headers, ("Content-Type: " + t.req.contentType).c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        return true;
    }

    // Both queues are emptied under one lock, so a transfer posted and cancelled since the last
    // pass shows up in both and is never set up. The lock is released before the work because
    // finish() takes mu again.
    void take() {
        std::deque<std::unique_ptr<Transfer>> fresh;
        std::vector<int> gone;
        {
            std::lock_guard<std::mutex> lock(mu);
            fresh.swap(incoming);
            gone.swap(cancelled);
        }
        for (auto& t : fresh) {
            if (std::find(gone.begin(), gone.end(), t->id) != gone.end()) continue;
            if (!setUp(*t) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                HttpReply r;
                r.failure = HttpFailure::OTHER;
                r.error = "the transfer could not be set up";
                finish(t->id, std::move(r));
                continue;
            }
            running.push_back(std::move(t));
        }
        for (int id : gone) {
            auto it = std::find_if(running.begin(), running.end(), [id](auto& t) { return t->id == id; });
            // The transfer was skipped above or has already ended; in both cases there is nothing
            // to abort.
            if (it == running.end()) continue;
            curl_multi_remove_handle(multi, (*it)->easy);
            running.erase(it);
        }
    }

    void collect() {
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            CURL* e = m->easy_handle;
            // Copied now, since the message is no longer valid once the handle leaves the multi
            // handle.
            CURLcode rc = m->data.result;
            auto it = std::find_if(running.begin(), running.end(), [e](auto& t) { return t->easy == e; });
            if (it == running.end()) continue;
            Transfer& t = **it;
            HttpReply r;
            long status = 0;
            curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
            r.status = static_cast<int>(status);
            r.failure = failureOf(rc, t);
            // To libcurl a 404 is a completed transfer with CURLE_OK, so the status range has to
            // be checked here.
            if (r.failure == HttpFailure::NONE && (status < 200 || status > 299)) {
                r.failure = HttpFailure::STATUS;
                r.error = "HTTP status " + std::to_string(status);
            } else if (r.failure != HttpFailure::NONE) {
                // The library's generic text: the detailed one may quote the address.
                r.error = curl_easy_strerror(rc);
            }
            if (r.ok()) r.body = std::move(t.reply);
            // Must come before the erase, which destroys the Transfer and with it the easy handle.
            curl_multi_remove_handle(multi, e);
            finish(t.id, std::move(r));
            running.erase(it);
        }
    }

    void loop() {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mu);
                if (stop) return;
            }
            take();
            int still = 0;
            curl_multi_perform(multi, &still);
            collect();
            // Sleeps until there is network activity, a libcurl timer, a wake-up or one second has
            // passed. A wake-up sent while the loop is still busy is remembered and ends the next
            // poll at once, so a new post does not wait.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
};

CurlHttpClient::CurlHttpClient(Limits limits) : limits_(limits) {}

CurlHttpClient::~CurlHttpClient() {
    worker_.reset();
}

int CurlHttpClient::post(HttpRequest req, Done done) {
    int id = nextId_++;
    handlers_.emplace(id, std::move(done));
    if (!worker_) worker_ = std::make_unique<Worker>();
    if (!isAllowedUrl(req.url)) {
        HttpReply r;
        r.failure = HttpFailure::REFUSED_URL;
        r.error = "not an https address";
        // Queued like a finished transfer, so that even a refusal reaches done through deliver()
        // and not from inside post().
        worker_->finish(id, std::move(r));
        return id;
    }
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->req = std::move(req);
    // A copy, so the worker never reads limits_, which setLimits may change meanwhile.
    t->limits = limits_;
    {
        std::lock_guard<std::mutex> lock(worker_->mu);
        worker_->incoming.push_back(std::move(t));
    }
    worker_->wake();
    return id;
}

void CurlHttpClient::cancel(int id) {
    // Erasing the handler is what keeps done from running; the message to the worker only stops
    // the traffic. An id that is unknown or already delivered erases nothing and ends here.
    if (!handlers_.erase(id) || !worker_) return;
    {
        std::lock_guard<std::mutex> lock(worker_->mu);
        worker_->cancelled.push_back(id);
    }
    worker_->wake();
}

// Handlers run without the lock, so they may call post() or cancel() themselves. A reply queued
// meanwhile waits for the next call, and a handler that cancels a later id of the same batch still
// keeps that one from running.
void CurlHttpClient::deliver() {
    if (!worker_) return;
    std::vector<std::pair<int, HttpReply>> done;
    {
        std::lock_guard<std::mutex> lock(worker_->mu);
        done.swap(worker_->finished);
    }
    // A failing handler does not keep the others from their replies; its error comes after.
    std::exception_ptr first;
    for (auto& [id, reply] : done) {
        auto it = handlers_.find(id);
        if (it == handlers_.end()) continue;  // cancelled
        Done f = std::move(it->second);
        // Removed before the call, so pending() no longer counts this transfer while its handler
        // runs.
        handlers_.erase(it);
        try {
            if (f) f(std::move(reply));
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace plat
