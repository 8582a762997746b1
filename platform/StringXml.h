#pragma once
// Reader of the XLIFF string tables: the text of every file/body/string/source by its name.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

struct StringXml {
    // Entries in file order: name attribute and the source text as written (not trimmed).
    std::vector<std::pair<std::string, std::string>> entries;
    // Empty when the document was read; else what is wrong with it.
    std::string error;
    bool ok() const { return error.empty(); }
};

StringXml readStringXml(std::string_view xml);

}  // namespace plat
