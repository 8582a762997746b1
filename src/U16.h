#pragma once
// Texts are UTF-8; lengths, limits and cuts that the game counts in characters count UTF-16 units.
#include <cstddef>
#include <string>
#include <string_view>

namespace orv::u16 {

// Number of UTF-16 units of a UTF-8 text (invalid bytes count as one unit each).
size_t length(std::string_view s);

// The first n UTF-16 units. A character that would be split (a surrogate pair) is left out whole.
std::string cut(std::string_view s, size_t n);

// The longest start of s that takes at most n bytes and ends on a whole character.
std::string cutBytes(std::string_view s, size_t n);

// Units [from, from + n) in UTF-16 terms, on whole characters.
std::string sub(std::string_view s, size_t from, size_t n = std::string::npos);

// The UTF-16 unit index of the first occurrence of needle at or after unit `from`, or -1.
long indexOf(std::string_view s, std::string_view needle, size_t from = 0);

}  // namespace orv::u16
