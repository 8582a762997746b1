/*
 * Finds the built sample data, joins its numbered files into one blob and has GameData read that
 * into tables cleared through Main. The loading path runs from the asset root through the file
 * list to the blob, and a missing build shows up as an empty blob. The data builder is run
 * separately, as a shell command whose output is captured.
 */
#include "SampleData.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "GameData.h"
#include "Main.h"

namespace orv::test {

std::filesystem::path sampleAssetRoot() {
    if (const char* e = std::getenv("ORV_ASSET_ROOT"); e && *e) return e;
    char buf[4096];
    // readlink adds no terminator, so one byte of the buffer is kept back for the zero written
    // below.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "assets";
    buf[n] = 0;
    return std::filesystem::path(buf).parent_path() / "assets";
}

std::vector<uint8_t> readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::vector<uint8_t>> sampleDataFiles(const std::filesystem::path& root,
                                                  const std::string& lang) {
    std::filesystem::path dir = root / "data" / "144";
    if (lang != "ja") dir /= lang;
    std::vector<std::vector<uint8_t>> files;
    // Counts up from dt0.png and stops at the first number missing, so files after a gap are not
    // read.
    for (int i = 0;; ++i) {
        auto p = dir / ("dt" + std::to_string(i) + ".png");
        if (!std::filesystem::exists(p)) break;
        files.push_back(readBytes(p));
    }
    return files;
}

plat::ByteArray sampleBlob(const std::filesystem::path& root, const std::string& lang) {
    plat::ByteArray b;
    for (const auto& f : sampleDataFiles(root, lang)) b.writeBytes(f);
    // Rewinds, so that reading starts at the first file's bytes.
    b.setPosition(0);
    return b;
}

int runDataBuilder(const std::filesystem::path& src, const std::filesystem::path& root, std::string& out) {
    std::string cmd = "'" + std::string(ORV_BINARY_DIR) + "/tools/mkdata/orv_mkdata' '" + src.string() +
                      "' '" + root.string() + "' 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    out.clear();
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int st = ::pclose(p);
    // A builder ended by a signal has no exit status and also gives -1.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

bool loadSampleData(const std::string& lang) {
    plat::ByteArray blob = sampleBlob(sampleAssetRoot(), lang);
    // Returns before clearData, so the tables keep their contents when there is nothing to load.
    if (blob.length() == 0) return false;
    Main::clearData();
    GameData::read(blob);
    return true;
}

}  // namespace orv::test
