#pragma once
#include <string>

namespace orv {

// Stands in for the fusion hints of the companion office that the bestiary page shows: whether a
// job has one, and a plain text naming the job in place of the hint.
class ThreadJobHintStandIn {
public:
    // The job has lineages and some fusion row makes it from another source.
    static bool ariHenka(int job);
    static std::string getHintMsg2(int job, bool allNames = false, bool numbers = false);
};

}  // namespace orv
