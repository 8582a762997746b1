#include "scene/ThreadNet.h"

#include "Bamen.h"
#include "Game.h"
#include "Main.h"
#include "co/HttpLoader.h"

namespace orv {
namespace {

// A reply as one trace line: control characters shown as blanks, cut at MAX_LOG_REPLY bytes.
std::string logText(const plat::HttpReply& r) {
    std::string t = r.ok() ? std::string(r.body.begin(), r.body.end()) : r.error;
    if (t.size() > ThreadNet::MAX_LOG_REPLY) t.resize(ThreadNet::MAX_LOG_REPLY);
    for (char& c : t)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return t;
}

}  // namespace

void ThreadNet::run() {
    if (mode == MODE_UPLOAD) uploadStandIn();
}

void ThreadNet::uploadStandIn() {
    if (Bamen* host = Bamen::getNowScene()) host->setResult(resultUploadStandIn);
}

plat::HttpRequest ThreadNet::reqSendErrDt(const plat::Bytes& ba) {
    plat::HttpRequest rq;
    rq.url = Main::URL_CURRENT + std::string(Main::DIR_PHP) + SV_HOUKOKU;
    rq.query = {
        {"md", SV_HOUKOKU},
        {"id0", Main::playerID0},
        {"id1", std::to_string(Main::playerID1)},
        {"ver", Game::VER_VIEW},
        {KEY_RUNTIME, plat::runtimeVersion()},
        {"hktg", Main::pswdLoaded.empty() ? "null" : Main::pswdLoaded},
        {"lang", Game::getLang()},
        {"asrt", "ba"},
    };
    rq.body = ba;
    return rq;
}

std::shared_ptr<plat::co::HttpLoader> ThreadNet::sendErrDt(const plat::Bytes& ba) {
    Main::log("ThreadNet#sendErrDt");
    auto loader = std::make_shared<plat::co::HttpLoader>(reqSendErrDt(ba));
    loader->start();
    return loader;
}

NetReply ThreadNet::sendErr3(const plat::co::HttpLoader& loader) {
    Main::log("ThreadNet#sendErr3 [" + logText(loader.reply()) + "]");
    return NetReply::read(loader.reply());
}

}  // namespace orv
