// Hand-over by code: the upload that answers with a code, the code shown again, and the download by
// a typed code. The code is a credential: it reaches neither the trace nor the breadcrumb trail.
#include "Bamen.h"
#include "Game.h"
#include "GameError.h"
#include "HostApi.h"
#include "Layer.h"
#include "Main.h"
#include "Softkey.h"
#include "U16.h"
#include "co/HttpLoader.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadLoad.h"
#include "scene/ThreadNet.h"
#include "task/TaskLoad.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

constexpr const char* SV_HKTG_ADD = "hktgAdd.php";
constexpr const char* SV_HKTG_GET = "hktgGet.php";

bool isCodeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool ThreadNet::isPswd(std::string_view code) {
    if (code.size() < static_cast<size_t>(LEN_PSWD_MIN) || code.size() > static_cast<size_t>(LEN_PSWD_MAX))
        return false;
    for (char c : code)
        if (!isCodeChar(c)) return false;
    return true;
}

std::string ThreadNet::whyBadPswd(const std::string& code) {
    const size_t n = u16::length(code);
    if (n < static_cast<size_t>(LEN_PSWD_MIN)) return Game::getString("errinput", {LEN_PSWD_MIN});
    if (n > static_cast<size_t>(LEN_PSWD_MAX)) return Game::getString("pwerr0", {LEN_PSWD_MAX});
    if (auto bad = Game::checkPswd(code)) return Game::getString("pwerr1", {*bad == "\\" ? "￥" : *bad});
    return "";
}

void ThreadNet::endInput(const std::string& text) {
    wnm = text;
    gotInput = true;
    Bamen::setPause(false);
}

void ThreadNet::message(const std::string& text, plat::co::Step step, const char* name) {
    Softkey::push(std::nullopt, std::nullopt);
    SceneThread::startText(text);
    wait();
    next(
        [step = std::move(step)] {
            Softkey::pop();
            step();
        },
        name);
}

void ThreadNet::showPanel(int cd) {
    if (!Main::spr) return;
    Main::spr->init(0, 0, Game::SCR_W, Game::SCR_H * 2 / 3);
    Main::spr->startCd(cd);
}

void ThreadNet::hidePanel() {
    if (Main::spr) Main::spr->del();
    Layer::repaintAll();
}

void ThreadNet::runLoader(bool onlySound, std::vector<int>* enes, plat::co::Step then, const char* name) {
    auto sn = std::make_shared<SceneThread>();
    sn->init(std::make_shared<ThreadLoad>(sn.get(), onlySound, enes));
    sn->start();
    snLoad = sn;
    wait();
    next(
        [this, then = std::move(then)] {
            snLoad.reset();
            then();
        },
        name);
}

// ---- Upload -----------------------------------------------------------------------------------

plat::HttpRequest ThreadNet::reqHktgAdd() {
    plat::HttpRequest rq;
    rq.url = Main::URL_CURRENT + std::string(Main::DIR_PHP) + SV_HKTG_ADD;
    rq.query = {{"md", "hktg_add"}};
    if (!Main::pswdLoaded.empty()) rq.query.emplace_back("pswd", Main::pswdLoaded);
    rq.body = Main::getSendData(std::string("hktg") + Game::VER);
    return rq;
}

void ThreadNet::hktgAdd() {
    backFunc = [this] { hktgAdd(); };
    ll = 100;
    Main::taskLoad->init(TIME_BAR_UPLOAD, Game::getString("tsuushinchuu"));
    Main::taskLoad->start();
    ll = 110;
    plat::HttpRequest rq = reqHktgAdd();
    ll = 120;
    // The save's code stays out of the trace.
    Main::log("<ThreadNet#hktgAdd> " + rq.url + "?md=hktg_add");
    loaderTip = std::make_shared<plat::co::HttpLoader>(std::move(rq));
    ll = 200;
    loaderTip->start();
    ll = 900;
    join(loaderTip);
    NEXT(hktgAdd2);
}

void ThreadNet::hktgAdd2() {
    const plat::HttpReply& r = loaderTip->reply();
    if (!r.ok()) throw GameError("transfer failed: " + r.error);
    Main::taskLoad->setComp();
    wait();
    NEXT(hktgAdd3);
}

void ThreadNet::hktgAdd3() {
    const plat::HttpReply& r = loaderTip->reply();
    std::string_view body(reinterpret_cast<const char*>(r.body.data()), r.body.size());
    auto vars = NetReply::parseForm(body);
    loaderTip.reset();
    if (!vars) throw GameError("the reply is not a form");
    Main::log("<ThreadNet#hktgAdd3> " + logVars(*vars));
    auto n = NetReply::toInt(NetReply::varOf(*vars, "ret"));
    if (n && *n < 0) {
        std::string msg = NetReply::msgOf(*vars, MAX_LEN_MSG);
        errorAndConf(msg.empty() ? Game::getString("errhs2") : msg);
        return;
    }
    const std::string code = NetReply::varOf(*vars, "pswd") + NetReply::varOf(*vars, "no");
    // A code that could not be typed back in is never taken.
    if (!isPswd(code)) throw GameError("the reply's code is not one");
    accept();
    setResult(0);
    pswd = code;
    Main::pswdLoaded = code;
    message(
        Game::getString("sendok"), [this] { hktgAdd5(); }, "hktgAdd4");
}

void ThreadNet::hktgAdd5() {
    backFunc = [this] { hktgAdd5(); };
    showPanel(CD_PSWD_SHOWN);
    gotInput = false;
    Game::startInput(this, pswd.value_or(""), LEN_PSWD_MAX, Main::X_INPUT_BOX, Main::Y_INPUT_BOX);
    Softkey::push(Game::getString("copy"), std::nullopt);
    Bamen::setPause(true);
    wait();
    NEXT(hktgAdd6);
}

