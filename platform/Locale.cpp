/*
 * Takes the first non-empty locale variable, cuts off encoding and modifier, and turns underscores
 * into hyphens.
 */
#include "Locale.h"

#include <cstdlib>

namespace plat {

std::string systemLanguage() {
    const char* v = nullptr;
    for (const char* k : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        v = std::getenv(k);
        if (v && *v) break;
        // An empty variable counts as unset, so the next one is tried.
        v = nullptr;
    }
    if (!v) return "";
    std::string s(v);
    // "ja_JP.UTF-8@euro" -> "ja-JP"
    s = s.substr(0, s.find_first_of(".@"));
    if (s == "C" || s == "POSIX") return "";
    for (char& c : s)
        if (c == '_') c = '-';
    return s;
}

}  // namespace plat
