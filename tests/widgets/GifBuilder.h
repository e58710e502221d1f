#pragma once
// Small GIF files for the picture control's tests: a logical screen with a
// four-colour global table and frames that each fill their rectangle with
// one colour of the table (codes written uncompressed, a clear code every
// two pixels, which every decoder reads).

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace widgetstest {

class GifBuilder {
public:
    GifBuilder(int width, int height, std::vector<COLORREF> colours);

    // delay -1 writes the frame without a graphic control extension.
    GifBuilder& Frame(int left, int top, int width, int height, int colour, int delay = 10, int disposal = 0);
    GifBuilder& Comment(const std::string& text);
    std::string Bytes() const;

private:
    void Word(int value);
    void Pixels(int count, int colour);

    std::string bytes_;
};

}  // namespace widgetstest
