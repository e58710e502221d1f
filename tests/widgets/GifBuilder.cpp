/*
 * Writes a GIF byte by byte into one string: the constructor lays down header, screen and colour
 * table, Frame and Comment append blocks in call order, and Bytes adds the trailer. Pixel data
 * goes through a small bit packer that writes LZW codes at a fixed width, so no compression table
 * is needed.
 */
#include "tests/widgets/GifBuilder.h"

#include <algorithm>
#include <cstdint>

namespace widgetstest {
namespace {

// With a minimum code size of 2, codes 0 to 3 are colours, 4 is clear and 5 is end, and codes
// start at 3 bits.
constexpr int kClearCode = 4;
constexpr int kEndCode = 5;
constexpr int kCodeBits = 3;

// Codes packed from the low bit up, cut into sub-blocks.
class GifCodeWriter {
public:
    void Put(int code) {
        bits_ |= static_cast<std::uint32_t>(code) << count_;
        // At most 7 bits wait from before, so a new code makes 10 at the most and bits_ cannot
        // overflow.
        count_ += kCodeBits;
        while (count_ >= 8) {
            data_.push_back(static_cast<char>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    // Pads the last byte with zero bits, then cuts at 255, the most a length byte can hold. The
    // zero length at the end closes the data.
    std::string SubBlocks() {
        if (count_ > 0) data_.push_back(static_cast<char>(bits_ & 0xFF));
        std::string out;
        for (std::size_t at = 0; at < data_.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, data_.size() - at);
            out.push_back(static_cast<char>(n));
            out.append(data_, at, n);
        }
        out.push_back('\0');
        return out;
    }

private:
    std::uint32_t bits_ = 0;
    int count_ = 0;
    std::string data_;
};

}  // namespace

GifBuilder::GifBuilder(int width, int height, std::vector<COLORREF> colours) {
    bytes_ = "GIF89a";
    Word(width);
    Word(height);
    bytes_ += "\x81";  // a global table of four colours
    bytes_.push_back('\0');
    bytes_.push_back('\0');
    // Missing colours become black and extra ones are dropped, as the flag byte above promises
    // exactly four.
    colours.resize(4);
    for (COLORREF colour : colours) {
        bytes_.push_back(static_cast<char>(GetRValue(colour)));
        bytes_.push_back(static_cast<char>(GetGValue(colour)));
        bytes_.push_back(static_cast<char>(GetBValue(colour)));
    }
}

GifBuilder& GifBuilder::Frame(int left, int top, int width, int height, int colour, int delay, int disposal) {
    if (delay >= 0) {
        bytes_ += "\x21\xF9\x04";
        // The disposal method starts at bit 2 of the flags, so 3 is written as 0x0C.
        bytes_.push_back(static_cast<char>(disposal << 2));
        Word(delay);
        bytes_.push_back('\0');
        bytes_.push_back('\0');
    }
    bytes_.push_back('\x2C');
    Word(left);
    Word(top);
    Word(width);
    Word(height);
    bytes_.push_back('\0');
    bytes_.push_back('\x02');  // the codes' minimum size
    Pixels(width * height, colour);
    return *this;
}

GifBuilder& GifBuilder::Comment(const std::string& text) {
    bytes_ += "\x21\xFE";
    // The text goes out as a single sub-block, so it must fit in 255 bytes.
    bytes_.push_back(static_cast<char>(text.size()));
    bytes_ += text;
    bytes_.push_back('\0');
    return *this;
}

std::string GifBuilder::Bytes() const {
    return bytes_ + "\x3B";
}

void GifBuilder::Word(int value) {
    // Low byte first: 300 becomes 0x2C, 0x01.
    bytes_.push_back(static_cast<char>(value & 0xFF));
    bytes_.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void GifBuilder::Pixels(int count, int colour) {
    GifCodeWriter writer;
    for (int i = 0; i < count; ++i) {
        // The regular clear keeps the decoder's table from growing to where it would expect 4-bit
        // codes.
        if (i % 2 == 0) writer.Put(kClearCode);
        writer.Put(colour);
    }
    writer.Put(kEndCode);
    bytes_ += writer.SubBlocks();
}

}  // namespace widgetstest