void ThreadNet::hktgAdd6() {
    const bool copy = Softkey::getResult() == 0;
    if (!copy && !gotInput) {
        Bamen::setPause(true);
        wait();
        NEXT(hktgAdd6);
        return;
    }
    hidePanel();
    Softkey::pop();
    if (!copy) {
        NEXT(hktgEnd);
        return;
    }
    const std::string text = Game::getMoji();
    Game::cancelInput(this);
    HostApi* host = Game::getHostApi();
    if (!host || text.empty()) {
        NEXT(hktgAdd5);
        return;
    }
    host->setClipText(text);
    message(
        Game::getString("pwcopied", {text}), [this] { hktgEnd(); }, "hktgEnd");
}

void ThreadNet::hktgEnd() {
    backFunc = nullptr;
    Game::cancelInput(this);
    SceneEvent::stopText();
}

void ThreadNet::viewPswd() {
    if (!pswd) {
        setResult(-18);
        return;
    }
    hktgAdd5();
}

// ---- Download ---------------------------------------------------------------------------------

void ThreadNet::hktgGet() {
    wnm.clear();
    NEXT(hktgGet2);
}

void ThreadNet::hktgGet2() {
    backFunc = [this] { hktgGet2(); };
    showPanel(CD_PSWD_ENTRY);
    gotInput = false;
    Game::startInput(this, wnm, LEN_PSWD_MAX, Main::X_INPUT_BOX, Main::Y_INPUT_BOX);
    NEXT(hktgGet3);
}

void ThreadNet::hktgGet3() {
    Softkey::push(Game::getString("paste"), std::nullopt);
    // The box may have closed since the paste: its wake is not waited for again.
    if (!gotInput) {
        Bamen::setPause(true);
        wait();
    }
    NEXT(entered);
}

void ThreadNet::entered() {
    const bool paste = Softkey::getResult() == 0;
    if (!paste && !gotInput) {
        Bamen::setPause(true);
        wait();
        NEXT(entered);
        return;
    }
    Softkey::pop();
    // A closed box goes on even when a paste came with it.
    if (paste && !gotInput) {
        HostApi* host = Game::getHostApi();
        if (auto clip = host ? host->getClipText() : std::nullopt; clip && !clip->empty())
            Game::setMoji(*clip);
        NEXT(hktgGet3);
        return;
    }
    wnm = Game::getStrTrim(wnm);
    backFunc = [this] { conf2(); };
    hidePanel();
    const std::string err = whyBadPswd(wnm);
    if (!err.empty()) {
        message(
            err, [this] { conf2(); }, "conf2");
        return;
    }
    NEXT(hktgGetGo);
}

void ThreadNet::conf2() {
    SceneEvent::stopText();
    openQuestion(Game::getString("reinput"), Game::getString("cnslinput"));
    NEXT(conf3);
}

void ThreadNet::conf3() {
    const int res = taskMenu ? taskMenu->getResult() : -1;
    if (taskMenu) taskMenu->release();
    taskMenu = nullptr;
    if (sprMenu) sprMenu->del();
    sprMenu.reset();
    SceneEvent::stopText();
    if (res == 1) {
        backFunc = nullptr;
        setResult(-5);
        return;
    }
    NEXT(hktgGet2);
}

void ThreadNet::hktgGetGo() {
    backFunc = [this] { hktgGetGo(); };
    setResult(0);
    const Form form = formOf("tr_hktg", {{"pswd", wnm}});
    Main::log("<ThreadNet#hktgGetGo> " + Main::URL_CURRENT + std::string(Main::DIR_PHP) + SV_HKTG_GET + " " +
              logForm(form));
    Main::taskLoad->init(TIME_BAR, Game::getString("tsuushinchuu"));
    Main::taskLoad->start();
    loaderTip = std::make_shared<plat::co::HttpLoader>(reqForm(SV_HKTG_GET, form));
    loaderTip->start();
    join(loaderTip);
    NEXT(hktgGetGo2);
}

void ThreadNet::hktgGetGo2() {
    const plat::HttpReply& r = loaderTip->reply();
    if (!r.ok()) throw GameError("transfer failed: " + r.error);
    Main::taskLoad->setComp();
    wait();
    next(
        [this] {
            // The bytes carry no ret: only a failed transfer offers a retry.
            accept();
            hktgGetGo4();
        },
        "hktgGetGo3");
}

void ThreadNet::hktgGetGo4() {
    svIkkatsu = Main::flgIkkatsu;
    const plat::Bytes body = loaderTip->reply().body;
    loaderTip.reset();
    if (auto text = Main::setSendData(body)) {
        setResult(-4);
        message(
            NetReply::cleanText(*text, MAX_LEN_MSG), [this] { hktgEnd(); }, "hktgEnd");
        return;
    }
    Main::pswdLoaded = wnm;
    if (Main::flgSound && !Game::loadedSound) {
        runLoader(
            true, nullptr, [this] { hktgGetGo4_2(); }, "hktgGetGo4_2");
        return;
    }
    NEXT(hktgGetGo4_2);
}

void ThreadNet::hktgGetGo4_2() {
    setResult(0);
    if (!Main::flgIkkatsu || svIkkatsu) return;
    Main::initBmpEne(static_cast<int>(Main::ENE_INF.size()));
    Main::clearBmpEneWork();
    for (const Row& row : Main::ENE_INF) Main::addWorkAndToTail(row.numOr0(Main::IE_IMG));
    runLoader(
        false, &Main::bmpEneWork, [this] { setResult(0); }, "hktgGetGo5");
}

}  // namespace orv
