#pragma once
// The printer behind a printer DC: it writes each document as a PDF file
// in which every page is the DC's page image at the printer's resolution,
// placed at the printable offset on paper of the printer's size. A
// document is kept in memory and written when it ends.

#include <memory>
#include <string>
#include <string_view>

#include "platform/gdi/Surface.h"
#include "platform/gdi/detail/DeviceCaps.h"

namespace plat::detail {

class PdfPrinter {
public:
    // `defaultOutput`: the program path documents go to when they name
    // none (may be empty).
    explicit PdfPrinter(std::string defaultOutput);
    ~PdfPrinter();
    PdfPrinter(const PdfPrinter&) = delete;
    PdfPrinter& operator=(const PdfPrinter&) = delete;

    // False while a document is open or when there is no output path.
    bool Open(std::string_view output, std::string_view title);
    bool IsOpen() const;
    bool AddPage(const Surface& page, const DeviceCaps& caps);
    // Writes the file, replacing it; false when nothing could be written.
    bool Close();
    void Abort();

private:
    struct Document;
    std::string defaultOutput_;
    std::unique_ptr<Document> document_;
};

}  // namespace plat::detail
