/*
 * Turns an asset address into a path under the root and reads that file whole. The text and byte
 * readers both go through path(), so the address rules in resolve() apply to each read.
 */
#include "AssetRoot.h"

#include <fstream>
#include <iterator>

namespace plat {

AssetRoot::AssetRoot(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> AssetRoot::resolve(const std::string& address) const {
    std::string_view a = address;
    if (a.starts_with("./")) a.remove_prefix(2);
    // Tested after "./" is cut: ".//x" becomes "/x", and joining an absolute path would replace
    // the root.
    if (a.empty() || a.front() == '/' || a.find('\\') != std::string_view::npos ||
        a.find(':') != std::string_view::npos || a.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::filesystem::path rel(a);
    // Compares whole components, so "a..b" passes while "maps/../x" is refused, even though it
    // would stay inside.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    return root_ / rel;
}

std::filesystem::path AssetRoot::path(const std::string& address) const {
    auto p = resolve(address);
    if (!p) throw IoError("refused address " + address);
    return *p;
}

std::vector<uint8_t> AssetRoot::readBytes(const std::string& address) const {
    std::filesystem::path p = path(address);
    std::error_code ec;
    // A directory is refused here too; with ec, a failed lookup gives false instead of a
    // filesystem_error.
    if (!std::filesystem::is_regular_file(p, ec)) throw IoError("cannot read " + address);
    std::ifstream in(p, std::ios::binary);
    if (!in) throw IoError("cannot read " + address);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw IoError("cannot read " + address);
    return bytes;
}

std::string AssetRoot::readText(const std::string& address) const {
    std::vector<uint8_t> b = readBytes(address);
    return std::string(b.begin(), b.end());
}

}  // namespace plat
