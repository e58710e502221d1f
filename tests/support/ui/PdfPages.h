#pragma once
// A PDF file read with the platform's PDF library (poppler), for tests
// that print: its pages, their size and text, and their pixels when
// drawn.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinStructs.h"
#include "platform/base/WinTypes.h"

namespace testsupport {

class PdfPages {
public:
    // A page drawn at a resolution.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
        COLORREF Pixel(int x, int y) const;
        // How many pixels of the rectangle are darker than mid-grey.
        int Ink(const RECT& rect) const;
    };

    // A program path ("C:\JolenStar\..."); Count() is 0 when the file
    // cannot be read as a PDF.
    explicit PdfPages(std::string_view programPath);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    int Count() const;
    // In points.
    SIZE Size(int page) const;
    // GBK.
    std::string Text(int page) const;
    Picture Draw(int page, double dotsPerInch) const;

private:
    struct Document;
    std::unique_ptr<Document> document_;
};

}  // namespace testsupport
