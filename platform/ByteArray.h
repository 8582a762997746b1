#pragma once
// Byte buffer with a read/write position: big-endian numbers, texts as a 16-bit byte count followed
// by UTF-8, and zlib compression of the whole buffer. Reading past the end raises EofError.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Reading past the end of the data.
class EofError : public std::runtime_error {
public:
    EofError() : std::runtime_error("End of file was encountered") {}
};

// Malformed input: a zlib stream that does not inflate, a text too long to store.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ByteArray {
public:
    ByteArray() = default;
    explicit ByteArray(std::vector<uint8_t> bytes) : data_(std::move(bytes)) {}
    ByteArray(const uint8_t* p, size_t n) : data_(p, p + n) {}

    size_t length() const { return data_.size(); }
    size_t position() const { return pos_; }
    // A position past the end is allowed; the next read then raises EofError.
    void setPosition(size_t p) { pos_ = p; }
    size_t bytesAvailable() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
    const std::vector<uint8_t>& bytes() const { return data_; }
    std::vector<uint8_t>& bytes() { return data_; }
    void clear() {
        data_.clear();
        pos_ = 0;
    }

    // ---- Reading (each advances the position) ------------------------------------------------
    bool readBoolean() { return take(1)[0] != 0; }
    int8_t readByte() { return static_cast<int8_t>(take(1)[0]); }
    uint8_t readUnsignedByte() { return take(1)[0]; }
    int16_t readShort() { return static_cast<int16_t>(readUnsignedShort()); }
    uint16_t readUnsignedShort() {
        const uint8_t* p = take(2);
        return static_cast<uint16_t>(p[0] << 8 | p[1]);
    }
    int32_t readInt() { return static_cast<int32_t>(readUnsignedInt()); }
    uint32_t readUnsignedInt() {
        const uint8_t* p = take(4);
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    }
    // IEEE 754 values, big-endian.
    double readDouble() {
        uint64_t hi = readUnsignedInt();
        return std::bit_cast<double>(hi << 32 | readUnsignedInt());
    }
    float readFloat() { return std::bit_cast<float>(readUnsignedInt()); }
    // 16-bit byte count, then that many bytes of UTF-8 (taken as they are).
    std::string readUTF() { return readUTFBytes(readUnsignedShort()); }
    std::string readUTFBytes(size_t n) {
        const uint8_t* p = take(n);
        return std::string(reinterpret_cast<const char*>(p), n);
    }
    // n bytes into a new buffer; the count is checked against what is left before anything is made.
    std::vector<uint8_t> readBytes(size_t n) {
        const uint8_t* p = take(n);
        return std::vector<uint8_t>(p, p + n);
    }
    void readBytes(ByteArray& into, size_t n) {
        const uint8_t* p = take(n);
        into.data_.insert(into.data_.end(), p, p + n);
    }

    // ---- Writing (at the position, overwriting or growing) ------------------------------------
    void writeBoolean(bool v) { writeByte(v ? 1 : 0); }
    void writeByte(int v) {
        uint8_t b = static_cast<uint8_t>(v);
        put(&b, 1);
    }
    void writeShort(int v) {
        uint8_t b[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
        put(b, 2);
    }
    void writeInt(int32_t v) {
        uint32_t u = static_cast<uint32_t>(v);
        uint8_t b[4] = {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16),
                        static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
        put(b, 4);
    }
    void writeDouble(double v) {
        uint64_t u = std::bit_cast<uint64_t>(v);
        writeInt(static_cast<int32_t>(static_cast<uint32_t>(u >> 32)));
        writeInt(static_cast<int32_t>(static_cast<uint32_t>(u)));
    }
    void writeFloat(float v) { writeInt(static_cast<int32_t>(std::bit_cast<uint32_t>(v))); }
    // Raises DataError for a text of more than 65535 bytes.
    void writeUTF(std::string_view s);
    void writeUTFBytes(std::string_view s) { put(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }
    void writeBytes(const uint8_t* p, size_t n) { put(p, n); }
    void writeBytes(const std::vector<uint8_t>& v) { put(v.data(), v.size()); }

    // ---- Compression of the whole buffer (position goes to 0) ---------------------------------
    void compress();
    // Raises DataError for a stream that does not inflate or inflates beyond maxSize bytes.
    void uncompress(size_t maxSize = 64u << 20);

private:
    const uint8_t* take(size_t n) {
        if (n > bytesAvailable()) {
            pos_ = data_.size();
            throw EofError();
        }
        const uint8_t* p = data_.data() + pos_;
        pos_ += n;
        return p;
    }
    void put(const uint8_t* p, size_t n);

    std::vector<uint8_t> data_;
    size_t pos_ = 0;
};

}  // namespace plat
