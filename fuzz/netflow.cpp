// Each online flow of the request frame (the request thread's paras and the friends client's two
// modes) run on the live field against a server whose replies come from the input: byte 0 picks
// the flow, the rest is the replies in order, split at "\n~~\n"; a reply "!" is a failed transfer,
// and once the replies run out every transfer fails. The player reads every message and takes the
// second row of every question, so a retry question is given up. Whatever the replies, a failure
// is the flow's own message and question: the error screen is never reached and no error escapes
// the frame.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Bamen.h"
#include "Env.h"
#include "FuzzField.h"
#include "FuzzTarget.h"
#include "Main.h"
#include "Orvel.h"
#include "net/HttpClient.h"
#include "scene/SceneThread.h"
#include "scene/ThreadFriend.h"
#include "scene/ThreadNet.h"

using namespace orv;

namespace {

// Answers each post with the next reply at the next delivery.
class Replies : public plat::HttpClient {
public:
    explicit Replies(std::deque<std::string> r) : replies(std::move(r)) {}
    int post(plat::HttpRequest, Done done) override {
        pend.emplace_back(++last, std::move(done));
        return last;
    }
    void cancel(int id) override {
        std::erase_if(pend, [id](const auto& p) { return p.first == id; });
    }
    void deliver() override {
        auto now = std::move(pend);
        pend.clear();
        for (auto& [id, done] : now) {
            plat::HttpReply r;
            if (replies.empty() || replies.front() == "!") {
                r.failure = plat::HttpFailure::CONNECT;
                r.error = "no server";
            } else {
                r.status = 200;
                r.body.assign(replies.front().begin(), replies.front().end());
            }
            if (!replies.empty()) replies.pop_front();
            done(std::move(r));
        }
    }
    size_t pending() const override { return pend.size(); }

private:
    std::deque<std::string> replies;
    std::vector<std::pair<int, Done>> pend;
    int last = 0;
};

// The request thread's paras; -1 and -2 are the friends client's application and menu.
constexpr int FLOWS[] = {0,
                         1,
                         2,
                         3,
                         ThreadNet::MODE_UPLOAD,
                         ThreadNet::MODE_DOWNLOAD,
                         ThreadNet::MODE_VIEW_PSWD,
                         ThreadNet::MODE_DUNG_SEND,
                         ThreadNet::MODE_DUNG_LIST,
                         ThreadNet::MODE_DUNG_GET,
                         ThreadNet::MODE_DUNG_HYOUKA,
                         ThreadNet::MODE_DUNG_CONF,
                         ThreadNet::MODE_MONSLO,
                         ThreadNet::MODE_RANK,
                         ThreadNet::MODE_ERR,
                         -1,
                         -2};

std::deque<std::string> split(std::string_view in) {
    static constexpr std::string_view SEP = "\n~~\n";
    std::deque<std::string> out;
    for (size_t at = 0;;) {
        const size_t end = in.find(SEP, at);
        out.emplace_back(in.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return out;
        at = end + SEP.size();
    }
}

}  // namespace

ORV_FUZZ_TARGET(netflow) {
    if (size < 1) return 0;
    const int flow = FLOWS[data[0] % std::size(FLOWS)];
    auto play = fuzz::field();
    Main::URL_CURRENT = "https://game.invalid/";
    Main::playerID0 = "FUZZid0";
    Main::playerID1 = 4242;
    Main::playerNm = "Tess";
    Main::playerChr = 9;
    Orvel::fid = "FUZZfriend1";
    Replies server(split(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)));
    plat::HttpClient* was = plat::env().http;
    plat::env().http = &server;

    auto host = std::make_unique<SceneThread>();
    std::shared_ptr<plat::co::Thread> th;
    if (flow >= 0) {
        auto net = std::make_shared<ThreadNet>();
        net->init(flow);
        th = net;
    } else {
        th = std::make_shared<ThreadFriend>(host.get(),
                                            flow == -1 ? ThreadFriend::MODE_OUBO : ThreadFriend::MODE_MENU);
    }
    host->init(th);
    host->start();
    SceneThread* h = host.get();
    fuzz::answer(*play, 600,
                 [&] { return !fuzz::errorScreen() && !(th->isEnded() && Bamen::getNowScene() != h); });
    ORV_FUZZ_CHECK(!fuzz::errorScreen());
    ORV_FUZZ_CHECK(play->driver().escaped().empty());

    host.reset();
    th.reset();
    play.reset();
    plat::env().http = was;
    Orvel::fid.reset();
    return 0;
}
