/*
 * Does the growing writes and the whole-buffer zlib steps. Both zlib steps build their result in a
 * separate vector and swap it in only on success, so a DataError leaves bytes and position as they
 * were.
 */
#include "ByteArray.h"

#include <zlib.h>

#include <cstring>

namespace plat {

void ByteArray::put(const uint8_t* p, size_t n) {
    if (n == 0) return;
    // A position past the end leaves a zero-filled gap: 4 bytes, position 6 and 2 written give 8,
    // with bytes 4 and 5 zero.
    if (pos_ + n > data_.size()) data_.resize(pos_ + n);
    std::memcpy(data_.data() + pos_, p, n);
    pos_ += n;
}

void ByteArray::writeUTF(std::string_view s) {
    // Checked before the count is written, so a refused text leaves nothing behind.
    if (s.size() > 0xFFFF) throw DataError("text too long to store: " + std::to_string(s.size()) + " bytes");
    writeShort(static_cast<int>(s.size()));
    writeUTFBytes(s);
}

void ByteArray::compress() {
    uLongf n = compressBound(static_cast<uLong>(data_.size()));
    std::vector<uint8_t> out(n);
    // Level 9 is fixed so the same input always gives the same bytes.
    if (compress2(out.data(), &n, data_.data(), static_cast<uLong>(data_.size()), 9) != Z_OK)
        throw DataError("zlib compression failed");
    out.resize(n);
    data_ = std::move(out);
    pos_ = 0;
}

void ByteArray::uncompress(size_t maxSize) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) throw DataError("zlib initialisation failed");
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    zs.next_in = data_.data();
    zs.avail_in = static_cast<uInt>(data_.size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        // A call that can make no progress returns Z_BUF_ERROR and ends here, as an empty buffer
        // does.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            throw DataError("bad zlib data");
        }
        size_t got = sizeof chunk - zs.avail_out;
        // Tested before appending, so the output never holds more than maxSize bytes.
        if (out.size() + got > maxSize) {
            inflateEnd(&zs);
            throw DataError("zlib data inflates beyond " + std::to_string(maxSize) + " bytes");
        }
        out.insert(out.end(), chunk, chunk + got);
        // Input exhausted without an end marker: truncated stream.
        if (rc == Z_OK && zs.avail_in == 0 && got == 0) {
            inflateEnd(&zs);
            throw DataError("truncated zlib data");
        }
    }
    inflateEnd(&zs);
    // Input bytes after the stream's end marker are dropped.
    data_ = std::move(out);
    pos_ = 0;
}

}  // namespace plat
