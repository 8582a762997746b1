#pragma once
#include <array>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ListenerInput.h"
#include "LocalStore.h"
#include "NetReply.h"
#include "Pal.h"
#include "net/HttpClient.h"
#include "scene/NetFrame.h"
#include "task/MenuLease.h"

namespace plat::co {
class HttpLoader;
}

namespace orv {

class LayerMenuText;
class SceneThread;
class TaskMenuNormal;

// The game server's client: one request flow, named by its para, run in its own thread host; its
// outcome is the host's result (0 done, -1 given up, -2 failed with nothing to retry). Every request
// posts the four common fields and the flow's own, shows the loading bar, and on a failure reply or
// a failed transfer asks "retry" or "akirame". The broken-save report's request lives here too, for
// the load screen to run as a child.
class ThreadNet : public NetFrame, public ListenerInput {
public:
    // Back to the start-up state; the registry calls it when it is (re)built.
    static void clearStatics();
    ThreadNet();
    ~ThreadNet() override;
    const char* className() const override { return "ThreadNet"; }
    static constexpr int MODE_UPLOAD = 16;
    static constexpr int MODE_ERR = 91;
    void init(int para) { mode = para; }
    int getMode() const { return mode; }

    // The retry question's menu while it is shown.
    TaskMenuNormal* getMenu() const { return taskMenu.get(); }

    // ---- Versus party forms ------------------------------------------------------------------
    static constexpr int SUU_AITE = 5;
    static constexpr int SUU_MGC_SEND = 10;
    // The last opponent: only the first aiteSuuPt members are valid; the rest keep what an
    // earlier reply left.
    static inline std::array<Pal, SUU_AITE> aitePts;
    static inline int aiteSuuPt = 0;
    static inline std::string aiteNm;
    static inline std::string aiteChr;
    // A member's 7 stats with equipment, 5 slots, 10 magic numbers (padded with -1) and 8 element
    // levels, each joined by ",".
    static std::array<std::string, 4> palLists(const Pal& p);
    // The player's battle members in party order, as repeated form fields.
    static void setTaijinParty(Form& form);
    // The opponent of a reply, checked whole: a job or magic that has no row, an item that is
    // neither -1 nor a row, a level outside 1-99, plus outside 0-99, a stat outside 0-999, an
    // element level outside 0-99, a list longer than its slots or a value that is not a whole
    // number raises GameError and leaves the statics as they were.
    static void stackTaijinAite(const Vars& vars);
    // One received member, checked as each opponent is: get(field) is the member's text of "nm",
    // "job", "lv", "plus", "items", "sts", "mgcs" or "zokus" (null when absent). The stats come with
    // equipment and are kept without it. A bad value raises GameError naming who.
    using FieldOf = std::function<const std::string*(const char*)>;
    static Pal readPal(const FieldOf& get, const std::string& who);

    // ---- Versus class records ----------------------------------------------------------------
    // The records of a reply's dt: rows split at ",", fields at ">", the first field dropped,
    // ten numbers a row (missing or unreadable ones 0), at most one row per class.
    static std::vector<std::array<int, 10>> readClss(std::string_view dt);

    // ---- Challenge records and the ranking page ------------------------------------------------
    static constexpr int MODE_MONSLO = 40, MODE_RANK = 90;
    // Values 17-21 from a reply's dt: its first five parts at ">", a missing or unreadable one 0.
    static void readMonslo(std::string_view dt);

    // ---- Error reports ------------------------------------------------------------------------
    // Para 91 sends the error text and the breadcrumbs, with the play state as the body while a
    // save slot is in use; the load screen sends a broken slot's stored bytes to the same address.
    static constexpr const char* SV_HOUKOKU = "houkokuDt";
    static constexpr const char* SV_HOUKOKU_ERR = "houkokuErr.php";
    static constexpr const char* MD_HOUKOKU_ERR = "houkokuErr";
    // The query key of the platform's version text.
    static constexpr const char* KEY_RUNTIME = "air";
    // A length-prefixed text takes at most this many bytes.
    static constexpr size_t MAX_UTF = 0xFFFF;
    // The version text the platform reports for itself.
    static std::string platformVersion();
    // md, id0, id1, ver, air, hktg, lang: the report query in the server's order.
    static Form queryErr(const std::string& hktg);
    // The body's header: "ver", the data version, "■", the error text, "■", the breadcrumbs (at most
    // MAX_LEN_LOG characters); the error text is cut so that the whole fits MAX_UTF bytes.
    static std::string headErr();
    // The report with data: POST to the server base + "php2/houkokuDt", the query with the save's
    // hand-over code (empty when none), the hand-over body under headErr(). Raises an error when
    // the play state cannot be written.
    static plat::HttpRequest reqErrDt();
    // The report without data: the fields after the common four (ver, air, msg, log, hktg).
    static Form formErr();
    // The broken-save report: the same query with "null" for a missing code, then asrt "ba"; the
    // slot's stored bytes as the body.
    static plat::HttpRequest reqSendErrDt(const plat::Bytes& ba);
    // Starts the request (inside a step: as a child of the running thread, which joins it).
    // Neither the query nor the body is traced: they carry the player ids and the hand-over code.
    static std::shared_ptr<plat::co::HttpLoader> sendErrDt(const plat::Bytes& ba);
    // The outcome of the ended request: OK, NG (ret below 0, with the server's text) or FAIL (no
    // transfer, or a reply that does not read; with the "netfail" text).
    static NetReply sendErr3(const plat::co::HttpLoader& loader);
    // The data version read from a hand-over body's header, as the reader is to take it.
    static double getNumVerSend(double numVerSend, const std::string& msg);

