#pragma once
// The companion office's scene thread. This stretch holds its fusion rules: the fusion table, the
// checks that settle who may be a source or a partner, the predicted result and the steps of an
// accepted fusion. They are statics and work whether or not an office thread runs.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Pal.h"
#include "scene/ThreadCommon.h"
#include "task/MenuLease.h"

namespace orv {

class Bamen;
class JGraphics;
class Layer;
class LayerMenu;
class LayerMenuText;
class SceneThread;
class TaskMenu;
class TaskMenuNormal;

class ThreadJob : public ThreadCommon {
public:
    // Back to the start-up state; the registry calls it when it is (re)built.
    static void clearStatics();
    ORV_THREAD_CLASS(ThreadJob)

    static constexpr int NO_ITM_EXP_FULL = 247;
    static constexpr int NO_ITM_EXP_HALF = 248;
    static constexpr int NEED_SUU_HALF = 5;
    // The job that is never a partner, and that a source holding magic 47 or 148 turns into.
    static constexpr int NO_JOB_SEKAIJU = 121;

    // A side of a row: lineages and elements the job must all have, and jobs it must be one of; an
    // empty list asks nothing.
    struct KsCond {
        std::vector<int> keitou;
        std::vector<int> zoku;
        std::vector<int> jobs;
    };
    // Source, partner, result job (negative: never applies) and the requirements, whose first entry
    // is an item the player must own.
    struct KsRow {
        KsCond moto;
        KsCond aite;
        int job = -1;
        std::vector<int> others;
    };
    static const std::vector<KsRow> KEI_JOB;

    // ---- State of the fusion under way -------------------------------------------------------
    // The source's party slot; the partner's (other office flows reuse it for their choice).
    static inline int noMoto = 0;
    static inline int noAite = 0;
    // The prediction made when the partner was accepted.
    static inline std::unique_ptr<Pal> newPal;
    // The requirement list of the row the last matching chose; null when it has none.
    static inline const std::vector<int>* joukenOther = nullptr;
    // The source's job before an accepted fusion was applied.
    static inline int jobOld = -1;

    // ---- Checks and prediction (party slots 0-19) ------------------------------------------------
    // 0 allowed, -1 plus already at its top, -2 below its job's needed level.
    static int getErrKsFrom(int no);
    // As the source check, and -3 for the source itself, -9 for the job that is never a partner.
    static int getErrKsAite(int no, int noFrom);
    // The checks on bare values, for companions outside the slots. A job outside the tables raises
    // GameError.
    static int getErrKsFrom0(int job, int plus, int lv);
    static int getErrKsAite0(int job, int plus, int lv);
    static int getErrKsFromPal(const Pal& pal);
    static int getErrKsAitePal(const Pal& pal);
    // The text of key naming the required item when the player neither holds it nor has a slot
    // companion wear it; "" when the pair is allowed.
    static std::string getErrKsOther(const std::vector<int>* list, const std::string& key = "jb20");
    static int getKsKind(int noFrom, int noTo);
    static std::unique_ptr<Pal> getKsPal(int noFrom, int noTo);
    static int getNoMoto() { return noMoto; }
    static std::string getYosouName(int noTo);
    static Pal* getYosouPal() { return newPal.get(); }

    // ---- Applying an accepted fusion, in this order -------------------------------------------
    static constexpr int KEEP_NONE = 0, KEEP_FULL = 1, KEEP_HALF = 2, KEEP_HALF_ALL = 3;
    // The experience the source keeps by way (KEEP_...), using up the items that way takes.
    static int useKeepExp(int way);
    // Bestiary mark and its sound, equipment, the prediction copied in, the kept experience.
    static void changeKs(int exp);
    // The quiet level-up in a thread host of its own over the current scene, when the experience
    // reaches the next level; the caller waits for the host to end. Null when none is due.
    static SceneThread* startLvup();
    // HP and MP full, the partner leaves.
    static void endKs();
    // After the result message: the source leaves the battle members when they are too big.
    static void checkSizeKs();
    // The name offered for the source: the new job's, cut and made unique; "" when the job stayed.
    static std::string getNmKs();

