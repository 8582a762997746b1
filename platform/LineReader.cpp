/*
 * Reads one line byte by byte straight from the stream buffer, so the bound is checked before a
 * byte is stored.
 */
#include "LineReader.h"

namespace plat {

LineRead readBoundedLine(std::istream& in, std::string& line, size_t max) {
    line.clear();
    std::istream::sentry ok(in, true);
    if (!ok) return LineRead::END;
    std::streambuf* buf = in.rdbuf();
    try {
        for (;;) {
            int c = buf->sbumpc();
            if (c == std::char_traits<char>::eof()) {
                in.setstate(std::ios::eofbit);
                return line.empty() ? LineRead::END : LineRead::LINE;
            }
            if (c == '\n') return LineRead::LINE;
            // Tested after the newline, so a line of exactly max bytes still passes; the byte that
            // goes over is already consumed.
            if (line.size() == max) return LineRead::TOO_LONG;
            line.push_back(static_cast<char>(c));
        }
    } catch (...) {
        // The file buffer raises on a failed read.
        in.setstate(std::ios::badbit);
        return LineRead::END;
    }
}

}  // namespace plat
