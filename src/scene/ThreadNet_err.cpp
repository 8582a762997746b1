// Error reports: the error screen's report (para 91) and the broken-save report of the load screen.
#include <algorithm>
#include <cstring>
#include <exception>

#include "Env.h"
#include "Game.h"
#include "Main.h"
#include "Services.h"
#include "U16.h"
#include "co/HttpLoader.h"
#include "scene/ThreadNet.h"
#include "task/TaskLoad.h"

namespace orv {
namespace {

// Builds and sends two kinds of error report. The running flow starts at sendErr(), which picks
// the report with data when a save slot is in use and the plain form otherwise; if the data cannot
// be written, it falls back to the form, and both ways end in sendErrOk(). The broken-save report
// stays outside that flow: static functions build the request, start its loader and read the ended
// loader's reply. Both reports with a body share queryErr() and toHoukoku(), so their address and
// basic query agree.
constexpr const char* MARK = "■";

// A reply as one trace line: control characters shown as blanks, cut at MAX_LOG_REPLY bytes.
std::string logText(const plat::HttpReply& r) {
    std::string t = r.ok() ? std::string(r.body.begin(), r.body.end()) : r.error;
    if (t.size() > ThreadNet::MAX_LOG_REPLY) t.resize(ThreadNet::MAX_LOG_REPLY);
    // The cast matters where char is signed: without it the bytes of multibyte characters would be
    // negative, pass the < 0x20 test and turn into blanks.
    for (char& c : t)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return t;
}

// Used by headErr() and formErr() alike, so the trail has the same length limit in both reports.
std::string logs() {
    return u16::cut(Main::getLogs(), Main::MAX_LEN_LOG);
}

plat::HttpRequest toHoukoku(ThreadNet::Form query, plat::Bytes body) {
    plat::HttpRequest rq;
    rq.url = Main::URL_CURRENT + std::string(Main::DIR_PHP) + ThreadNet::SV_HOUKOKU;
    rq.query = std::move(query);
    rq.body = std::move(body);
    return rq;
}

}  // namespace

std::string ThreadNet::platformVersion() {
    const plat::Application* app = plat::env().app;
    return app ? app->runtime : plat::runtimeVersion();
}

ThreadNet::Form ThreadNet::queryErr(const std::string& hktg) {
    return {
        {"md", SV_HOUKOKU},        {"id0", Main::playerID0},         {"id1", std::to_string(Main::playerID1)},
        {"ver", Game::VER_VIEW},   {KEY_RUNTIME, platformVersion()}, {"hktg", hktg},
        {"lang", Game::getLang()},
    };
}

std::string ThreadNet::headErr() {
    const std::string log = logs();
    std::string head = std::string("ver") + Game::VER + MARK;
    // Counts bytes, not characters, because MAX_UTF is a byte limit; strlen gives the mark its
    // full encoded length.
    const size_t fixed = head.size() + std::strlen(MARK) + log.size();
    // A long error text is cut rather than lose the play state.
    head += u16::cutBytes(Main::msgErr, MAX_UTF - std::min(fixed, MAX_UTF));
    head += MARK;
    head += log;
    return head;
}

plat::HttpRequest ThreadNet::reqErrDt() {
    return toHoukoku(queryErr(Main::pswdLoaded), Main::getSendData(headErr()));
}

ThreadNet::Form ThreadNet::formErr() {
    return {
        {"ver", Game::VER_VIEW}, {KEY_RUNTIME, platformVersion()}, {"msg", Main::msgErr},
        {"log", logs()},         {"hktg", Main::pswdLoaded},
    };
}

// The number is passed through unchanged; the header text has no influence on it.
double ThreadNet::getNumVerSend(double numVerSend, const std::string&) {
    return numVerSend;
}

// ---- The error screen's report ----------------------------------------------------------------

void ThreadNet::sendErr() {
    // A negative posSave means that no slot is in use. sendErrDt() relies on this test when it
    // sets -1 and calls back here, since that leads to the form and ends the recursion.
    if (Main::posSave >= 0) {
        sendErrDt();
        return;
    }
    send({{"sendErr", "sendErr2", "sendErr3"},
          SV_HOUKOKU_ERR,
          MD_HOUKOKU_ERR,
          formErr(),
          &ThreadNet::sendErrOk});
}

void ThreadNet::sendErrDt() {
    plat::HttpRequest rq;
    try {
        // Built here and not inside r.build, so that a failure to write the play state lands in
        // this catch and the report can still go out as a form.
        rq = reqErrDt();
    } catch (const std::exception& e) {
        // The slot cannot be written: the report goes without it, and the slot is not used again.
        Main::log(std::string("<ThreadNet#sendErrDt> no data: ") + e.what());
        Main::posSave = -1;
        sendErr();
        return;
    }
    Form shown = rq.query;
    // Only the copy meant for the trace loses the code; the query that is sent keeps it.
    std::erase_if(shown, [](const auto& kv) { return kv.first == "hktg"; });
    Request r;
    r.steps[0] = "sendErrDt";
    r.steps[1] = "sendErr2";
    r.steps[2] = "sendErr3";
    r.logText = logForm(shown);
    // The finished request is held by a shared pointer and handed out as a copy, so calling build
    // does not use it up.
    r.build = [made = std::make_shared<plat::HttpRequest>(std::move(rq))] { return *made; };
    r.onReply = [this](const Vars& vars) { sendErrOk(vars); };
    // The base class must be named, as ThreadNet's own send(), which takes a Flow, hides this one.
    NetFrame::send(std::move(r));
    // A retry writes the play state again.
    backFunc = [this] { sendErrDt(); };
}

void ThreadNet::sendErrOk(const Vars&) {
    accept();
    setResult(0);
}

// ---- The broken-save report -------------------------------------------------------------------

plat::HttpRequest ThreadNet::reqSendErrDt(const plat::Bytes& ba) {
    Form query = queryErr(Main::pswdLoaded.empty() ? "null" : Main::pswdLoaded);
    query.emplace_back("asrt", "ba");
    return toHoukoku(std::move(query), ba);
}

// Static, and so apart from the flow of sendErrDt() without arguments: it sets no backFunc and no
// result, and its outcome is read through sendErr3().
std::shared_ptr<plat::co::HttpLoader> ThreadNet::sendErrDt(const plat::Bytes& ba) {
    Main::log("ThreadNet#sendErrDt");
    auto loader = std::make_shared<plat::co::HttpLoader>(reqSendErrDt(ba));
    loader->start();
    return loader;
}

NetReply ThreadNet::sendErr3(const plat::co::HttpLoader& loader) {
    // Traced before it is read, so a reply that cannot be parsed still leaves its text in the
    // trace.
    Main::log("ThreadNet#sendErr3 [" + logText(loader.reply()) + "]");
    return NetReply::read(loader.reply());
}

}  // namespace orv
