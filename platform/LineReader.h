#pragma once
// Line reading that never holds more than a bounded line, whatever the input: an endless line
// (a device of zeros, a huge file) stops at the bound.
#include <cstddef>
#include <istream>
#include <string>

namespace plat {

enum class LineRead { LINE, END, TOO_LONG };

// One line without its end, read no further than max bytes. END at the end of the input or when
// it cannot be read (badbit set then).
LineRead readBoundedLine(std::istream& in, std::string& line, size_t max);

}  // namespace plat
