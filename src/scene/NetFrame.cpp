/*
 * Runs one request to the server as a chain of thread steps: send builds and starts it, complete
 * checks the transfer, and reply reads the answer and hands it to the flow's handler. The request
 * stays in cur, and backFunc sends it again from there. A refusal by the server and an exception
 * both lead to errorAndConf, which shows a message and then goes on to askRetry and answerRetry.
 * logForm and logVars mask the values of secret fields.
 */
#include "scene/NetFrame.h"

#include "Bamen.h"
#include "Game.h"
#include "GameError.h"
#include "Layer.h"
#include "Main.h"
#include "co/HttpLoader.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadSave.h"
#include "task/TaskLoad.h"

namespace orv {

NetFrame::NetFrame() = default;
NetFrame::~NetFrame() = default;

bool NetFrame::isSecretKey(std::string_view key) {
    // An indexed field is judged by the name before its bracket, so "id0[3]" counts as "id0".
    // Without a bracket, find gives npos and the whole key is kept.
    std::string_view base = key.substr(0, key.find('['));
    for (std::string_view s : {"id0", "id1", "fid0", "fid1", "pswd", "no", "hktg", "r"})
        if (base == s) return true;
    // The invite id and the invite code.
    if (base == "fid" || base == "cd") return true;
    // The friend fields f0, f1, ...
    if (base.size() > 1 && base[0] == 'f') {
        // Digits alone may follow: "f12" is secret, "f1x" is not, and a lone "f" never gets here.
        for (char c : base.substr(1))
            if (c < '0' || c > '9') return false;
        return true;
    }
    return false;
}

std::string NetFrame::logForm(const Form& form) {
    std::string out;
    for (const auto& [k, v] : form) {
        if (!out.empty()) out += '&';
        out += k + "=" + (isSecretKey(k) ? std::string("***") : NetReply::cleanText(v, MAX_LOG_REPLY));
    }
    return out;
}

std::string NetFrame::logVars(const Vars& vars) {
    return logForm(Form(vars.begin(), vars.end()));
}

NetFrame::Form NetFrame::formOf(const std::string& md, const Form& fields) {
    Form form{
        {"lang", Game::getLang()},
        {"md", md},
        {"id0", Main::playerID0},
        {"id1", std::to_string(Main::playerID1)},
    };
    form.insert(form.end(), fields.begin(), fields.end());
    return form;
}

plat::HttpRequest NetFrame::reqForm(const std::string& service, const Form& form) {
    plat::HttpRequest rq;
    rq.url = Main::URL_CURRENT + std::string(Main::DIR_PHP) + service;
    const std::string body = plat::formQuery(form);
    rq.body.assign(body.begin(), body.end());
    rq.contentType = TYPE_FORM;
    return rq;
}

Bamen* NetFrame::resultHost() const {
    return Bamen::getNowScene();
}

void NetFrame::setResult(int res) {
    // Without a current scene the result is dropped.
    if (Bamen* host = resultHost()) host->setResult(res);
}

std::string NetFrame::logName(const char* step) const {
    return std::string("<") + className() + "#" + step + ">";
}

void NetFrame::send(Request rq) {
    cur = std::move(rq);
    // A retry passes cur by value, so send works on a copy and can move it back into cur. build,
    // where set, is called anew for each attempt.
    backFunc = [this] { send(cur); };
    plat::HttpRequest req;
    if (cur.build) {
        req = cur.build();
        Main::log(logName(cur.steps[0]) + " " + cur.logText);
    } else {
        const Form form = formOf(cur.md, cur.fields);
        // A logText given by the flow is written as it stands; only the form logged in its place
        // goes through the masking.
        Main::log(logName(cur.steps[0]) + " " + (cur.logText.empty() ? logForm(form) : cur.logText));
        req = reqForm(cur.service, form);
    }
    Main::taskLoad->init(cur.bar, Game::getString("tsuushinchuu"));
    Main::taskLoad->start();
    loaderTip = std::make_shared<plat::co::HttpLoader>(std::move(req));
    loaderTip->start();
    join(loaderTip);
    next([this] { complete(); }, cur.steps[1]);
}

// 2. Completing: a failed transfer is an error of this thread; otherwise the full bar for its hold.
void NetFrame::complete() {
    Main::log(logName(cur.steps[1]));
    const plat::HttpReply& r = loaderTip->reply();
    if (!r.ok()) throw GameError("transfer failed: " + r.error);
    // A reply of bytes that brought nothing is a transfer cut short, offered again like any other.
    if (cur.onBytes && r.body.empty()) throw GameError("transfer failed: an empty reply");
    Main::taskLoad->setComp();
    wait();
    next([this] { reply(); }, cur.steps[2]);
}

// 3. Reading: the variables, then a failure reply's question or the flow's own reading.
void NetFrame::reply() {
    if (cur.onBytes) {
        // Called through a copy, because the handler may send the next request, which replaces cur
        // and with it the function being run. The loader is kept here, since the handler takes no
        // argument and the bytes are still in its reply.
        auto on = cur.onBytes;
        on();
        return;
    }
    const plat::HttpReply& r = loaderTip->reply();
    std::string_view body(reinterpret_cast<const char*>(r.body.data()), r.body.size());
    auto vars = NetReply::parseForm(body, cur.maxVars);
    // r and body point into the loader's reply and must not be used after this.
    loaderTip.reset();
    if (!vars) throw GameError("the reply is not a form");
    Main::log(logName(cur.steps[2]) + " " + logVars(*vars));
    // With ownRet the flow judges "ret" itself. Otherwise only a negative number is a refusal: -1
    // stops here, while 0 or a missing "ret" goes on to onReply.
    if (!cur.ownRet) {
        const auto n = NetReply::numOf(*vars, "ret");
        if (n && *n < 0) {
            const std::string msg = NetReply::msgOf(*vars, MAX_LEN_MSG);
            onRefused();
            errorAndConf(msg.empty() ? Game::getString("errhs2") : msg);
            return;
        }
    }
    auto on = cur.onReply;
    on(*vars);
}

void NetFrame::errorAndConf(const std::string& msg) {
    SceneThread::startText(msg);
    wait();
    next(
        [this] {
            // send sets backFunc; without it there is nothing to repeat, so the text is closed and
            // the scene gets -2 instead of a question.
            if (!backFunc) {
                Main::log(logName("procError") + " backFunc is NULL!!!");
                SceneEvent::stopText();
                setResult(-2);
                return;
            }
            askRetry();
        },
        "errorAndConf");
}

void NetFrame::askRetry() {
    Main::log(logName("askRetry"));
    openRetry();
    NEXT(answerRetry);
}

void NetFrame::answerRetry() {
    // Closes the question opened by askRetry and takes its answer, which afterAnswer acts on.
    const int res = closeRetry();
    Main::log(logName("answerRetry") + " " + std::to_string(res));
    afterAnswer(res);
}

void NetFrame::procError(std::exception_ptr e) {
    std::string what = "unknown error";
    // Rethrowing is the way to reach the text inside an exception_ptr; anything not derived from
    // std::exception keeps "unknown error".
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        what = x.what();
    } catch (...) {
    }
    Main::log(logName("procError") + " ERROR!! " + errMark() + ThreadSave::errCd + ":" + what);
    Main::taskLoad->stop();
    // The bar's band shows what lies under it again before the message.
    Layer::repaintAll();
    // The failed transfer is let go before the question, as a retry makes a new loader in send.
    loaderTip.reset();
    dropRetry();
    errorAndConf(Game::getString("errhs2"));
}

}  // namespace orv
