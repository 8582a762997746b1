/*
 * Answers both questions straight from the job and fusion tables and keeps no state: one call
 * gives a flag, the other a job's plain name.
 */
#include "scene/ThreadJobHintStandIn.h"

#include <algorithm>

#include "Main.h"
#include "scene/ThreadJob.h"

namespace orv {

bool ThreadJobHintStandIn::ariHenka(int job) {
    if (job < 0 || static_cast<size_t>(job) >= Main::INF_JOB.size()) return false;
    const Row& r = Main::INF_JOB[static_cast<size_t>(job)];
    // A row may end before the lineage column, so its size is tested before that column is read;
    // an empty list there also means no.
    if (r.size() <= static_cast<size_t>(Main::IJ_KEITOU) || r[Main::IJ_KEITOU].ints().empty()) return false;
    // A row whose source must already be the job only keeps it.
    return std::any_of(
        ThreadJob::KEI_JOB.begin(), ThreadJob::KEI_JOB.end(),
        [job](const ThreadJob::KsRow& k) { return k.job == job && k.moto.jobs != std::vector<int>{job}; });
}

std::string ThreadJobHintStandIn::getHintMsg2(int job, bool, bool) {
    // An index outside the name table gives an empty string.
    return job >= 0 && static_cast<size_t>(job) < Main::NM_JOB.size() ? Main::NM_JOB[static_cast<size_t>(job)]
                                                                      : std::string();
}

}  // namespace orv