    // ---- Hand-over by code -------------------------------------------------------------------
    static constexpr int MODE_DOWNLOAD = 17;
    static constexpr int MODE_VIEW_PSWD = 18;
    static constexpr int LEN_PSWD_MIN = 9, LEN_PSWD_MAX = 18;
    static constexpr int CD_PSWD_ENTRY = 12010, CD_PSWD_SHOWN = 12012;
    // The code of this run's last upload; none before one.
    static inline std::optional<std::string> pswd;
    // 9-18 characters of a-z, A-Z, 0-9.
    static bool isPswd(std::string_view code);
    // The message for a trimmed typed code, "" when it may be sent.
    static std::string whyBadPswd(const std::string& code);
    // The upload: POST of the hand-over body to "php2/hktgAdd.php", the save's code in the query.
    static plat::HttpRequest reqHktgAdd();
    void endInput(const std::string& text) override;
    // The text typed so far, once trimmed.
    const std::string& getWnm() const { return wnm; }

    // ---- Shared dungeons ---------------------------------------------------------------------
    static constexpr int MODE_DUNG_SEND = 32, MODE_DUNG_LIST = 33, MODE_DUNG_GET = 34, MODE_DUNG_HYOUKA = 35,
                         MODE_DUNG_CONF = 36;
    static constexpr int SUU_LIST = 9;
    static inline int pgList = 0;
    static inline int noDung = 0;
    static inline bool isKari = false;
    static inline int hyouka = 0;
    static inline Vars varDungList;
    static inline Vars varDungGet;
    // The list's sort columns, by their index in the game values 128-134.
    static const std::array<const char*, 7> DB_ORD;
    // The list's sort clause from game values 128-134 and flags 680-686.
    static std::string getOrd();
    // The upload's fields after the common four, from the editor's model.
    static Form dungFields();

protected:
    void run() override;

private:
    // One form request of a flow: its three step names, service, md and fields, and the reply
    // step of the flow, which calls accept() once the reply has passed its checks.
    struct Flow {
        const char* steps[3];
        std::string service;
        std::string md;
        Form fields;
        void (ThreadNet::*onReply)(const Vars&);
        size_t maxVars = NetReply::MAX_VARS;
    };
    void send(const Flow& f);
    void onRefused() override;
    std::string errMark() const override { return std::to_string(ll) + ":"; }
    void openRetry() override;
    int closeRetry() override;
    void afterAnswer(int res) override;
    void dropRetry() override;
    // Two rows across the top of the screen, then a wait for the choice.
    void openQuestion(const std::string& row0, const std::string& row1);
    // The question's choice (-1 none); the question goes.
    int closeQuestion();
    void errorAndBack(const std::string& msg);

    // The versus flows.
    void taijinStart();
    void taijinStart3(const Vars& vars);
    void taijinWin();
    void taijinWin3(const Vars& vars);
    void taijinEnd();
    void taijinEnd3(const Vars& vars);
    void taijinRec();
    void taijinRec3(const Vars& vars);

    // ---- Hand-over by code and shared dungeons (private) ----------------------------------------
    void hktgAdd();
    void hktgAdd3(const Vars& vars);
    void hktgAdd5();
    void hktgAdd6();
    void viewPswd();
    void hktgGet();
    void hktgGet2();
    void hktgGet3();
    void entered();
    void conf2();
    void conf3();
    void hktgGetGo();
    void hktgGetGo4();
    void hktgGetGo4_2();
    void hktgEnd();
    void showPanel(int cd);
    void hidePanel();
    // Starts the loader in a scene of its own over this one and waits for it.
    void runLoader(bool onlySound, std::vector<int>* enes, plat::co::Step then, const char* name);
    void dungSend();
    void dungSend3(const Vars& vars);
    void dungList();
    void dungList3(const Vars& vars);
    void dungGet();
    void dungGet3(const Vars& vars);
    void dungHyouka();
    void dungHyouka3(const Vars& vars);
    void dungConf();
    void dungConf3(const Vars& vars);
    std::string wnm;
    bool svIkkatsu = false;
    bool gotInput = false;
    std::shared_ptr<SceneThread> snLoad;

    // The error report (para 91): with a slot in use the report with data, else the form.
    void sendErr();
    void sendErrDt();
    void sendErrOk(const Vars& vars);

    // Challenge records (para 40) and the ranking page (para 90).
    void monslo();
    void monslo3(const Vars& vars);
    void viewRank();

    int mode = 0;
    MenuLease taskMenu;
    // A progress mark for the error trace.
    int ll = 0;
};

}  // namespace orv
