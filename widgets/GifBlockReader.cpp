/*
 * Steps through the blocks of a GIF and cuts out single frames as complete small GIFs. ReadHeader
 * must succeed first, since it sets the global table size and the first block's offset that the
 * other steps build on. NextGraphic then asks KindAt what a block is and LengthAt how far it
 * reaches, and moves on by that length. The data is not copied, so the caller's buffer must
 * outlive the reader.
 */
#include "widgets/GifBlockReader.h"

#include <cstring>

namespace {

constexpr std::size_t kGifHeaderBytes = 13;
constexpr BYTE kExtension = 0x21;
constexpr BYTE kImageSeparator = 0x2C;
constexpr BYTE kGifTrailer = 0x3B;
// The control extension has a fixed size with its terminator included, so LengthAt looks for no
// sub-blocks after it.
constexpr std::size_t kControlBytes = 8;
constexpr std::size_t kApplicationHead = 14;
constexpr std::size_t kCommentHead = 2;
constexpr std::size_t kPlainTextHead = 15;
// Ten descriptor bytes and the LZW code size byte; a local colour table between them is added in
// LengthAt.
constexpr std::size_t kImageHead = 11;

void PutGifWord(std::string& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

GifBlockReader::GifBlockReader(const BYTE* data, std::size_t size) : data_(data), size_(size) {}

bool GifBlockReader::IsGif(const BYTE* data, std::size_t size) {
    return size >= 3 && std::memcmp(data, "GIF", 3) == 0;
}

bool GifBlockReader::ReadHeader() {
    if (size_ < kGifHeaderBytes) return false;
    screenWidth_ = WordAt(6);
    screenHeight_ = WordAt(8);
    const BYTE packed = data_[10];
    globalTableBytes_ = (packed & 0x80) != 0 ? ColourTableBytes(packed) : 0;
    firstBlock_ = position_ = kGifHeaderBytes + globalTableBytes_;
    return firstBlock_ <= size_;
}

GifBlockReader::Walk GifBlockReader::NextGraphic(Graphic& graphic) {
    graphic = Graphic();
    // Only a found graphic moves position_, so after kEnd or kBroken another call gives the same
    // answer.
    std::size_t at = position_;
    bool controlled = false;
    for (;;) {
        const Kind kind = KindAt(at);
        if (kind == Kind::kTrailer || kind == Kind::kOther) return Walk::kEnd;
        if (kind == Kind::kControl && controlled) return Walk::kEnd;
        const std::size_t length = LengthAt(at, kind);
        if (length == 0) return Walk::kBroken;
        if (kind == Kind::kControl) {
            controlled = true;
            graphic.start = at;
            // Bits 2 to 4 hold the disposal: a packed byte of 0x09 gives 2.
            graphic.disposal = (data_[at + 3] >> 2) & 0x07;
            graphic.delay = WordAt(at + 4);
        } else if (kind == Kind::kImage || kind == Kind::kPlainText) {
            if (!controlled) graphic.start = at;
            if (kind == Kind::kImage) {
                graphic.image = at;
                graphic.left = WordAt(at + 1);
                graphic.top = WordAt(at + 3);
                graphic.width = WordAt(at + 5);
                graphic.height = WordAt(at + 7);
            }
            position_ = graphic.end = at + length;
            return Walk::kGraphic;
        }
        at += length;
    }
}

// Rewinds before and after counting, so a walk under way starts again at the first frame.
int GifBlockReader::CountFrames() {
    position_ = firstBlock_;
    int frames = 0;
    Graphic graphic;
    Walk walk;
    while ((walk = NextGraphic(graphic)) == Walk::kGraphic) ++frames;
    position_ = firstBlock_;
    return walk == Walk::kBroken ? -1 : frames;
}

std::string GifBlockReader::SingleFrameGif(const Graphic& graphic) const {
    const std::size_t head = kGifHeaderBytes + globalTableBytes_;
    std::string bytes(reinterpret_cast<const char*>(data_), head);
    bytes.append(reinterpret_cast<const char*>(data_ + graphic.start), graphic.end - graphic.start);
    bytes.push_back(static_cast<char>(kGifTrailer));
    // A plain-text frame has image 0 and keeps the original screen size.
    if (graphic.image != 0) {
        PutGifWord(bytes, 6, graphic.width);
        PutGifWord(bytes, 8, graphic.height);
        // Turns the source offset into one in the new GIF: with head 13, start 100 and image 108
        // it is 21.
        const std::size_t image = head + (graphic.image - graphic.start);
        PutGifWord(bytes, image + 1, 0);
        PutGifWord(bytes, image + 3, 0);
    }
    return bytes;
}

GifBlockReader::Kind GifBlockReader::KindAt(std::size_t at) const {
    if (at >= size_) return Kind::kOther;
    if (data_[at] == kImageSeparator) return Kind::kImage;
    if (data_[at] == kGifTrailer) return Kind::kTrailer;
    if (data_[at] != kExtension || at + 1 >= size_) return Kind::kOther;
    switch (data_[at + 1]) {
        case 0x01: return Kind::kPlainText;
        case 0xF9: return Kind::kControl;
        case 0xFE: return Kind::kComment;
        case 0xFF: return Kind::kApplication;
        default: return Kind::kOther;
    }
}

std::size_t GifBlockReader::LengthAt(std::size_t at, Kind kind) const {
    std::size_t head = 0;
    bool subBlocks = true;
    switch (kind) {
        case Kind::kApplication: head = kApplicationHead; break;
        case Kind::kComment: head = kCommentHead; break;
        case Kind::kPlainText: head = kPlainTextHead; break;
        case Kind::kControl: head = kControlBytes, subBlocks = false; break;
        case Kind::kImage:
            // The packed byte at offset 9 must lie within the data before it is read.
            if (at + 10 > size_) return 0;
            head = kImageHead + ((data_[at + 9] & 0x80) != 0 ? ColourTableBytes(data_[at + 9]) : 0);
            break;
        default: return 0;
    }
    if (at + head > size_) return 0;
    if (!subBlocks) return head;
    // Even an empty chain has its one terminator byte, so 0 can only mean that the data ran out.
    const std::size_t tail = SubBlocksFrom(at + head);
    return tail == 0 ? 0 : head + tail;
}

std::size_t GifBlockReader::SubBlocksFrom(std::size_t at) const {
    const std::size_t start = at;
    for (;;) {
        if (at >= size_) return 0;
        const std::size_t count = data_[at];
        // Skips the count byte and its data: the bytes 3, a, b, c, 0 give a length of 5.
        at += 1 + count;
        if (count == 0) return at - start;
    }
}

int GifBlockReader::WordAt(std::size_t at) const {
    // Low byte first: 0x40, 0x01 gives 320. Bounds are the caller's duty.
    return data_[at] | (data_[at + 1] << 8);
}

std::size_t GifBlockReader::ColourTableBytes(BYTE packed) {
    // Three bytes per colour and 2 to the power n + 1 colours: n = 7 gives 768 bytes.
    return 3u << ((packed & 7) + 1);
}
