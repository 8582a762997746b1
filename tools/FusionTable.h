// The fusion table of the companion office, seen from the tools: for a source and a partner job, the
// first row whose two conditions both jobs meet gives the job the source turns into (and an item the
// player must own). The data builder and the tests hold the sample's jobs to it, so that every row
// really applies to some pair of the sample's jobs.
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "scene/ThreadJob.h"

namespace orv::fusion {

// A job meets a condition when its lineages hold every listed lineage, its elements every listed
// element, and, when jobs are listed, it is one of them.
using Condition = ThreadJob::KsCond;
using Rule = ThreadJob::KsRow;
inline const std::vector<Rule>& KEI_JOB = ThreadJob::KEI_JOB;

// The item a row asks the player to own, or -1.
inline int itemOf(const Rule& k) {
    return k.others.empty() ? -1 : k.others.front();
}

// The job the fusion never takes as a partner.
inline constexpr int JOB_NO_PARTNER = ThreadJob::NO_JOB_SEKAIJU;

inline bool meets(std::span<const int> lineages, std::span<const int> elements, int job, const Condition& c) {
    auto holds = [](std::span<const int> list, const std::vector<int>& need) {
        return std::all_of(need.begin(), need.end(),
                           [&](int v) { return std::find(list.begin(), list.end(), v) != list.end(); });
    };
    return holds(lineages, c.keitou) && holds(elements, c.zoku) &&
           (c.jobs.empty() || std::find(c.jobs.begin(), c.jobs.end(), job) != c.jobs.end());
}

// The first row that applies to the pair, or -1. lineagesOf(j) and elementsOf(j) give a job's lists.
template <class Lineages, class Elements>
int firstRule(int source, int partner, Lineages lineagesOf, Elements elementsOf) {
    for (size_t r = 0; r < KEI_JOB.size(); ++r) {
        const Rule& k = KEI_JOB[r];
        if (k.job >= 0 && meets(lineagesOf(source), elementsOf(source), source, k.moto) &&
            meets(lineagesOf(partner), elementsOf(partner), partner, k.aite))
            return int(r);
    }
    return -1;
}

// For every row that can apply, a pair of jobs (source, partner) from 0 to jobs - 1 for which it is the
// first that applies, or (-1, -1) when the jobs give it none.
template <class Lineages, class Elements>
std::vector<std::array<int, 2>> witnesses(int jobs, Lineages lineagesOf, Elements elementsOf) {
    std::vector<std::array<int, 2>> out(KEI_JOB.size(), {-1, -1});
    for (size_t r = 0; r < KEI_JOB.size(); ++r) {
        const Rule& k = KEI_JOB[r];
        if (k.job < 0) continue;
        for (int s = 0; s < jobs && out[r][0] < 0; ++s) {
            if (!meets(lineagesOf(s), elementsOf(s), s, k.moto)) continue;
            for (int p = 0; p < jobs; ++p)
                if (p != JOB_NO_PARTNER && meets(lineagesOf(p), elementsOf(p), p, k.aite) &&
                    firstRule(s, p, lineagesOf, elementsOf) == int(r)) {
                    out[r] = {s, p};
                    break;
                }
        }
    }
    return out;
}

}  // namespace orv::fusion
