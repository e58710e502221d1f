#pragma once
// Walks the blocks of a GIF held in memory, so an animation can be split
// into single-frame GIFs that the image decoder reads one by one. Every
// block's length is checked against the data before it is skipped.

#include <cstddef>
#include <string>

#include "platform/base/WinTypes.h"

class GifBlockReader {
public:
    // A frame's blocks: from its graphic control extension (or its image
    // when it has none) through the end of its image or plain text.
    struct Graphic {
        std::size_t start = 0;
        std::size_t end = 0;
        // The image descriptor's offset; 0 for a plain-text frame.
        std::size_t image = 0;
        int delay = -1;
        int disposal = 0;
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };
    enum class Walk { kGraphic, kEnd, kBroken };

    GifBlockReader(const BYTE* data, std::size_t size);

    static bool IsGif(const BYTE* data, std::size_t size);
    // Reads the logical screen and places the walk at the first block;
    // false when the header or the global colour table is cut short.
    bool ReadHeader();
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    const BYTE* Data() const { return data_; }
    std::size_t Size() const { return size_; }

    // The next frame's blocks; kEnd at the trailer or a block of no known
    // kind, kBroken when a block runs past the data.
    Walk NextGraphic(Graphic& graphic);
    // The frames from the first block on, or -1 when a block is broken.
    int CountFrames();
    // A GIF of the one frame whose logical screen is the frame itself, so
    // the decoder gives a picture of the frame's size.
    std::string SingleFrameGif(const Graphic& graphic) const;

private:
    enum class Kind { kPlainText, kControl, kComment, kApplication, kImage, kTrailer, kOther };

    Kind KindAt(std::size_t at) const;
    // The block's length at the position, 0 when it runs past the data.
    std::size_t LengthAt(std::size_t at, Kind kind) const;
    std::size_t SubBlocksFrom(std::size_t at) const;
    int WordAt(std::size_t at) const;
    static std::size_t ColourTableBytes(BYTE packed);

    const BYTE* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    std::size_t firstBlock_ = 0;
    std::size_t globalTableBytes_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};
