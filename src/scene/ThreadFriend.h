#pragma once
// The friends client: mode 0 applies with the invite id the app was launched with, mode 1 is the
// friend menu (invite, stop inviting, answer applications, the friend list with its detail pages,
// friend battles and releases). Every request shows the loading bar and on a failure asks "retry"
// or "akirame", where "akirame" goes one screen back. The host's result is 0, or -2 after an error
// with nothing to retry and for an unknown mode.
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scene/NetFrame.h"
#include "task/MenuLease.h"

namespace plat::co {
class HttpLoader;
}

namespace orv {

class Bamen;
class Layer;
class LayerMenu;
class LayerMenuText;
class TaskMenu;
class TaskMenuNormal;

class ThreadFriend : public NetFrame {
public:
    // Back to the start-up state; the registry calls it when it is (re)built.
    static void clearStatics();
    const char* className() const override { return "ThreadFriend"; }
    static constexpr int MODE_OUBO = 0, MODE_MENU = 1;
    static constexpr int CD_LIST = 12300, CD_DETAIL = 12300;
    static constexpr int SUU_PAGE_ROW = 4;
    // A check restarts by itself (more applications pending) at most this many times a visit.
    static constexpr int MAX_CHECK_AGAIN = 5;
    // An invite code is 1 to this many letters and digits.
    static constexpr size_t MAX_LEN_CD = 32;
    static constexpr int NO_GROUP_BTL = 255, NO_BACK_BTL = 25;

    // The last check or list reply; the rows' painters read it.
    static inline Vars checkData;
    // The row shown in the detail view, and the rows of the list page when it opened.
    static inline int svIxRow = 0;
    static inline int suuDetail = 0;
    // A friend battle runs: the battle keeps the field shown, the soft keys to this flow, gives no
    // experience and leaves its raw result (0 won, 1 lost) in the field's result.
    static inline bool isBtl = false;

    ThreadFriend(Bamen* snOya, int para);
    ~ThreadFriend() override;
    int getPara() const { return para; }

    // Row ix of checkData ("f" + ix) split at ","; empty when there is no such row.
    static std::vector<std::string> getRow(int ix);
    static std::vector<std::string> getRowSv() { return getRow(svIxRow); }
    // The rows present from f0 on, at most n.
    static int countRows(int n);
    // A whole number of a row field; none when it does not read.
    static std::optional<int> rowNum(const std::vector<std::string>& row, size_t pos);
    // A server code taken: 1 to MAX_LEN_CD of [A-Za-z0-9].
    static bool isCd(std::string_view cd);
    // The invite link for a code.
    static std::string linkOf(const std::string& cd);

    // What shows now, for tests: the thread's menu (friend menu, share row, list) and the detail menu.
    TaskMenuNormal* getMenu() const { return menu.get(); }
    TaskMenuNormal* getMenu2() const { return menu2.get(); }
    TaskMenuNormal* getMenuRetry() const { return menuRetry.get(); }
    int getPage() const { return nowPg; }

protected:
    void run() override;

private:
    // One request: its step names, service, md, fields, the reply step (reached once ret is not
    // below 0, unless ownRet: then every reply) and the screen "akirame" goes back to.
    struct Flow {
        const char* steps[3];
        std::string service;
        std::string md;
        Form fields;
        std::function<void(const Vars&)> onReply;
        std::function<void()> onBack;
        bool ownRet = false;
    };
    Bamen* resultHost() const override;
    void request(Flow f);
    void openRetry() override;
    int closeRetry() override;
    void afterAnswer(int res) override;
    void dropRetry() override;
    // A waited-on message; step follows once it has been read and cleared.
    void startText(const std::string& text, std::function<void()> step, const char* name);
    Form baseFields(bool party) const;
    void dropMenus();

    // Mode 0.
    void oubo();
    void oubo1();
    void oubo3(const Vars& vars);
    // The friend menu.
    void procMenu();
    void procMenu1();
    void shoutai();
    void share();
    void share1();
    void procStop();
    void procCheck();
    void procCheck3(const Vars& vars);
    void procCheckRow();
    void procCheckAnswer();
    void procCheckR3(const Vars& vars);
    void procCheckNew();
    void procCheckBack();
    // The friend list, details, battles and releases.
    void procList();
    void procList2();
    void procList3(const Vars& vars);
    void waitList();
    void procList4();
    void dropList();
    void detail();
    void waitDetail();
    void detail1();
    void detailMenu();
    void detailMenu1();
    void procConfDel();
    void btl();
    void btl1(const Vars& vars);
    void btl2();
    void sendBtl();
    void endBtl();
    void procRelease();
    void afterRelease();
    std::pair<std::string, std::string> fidsSv() const;

    Bamen* snOya;
    int para;
    std::function<void()> onBack;
    MenuLease menu;
    MenuLease menu2;
    MenuLease menuRetry;
    std::unique_ptr<LayerMenu> sprList;
    std::unique_ptr<Layer> spr0;
    std::vector<std::string> resData;
    int nowPg = 0;
    // The check: its first reply's counts, the row being asked, restarts this visit.
    int suuCheck = 0;
    int suuReply = 0;
    std::vector<std::string> news;
    int allCheck = 0;
    int ixCheck = 0;
    int cntCheckAgain = 0;
    std::string cdShoutai;
    bool firstShare = true;
    int depthSoft = 0;
};

}  // namespace orv
