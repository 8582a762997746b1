// Counted-array codecs shared by the save blob and the companion record.
#include "GameError.h"
#include "Main.h"

namespace orv {

namespace {

// The count is stored as a signed short, so 32767 is the longest length that reads back as
// non-negative. A longer array throws before a byte of it is written.
void writeCount(size_t n, plat::ByteArray& ba) {
    if (n > 32767) throw GameError("counted array too long: " + std::to_string(n));
    ba.writeShort(static_cast<int>(n));
}

// The number of elements to read into a target of n entries.
size_t readCount(size_t n, plat::ByteArray& ba) {
    // Below version 0.24 no count is read and the target's own size decides how much is consumed,
    // so numVerSave must be set before an array is decoded.
    if (Main::numVerSave < 0.24) return n;
    int count = ba.readShort();
    // A shorter count is fine: 3 for a target of 5 fills entries 0 to 2, leaves 3 and 4 as they
    // were and returns 3. A count of 6 would throw.
    if (count < 0 || static_cast<size_t>(count) > n)
        throw GameError("counted array: count " + std::to_string(count) + " for " + std::to_string(n) +
                        " entries");
    return static_cast<size_t>(count);
}

template <class Read>
int readInto(std::span<int> a, plat::ByteArray& ba, Read read) {
    size_t n = readCount(a.size(), ba);
    for (size_t i = 0; i < n; ++i) a[i] = read();
    return static_cast<int>(n);
}

}  // namespace

void Main::bools2ba(const std::vector<bool>& a, plat::ByteArray& ba) {
    writeCount(a.size(), ba);
    for (bool b : a) ba.writeBoolean(b);
}

void Main::bytes2ba(std::span<const int> a, plat::ByteArray& ba) {
    writeCount(a.size(), ba);
    for (int v : a) ba.writeByte(v);
}

void Main::shorts2ba(std::span<const int> a, plat::ByteArray& ba) {
    writeCount(a.size(), ba);
    for (int v : a) ba.writeShort(v);
}

void Main::ints2ba(std::span<const int> a, plat::ByteArray& ba) {
    writeCount(a.size(), ba);
    for (int v : a) ba.writeInt(v);
}

// std::vector<bool> cannot be viewed as a span, so the loop of readInto is repeated here.
int Main::ba2bools(std::vector<bool>& a, plat::ByteArray& ba) {
    size_t n = readCount(a.size(), ba);
    for (size_t i = 0; i < n; ++i) a[i] = ba.readBoolean();
    return static_cast<int>(n);
}

int Main::ba2bytes(std::span<int> a, plat::ByteArray& ba) {
    return readInto(a, ba, [&] { return int{ba.readByte()}; });
}

int Main::ba2shorts(std::span<int> a, plat::ByteArray& ba) {
    return readInto(a, ba, [&] { return int{ba.readShort()}; });
}

int Main::ba2ints(std::span<int> a, plat::ByteArray& ba) {
    return readInto(a, ba, [&] { return int{ba.readInt()}; });
}

}  // namespace orv
