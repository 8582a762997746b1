/*
 * Runs the friend screens as a chain of steps: a step opens a menu or message, calls wait() and
 * names with NEXT the step that reads the answer once the thread resumes. Requests go through
 * request(), whose reply handler calls accept() when it takes the reply, and whose onBack says
 * where a given-up retry leads. The application check keeps its reply in the static checkData and
 * walks it with ixCheck across several waits, gathering the answers in resData to send them
 * together. Soft-key pairs are a stack, so a pair pushed by one step is popped by the step that
 * reads it.
 */
#include "scene/ThreadFriend.h"

#include "Bamen.h"
#include "Game.h"
#include "GameError.h"
#include "HostApi.h"
#include "Layer.h"
#include "Main.h"
#include "NetReply.h"
#include "Orvel.h"
#include "Services.h"
#include "Softkey.h"
#include "co/HttpLoader.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMenuText.h"
#include "net/HttpClient.h"
#include "scene/SceneEvent.h"
#include "scene/SceneThread.h"
#include "scene/ThreadNet.h"
#include "scene/ThreadSave.h"
#include "task/TaskLoad.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

constexpr int H_ROW = 20;

std::string msgOf(const ThreadFriend::Vars& vars) {
    return NetReply::msgOf(vars, ThreadNet::MAX_LEN_MSG);
}

// A text menu of rows across the top of the screen.
TaskMenuNormal& textMenu(MenuLease& m, const std::vector<std::string>& rows, int y) {
    // The same lease is used again each time a screen comes back, so what it still holds goes
    // first.
    m.reset();
    const int n = static_cast<int>(rows.size());
    // The height follows the rows: four rows take 4 * 20 = 80 plus the frame at top and bottom.
    return m.open(
        {.texts = rows, .view = {.x = 0, .y = y, .w = Game::SCR_W, .h = n * H_ROW + 2 * Main::H_WAKU}});
}

}  // namespace

ThreadFriend::ThreadFriend(Bamen* snOya, int para) : snOya(snOya), para(para) {}

// Members die in reverse order, so without this call sprList would be gone while the menu lease,
// declared before it, still held the layer's pointer.
ThreadFriend::~ThreadFriend() {
    dropMenus();
}

// The leases go before the layers because the list menu works on sprList. Both layers are made on
// first use, so either may still be null here.
void ThreadFriend::dropMenus() {
    menu.reset();
    menu2.reset();
    menuRetry.reset();
    if (sprList) sprList->del();
    if (spr0) spr0->del();
}

// Without an owner the scene is looked up on each call, so the result goes to the scene that is
// current at that moment.
Bamen* ThreadFriend::resultHost() const {
    return snOya ? snOya : Bamen::getNowScene();
}

// ---- Rows --------------------------------------------------------------------------------------

std::vector<std::string> ThreadFriend::getRow(int ix) {
    // A value "0,12,34,abc" under "f0" gives four fields for ix 0.
    auto it = checkData.find("f" + std::to_string(ix));
    if (ix < 0 || it == checkData.end()) return {};
    std::vector<std::string> out;
    // The pieces are copied into strings, so a row stays usable after checkData is replaced.
    for (std::string_view p : NetReply::split(it->second, ',')) out.emplace_back(p);
    return out;
}

// Stops at the first gap: with f0, f1 and f3 present and n = 4 the result is 2. This keeps a count
// claimed by the server from reaching past the rows it sent.
int ThreadFriend::countRows(int n) {
    int i = 0;
    while (i < n && checkData.count("f" + std::to_string(i))) ++i;
    return i;
}

// A position past the end reads like an unreadable number, so callers need no length test of their
// own before comparing.
std::optional<int> ThreadFriend::rowNum(const std::vector<std::string>& row, size_t pos) {
    return pos < row.size() ? NetReply::toInt(row[pos]) : std::nullopt;
}

