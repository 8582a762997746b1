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

// Moves a save between devices by a code, in small steps that wait for the input box, a soft key
// or a loader. The upload sends the play state, checks and keeps the code from the reply, then
// shows it in hktgAdd5() and hktgAdd6(), which viewPswd() reuses. The download loops through
// hktgGet2(), hktgGet3() and entered() until a code passes, fetches the bytes, takes them over and
// loads sound and images where needed. The steps share wnm for the text and gotInput, which tells
// a closed box from any other wake, so gotInput is cleared before a box opens.
constexpr const char* SV_HKTG_ADD = "hktgAdd.php";
constexpr const char* SV_HKTG_GET = "hktgGet.php";

// Compares plain ranges, so the answer does not depend on the locale as isalnum would.
bool isCodeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool ThreadNet::isPswd(std::string_view code) {
    // Both ends count as valid: 9 and 18 characters pass, 8 and 19 do not. Bytes may stand for
    // characters here because each accepted character is a single byte.
    if (code.size() < static_cast<size_t>(LEN_PSWD_MIN) || code.size() > static_cast<size_t>(LEN_PSWD_MAX))
        return false;
    for (char c : code)
        if (!isCodeChar(c)) return false;
    return true;
}

std::string ThreadNet::whyBadPswd(const std::string& code) {
    // The length is tested before the characters, so a short code with a forbidden character, such
    // as "abc$", gets the message about the minimum of 9.
    const size_t n = u16::length(code);
    if (n < static_cast<size_t>(LEN_PSWD_MIN)) return Game::getString("errinput", {LEN_PSWD_MIN});
    if (n > static_cast<size_t>(LEN_PSWD_MAX)) return Game::getString("pwerr0", {LEN_PSWD_MAX});
    if (auto bad = Game::checkPswd(code)) return Game::getString("pwerr1", {*bad == "\\" ? "￥" : *bad});
    return "";
}

void ThreadNet::endInput(const std::string& text) {
    wnm = text;
    // Set before the pause is lifted, so the step that resumes finds it and knows that the box has
    // closed.
    gotInput = true;
    Bamen::setPause(false);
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

// The list behind enes is passed on as a pointer, so it must be filled before the call and stay
// alive until the loader has ended.
void ThreadNet::runLoader(bool onlySound, std::vector<int>* enes, plat::co::Step then, const char* name) {
    auto sn = std::make_shared<SceneThread>();
    sn->init(std::make_shared<ThreadLoad>(sn.get(), onlySound, enes));
    sn->start();
    // Keeps the scene alive while this thread waits; ThreadLoad was given only a raw pointer to
    // it. The follow-up step lets it go before it runs then.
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
    // A save without a code sends no "pswd" field at all, not an empty one.
    if (!Main::pswdLoaded.empty()) rq.query.emplace_back("pswd", Main::pswdLoaded);
    rq.body = Main::getSendData(std::string("hktg") + Game::VER);
    return rq;
}

void ThreadNet::hktgAdd() {
    ll = 100;
    Request rq;
    rq.steps[0] = "hktgAdd";
    rq.steps[1] = "hktgAdd2";
    rq.steps[2] = "hktgAdd3";
    rq.bar = TIME_BAR_UPLOAD;
    rq.build = [this] {
        // errMark() puts ll in front of an error's text, so "110:" there points to the building of
        // the body, and 120 or 200 to a point after it.
        ll = 110;
        plat::HttpRequest r = reqHktgAdd();
        ll = 120;
        // The loader is made and started next.
        ll = 200;
        return r;
    };
    // The save's code stays out of the trace.
    rq.logText = Main::URL_CURRENT + std::string(Main::DIR_PHP) + SV_HKTG_ADD + "?md=hktg_add";
    rq.onReply = [this](const Vars& vars) { hktgAdd3(vars); };
    NetFrame::send(std::move(rq));
    ll = 900;
}

void ThreadNet::hktgAdd3(const Vars& vars) {
    // The code comes in two parts: "abcDEF" in pswd and "1234" in no make "abcDEF1234", whose 10
    // characters pass. The check comes before accept() and the assignments, so a bad code leaves
    // the earlier one in place.
    const std::string code = NetReply::varOf(vars, "pswd") + NetReply::varOf(vars, "no");
    // A code that could not be typed back in is never taken.
    if (!isPswd(code)) throw GameError("the reply's code is not one");
    accept();
    setResult(0);
    pswd = code;
    // pswd serves viewPswd() for the rest of this run, while pswdLoaded goes into the query of the
    // next upload and of error reports.
    Main::pswdLoaded = code;
    message(Game::getString("sendok"), [this] { hktgAdd5(); });
}

void ThreadNet::hktgAdd5() {
    backFunc = [this] { hktgAdd5(); };
    showPanel(CD_PSWD_SHOWN);
    // A flag left over from an earlier box would make hktgAdd6() take this one for closed at once.
    gotInput = false;
    Game::startInput(this, pswd.value_or(""), LEN_PSWD_MAX, Main::X_INPUT_BOX, Main::Y_INPUT_BOX);
    Softkey::push(Game::getString("copy"), std::nullopt);
    Bamen::setPause(true);
    wait();
    NEXT(hktgAdd6);
}

void ThreadNet::hktgAdd6() {
    const bool copy = Softkey::getResult() == 0;
    // Woken by neither the copy key nor the box: wait again in the same step. When both have
    // happened, copying wins, unlike in entered().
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
    // The text is read from the box before cancelInput() ends it.
    const std::string text = Game::getMoji();
    Game::cancelInput(this);
    HostApi* host = Game::getHostApi();
    // With nothing to copy, or nowhere to copy it to, the code is shown again. The key was popped
    // above, so hktgAdd5() can push it anew.
    if (!host || text.empty()) {
        NEXT(hktgAdd5);
        return;
    }
    host->setClipText(text);
    message(Game::getString("pwcopied", {text}), [this] { hktgEnd(); });
}

// Leaves the result alone, so a -4 from a refused download or the 0 of an upload survives the
// clean-up.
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
    // Cleared only on entry; coming back through hktgGet2() keeps the typed text in the box.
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
    // Pushed on each pass, also after a paste; entered() pops it before it moves on, so the keys
    // do not pile up.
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
        // Without a host or with an empty clipboard the box keeps its text. Either way the box is
        // still open, so the flow goes back to waiting.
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
        message(err, [this] { conf2(); });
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
    // 1 is the second row, which gives up with -5. The first row and a question closed without a
    // choice (-1) both lead back to the input box.
    if (closeQuestion() == 1) {
        backFunc = nullptr;
        setResult(-5);
        return;
    }
    NEXT(hktgGet2);
}

