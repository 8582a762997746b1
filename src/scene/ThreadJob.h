#pragma once
// The companion office's scene thread. This stretch holds its fusion rules: the fusion table, the
// checks that settle who may be a source or a partner, the predicted result and the steps of an
// accepted fusion. They are statics and work whether or not an office thread runs.
#include <memory>
#include <string>
#include <vector>

#include "Pal.h"
#include "scene/ThreadCommon.h"

namespace orv {

class SceneThread;

class ThreadJob : public ThreadCommon {
public:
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

private:
    static int getKsJob(int jobFrom, int jobTo);
    static bool ariMstInf(const std::vector<int>& need, const std::vector<int>& has);
    static bool ariMstJob(const std::vector<int>& jobs, int job);
    static bool meets(const KsCond& c, int job);
};

}  // namespace orv
