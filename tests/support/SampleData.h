#pragma once
// The sample game's built data files, for tests and benchmarks.
#include <filesystem>
#include <string>
#include <vector>

#include "ByteArray.h"

namespace orv::test {

// The asset root the build writes: $ORV_ASSET_ROOT, else "assets" beside the running program.
std::filesystem::path sampleAssetRoot();

// The bytes of one file; empty when it cannot be read.
std::vector<uint8_t> readBytes(const std::filesystem::path& p);

// The game data files of a language under root ("ja" has no language folder), one per entry.
std::vector<std::vector<uint8_t>> sampleDataFiles(const std::filesystem::path& root, const std::string& lang);

// Those files joined end to end, as the loader holds them.
plat::ByteArray sampleBlob(const std::filesystem::path& root, const std::string& lang);

// Reads the sample data of lang (English by default) into the registry's cleared tables; false when
// the build has not written it.
bool loadSampleData(const std::string& lang = "en");

// Runs the sample-data builder of this build on src into root; returns its exit status (-1 when it
// could not be run) and sets out to what it printed.
int runDataBuilder(const std::filesystem::path& src, const std::filesystem::path& root, std::string& out);

}  // namespace orv::test