// The ranges are spelled out so that the locale has no say; "ab1" passes, "ab-1" and an empty code
// do not.
bool ThreadFriend::isCd(std::string_view cd) {
    if (cd.empty() || cd.size() > MAX_LEN_CD) return false;
    for (char c : cd)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::string ThreadFriend::linkOf(const std::string& cd) {
    return Game::URL_SHOUTAI + "/" + Game::getLang() + "/" + plat::formEncode(cd);
}

// ---- First step --------------------------------------------------------------------------------

void ThreadFriend::run() {
    // Set before the first step, so that an exception in a later step ends in procError as well.
    errorAll([this](std::exception_ptr e, plat::co::Thread&) { procError(e); });
    SceneEvent::stopText();
    // The result starts at 0; the unknown mode below changes it to -2 only after its message has
    // been read.
    setResult(0);
    Main::log("<ThreadFriend#run> para=" + std::to_string(para));
    switch (para) {
        case MODE_OUBO:
            NEXT(oubo);
            break;
        case MODE_MENU:
            NEXT(procMenu);
            break;
        default:
            startText(
                Game::getString("errhs"), [this] { setResult(-2); }, "errorAndBack");
            break;
    }
}

// The thread sleeps on the message and step runs as the next step, so the caller should return
// right after this call. The name labels that step.
void ThreadFriend::startText(const std::string& text, std::function<void()> step, const char* name) {
    SceneThread::startText(text);
    wait();
    next(
        [step = std::move(step)] {
            // Cleared before step runs, because step may put up a text of its own.
            SceneEvent::stopText();
            step();
        },
        name);
}

// The party fields come last. A caller that wants its own field ahead of them passes false and
// calls setTaijinParty itself, as oubo1 does with "fid".
ThreadFriend::Form ThreadFriend::baseFields(bool party) const {
    Form f{{"pnm", Main::playerNm}, {"chr", std::to_string(Main::playerChr)}};
    if (party) ThreadNet::setTaijinParty(f);
    return f;
}

// ---- Request frame -----------------------------------------------------------------------------

void ThreadFriend::request(Flow f) {
    // Kept in the thread because afterAnswer needs it long after f is gone.
    onBack = std::move(f.onBack);
    Request rq;
    std::copy(std::begin(f.steps), std::end(f.steps), std::begin(rq.steps));
    rq.service = std::move(f.service);
    rq.md = std::move(f.md);
    rq.fields = std::move(f.fields);
    rq.onReply = std::move(f.onReply);
    rq.ownRet = f.ownRet;
    send(std::move(rq));
}

// The empty soft-key pair covers the one of the screen below, so the answer can come only from the
// two rows: 0 repeats the request, 1 gives up. closeRetry pops the pair again.
void ThreadFriend::openRetry() {
    textMenu(menuRetry, {Game::getString("retry"), Game::getString("akirame")}, 0);
    Softkey::push(std::nullopt, std::nullopt);
    menuRetry->start();
    Bamen::setPause(true);
    wait();
}

int ThreadFriend::closeRetry() {
    // Read before dropRetry, which lets go of the menu that holds it.
    const int res = menuRetry.result();
    Softkey::pop();
    dropRetry();
    SceneEvent::stopText();
    Layer::repaintAll();
    return res;
}

// Leaves the soft keys alone; the pop that matches openRetry is in closeRetry.
void ThreadFriend::dropRetry() {
    menuRetry.reset();
}

// "akirame" goes one screen back.
void ThreadFriend::afterAnswer(int res) {
    // The choice is carried into a step of its own, so the request is repeated or left only after
    // the retry menu has been closed.
    next(
        [this, res] {
            if (!backFunc) return;
            if (res == 0) {
                // A copy is called, since the repeated step may set backFunc anew while it is
                // still running.
                plat::co::Step again = backFunc;
                again();
                return;
            }
            // Cleared first, so that a request that was given up cannot be repeated from a later
            // screen.
            backFunc = nullptr;
            // Copied for the same reason as the retry step: the screen gone back to may replace
            // onBack.
            auto back = onBack;
            if (back) back();
        },
        "backFunc");
}

// ---- Mode 0: applying with the launch's invite id ------------------------------------------------

// The player is asked first: the id comes from an outside link, and the request sends the name
// and the party to whoever made it.
void ThreadFriend::oubo() {
    SceneThread::startMenuConfirm(Game::getString("friendOuboConf"));
    wait();
    NEXT(oubo1);
}

void ThreadFriend::oubo1() {
    const int answer = SceneThread::stopMenuConfirm();
    // Any answer but the first, or a missing id, drops the invitation and names no next step, so
    // nothing is sent and the result stays 0.
    if (answer != 0 || !Orvel::fid) {
        Orvel::fid.reset();
        return;
    }
    Form f = baseFields(false);
    f.emplace_back("fid", *Orvel::fid);
    ThreadNet::setTaijinParty(f);
    // With ownRet set, negative codes arrive in oubo3 as answers instead of starting the retry
    // question. Giving up also drops the id.
    request({{"oubo", "oubo2", "oubo3"},
             "friendOubo.php",
             "friendOubo",
             std::move(f),
             [this](const Vars& v) { oubo3(v); },
             [] { Orvel::fid.reset(); },
             true});
}

void ThreadFriend::oubo3(const Vars& vars) {
    const std::optional<int> ret = NetReply::numOf(vars, "ret");
    const std::string msg = msgOf(vars);
    struct Answer {
        std::initializer_list<int> rets;
        const char* key;
        bool withMsg;
    };
    // Maps the server's code to a text, and says whether the server's own message is put into it.
    // For example -197 shows "friendOuboErr0" without the message, while 2 shows "friendOuboOk2"
    // with it.
    static const Answer table[] = {
        {{0}, "friendOuboOk", true},
        {{1, 2}, "friendOuboOk2", true},
        {{-193}, "friendErr", false},
        {{-196, -197}, "friendOuboErr0", false},
        {{-198}, "friendOuboErr1", false},
        {{-199}, "friendOuboErr2", true},
        {{-100}, "friendOuboErr3", true},
        {{-101, -201}, "friendOuboErr4", true},
        {{-102, -103, -104, -200}, "friendOuboErr5", true},
        {{-202, -203, -204}, "friendOuboErr6", true},
    };
    if (ret)
        for (const Answer& a : table)
            for (int r : a.rets)
                if (r == *ret) {
                    // A listed refusal settles the invitation as much as a success does: the reply
                    // is accepted and the id dropped, so it is not applied again.
                    accept();
                    Orvel::fid.reset();
                    startText(
                        a.withMsg ? Game::getString(a.key, {msg}) : Game::getString(a.key), [] {}, "oubo4");
                    return;
                }
    // Reached when ret is missing or not in the table; the reply is not accepted, and the server's
    // message is preferred over the general text.
    errorAndConf(msg.empty() ? Game::getString("errhs2") : msg);
}

// ---- The friend menu ---------------------------------------------------------------------------

void ThreadFriend::procMenu() {
    Layer::repaintAll();
    textMenu(menu,
             {Game::getString("friendMenu0"), Game::getString("friendMenu1"), Game::getString("friendMenu2"),
              Game::getString("friendMenu3")},
             0);
    menu->start();
    Softkey::push(Game::getString("modoru"), std::nullopt);
    Bamen::setPause(true);
    wait();
    NEXT(procMenu1);
}

void ThreadFriend::procMenu1() {
    // Both answers are read before the menu and the key pair are taken down. The back key wins
    // over a row and names no next step, which leaves the friend menu.
    const int sk = Softkey::getResult();
    const int res = menu.result();
    menu.reset();
    Softkey::pop();
    if (sk == 0) return;
    switch (res) {
        case 0:
            NEXT(shoutai);
            return;
        case 1: {
            // The cursor starts on the second choice, so confirming by reflex does not stop the
            // invitation; procStop goes on only with answer 0.
            SceneThread::startMenuConfirm(Game::getString("friendConfStop"))->setPos(1);
            wait();
            NEXT(procStop);
            return;
        }
        case 2:
            // The restart count belongs to one visit from this menu; restarts made by
            // procCheckBack do not pass here.
            cntCheckAgain = 0;
            NEXT(procCheck);
            return;
        case 3:
            NEXT(procList);
            return;
        default:
            NEXT(procMenu);
            return;
    }
}

// ---- Invite ------------------------------------------------------------------------------------

void ThreadFriend::shoutai() {
    request({{"shoutai", "shoutai2", "shoutai3"},
             "friendStart.php",
             "friendStart",
             baseFields(true),
             [this](const Vars& vars) {
                 auto cd = vars.find("cd");
                 // The code goes into a link and a mail: only letters and digits are taken.
                 if (cd == vars.end() || !isCd(cd->second)) {
                     errorAndConf(Game::getString("errhs2"));
                     return;
                 }
                 // The reply is accepted only once the code has passed, so a bad code is handled
                 // as an error and never reaches a link.
                 accept();
                 cdShoutai = cd->second;
                 // Tells share to leave the text just read on screen for its first showing.
                 firstShare = true;
                 SceneThread::startText(Game::getString("friendShoutai"));
                 wait();
                 NEXT(share);
             },
             [this] { procMenu(); }});
}

void ThreadFriend::share() {
    // Once read, the invite text stays in the window under the share row the first time only.
    if (firstShare)
        SceneEvent::paintText(Game::getString("friendShoutai"));
    else
        SceneEvent::stopText();
    firstShare = false;
    menu.reset();
    // One row of three columns in a strip 30 high at the bottom, which leaves the text above it
    // visible.
    menu.open({.texts = {Game::getString("friendShoutai0"), Game::getString("copy"),
                         Game::getString("friendShoutai1")},
               .view = {.x = 0, .y = Game::SCR_H - 30, .w = Game::SCR_W, .h = 30, .columns = 3}})
        .start();
    Softkey::push(Game::getString("modoru"), std::nullopt);
    Bamen::setPause(true);
    wait();
    NEXT(share1);
}

void ThreadFriend::share1() {
    const int sk = Softkey::getResult();
    const int res = menu.result();
    SceneEvent::stopText();
    menu.reset();
    Softkey::pop();
    // Built again on each pass from the stored code, so sharing several times needs no new
    // request.
    const std::string link = linkOf(cdShoutai);
    if (sk != 0 && res == 0) {
        plat::openLink(link);
        NEXT(share);
        return;
    }
    if (sk != 0 && res == 1) {
        if (HostApi* h = Game::getHostApi()) h->setClipText(link);
        // The share row returns after the message. share() is called directly because this already
        // runs as its own step.
        startText(
            Game::getString("friendShoutai2"), [this] { share(); }, "share");
        return;
    }
    if (sk != 0 && res == 2) {
        // The whole link is encoded once more because it is now a value inside another address;
        // its own ":" and "/" must not be read as part of the mailto link.
        plat::openLink("mailto:?body=" + plat::formEncode(link));
        NEXT(share);
        return;
    }
    // The back key and a menu closed without a row both end here.
    Layer::repaintAll();
    NEXT(procMenu);
}

// ---- Stop --------------------------------------------------------------------------------------

void ThreadFriend::procStop() {
    const int answer = SceneThread::stopMenuConfirm();
    if (answer != 0) {
        NEXT(procMenu);
        return;
    }
    request({{"procStop", "procStop1", "procStop2"},
             "friendStop.php",
             "friendStop",
             baseFields(false),
             [this](const Vars&) {
                 accept();
                 startText(
                     Game::getString("friendStopped"), [this] { procMenu(); }, "procMenu");
             },
             [this] { procMenu(); }});
}

// ---- Check applications ------------------------------------------------------------------------

void ThreadFriend::procCheck() {
    // ownRet lets the code -194 reach procCheck3, which treats it as an answer and not as a
    // failure.
    request({{"procCheck", "procCheck1", "procCheck2"},
             "friendCheck.php",
             "friendCheck",
             baseFields(true),
             [this](const Vars& v) { procCheck3(v); },
             [this] { procMenu(); },
             true});
}

void ThreadFriend::procCheck3(const Vars& vars) {
    const std::optional<int> ret = NetReply::numOf(vars, "ret");
    if (ret && *ret == -194) {
        accept();
        startText(
            Game::getString("friendErr2"), [this] { procMenu(); }, "procMenu");
        return;
    }
    // The other negative codes are errors. A missing ret passes this test and is handled like a
    // success.
    if (ret && *ret < 0) {
        const std::string msg = msgOf(vars);
        errorAndConf(msg.empty() ? Game::getString("errhs2") : msg);
        return;
    }
    accept();
    // A missing or negative count becomes 0 and ends in the "nothing new" message.
    suuReply = std::max(0, NetReply::numOf(vars, "suu").value_or(0));
    allCheck = NetReply::numOf(vars, "all").value_or(0);
    if (suuReply == 0) {
        startText(
            Game::getString("friendNoNew"), [this] { procMenu(); }, "procMenu");
        return;
    }
    // Kept because the rows are asked one at a time, with a wait between them, after vars is gone.
    checkData = vars;
    resData.clear();
    // With suu = 5 but only f0 to f2 sent, suuCheck is 3, while suuReply stays 5 for the
    // comparison in procCheckBack.
    suuCheck = countRows(suuReply);
    ixCheck = 0;
    NEXT(procCheckRow);
}

void ThreadFriend::procCheckRow() {
    // The loop picks up at ixCheck, so each entry asks the next suitable row and returns to wait
    // for its answer.
    for (; ixCheck < suuCheck; ++ixCheck) {
        const auto row = getRow(ixCheck);
        // Only rows whose first field is 0 are asked. At least three fields are required because
        // procCheckAnswer reads row[1] and row[2] without a test.
        if (rowNum(row, 0) != 0 || row.size() < 3) continue;
        const std::string nm = row.size() > 3 ? NetReply::cleanText(row[3], ThreadNet::MAX_LEN_MSG) : "";
        const std::string ok = Game::getString("friendOK"), ng = Game::getString("friendNG"),
                          later = Game::getString("friendLater");
        SceneThread::startMenuConfirm(Game::getString("friendNotice", {nm}), &ok, &ng, &later)->setPos(2);
        Softkey::push(Game::getString("modoru"), std::nullopt);
        wait();
        NEXT(procCheckAnswer);
        return;
    }
    // When every row was put off or skipped there is nothing to report, so the second request is
    // left out.
    if (resData.empty()) {
        NEXT(procCheckBack);
        return;
    }
    Form f;
    // One "r[]" field for each answer, the name repeated so that the server gets them as a list.
    for (const std::string& r : resData) f.emplace_back("r[]", r);
    request({{"procCheck5", "procCheck6", "procCheck7"},
             "friendCheckR.php",
             "friendCheckR",
             std::move(f),
             [this](const Vars& v) { procCheckR3(v); },
             [this] { procMenu(); }});
}

void ThreadFriend::procCheckAnswer() {
    const int sk = Softkey::getResult();
    Softkey::pop();
    // The question is closed even when the back key was pressed, otherwise it would stay over the
    // menu.
    const int answer = SceneThread::stopMenuConfirm();
    if (sk == 0) {
        // Going back throws away the answers given so far; none of them has been sent yet.
        resData.clear();
        Layer::repaintAll();
        NEXT(procMenu);
        return;
    }
    // No answer counts as "later", as the third button does.
    const int choice = answer == 0 ? 1 : answer == 1 ? 2 : 0;
    if (choice != 0) {
        const auto row = getRow(ixCheck);
        // An accepted row "0,12,34,abc" becomes "1,12,34" and a refused one "2,12,34"; a row left
        // for later adds nothing.
        resData.push_back(std::to_string(choice) + "," + row[1] + "," + row[2]);
    }
    // Moves on whatever the answer was, or procCheckRow would ask the same row again.
    ++ixCheck;
    NEXT(procCheckRow);
}

void ThreadFriend::procCheckR3(const Vars& vars) {
    accept();
    const int n = std::max(0, NetReply::numOf(vars, "suu").value_or(0));
    news.clear();
    // Ends at the first missing row, so a large count from the server costs nothing.
    for (int i = 0; i < n; ++i) {
        auto it = vars.find("f" + std::to_string(i));
        if (it == vars.end()) break;
        news.push_back(NetReply::cleanText(it->second, ThreadNet::MAX_LEN_MSG));
    }
    // The rows are finished by now, so the index is used again to walk news.
    ixCheck = 0;
    NEXT(procCheckNew);
}

// One message a reply row, each cleared before the next.
void ThreadFriend::procCheckNew() {
    if (static_cast<size_t>(ixCheck) >= news.size()) {
        NEXT(procCheckBack);
        return;
    }
    // The index moves on before the message shows, so the step after it takes the next entry.
    const std::string t = Game::getString("friendNew", {news[static_cast<size_t>(ixCheck++)]});
    startText(
        t, [this] { procCheckNew(); }, "procCheckNew");
}

void ThreadFriend::procCheckBack() {
    Layer::repaintAll();
    // With all = 12 and suu = 5 more are waiting and the check runs again. The limit of five
    // restarts ends this even if the server keeps reporting more than it sends.
    if (allCheck > suuReply && cntCheckAgain < MAX_CHECK_AGAIN) {
        ++cntCheckAgain;
        NEXT(procCheck);
        return;
    }
    NEXT(procMenu);
}

// Resets only what outlives a thread; the other state goes with the object.
void ThreadFriend::clearStatics() {
    checkData.clear();
    svIxRow = 0;
    suuDetail = 0;
    isBtl = false;
}

}  // namespace orv
