/*
 * Pins the byte layout and the failures of ByteArray. Writes append at a position that reads then
 * share, so a test rewinds with setPosition(0) before reading back. Reading too far gives
 * EofError, while unusable content or an oversized text gives DataError.
 */
#include "ByteArray.h"

#include <gtest/gtest.h>

#include <random>

using plat::ByteArray;

TEST(ByteArray, NumbersAreBigEndianAndSigned) {
    ByteArray b;
    b.writeByte(-2);
    b.writeShort(-300);
    b.writeInt(0x01020304);
    b.writeInt(-1);
    b.writeByte(200);
    // Two's complement, high byte first: -300 is 0xFED4, so it is stored as FE D4. The last byte,
    // 200, would read as -56 through readByte.
    EXPECT_EQ(b.bytes(), (std::vector<uint8_t>{0xFE, 0xFE, 0xD4, 1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF, 200}));
    b.setPosition(0);
    EXPECT_EQ(b.readByte(), -2);
    EXPECT_EQ(b.readShort(), -300);
    EXPECT_EQ(b.readInt(), 0x01020304);
    EXPECT_EQ(b.readInt(), -1);
    EXPECT_EQ(b.readUnsignedByte(), 200);
    EXPECT_EQ(b.bytesAvailable(), 0u);
}

TEST(ByteArray, TextsCarryASixteenBitByteCount) {
    ByteArray b;
    b.writeUTF("Ä木");  // 2 + 3 UTF-8 bytes
    b.writeUTF("");
    EXPECT_EQ(b.length(), 2u + 5u + 2u);
    EXPECT_EQ(b.bytes()[0], 0);
    EXPECT_EQ(b.bytes()[1], 5);
    b.setPosition(0);
    EXPECT_EQ(b.readUTF(), "Ä木");
    EXPECT_EQ(b.readUTF(), "");

    // 65535 is the largest count sixteen bits hold, so one byte more must throw.
    ByteArray big;
    EXPECT_THROW(big.writeUTF(std::string(65536, 'x')), plat::DataError);
    big.writeUTF(std::string(65535, 'x'));
    big.setPosition(0);
    EXPECT_EQ(big.readUTF().size(), 65535u);
}

TEST(ByteArray, ReadingPastTheEndRaisesEofError) {
    ByteArray b(std::vector<uint8_t>{0, 5, 'a', 'b'});
    EXPECT_THROW(b.readUTF(), plat::EofError);  // claims 5 bytes, 2 left
    b.setPosition(3);
    EXPECT_THROW(b.readShort(), plat::EofError);
    b.setPosition(1);
    EXPECT_THROW(b.readInt(), plat::EofError);
    b.setPosition(0);
    // A huge count is refused before anything is allocated.
    EXPECT_THROW(b.readBytes(size_t(1) << 40), plat::EofError);
    // Moving past the end is allowed; only the read that follows throws.
    b.setPosition(100);
    EXPECT_THROW(b.readByte(), plat::EofError);
}

TEST(ByteArray, CompressRoundTripIsDeterministic) {
    // The fixed seed repeats the same data on each run, and just seven byte values make it certain
    // to shrink.
    std::mt19937 rng(7);
    std::vector<uint8_t> raw(50000);
    for (auto& c : raw) c = static_cast<uint8_t>(rng() % 7);
    ByteArray a(raw), b(raw);
    a.compress();
    b.compress();
    EXPECT_EQ(a.bytes(), b.bytes());
    EXPECT_LT(a.length(), raw.size());
    EXPECT_EQ(a.position(), 0u);
    a.uncompress();
    EXPECT_EQ(a.bytes(), raw);

    ByteArray empty;
    empty.compress();
    empty.uncompress();
    EXPECT_EQ(empty.length(), 0u);
}

TEST(ByteArray, BadOrOversizedZlibIsADataError) {
    ByteArray junk(std::vector<uint8_t>{1, 2, 3, 4, 5});
    EXPECT_THROW(junk.uncompress(), plat::DataError);

    // The cut copy leaves the full stream intact, so the last check fails on its limit alone:
    // 10000 bytes unpacked against 1000 allowed.
    ByteArray full(std::vector<uint8_t>(10000, 9));
    full.compress();
    ByteArray cut(std::vector<uint8_t>(full.bytes().begin(), full.bytes().begin() + full.length() / 2));
    EXPECT_THROW(cut.uncompress(), plat::DataError);
    EXPECT_THROW(full.uncompress(1000), plat::DataError);
}
