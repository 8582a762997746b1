#pragma once
// The app's own files: addresses are relative to the asset root (the folder that holds the
// parameter file) and are read as local files; an address that would leave the root is refused.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

// A fetch that could not be done: the file is missing, unreadable or outside the asset root.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AssetRoot {
public:
    explicit AssetRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }
    // The file an address names; nothing for an empty, absolute or escaping address ("..", a
    // backslash or a scheme). A leading "./" is allowed.
    std::optional<std::filesystem::path> resolve(const std::string& address) const;
    // The whole file; raises IoError when it is refused, missing or unreadable.
    std::vector<uint8_t> readBytes(const std::string& address) const;
    std::string readText(const std::string& address) const;
    // resolve() or IoError.
    std::filesystem::path path(const std::string& address) const;

private:
    std::filesystem::path root_;
};

}  // namespace plat
