#pragma once
// The printer behind a printer DC: it writes each document as a PDF file
// in which every page is the DC's page image at the printer's resolution,
// placed at the printable offset on paper of the printer's size, over the
// text drawn on the page (so the document's text can be searched and
// copied). A document is kept in memory and written when it ends.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/DrawRecord.h"
#include "platform/gdi/PrintApi.h"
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
    // `drawn`: what was drawn on the page; its text goes under the image.
    bool AddPage(const Surface& page, const DeviceCaps& caps, const std::vector<DrawRecord>& drawn);
    // Writes the file, replacing it; false when nothing could be written.
    bool Close();
    void Abort();
    ABORTPROC AbortProc() const { return abortProc_; }
    void SetAbortProc(ABORTPROC proc) { abortProc_ = proc; }

private:
    struct Document;
    std::string defaultOutput_;
    std::unique_ptr<Document> document_;
    ABORTPROC abortProc_ = nullptr;
};

}  // namespace plat::detail
