// The picture loader: its own PNGs come back; damaged and foreign files are refused, quickly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Png.h"
#include "sdl/SdlImage.h"
#include "support/TempDir.h"

namespace plat::sdl {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using orv::test::TempDir;

void put32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
}

// One chunk: its length (or the one given), type, data and check value.
void chunk(Bytes& b, const char* type, const Bytes& data, int64_t claimedLength = -1) {
    put32(b, static_cast<uint32_t>(claimedLength < 0 ? int64_t(data.size()) : claimedLength));
    size_t at = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    put32(b, static_cast<uint32_t>(crc32(0, b.data() + at, static_cast<uInt>(b.size() - at))));
}

Bytes signature() {
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
}

Bytes ihdr(uint32_t w, uint32_t h) {
    Bytes d;
    put32(d, w);
    put32(d, h);
    d.insert(d.end(), {8, 6, 0, 0, 0});
    return d;
}

// Signature, a valid 4 x 4 IHDR, then a chunk of `type` that claims 506 bytes of the 4 left: 45 bytes.
Bytes chunkPastTheEnd(const char* type) {
    Bytes b = signature();
    chunk(b, "IHDR", ihdr(4, 4));
    put32(b, 506);
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), 4, 0);
    return b;
}

Bytes ownPng() {
    Bitmap bmp(3, 2);
    for (int i = 0; i < 6; ++i) bmp.data()[i] = 0xFF000000u | uint32_t(i * 0x112233);
    bmp.data()[5] = 0x80FF0000u;
    return encodePng(bmp);
}

std::string write(const TempDir& dir, const std::string& name, const Bytes& b) {
    fs::path p = dir.path() / name;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    return p.string();
}

TEST(SdlImage, ItsOwnPngComesBackPixelForPixel) {
    TempDir dir;
    std::optional<Bitmap> b = SdlImage().load(write(dir, "own.png", ownPng()));
    ASSERT_TRUE(b);
    ASSERT_EQ(b->width(), 3);
    ASSERT_EQ(b->height(), 2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b->data()[i], 0xFF000000u | uint32_t(i * 0x112233)) << i;
    EXPECT_EQ(b->data()[5], 0x80FF0000u);
}

// The system decoder loops for ever on these; the loader must refuse them at once. Each load runs in
// a child that an alarm ends, so a hang fails here instead of stopping the run.
TEST(SdlImage, AChunkRunningPastTheEndIsRefusedWithinASecond) {
    TempDir dir;
    for (const char* type : {"tRNS", "zTXt"}) {
        Bytes b = chunkPastTheEnd(type);
        ASSERT_EQ(b.size(), 45u);
        std::string path = write(dir, std::string(type) + ".png", b);
        pid_t pid = fork();
        if (pid == 0) {
            alarm(1);
            _exit(SdlImage().load(path) ? 1 : 0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << type << ": no answer within a second";
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << type << ": decoded";
    }
}

TEST(SdlImage, OnlyWellFormedPngsAreDecoded) {
    TempDir dir;
    const Bytes own = ownPng();
    ASSERT_TRUE(isPngWellFormed(own.data(), own.size()));

    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // A bitmap file header of 14 bytes, which the system decoder reads as a 0 x 0 picture.
    cases.push_back({"another format", {'B', 'M', 14, 0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0}});
    cases.push_back({"empty", {}});
    cases.push_back({"signature only", signature()});
    Bytes b = signature();
    chunk(b, "IDAT", {});
    chunk(b, "IHDR", ihdr(1, 1));
    chunk(b, "IEND", {});
    cases.push_back({"IHDR not first", b});
    for (auto [w, h] : {std::pair{0u, 4u}, std::pair{4u, 0u}}) {
        b = signature();
        chunk(b, "IHDR", ihdr(w, h));
        chunk(b, "IEND", {});
        cases.push_back({"width or height 0", b});
    }
    b = own;
    b.push_back(0);
    cases.push_back({"a byte after IEND", b});
    b = own;
    b[8 + 25] = 1;  // the IDAT's length, now above 16 MB
    cases.push_back({"a length past the end", b});
    b = signature();
    chunk(b, "IHDR", ihdr(4, 4));
    chunk(b, "IDAT", {}, 0xFFFFFFF0);
    cases.push_back({"a length above 2^31", b});
    for (const Case& c : cases) {
        EXPECT_FALSE(isPngWellFormed(c.bytes.data(), c.bytes.size())) << c.name;
        EXPECT_FALSE(SdlImage().load(write(dir, "case.png", c.bytes))) << c.name;
    }
    // Every shorter piece of a sound file.
    for (size_t n = 0; n < own.size(); ++n) EXPECT_FALSE(isPngWellFormed(own.data(), n)) << n;

    // A missing file and a folder fail the same way.
    EXPECT_FALSE(SdlImage().load((dir.path() / "missing.png").string()));
    fs::create_directory(dir.path() / "folder.png");
    EXPECT_FALSE(SdlImage().load((dir.path() / "folder.png").string()));
}

}  // namespace
}  // namespace plat::sdl
