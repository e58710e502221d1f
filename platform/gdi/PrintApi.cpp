/*
 * Runs print jobs on a printer DC, whose surface is one page reused for the whole document.
 * StartDoc opens the DC's printer, and StartPage, EndPage, EndDoc and AbortDoc then work only
 * while it stays open. StartPage clears the surface and starts recording, drawing fills it, and
 * EndPage hands the pixels and the records to the printer.
 */
#include "platform/gdi/PrintApi.h"

#include <atomic>
#include <string>
#include <vector>

#include "platform/gdi/detail/DcTable.h"
#include "platform/gdi/detail/PdfPrinter.h"

namespace plat::detail {

// The DC when it prints a document.
detail::DeviceContext* Printing(HDC hdc) {
    // Null for an unknown handle, a DC without a printer, or one with no open document, so callers
    // need a single test.
    auto* dc = detail::DcTable::Instance().Find(hdc);
    return dc != nullptr && dc->Printer() != nullptr && dc->Printer()->IsOpen() ? dc : nullptr;
}

}  // namespace plat::detail

int StartDoc(HDC hdc, const DOCINFO* info) {
    // The count rises only when Open succeeds, so the first job gets 1 and failed starts use up no
    // number.
    static std::atomic<int> jobs{0};
    auto* dc = plat::detail::DcTable::Instance().Find(hdc);
    if (dc == nullptr || dc->Printer() == nullptr || info == nullptr) return SP_ERROR;
    // A string_view must not be built from a null pointer, so a null name becomes an empty view.
    auto text = [](LPCSTR s) { return std::string_view(s != nullptr ? s : ""); };
    return dc->Printer()->Open(text(info->lpszOutput), text(info->lpszDocName)) ? ++jobs : SP_ERROR;
}

// The page's text is recorded for the document's text layer.
int StartPage(HDC hdc) {
    auto* dc = plat::detail::Printing(hdc);
    if (dc == nullptr || dc->Target() == nullptr) return SP_ERROR;
    dc->Target()->Fill(plat::kWhitePixel);
    dc->StartRecording();
    return 1;
}

int EndPage(HDC hdc) {
    auto* dc = plat::detail::Printing(hdc);
    if (dc == nullptr || dc->Target() == nullptr) return SP_ERROR;
    // The procedure is asked before AddPage, so a refusal drops the document without this page
    // ever being added.
    if (const ABORTPROC proc = dc->Printer()->AbortProc(); proc != nullptr && !proc(hdc, 0)) {
        dc->Printer()->Abort();
        return SP_APPABORT;
    }
    // Recording may give null, in which case the page is added with an empty record list.
    const std::vector<plat::DrawRecord>* drawn = dc->Recording();
    return dc->Printer()->AddPage(*dc->Target(), dc->Caps(), drawn ? *drawn : std::vector<plat::DrawRecord>{})
               ? 1
               : SP_ERROR;
}

int EndDoc(HDC hdc) {
    auto* dc = plat::detail::Printing(hdc);
    if (dc == nullptr) return SP_ERROR;
    return dc->Printer()->Close() ? 1 : SP_ERROR;
}

int AbortDoc(HDC hdc) {
    auto* dc = plat::detail::Printing(hdc);
    if (dc == nullptr) return SP_ERROR;
    dc->Printer()->Abort();
    return 1;
}

int SetAbortProc(HDC hdc, ABORTPROC proc) {
    // Looks the DC up directly rather than through Printing, so the procedure can be set before
    // StartDoc.
    auto* dc = plat::detail::DcTable::Instance().Find(hdc);
    if (dc == nullptr || dc->Printer() == nullptr) return SP_ERROR;
    dc->Printer()->SetAbortProc(proc);
    return 1;
}

namespace plat {

HDC CreatePrinterDC(std::string_view defaultOutput) {
    detail::DeviceCaps caps = detail::DeviceCaps::Printer();
    auto page = Surface::Create(caps.horzRes, caps.vertRes);
    if (!page) return nullptr;
    page->Fill(kWhitePixel);
    // The bounds must be read here, because the next statement moves the page away.
    RegionData visible(page->Bounds());
    auto dc = detail::DeviceContext::CreateOnSurface(std::move(page), {0, 0}, std::move(visible));
    dc->SetCaps(caps);
    dc->SetPrinter(std::make_shared<detail::PdfPrinter>(std::string(defaultOutput)));
    return detail::DcTable::Instance().Add(std::move(dc));
}

}  // namespace plat
