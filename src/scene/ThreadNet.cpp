#include "scene/ThreadNet.h"

#include <charconv>

#include "Bamen.h"
#include "Game.h"
#include "GameError.h"
#include "Layer.h"
#include "Main.h"
#include "co/HttpLoader.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadSave.h"
#include "task/TaskLoad.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

constexpr int H_ROW = 20;

}  // namespace

ThreadNet::ThreadNet() = default;
ThreadNet::~ThreadNet() {
    Game::cancelInput(this);
}

// ---- Flows by para ----------------------------------------------------------------------------

void ThreadNet::run() {
    errorAll([this](std::exception_ptr e, plat::co::Thread&) { procError(e); });
    SceneEvent::stopText();
    setResult(0);
    Main::log("<ThreadNet#run> para=" + std::to_string(mode));
    switch (mode) {
        case 0:
            NEXT(taijinStart);
            break;
        case 1:
            NEXT(taijinWin);
            break;
        case 2:
            NEXT(taijinEnd);
            break;
        case 3:
            NEXT(taijinRec);
            break;
        case MODE_UPLOAD:
            NEXT(hktgAdd);
            break;
        case MODE_DOWNLOAD:
            NEXT(hktgGet);
            break;
        case MODE_VIEW_PSWD:
            NEXT(viewPswd);
            break;
        case MODE_DUNG_SEND:
            NEXT(dungSend);
            break;
        case MODE_DUNG_LIST:
            NEXT(dungList);
            break;
        case MODE_DUNG_GET:
            NEXT(dungGet);
            break;
        case MODE_DUNG_HYOUKA:
            NEXT(dungHyouka);
            break;
        case MODE_DUNG_CONF:
            NEXT(dungConf);
            break;
        // Challenge records and the ranking page.
        case MODE_MONSLO:
            NEXT(monslo);
            break;
        case MODE_RANK:
            NEXT(viewRank);
            break;
        case MODE_ERR:
            NEXT(sendErr);
            break;
        default:
            errorAndBack(Game::getString("errhs"));
            break;
    }
}

void ThreadNet::setResult(int res) {
    if (Bamen* host = Bamen::getNowScene()) host->setResult(res);
}

// ---- Request frame ----------------------------------------------------------------------------

bool ThreadNet::isSecretKey(std::string_view key) {
    std::string_view base = key.substr(0, key.find('['));
    for (std::string_view s : {"id0", "id1", "fid0", "fid1", "pswd", "no", "hktg", "r"})
        if (base == s) return true;
    // The invite id and the invite code.
    if (base == "fid" || base == "cd") return true;
    // The friend fields f0, f1, ...
    if (base.size() > 1 && base[0] == 'f') {
        for (char c : base.substr(1))
            if (c < '0' || c > '9') return false;
        return true;
    }
    return false;
}

std::string ThreadNet::logForm(const Form& form) {
    std::string out;
    for (const auto& [k, v] : form) {
        if (!out.empty()) out += '&';
        out += k + "=" + (isSecretKey(k) ? std::string("***") : NetReply::cleanText(v, MAX_LOG_REPLY));
    }
    return out;
}

std::string ThreadNet::logVars(const Vars& vars) {
    return logForm(Form(vars.begin(), vars.end()));
}

ThreadNet::Form ThreadNet::formOf(const std::string& md, const Form& fields) {
    Form form{
        {"lang", Game::getLang()},
        {"md", md},
        {"id0", Main::playerID0},
        {"id1", std::to_string(Main::playerID1)},
    };
    form.insert(form.end(), fields.begin(), fields.end());
    return form;
}

plat::HttpRequest ThreadNet::reqForm(const std::string& service, const Form& form) {
    plat::HttpRequest rq;
    rq.url = Main::URL_CURRENT + std::string(Main::DIR_PHP) + service;
    const std::string body = plat::formQuery(form);
    rq.body.assign(body.begin(), body.end());
    rq.contentType = TYPE_FORM;
    return rq;
}

// 1. Sending: the bar, the request as a child, joined.
void ThreadNet::send(const Request& rq) {
    if (&rq != &cur) cur = rq;
    backFunc = [this] { send(cur); };
    const Form form = formOf(cur.md, cur.fields);
    Main::log(std::string("<ThreadNet#") + cur.steps[0] + "> " + logForm(form));
    Main::taskLoad->init(TIME_BAR, Game::getString("tsuushinchuu"));
    Main::taskLoad->start();
    loaderTip = std::make_shared<plat::co::HttpLoader>(reqForm(cur.service, form));
    loaderTip->start();
    join(loaderTip);
    next([this] { complete(); }, cur.steps[1]);
}

