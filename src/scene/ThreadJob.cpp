// Fusion rules of the companion office.
#include "scene/ThreadJob.h"

#include <algorithm>

#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "U16.h"
#include "scene/SceneThread.h"
#include "scene/ThreadLvup.h"

namespace orv {
namespace {

// Owns the level-up host whose raw pointer startLvup hands out. The next level-up replaces it, and
// the earlier pointer is then dead.
std::unique_ptr<SceneThread> snLvup;

// The job's row of both job tables; a job outside them raises GameError.
const Row& infJob(int job) {
    at(Main::CHG_JOB, job, "job");
    return at(Main::INF_JOB, job, "job");
}

}  // namespace

// ---- Matching ----------------------------------------------------------------------------------

bool ThreadJob::ariMstInf(const std::vector<int>& need, const std::vector<int>& has) {
    // An empty need list is met by anything, since all_of is true on an empty range.
    return std::all_of(need.begin(), need.end(),
                       [&](int n) { return std::find(has.begin(), has.end(), n) != has.end(); });
}

bool ThreadJob::ariMstJob(const std::vector<int>& jobs, int job) {
    return jobs.empty() || std::find(jobs.begin(), jobs.end(), job) != jobs.end();
}

bool ThreadJob::meets(const KsCond& c, int job) {
    const Row& row = infJob(job);
    return ariMstInf(c.keitou, row[Main::IJ_KEITOU].ints()) && ariMstInf(c.zoku, row[Main::IJ_ZOKU].ints()) &&
           ariMstJob(c.jobs, job);
}

int ThreadJob::getKsJob(int jobFrom, int jobTo) {
    // Cleared first so that a pair without a row, or with a row that asks nothing, does not keep
    // the previous pair's requirement.
    joukenOther = nullptr;
    // Both jobs are checked up front because the loop may never look at the partner when no row
    // fits the source.
    infJob(jobFrom);
    infJob(jobTo);
    // The first fitting row wins, so the table's order decides between overlapping rows. If none
    // fits, the source keeps its job.
    for (const KsRow& r : KEI_JOB) {
        if (r.job < 0 || !meets(r.moto, jobFrom) || !meets(r.aite, jobTo)) continue;
        if (!r.others.empty()) joukenOther = &r.others;
        return r.job;
    }
    return jobFrom;
}

int ThreadJob::getKsKind(int noFrom, int noTo) {
    const Pal& from = *Main::getPal(noFrom);
    const Pal& to = *Main::getPal(noTo);
    // This case bypasses the table, so it has to do the clearing and the job checks of getKsJob
    // itself.
    if (from.isBugSekaiju()) {
        joukenOther = nullptr;
        infJob(from.job);
        infJob(to.job);
        return NO_JOB_SEKAIJU;
    }
    return getKsJob(from.job, to.job);
}

// ---- Checks ------------------------------------------------------------------------------------

int ThreadJob::getErrKsFrom0(int job, int plus, int lv) {
    const Row& need = at(Main::CHG_JOB, job, "job");
    infJob(job);
    // The plus is tested before the level, so a companion failing both gets -1.
    if (plus >= Pal::MAX_PLUS) return -1;
    if (lv < need[Main::CJ_NEED_LV].asInt()) return -2;
    return 0;
}

int ThreadJob::getErrKsAite0(int job, int plus, int lv) {
    infJob(job);
    // Comes before the shared checks, so this job reports -9 whatever its plus or level.
    if (job == NO_JOB_SEKAIJU) return -9;
    return getErrKsFrom0(job, plus, lv);
}

int ThreadJob::getErrKsFromPal(const Pal& pal) {
    return getErrKsFrom0(pal.job, pal.plus, pal.getLv());
}

int ThreadJob::getErrKsAitePal(const Pal& pal) {
    return getErrKsAite0(pal.job, pal.plus, pal.getLv());
}

int ThreadJob::getErrKsFrom(int no) {
    return getErrKsFromPal(*Main::getPal(no));
}

int ThreadJob::getErrKsAite(int no, int noFrom) {
    if (no == noFrom) return -3;
    return getErrKsAitePal(*Main::getPal(no));
}

std::string ThreadJob::getErrKsOther(const std::vector<int>* list, const std::string& key) {
    if (!list || list->empty()) return "";
    // Only the first entry is looked at; a negative one asks for no item.
    int itm = list->front();
    if (itm < 0 || Main::getItem(itm) != 0 || Main::getSuuItmEquip(itm) != 0) return "";
    return Game::getString(key, {at(Main::NM_ITM, itm, "item")});
}

// ---- Prediction --------------------------------------------------------------------------------

std::unique_ptr<Pal> ThreadJob::getKsPal(int noFrom, int noTo) {
    // Matching also sets joukenOther as a side effect, so the requirement afterwards belongs to
    // this pair. The absorbing is done on a copy, which leaves the source in its slot unchanged.
    int job = getKsKind(noFrom, noTo);
    auto pal = std::make_unique<Pal>();
    pal->copyFromPal(*Main::getPal(noFrom));
    pal->kyuushuu(*Main::getPal(noTo), job);
    return pal;
}

std::string ThreadJob::getYosouName(int noTo) {
    int job = getKsKind(noMoto, noTo);
    // A result job with no bestiary bit set is shown as unknown instead of by name.
    if (!Main::isEne(job, 0xFF)) return Game::getString("hatena5");
    return at(Main::NM_JOB, job, "job");
}

// ---- Applying ----------------------------------------------------------------------------------

int ThreadJob::useKeepExp(int way) {
    // Must run before changeKs, which overwrites the source's experience.
    int exp = Main::getPal(noMoto)->exp;
    switch (way) {
        case KEEP_FULL:
            Main::decItem(NO_ITM_EXP_FULL, 1);
            return exp;
        case KEEP_HALF:
            Main::decItem(NO_ITM_EXP_HALF, 1);
            // Half is rounded up, so 7 keeps 4; the 64-bit sum keeps the + 1 from overflowing.
            return static_cast<int>((int64_t{exp} + 1) / 2);
        case KEEP_HALF_ALL:
            Main::decItem(NO_ITM_EXP_HALF, NEED_SUU_HALF);
            return exp;
        default:
            return 0;
    }
}

void ThreadJob::changeKs(int exp) {
    if (!newPal) throw GameError("fusion: no prediction");
    Pal& moto = *Main::getPal(noMoto);
    int job = newPal->job;
    // Tested before the mark is set, so the sound plays only for a job not yet marked.
    if (!Main::isEne(job, Main::IS_ENE_PAL)) Main::playSe(5);
    Main::onEne(job, Main::IS_ENE_PAL);
    moto.checkEquip(job, false);
    // Saved before the copy replaces the job; getNmKs compares against it later.
    jobOld = moto.job;
    moto.copyFromPal(*newPal);
    // Set after the copy so that the kept amount, not the prediction's, is what stays.
    moto.exp = exp;
}

SceneThread* ThreadJob::startLvup() {
    if (!ThreadLvup::checkUp(*Main::getPal(noMoto))) return nullptr;
    auto lvup = std::make_shared<ThreadLvup>();
    lvup->init(noMoto, false);
    snLvup = std::make_unique<SceneThread>();
    snLvup->init(lvup);
    snLvup->start();
    return snLvup.get();
}

void ThreadJob::endKs() {
    Pal& moto = *Main::getPal(noMoto);
    // Filled after any level-up, so that the raised maxima count.
    moto.setHp(moto.getSts(Main::STS_MHP));
    moto.setMp(moto.getSts(Main::STS_MMP));
    Main::goodbye(noAite);
}

void ThreadJob::checkSizeKs() {
    Pal& moto = *Main::getPal(noMoto);
    // A total equal to MAX_SIZE still fits.
    if (moto.flgBtl && Main::getSizeBtl() > Main::MAX_SIZE) moto.flgBtl = false;
}

std::string ThreadJob::getNmKs() {
    const Pal& moto = *Main::getPal(noMoto);
    // Meaningful only after changeKs has stored the old job.
    if (moto.job == jobOld) return "";
    return Main::getUniqueName(u16::cut(at(Main::NM_JOB, moto.job, "job"), Main::LEN_NM));
}

void ThreadJob::clearStatics() {
    noMoto = 0;
    noAite = 0;
    newPal.reset();
    joukenOther = nullptr;
    jobOld = -1;
    // These three go together: ossRows holds indexes into aryOss, whose pairs hold indexes into
    // ossJobs.
    ossJobs.clear();
    aryOss.clear();
    ossRows.clear();
}

}  // namespace orv
