#pragma once
#include <string>

namespace plat {

// The user's language as a tag such as "ja-JP" or "en", from the locale settings of the session
// (LC_ALL, LC_MESSAGES, LANG); empty when none is set or it is "C"/"POSIX".
std::string systemLanguage();

}  // namespace plat