void ThreadNet::hktgGetGo() {
    setResult(0);
    Request rq;
    rq.steps[0] = "hktgGetGo";
    rq.steps[1] = "hktgGetGo2";
    rq.steps[2] = "hktgGetGo3";
    rq.md = "tr_hktg";
    rq.service = SV_HKTG_GET;
    rq.fields = {{"pswd", wnm}};
    rq.logText = Main::URL_CURRENT + std::string(Main::DIR_PHP) + SV_HKTG_GET + " " +
                 logForm(formOf(rq.md, rq.fields));
    rq.onBytes = [this] {
        // The bytes carry no ret: only a failed transfer offers a retry.
        accept();
        hktgGetGo4();
    };
    NetFrame::send(std::move(rq));
}

void ThreadNet::hktgGetGo4() {
    // Remembered before the received data is taken over, because hktgGetGo4_2() compares the flag
    // before and after.
    svIkkatsu = Main::flgIkkatsu;
    // Copied out first, as the loader that holds the reply is dropped on the next line.
    const plat::Bytes body = loaderTip->reply().body;
    loaderTip.reset();
    // A returned text means that the data was refused: it is shown, the result becomes -4 and
    // pswdLoaded keeps its former code.
    if (auto text = Main::setSendData(body)) {
        setResult(-4);
        message(NetReply::cleanText(*text, MAX_LEN_MSG), [this] { hktgEnd(); });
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
    // The images are loaded only when the flag went from off to on with the received save. If it
    // was on already, or is off now, the flow ends here with 0.
    if (!Main::flgIkkatsu || svIkkatsu) return;
    Main::initBmpEne(static_cast<int>(Main::ENE_INF.size()));
    Main::clearBmpEneWork();
    // Fills the work list with the image of each enemy row. This has to be finished before
    // runLoader(), which starts the loader at once with a pointer to that list.
    for (const Row& row : Main::ENE_INF) Main::addWorkAndToTail(row.numOr0(Main::IE_IMG));
    runLoader(
        false, &Main::bmpEneWork, [this] { setResult(0); }, "hktgGetGo5");
}

}  // namespace orv
