// Writes one face of a font collection (.ttc) as a font file of its own: the half-width font of
// simplified Chinese is the Latin of the system's monospaced CJK face, fetched by the game as a file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Font numbers are stored high byte first, so the bytes are joined by hand and the result does not
// depend on the machine's byte order. A read past the end throws.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    if (at + 4 > b.size()) throw std::runtime_error("truncated font");
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

uint16_t be16(const std::vector<uint8_t>& b, size_t at) {
    if (at + 2 > b.size()) throw std::runtime_error("truncated font");
    return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}

void put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) o.push_back(static_cast<uint8_t>(v >> s));
}

void put16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(static_cast<uint8_t>(v >> 8));
    o.push_back(static_cast<uint8_t>(v));
}

// Rebuilds the chosen face as header, directory and table data. Table offsets in a collection
// count from the start of the file, not from the face's directory, so the source range is taken
// straight from in and only the offsets are rewritten.
std::vector<uint8_t> extract(const std::vector<uint8_t>& in, uint32_t face) {
    size_t dir = 0;
    if (be32(in, 0) == 0x74746366) {  // "ttcf"
        if (face >= be32(in, 8)) throw std::runtime_error("no such face in the collection");
        // The list of face offsets starts at byte 12, four bytes each: face 2 is read at byte 20.
        dir = be32(in, 12 + 4 * size_t(face));
    } else if (face != 0) {
        throw std::runtime_error("not a collection: only face 0");
    }
    const uint16_t n = be16(in, dir + 4);
    std::vector<uint8_t> out;
    put32(out, be32(in, dir));
    put16(out, n);
    // pow is the largest power of two not above n and log its exponent. With 17 tables they are 16
    // and 4, and the three search fields become 256, 4 and 16.
    uint16_t pow = 1, log = 0;
    while (pow * 2 <= n) pow *= 2, ++log;
    put16(out, pow * 16u);
    put16(out, log);
    put16(out, n * 16u - pow * 16u);
    // Table data begins right after the 12-byte header and the 16-byte records: with 10 tables, at
    // 172.
    size_t data = 12 + 16 * size_t(n);
    std::vector<uint8_t> body;
    for (uint16_t i = 0; i < n; ++i) {
        const size_t rec = dir + 12 + 16 * size_t(i);
        const uint32_t off = be32(in, rec + 8), len = be32(in, rec + 12);
        if (size_t(off) + len > in.size()) throw std::runtime_error("a table runs past the file");
        put32(out, be32(in, rec));      // tag
        put32(out, be32(in, rec + 4));  // checksum: the table's bytes are unchanged
        // body is padded to a multiple of 4 after each table, so this offset is aligned; len stays
        // the unpadded length.
        put32(out, static_cast<uint32_t>(data + body.size()));
        put32(out, len);
        body.insert(body.end(), in.begin() + off, in.begin() + off + len);
        while (body.size() % 4) body.push_back(0);
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s COLLECTION FACE OUT\n", argv[0]);
        return 2;
    }
    try {
        std::ifstream f(argv[1], std::ios::binary);
        if (!f) throw std::runtime_error("cannot read the collection");
        const std::vector<uint8_t> in{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        const std::vector<uint8_t> out =
            extract(in, static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)));
        std::ofstream o(argv[3], std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        // A stream that failed to open stays failed, so this test covers the open as well as the
        // write.
        if (!o) throw std::runtime_error("cannot write the face");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