    // ---- The office thread ---------------------------------------------------------------------
    // Its services by kind; any other kind ends at once with 0.
    static constexpr int MD_KS = 0, MD_BYE = 1, MD_PAL = 2, MD_DOWN = 3, MD_KEIZU = 4, MD_HOUGYOKU = 5,
                         MD_OSS = 6;
    // Ways of keeping experience the confirmation menu offers (its row codes past yes and no).
    static constexpr int KS_NONE = 1, KS_ALL5 = 249;
    // Rows of a job list (contract and orbs): a menu of its own, the pool's hold fewer.
    static constexpr int SUU_JOB_ROW = 160;
    // The side panel's width; the companion list fills the rest of the screen.
    static constexpr int W_SIDE = 110;
    static constexpr int SUU_CONF_ROW = 5;
    static constexpr int CD_PICTURE = 7777, CD_DETAIL = 7770;
    explicit ThreadJob(int kind = MD_KS, int job = 0);
    ~ThreadJob() override;
    int getMode() const { return mode; }
    // The list, the confirmation menu and the job list while they are shown (null otherwise).
    TaskMenuNormal* getMenuPal() const { return menuPal.get(); }
    TaskMenuNormal* getMenuConf() const { return menuConf.get(); }
    TaskMenuNormal* getMenuJob() const;
    // The first monster row of job, -1 when it has none.
    static int getEneOfJob(int job);
    // The jobs a job list shows: bestiary order, those with bit, without a monster row left out.
    static std::vector<int> getJobsWith(int bit);

    // ---- Fusion hints, read from the fusion table ----------------------------------------------
    // The hint of the message markup for job: only pairs of single jobs are named, other rows only
    // say that more ways exist.
    static std::string getHintMsg(int job);
    // The hint of the bestiary page and the lineage view: every row that makes job.
    static std::string getHintMsg2(int job, bool allNames = false, bool numbers = false);
    // Some row makes job from another source.
    static bool ariHintMsg2(int job);
    // The job has a lineage list and some row makes it.
    static bool ariHenka(int job);
    // The plain hint for the trace log.
    static std::string getHintLog(int job, bool allNames = true, bool numbers = true);
    // The jobs the rows making job name, each once in order of first appearance.
    static std::vector<int> getJobFroms(int job);

    // ---- Lineage view ---------------------------------------------------------------------------
    // The text menu of source jobs while it is shown (null otherwise), and the pages walked.
    TaskMenuNormal* getMenuKeizu() const { return menuKeizu.get(); }
    const std::vector<int>& getKeizuReki() const { return keizuReki; }

