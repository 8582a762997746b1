#pragma once
// The save, load and delete screens: the nine slots as a list, the save chain slot -> index ->
// settings, the load of a slot and its delete, and the outcome on the hosting scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "net/HttpClient.h"
#include "scene/ThreadCommon.h"
#include "task/MenuLease.h"

namespace plat::co {
class HttpLoader;
}

namespace orv {

class Bamen;
class LayerMenuText;
class LayerMenu;
class TaskMenu;
class TaskMenuNormal;

class ThreadSave : public ThreadCommon {
public:
    ORV_THREAD_CLASS(ThreadSave)
    static constexpr int PAINT_CD = 8000;
    static constexpr int SUU_PAGE_ROW = 3;
    static constexpr int NO_FLG_NO_END_CNF = 995;
    // Interstitial pacing: one eligible save in HIND_AD, due when the counter stands at FIRST_AD - 1.
    static constexpr int HIND_AD = 2;
    static constexpr int FIRST_AD = 2;
    static constexpr int NO_VAL_INTERS = 155;
    // The recovery warp point the script save sets.
    static constexpr int NO_VAL_WARP = 158;
    // The rating prompt may be shown.
    static constexpr int NO_FLG_HYOUKA = 16;

    // The progress mark of the save and load steps, shared with the save writer and the blob reader.
    static inline std::string& errCd = Main::saveErrCd;

    // snOya: the scene hosting the thread, which gets the result (0 nothing saved, 1 saved).
    explicit ThreadSave(Bamen* snOya);
    ~ThreadSave() override;
    void init(int mode);

    int modeSave = 0;
    // Load screen: the player backed out. After a save: the player chose to stop playing.
    bool needEnd = false;
    bool isQuick = false;
    bool needConfig = false;
    bool flgNeedPop = false;

    // The slot list while it is open.
    TaskMenuNormal* getMenu() const { return menu.get(); }
    // The broken-save report's retry menu while it is open.
    TaskMenuNormal* getErrMenu() const { return taskMenu.get(); }
    // The script save's choice and the rating menus while one is open.
    TaskMenuNormal* getRowMenu() const { return menu2.get(); }

    // The field map while the list of an automatic save after a battle is open; unset: no field.
    static inline std::function<void()> pauseMap;
    static inline std::function<void()> restartMap;
    // What the player sees of a slot in the list (paint code 8000).
    static void paintSlot(JGraphics* grp, int x, int y, int w, int h, int pos);

    // Steps.
    void procLoadList();
    void procLoadAnswer();
    void procLoadGo();
    void procLoadErr();
    void procLoadBack();
    // The broken-save report: send, the reply, the retry menu.
    void procSendErr();
    void procSendErr2();
    void procSendErr3();
    void procErrRetry();
    void procErrAnswer();
    void procSaveList();
    void procSaveAnswer();
    void procOverwrite();
    void procSaveGo();
    void procSaveChain();
    void procSaveChain2();
    void procSaveErr();
    void procSaveEnd();
    void procQuick();
    void procDelAnswer();
    void procDelGo();
    void procDelBack();
    void procEndCnf();
    void procEndAnswer();
    void procClose();
    // The script save's three-way choice and the hand-over.
    void procScriptMenu();
    void procScriptAnswer();
    void procToTerm();
    void procToNet();
    void procNetEnd();
    void procNetAnswer();
    // After a script save: rating prompt, request, interstitial, end question.
    void procHyouka();
    void procHyoukaAnswer();
    void procIrai();
    void procIraiAnswer();
    void procShortHyouka();
    void procShortAnswer();
    void procShortAnswer2();
    void procInters();
    void procIntersView();
    void procIntersShown();
    void procSumiHyouka();

    bool isHyouka() const;
    bool isIrai() const;
    // Whether this eligible save shows an interstitial; moves the counter on.
    static bool isInters();

protected:
    void run() override;
    // What follows a completed script save or a hand-over when the player may stop here.
    virtual void procAfterSave();

private:
    void openList();
    void showList();
    void closeList();
    void finish();
    // A waited-on message; then step.
    void status(const std::string& key);
    void askDelete(const std::string& key);
    // Where the chain goes after a failed write.
    void failSave();
    void setResult(int r);
    // A started menu of rows in m's own text window, cursor on pos; scene pause.
    static void makeRows(MenuLease& m, const std::vector<const char*>& keys, int x, int y, int w, int h,
                         int pos);
    // Removes it and its window; its result (-1 none).
    static int dropRows(MenuLease& m);
    // The script save's and the rating menus, in their shared window.
    void startRows(const std::vector<const char*>& keys, int x, int y, int w, int h, int pos);
    int stopRows();
    // A waited-on message, then a menu of rows under it with a blank soft-key pair; then step.
    void askRows(const char* msg, const std::vector<const char*>& keys, int x, int y, int w, int h, int pos,
                 plat::co::Step step, const char* name);
    // Opens the store page (store) or the contact page; false without a host.
    static bool openPage(bool store);

    Bamen* snOya;
    MenuLease menu;
    std::unique_ptr<LayerMenu> sprMenu;
    bool openedList = false;
    int softsList = -1;  // soft-key depth before the list's pair
    int pos = 0;
    // The broken-save report.
    plat::Bytes baErr;
    std::shared_ptr<plat::co::HttpLoader> loaderTip;
    MenuLease taskMenu;
    plat::co::Step funcProcReturn;
    const char* nmProcReturn = "";
    // The script save's menus and the hand-over's host.
    MenuLease menu2;
    std::shared_ptr<Bamen> snNet;
    int iraiKind = 0;  // the request's rating value
};

}  // namespace orv
