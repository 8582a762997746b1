// The friend list by pages, the detail view paging within the page, the detail menu, the friend
// battle with its report, and the release.
#include <algorithm>

#include "Bamen.h"
#include "Game.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "NetReply.h"
#include "Softkey.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneMain.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "scene/ThreadFriend.h"
#include "scene/ThreadNet.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskWait.h"

namespace orv {
namespace {

// Set in btl1 and cleared in btl2, so it holds only while the friend battle runs.
constexpr int FLG_VERSUS = 410;
constexpr int H_ROW = 20;

// Looks at the keys as they were when the wait ended. Without a wait task nothing counts as held;
// k must be an index of that key array.
bool held(int k) {
    return SceneEvent::taskWait && SceneEvent::taskWait->getKeysAtEnd()[static_cast<size_t>(k)];
}

}  // namespace

// Fields 1 and 2 of the row in the detail view, both needed to name a friend to the server. A
// short row gives empty strings. It reads checkData through svIxRow, so both must stay as they
// were when the detail view was open.
std::pair<std::string, std::string> ThreadFriend::fidsSv() const {
    const auto row = getRowSv();
    return {row.size() > 1 ? row[1] : "", row.size() > 2 ? row[2] : ""};
}

// ---- List --------------------------------------------------------------------------------------

void ThreadFriend::procList() {
    // Only a fresh start goes back to page 0; steps that want the current page again go to
    // procList2.
    nowPg = 0;
    NEXT(procList2);
}

void ThreadFriend::procList2() {
    Form f = baseFields(false);
    f.emplace_back("pg", std::to_string(nowPg));
    ThreadNet::setTaijinParty(f);
    request({{"procList", "procList1", "procList2"},
             "friendList.php",
             "friendList",
             std::move(f),
             [this](const Vars& v) { procList3(v); },
             [this] { procMenu(); }});
}

void ThreadFriend::procList3(const Vars& vars) {
    accept();
    // Stored before any item is added, because the rows are counted and painted from it.
    checkData = vars;
    // The layer is made once and used again for later pages; the menu only borrows it.
    if (!sprList) sprList = std::make_unique<LayerMenu>();
    menu.take(sprList.get());
    auto suu = vars.find("suu");
    const int n = suu == vars.end() ? 0 : std::max(0, NetReply::toInt(suu->second).value_or(0));
    // The smallest of three limits: with suu = 10, room for 8 and only f0 to f5 sent, 6 rows are
    // shown.
    const int rows = countRows(std::min(n, menu->getSuuMax()));
    // The item's code is its row index in checkData, which detail later reads back into svIxRow.
    for (int i = 0; i < rows; ++i) menu->addItem(i);
    menu->setPageRow(SUU_PAGE_ROW);
    menu->setCd(CD_LIST);
    menu->startView(0, 0, Game::SCR_W, Game::SCR_H);
    sprList->setYohaku(Main::W_WAKU, Main::H_WAKU);
    menu->setPos(0);
    auto more = vars.find("ariMore");
    const bool ariMore = more != vars.end() && more->second == "1";
    // The right key gets a label only when the server says exactly "1", so "next" is not offered
    // on the last page.
    Softkey::push(Game::getString("modoru"),
                  ariMore ? Softkey::Label(Game::getString("next")) : Softkey::Label(std::nullopt));
    menu->startCd(CD_LIST);
    waitList();
}

// Shared by the first showing and by every return to the list; the caller has to start the menu
// beforehand.
void ThreadFriend::waitList() {
    Bamen::setPause(true);
    wait();
    NEXT(procList4);
}

// The menu lets go of the layer before the layer is taken down. The layer object itself stays for
// the next page.
void ThreadFriend::dropList() {
    menu.drop();
    if (sprList) sprList->del();
}

void ThreadFriend::procList4() {
    const int sk = Softkey::getResult();
    if (sk == 0) {
        dropList();
        Softkey::pop();
        NEXT(procMenu);
        return;
    }
    if (sk == 1) {
        dropList();
        Softkey::pop();
        // Pages only go forward; the back key leads to the friend menu from any page.
        ++nowPg;
        NEXT(procList2);
        return;
    }
    // Woken without a chosen row, the list simply starts again and waits.
    if (!menu || !menu->getResultItem()) {
        menu->startCd(CD_LIST);
        waitList();
        return;
    }
    // Paused and not dropped, since the detail view pages through this menu's items.
    menu->pause(0);
    NEXT(detail);
}

// ---- Detail view -------------------------------------------------------------------------------

void ThreadFriend::detail() {
    suuDetail = menu->getSuuItem();
    // The item's code is the row index; without an item the first row is shown.
    svIxRow = menu->getItem() ? menu->getItem()->getCd() : 0;
    if (!spr0) spr0 = std::make_unique<Layer>();
    // Takes down what an earlier visit left, as the same layer is used each time.
    spr0->del();
    spr0->init(0, 0, Game::SCR_W, Game::SCR_H);
    spr0->startCd(CD_DETAIL);
    // Pushed over the list's pair, so two pairs are open from here on. Leaving for a new list, as
    // endBtl and afterRelease do, has to pop both.
    Softkey::push(Game::getString("modoru"), Game::getString("menu"));
    waitDetail();
}

void ThreadFriend::waitDetail() {
    // Old touches are cleared before each wait, so one touch cannot turn two pages.
    if (Main::game) Main::game->clearTouchThread();
    SceneEvent::waitKey(true);
    wait();
    NEXT(detail1);
}

void ThreadFriend::detail1() {
    SceneEvent::stopWait();
    const int sk = Softkey::getResult();
    if (sk == 0) {
        spr0->del();
        Softkey::pop();
        // The list's pair still holds nothing: it was pushed over before any press.
        menu->startCd(CD_LIST);
        waitList();
        return;
    }
    if (sk == 1) {
        // Forgets the press but leaves the pair in place beneath the one detailMenu pushes.
        Softkey::reset();
        NEXT(detailMenu);
        return;
    }
    const bool next = held(2) || held(3) || (Main::game && Main::game->flgTouchedNext);
    // Forward wins when both directions are held, so one wake moves by one row at most.
    const bool prev = !next && (held(1) || held(4) || (Main::game && Main::game->flgTouchedPrev));
    const int n = menu->getSuuItem();
    if ((next || prev) && n > 0) {
        const int d = next ? 1 : -1;
        // Wraps at both ends. With n = 4, position 3 plus 1 gives 0; position 0 minus 1 gives -1,
        // and adding n before the second remainder makes it 3.
        menu->setPos(((menu->getPos() + d) % n + n) % n);
        // Set before the repaint, since the detail view is drawn from svIxRow.
        svIxRow = menu->getItem() ? menu->getItem()->getCd() : 0;
        menu->repaint();
        spr0->repaint();
    }
    waitDetail();
}

// ---- Detail menu -------------------------------------------------------------------------------

void ThreadFriend::detailMenu() {
    const int h = 3 * H_ROW + 2 * Main::H_WAKU;
    menu2.reset();
    std::vector<std::string> rows;
    for (const char* k : {"friendDetail0", "friendDetail1", "friendDetail2"})
        rows.push_back(Game::getString(k));
    menu2.open({.texts = rows, .view = {.x = 0, .y = Game::SCR_H - h, .w = Game::SCR_W, .h = h}});
    menu2.text()->setCol(0, JGraphics::AQUA);
    // The cursor starts on the battle row, because the first row only shows a message and returns
    // here.
    menu2->setPos(1);
    menu2->start();
    Softkey::push(Game::getString("modoru"), std::nullopt);
    Bamen::setPause(true);
    wait();
    NEXT(detailMenu1);
}

void ThreadFriend::detailMenu1() {
    const int sk = Softkey::getResult();
    const int res = menu2.result();
    menu2.reset();
    Softkey::pop();
    Layer::repaintAll();
    if (sk == 0) {
        // The detail view's own pair is on top again and may still hold its press. waitDetail is
        // enough here; detail() would push another pair.
        Softkey::reset();
        waitDetail();
        return;
    }
    switch (res) {
        case 0:
            startText(
                Game::getString("uc"), [this] { detailMenu(); }, "detailMenu");
            return;
        case 1:
            NEXT(btl);
            return;
        case 2:
            // The cursor starts on the second choice, and procConfDel releases only on answer 0.
            SceneThread::startMenuConfirm(Game::getString("friendConfDel"))->setPos(1);
            wait();
            NEXT(procConfDel);
            return;
        default:
            NEXT(detailMenu);
            return;
    }
}

void ThreadFriend::procConfDel() {
    const int answer = SceneThread::stopMenuConfirm();
    if (answer != 0) {
        NEXT(detailMenu);
        return;
    }
    NEXT(procRelease);
}

// ---- Friend battle -----------------------------------------------------------------------------

void ThreadFriend::btl() {
    Form f = baseFields(true);
    auto [fid0, fid1] = fidsSv();
    f.emplace_back("fid0", fid0);
    f.emplace_back("fid1", fid1);
    request({{"btl", "btl0", "btl1"},
             "friendBtl.php",
             "friendBtl",
             std::move(f),
             [this](const Vars& v) { btl1(v); },
             [this] { detailMenu(); }});
}

void ThreadFriend::btl1(const Vars& vars) {
    // The friend's party gets the same check as a versus opponent, before the reply is accepted.
    ThreadNet::stackTaijinAite(vars);
    accept();
    isBtl = true;
    // Taken before the push, so btl2 can remove this blank pair along with anything the battle
    // left above it.
    depthSoft = Softkey::getSuu();
    Softkey::push(std::nullopt, std::nullopt);
    Main::reliveParty(true);
    Main::setFlg(FLG_VERSUS, true);
    auto t = std::make_shared<ThreadBtl>();
    t->init(NO_GROUP_BTL, NO_BACK_BTL, false);
    SceneEvent::snBtl->init(t);
    SceneEvent::snBtl->start();
    SceneEvent::startOther(nullptr, nullptr);
    wait();
    NEXT(btl2);
}

void ThreadFriend::btl2() {
    // Cleared first, so the steps after the battle no longer count as part of it.
    isBtl = false;
    while (Softkey::getSuu() > depthSoft) Softkey::pop();
    const int res = SceneMain::snField ? SceneMain::snField->getResult() : 0;
    Main::log("<ThreadFriend#btl2> res=" + std::to_string(res));
    Main::setFlg(FLG_VERSUS, false);
    Main::reliveParty(true);
    // A lost battle is not reported and goes straight to the clean-up; other results are sent.
    if (res == 1) {
        NEXT(endBtl);
        return;
    }
    NEXT(sendBtl);
}

void ThreadFriend::sendBtl() {
    auto [fid0, fid1] = fidsSv();
    // Read again here and not passed on, because a retry runs this step from its start. Without a
    // field the result counts as 0.
    const int res = SceneMain::snField ? SceneMain::snField->getResult() : 0;
    // Giving up leads to endBtl as well, so the screens are closed whether or not the report
    // arrived.
    request({{"sendBtl", "sendBtl1", "sendBtl2"},
             "friendBtlR.php",
             "friendBtlR",
             {{"fid0", fid0}, {"fid1", fid1}, {"res", std::to_string(res)}},
             [this](const Vars&) {
                 accept();
                 endBtl();
             },
             [this] { endBtl(); }});
}

void ThreadFriend::endBtl() {
    if (spr0) spr0->del();
    // The detail view's pair goes here and the list's after dropList; the detail menu's was popped
    // in detailMenu1. nowPg is kept, so the same page is loaded again.
    Softkey::pop();
    dropList();
    Softkey::pop();
    NEXT(procList2);
}

// ---- Release -----------------------------------------------------------------------------------

void ThreadFriend::procRelease() {
    auto [fid0, fid1] = fidsSv();
    request({{"procRelease", "procRelease1", "procRelease2"},
             "friendRelease.php",
             "friendRelease",
             {{"fid0", fid0}, {"fid1", fid1}},
             [this](const Vars& vars) {
                 accept();
                 // The message is optional; without it the text is filled with an empty string.
                 auto m = vars.find("msg");
                 const std::string msg =
                     m == vars.end() ? std::string() : NetReply::cleanText(m->second, ThreadNet::MAX_LEN_MSG);
                 startText(
                     Game::getString("friendDeled", {msg}), [this] { afterRelease(); }, "afterRelease");
             },
             [this] { afterRelease(); }});
}

// Closes the detail view and the list with both their pairs, after a release and after giving one
// up alike. It then starts from page 0, where endBtl keeps the page.
void ThreadFriend::afterRelease() {
    if (spr0) spr0->del();
    dropList();
    Softkey::pop();
    Softkey::pop();
    NEXT(procList);
}

}  // namespace orv
