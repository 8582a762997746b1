#pragma once
// Writes the generated files under one root folder. Each file is written to a temporary name
// beside its place and renamed over it when complete, so a reader never sees half a file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <cstddef>  // Bitmap.h uses size_t

#include "Bitmap.h"

namespace orv::mkart {

class Output {
public:
    // Throws std::runtime_error with a readable message when root cannot be made or written.
    explicit Output(std::filesystem::path root);

    void write(std::string_view rel, const std::vector<uint8_t>& bytes);
    void writePng(std::string_view rel, const plat::Bitmap& bmp);
    const std::filesystem::path& root() const { return root_; }
    int count() const { return count_; }

private:
    std::filesystem::path root_;
    int count_ = 0;
};

}  // namespace orv::mkart