// 2. Completing: a failed transfer is an error of this thread; otherwise the full bar for its hold.
void ThreadNet::complete() {
    Main::log(std::string("<ThreadNet#") + cur.steps[1] + ">");
    const plat::HttpReply& r = loaderTip->reply();
    if (!r.ok()) throw GameError("transfer failed: " + r.error);
    Main::taskLoad->setComp();
    wait();
    next([this] { reply(); }, cur.steps[2]);
}

// 3. Reading: the variables, then a failure reply's question or the flow's own reading.
void ThreadNet::reply() {
    const plat::HttpReply& r = loaderTip->reply();
    std::string_view body(reinterpret_cast<const char*>(r.body.data()), r.body.size());
    auto vars = NetReply::parseForm(body, cur.maxVars);
    loaderTip.reset();
    if (!vars) throw GameError("the reply is not a form");
    Main::log(std::string("<ThreadNet#") + cur.steps[2] + "> " + logVars(*vars));
    auto ret = vars->find("ret");
    std::optional<int> n = ret == vars->end() ? std::nullopt : NetReply::toInt(ret->second);
    if (n && *n < 0) {
        auto m = vars->find("msg");
        std::string msg = m == vars->end() ? std::string() : NetReply::cleanText(m->second, MAX_LEN_MSG);
        // The shared-dungeon starters read -1 while the question is up.
        if (mode >= MODE_DUNG_SEND && mode <= MODE_DUNG_CONF) setResult(-1);
        errorAndConf(msg.empty() ? Game::getString("errhs2") : msg);
        return;
    }
    (this->*cur.onReply)(*vars);
}

void ThreadNet::errorAndConf(const std::string& msg) {
    SceneThread::startText(msg);
    wait();
    next(
        [this] {
            if (!backFunc) {
                SceneEvent::stopText();
                setResult(-2);
                return;
            }
            askRetry();
        },
        "errorAndConf");
}

// Two rows across the top of the screen; no soft keys.
void ThreadNet::askRetry() {
    Main::log("<ThreadNet#askRetry>");
    openQuestion(Game::getString("retry"), Game::getString("akirame"));
    NEXT(answerRetry);
}

void ThreadNet::openQuestion(const std::string& row0, const std::string& row1) {
    taskMenu = TaskMenuNormal::getMember();
    if (!taskMenu) throw GameError("no menu for the question");
    sprMenu = std::make_unique<LayerMenuText>(2);
    taskMenu->init();
    taskMenu->setLayer(sprMenu.get());
    taskMenu->addItem(0);
    taskMenu->addItem(1);
    taskMenu->setPageRow(2);
    taskMenu->startView(0, 0, Game::SCR_W, 2 * H_ROW + 2 * Main::H_WAKU);
    sprMenu->setYohaku(Main::W_WAKU, Main::H_WAKU);
    sprMenu->addMoji(row0);
    sprMenu->addMoji(row1);
    taskMenu->start();
    Bamen::setPause(true);
    wait();
}

void ThreadNet::answerRetry() {
    const int res = taskMenu ? taskMenu->getResult() : -1;
    Main::log("<ThreadNet#answerRetry> " + std::to_string(res));
    if (taskMenu) taskMenu->release();
    taskMenu = nullptr;
    if (sprMenu) sprMenu->del();
    sprMenu.reset();
    SceneEvent::stopText();
    if (res == 0 && backFunc) {
        plat::co::Step again = backFunc;
        again();
        return;
    }
    setResult(-1);
}

void ThreadNet::errorAndBack(const std::string& msg) {
    SceneThread::startText(msg);
    wait();
    next(
        [this] {
            if (backFunc) {
                plat::co::Step again = backFunc;
                again();
                return;
            }
            SceneEvent::stopText();
            setResult(-2);
        },
        "errorAndBack");
}

void ThreadNet::procError(std::exception_ptr e) {
    std::string what = "unknown error";
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        what = x.what();
    } catch (...) {
    }
    Main::log("<ThreadNet#procError> ERROR!! " + std::to_string(ll) + ":" + ThreadSave::errCd + ":" + what);
    Main::taskLoad->stop();
    // The bar's band shows what lies under it again before the message.
    Layer::repaintAll();
    loaderTip.reset();
    if (taskMenu) taskMenu->release();
    taskMenu = nullptr;
    if (sprMenu) sprMenu->del();
    sprMenu.reset();
    errorAndConf(Game::getString("errhs2"));
}

}  // namespace orv