    // ---- Recommended fusions ------------------------------------------------------------------
    static constexpr int CD_OSS = 1030;
    static constexpr int ASRT_PARTY = 0, ASRT_AZK = 1, ASRT_RES = 2;
    // A candidate: its job, where it is (kind ASRT_..., party or storage slot, -1 waiting) and its
    // source and partner checks.
    struct OssJob {
        int job = 0;
        int asrt = ASRT_PARTY;
        int no = -1;
        int moto = 0;
        int saki = 0;
    };
    // A pair of candidates (their indexes) and the matched row's requirements.
    struct OssPair {
        int moto = 0;
        int saki = 0;
        std::vector<int> opts;
    };
    struct OssGroup {
        int job = 0;
        std::vector<OssPair> jobs;
    };
    static inline std::vector<OssJob> ossJobs;
    static inline std::vector<OssGroup> aryOss;
    // A list row's code is its index here: group and pair within it. One group may hold any number
    // of pairs.
    static inline std::vector<std::pair<int, int>> ossRows;
    // Rebuilds the three lists from the party, storage and the monsters waiting at the office.
    static void readyOss();
    // One list row; cd is the row's code.
    static void paintOss(JGraphics* grp, int cd, int x, int y, int w, int h);
    TaskMenuNormal* getMenuOss() const { return menuOssOn ? menuOss.get() : nullptr; }

protected:
    void run() override;

private:
    using Step = void (ThreadJob::*)();
    // Shared: the list, messages, questions, pictures and the end.
    void procStart();
    void setResult(int r);
    static int rowOfSlot(int no);
    void makeMenuPal(int cd, int cdPanel);
    void restartMenuPal();
    void releaseMenuPal();
    void closeList();
    void startSide(int cdPanel);
    // The right soft key on a list: the magic still to learn, then back; false for any other answer.
    bool zanMgcAsked(Step back);
    // A waited-on message without soft keys, its window left open; then step.
    void message(const std::string& text, Step step);
    void ask(const std::string& text, Step step, const char* name);
    void fade(bool out, int time, Step step, const char* name);
    // Takes the answer of the question asked last: 0 yes, else no.
    int answer();
    // Loads the picture of job when it is not cached, as a child; then step.
    void loadJob(int job, Step step, const char* name);
    void showPicture(int job);
    void endOffice();
    // Fusion.
    void selPal();
    void seledPal();
    void backSelPal();
    void selAite();
    void seledAite();
    void backSelAite();
    void conf0();
    void goConf();
    void resConf();
    void resConf2();
    void goChange0();
    void goChange();
    void goChange1();
    void goChange2();
    void sizeOver();
    void chgNm();
    void chgNm2();
    // Farewell and plus reduction.
    void doBye();
    void seledBye();
    void confBye();
    void compBye();
    void compBye2();
    void endBye();
    void downPlus();
    void seledDown();
    void backSelDown();
    void confDown();
    void compDown();
    void compDown2();
    void endDown();
    // Contract and orbs, and their detail view.
    void contract();
    bool makeMenuJob(int bit, const char* emptyKey);
    void seledCont();
    void confCont();
    void compCont();
    void compCont2();
    void procHougyoku();
    void procHougyoku1();
    void seledContProcHougyoku();
    void confContProcHougyoku();
    void compContProcHougyoku();
    void compCont2ProcHougyoku();
    void restartMenuJob(Step step, const char* name);
    bool seledJob(Step self, const char* selfName, const std::string& askText, Step conf,
                  const char* confName);
    void confJob(Step seled, const char* seledName, Step comp, const char* compName);
    void waitLoadJob();
    void releaseMenuJob();
    void startDetail(Step back, const char* backName);
    void detail0();
    void waitDetailKey();
    void detail();
    // Makes the new companion of job noAite in the first free slot.
    void joinJob();
    // Lineage view.
    int keizuNow() const;
    void keizu();
    void keizu0();
    void keizu1();
    void keizu2();
    void keizu3();
    void releaseMenuKeizu();
    void keizuEnd();
    // Recommended fusions.
    void procOss();
    void procOss0();
    void procOss1();
    void procOssStart();
    void procOss2();
    static void paintOss1(JGraphics* grp, const OssJob& c, int check, int x, int y);

    int mode = MD_KS;
    int keizuJob = 0;
    Bamen* snOya = nullptr;
    MenuLease menuPal;
    int posMenuPal = -1;
    int cdMenuPal = 0;
    MenuLease menuConf;
    std::unique_ptr<TaskMenuNormal> menuJob;
    bool menuJobOn = false;
    TaskMenu* menuYn = nullptr;
    int kindKS = KS_NONE;
    int svOldJob = -1;
    std::string newNm;
    std::string nmBye;
    std::string nmDown;
    Step funcFromDetail = nullptr;
    Step funcAfterLoad = nullptr;
    // The names of the two kept steps, for the trail.
    const char* nmFromDetail = nullptr;
    const char* nmAfterLoad = nullptr;
    int lastJoined = -1;
    SceneThread* lvupHost = nullptr;
    std::unique_ptr<LayerMenu> sprPal;
    std::unique_ptr<LayerMenuText> sprMenuConf;
    std::unique_ptr<LayerMenu> sprMenuJob;
    std::unique_ptr<Layer> sprDetail;
    std::vector<int> keizuReki;
    MenuLease menuKeizu;
    std::unique_ptr<LayerMenuText> sprMenuKeizu;
    // The job whose picture the page last loaded; one load per page shown.
    int keizuLoad = -1;
    // The event map was shown when a lineage view opened: it is shown again when the view ends.
    bool keizuEveMap = false;
    std::unique_ptr<TaskMenuNormal> menuOss;
    bool menuOssOn = false;

    static int getKsJob(int jobFrom, int jobTo);
    static bool ariMstInf(const std::vector<int>& need, const std::vector<int>& has);
    static bool ariMstJob(const std::vector<int>& jobs, int job);
    static bool meets(const KsCond& c, int job);
};

}  // namespace orv
