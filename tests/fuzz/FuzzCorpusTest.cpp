// Every fuzz target over its seed corpus in fuzz/corpus/<target>/, each in a process of its own, so
// that a crash once found and fixed stays fixed. Long fuzzing runs are scripts/fuzz's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "support/SampleData.h"
#include "support/SaveRun.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

fs::path corpusRoot() {
    return fs::path(ORV_SOURCE_DIR) / "fuzz" / "corpus";
}

std::vector<std::string> targetNames() {
    std::vector<std::string> names;
    for (const auto& [name, t] : fuzz::targets()) names.push_back(name);
    return names;
}

class FuzzCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzCorpus, TheTargetTakesEverySeed) {
    const fs::path dir = corpusRoot() / GetParam();
    std::vector<fs::path> seeds;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) seeds.push_back(e.path());
    ASSERT_FALSE(seeds.empty()) << "no seeds in " << dir;
    std::sort(seeds.begin(), seeds.end());
    fuzz::Target run = fuzz::targets().at(GetParam());
    for (const fs::path& seed : seeds) {
        const std::vector<uint8_t> bytes = test::readBytes(seed);
        const int rc = test::inChild([&] { return run(bytes.data(), bytes.size()); });
        EXPECT_EQ(rc, 0) << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(targetNames()),
                         [](const auto& info) { return info.param; });

TEST(FuzzCorpusFolders, EachBelongsToATarget) {
    for (const auto& e : fs::directory_iterator(corpusRoot()))
        EXPECT_TRUE(fuzz::targets().count(e.path().filename().string())) << e.path();
}

}  // namespace
}  // namespace orv
