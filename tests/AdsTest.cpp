// The advert service's trace lines follow the same switches as every other trace line.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Ads.h"
#include "Container.h"
#include "support/FrameDriver.h"

namespace orv {
namespace {

TEST(Ads, TraceLinesNeedTheDebugLogAndTheTraceSwitch) {
    for (bool traceOn : {false, true}) {
        test::FrameDriver fd(std::map<std::string, std::string>{{"trace", traceOn ? "true" : "false"}});
        plat::Container mvDbg("mvDbg");
        Ads withLog(false, &mvDbg, nullptr, nullptr, "", "", "", "", nullptr, 20, 300, 250);
        Ads withoutLog(false, nullptr, nullptr, nullptr, "", "", "", "", nullptr, 20, 300, 250);
        fd.host().traces.clear();
        withLog.endAdMob();
        withoutLog.endAdMob();
        EXPECT_EQ(fd.host().traces,
                  traceOn ? std::vector<std::string>{"endAdMob"} : std::vector<std::string>{})
            << traceOn;
    }
}

}  // namespace
}  // namespace orv
