/*
 * Puts generated bytes into files under one root folder, which the constructor creates before
 * anything is written. writePng encodes a picture first and passes the bytes to write, which makes
 * the parent folders, fills a ".part" file and renames it into place. Failures throw with the
 * target path in the message.
 */
#include "Output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "Png.h"

namespace orv::mkart {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const fs::path& p, const std::string& why) {
    throw std::runtime_error("cannot write " + p.string() + ": " + why);
}

void makeDirs(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) fail(dir, ec.message());
    if (!fs::is_directory(dir, ec)) fail(dir, "not a folder");
}

}  // namespace

Output::Output(fs::path root) : root_(std::move(root)) {
    if (root_.empty()) throw std::runtime_error("no output folder given");
    makeDirs(root_);
}

void Output::write(std::string_view rel, const std::vector<uint8_t>& bytes) {
    const fs::path dst = root_ / fs::path(rel);
    makeDirs(dst.parent_path());
    const fs::path tmp = dst.string() + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) fail(dst, std::strerror(errno));
    // An empty vector may have a null data(), and writing nothing still succeeds with an empty
    // file.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int err = ok ? 0 : errno;
    // Buffered bytes may reach the disk only here, so a full disk can first show up in fclose.
    if (std::fclose(f) != 0 && ok) ok = false, err = errno;
    if (!ok) {
        std::remove(tmp.c_str());
        fail(dst, err ? std::strerror(err) : "short write");
    }
    std::error_code ec;
    fs::rename(tmp, dst, ec);
    if (ec) {
        std::remove(tmp.c_str());
        fail(dst, ec.message());
    }
    ++count_;
}

void Output::writePng(std::string_view rel, const plat::Bitmap& bmp) {
    std::vector<unsigned char> png = plat::encodePng(bmp);
    if (png.empty()) throw std::runtime_error("cannot encode an empty picture");
    write(rel, png);
}

}  // namespace orv::mkart
