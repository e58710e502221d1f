/*
 * Checks a little-endian byte writer and reader, and a codec that turns each byte into two
 * characters. The written data carries no field types or lengths, so the reader has to ask for the
 * same fields in the same order and widths. The codec has a signed and a plain form, and one
 * decoder accepts both.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/ByteReader.h"
#include "platform/base/ByteWriter.h"
#include "platform/base/LetterPairCodec.h"

TEST(ByteReaderWriterTest, RoundTripLittleEndian) {
    plat::ByteWriter w;
    w.U8(0xAB);
    w.U16(0x1234);
    w.I32(-2);
    w.U64(0x0102030405060708ull);
    w.F64(2.5);
    // A fixed string fills exactly its width: "abc" is padded to 6 bytes, and "toolong" is cut to
    // "too".
    w.FixedString("abc", 6);
    w.FixedString("toolong", 3);
    const std::string& bytes = w.Data();
    ASSERT_EQ(bytes.size(), 1u + 2 + 4 + 8 + 8 + 6 + 3);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x34);  // low byte first

    plat::ByteReader r(bytes);
    EXPECT_EQ(r.U8(), 0xAB);
    EXPECT_EQ(r.U16(), 0x1234);
    EXPECT_EQ(r.I32(), -2);
    EXPECT_EQ(r.U64(), 0x0102030405060708ull);
    EXPECT_EQ(r.F64(), 2.5);
    EXPECT_EQ(r.FixedString(6), "abc");
    EXPECT_EQ(r.FixedString(3), "too");
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ByteReaderWriterTest, ShortReadsFailWithoutOverrun) {
    const unsigned char data[] = {1, 2, 3};
    plat::ByteReader r(data, sizeof data);
    EXPECT_EQ(r.U16(), 0x0201);
    // A failed read gives 0, clears Ok() and uses up the rest, so the one byte left is not handed
    // out later.
    EXPECT_EQ(r.U32(), 0u);  // only one byte left
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(r.View(1), "");
    EXPECT_FALSE(r.Seek(4));

    plat::ByteReader huge(data, sizeof data);
    // The largest possible count: added to a position it would wrap around and look small.
    EXPECT_FALSE(huge.Skip(static_cast<std::size_t>(-1)));
    // A null pointer counts as empty data, whatever length comes with it.
    plat::ByteReader none(nullptr, 100);
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_EQ(none.U8(), 0);
}

TEST(LetterPairCodecTest, EncodesSignedBytesAndDecodesBothForms) {
    struct Case {
        unsigned char byte;
        const char* pair;
    };
    // The byte is taken as signed and split by 16, rounding toward zero; remainder and quotient
    // are each added to 'A', remainder first. 0x81 is -127, with remainder -15 and quotient -7,
    // which gives "2:".
    const Case cases[] = {{0x00, "AA"}, {0x10, "AB"}, {0x7F, "PH"}, {0x80, "A9"},
                          {0xFE, "?A"}, {0xFF, "@A"}, {0x81, "2:"}};
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeLetterPairText(&c.byte, 1), c.pair) << int(c.byte);
        // The decoder adds a zero after the decoded bytes and does not count it in the size it is
        // given, so the buffer needs one byte more. The 0x55 filling makes that zero visible.
        unsigned char out[2] = {0x55, 0x55};
        EXPECT_EQ(DecodeLetterPairText(c.pair, 2, out, 1), 1);
        EXPECT_EQ(out[0], c.byte);
        EXPECT_EQ(out[1], 0);
        // The plain form: 'A' + low half, 'A' + high half.
        const char plain[] = {char('A' + (c.byte & 15)), char('A' + (c.byte >> 4))};
        EXPECT_EQ(EncodePlainLetterPairText(&c.byte, 1), std::string(plain, 2));
        EXPECT_EQ(DecodeLetterPairText(std::string_view(plain, 2)),
                  std::string(1, static_cast<char>(c.byte)));
    }
}

TEST(LetterPairCodecTest, AllBytesRoundTripAndStructPrefix) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string text = EncodeLetterPairText(all.data(), all.size());
    EXPECT_EQ(text.size(), 512u);
    EXPECT_EQ(DecodeLetterPairText(text), all);

    std::string record = EncodeStructText("\x01\x02", 2);
    // Four bytes of 0xFE, each written as "?A", stand before the data.
    EXPECT_EQ(record.substr(0, 8), "?A?A?A?A");
    EXPECT_EQ(DecodeLetterPairText(record), std::string("\xFE\xFE\xFE\xFE\x01\x02", 6));
    EXPECT_EQ(EncodeLetterPairText(nullptr, 4), "");
}

TEST(LetterPairCodecTest, DecodeStopsAtNulAndOutSize) {
    unsigned char out[8];
    std::memset(out, 0x55, sizeof out);
    // Two pairs precede the NUL, so the result is 2 although 7 bytes would fit; "BA" is 1 + 0 *
    // 16.
    EXPECT_EQ(DecodeLetterPairText("BABA\0ABA", 8, out, 7), 2);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[2], 0);  // terminated after the last pair
    // Here the size ends the decoding: three pairs are offered, two are stored.
    EXPECT_EQ(DecodeLetterPairText("BABABA", 6, out, 2), 2);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(DecodeLetterPairText("BA", 2, out, 0), 0);
    EXPECT_EQ(DecodeLetterPairText(nullptr, 2, out, 4), 0);
}
