/*
 * Drives a document through a printer DC: StartDoc opens it, StartPage whitens the DC's surface,
 * EndPage passes that surface and the device capabilities to the printer, and EndDoc or AbortDoc
 * finishes. The page calls share one surface, so a page must be ended before the next is started.
 * Apart from StartDoc, each call fails unless a document is open.
 */
#include "platform/gdi/Printing.h"

#include <atomic>
#include <string>

#include "platform/gdi/DcTable.h"
#include "platform/gdi/PdfPrinter.h"

namespace plat::printing_detail {

// The DC when it prints a document.
DeviceContext* Printing(HDC hdc) {
    // Checks handle, printer and open document in that order, since each test dereferences what
    // the one before it proved.
    auto* dc = DcTable::Instance().Find(hdc);
    return dc != nullptr && dc->Printer() != nullptr && dc->Printer()->IsOpen() ? dc : nullptr;
}

}  // namespace plat::printing_detail

int StartDoc(HDC hdc, const DOCINFO* info) {
    static std::atomic<int> jobs{0};
    auto* dc = plat::DcTable::Instance().Find(hdc);
    if (dc == nullptr || dc->Printer() == nullptr || info == nullptr) return SP_ERROR;
    auto text = [](LPCSTR s) { return std::string_view(s != nullptr ? s : ""); };
    // The counter is shared by all DCs and atomic, so concurrent starts get different job numbers;
    // a failed Open leaves it as it was.
    return dc->Printer()->Open(text(info->lpszOutput), text(info->lpszDocName)) ? ++jobs : SP_ERROR;
}

int StartPage(HDC hdc) {
    auto* dc = plat::printing_detail::Printing(hdc);
    if (dc == nullptr || dc->Target() == nullptr) return SP_ERROR;
    dc->Target()->Fill(plat::kWhitePixel);
    return 1;
}

int EndPage(HDC hdc) {
    auto* dc = plat::printing_detail::Printing(hdc);
    if (dc == nullptr || dc->Target() == nullptr) return SP_ERROR;
    // The surface is passed as it stands, so whatever was drawn since StartPage is the page.
    return dc->Printer()->AddPage(*dc->Target(), dc->Caps()) ? 1 : SP_ERROR;
}

int EndDoc(HDC hdc) {
    auto* dc = plat::printing_detail::Printing(hdc);
    if (dc == nullptr) return SP_ERROR;
    return dc->Printer()->Close() ? 1 : SP_ERROR;
}

int AbortDoc(HDC hdc) {
    auto* dc = plat::printing_detail::Printing(hdc);
    if (dc == nullptr) return SP_ERROR;
    dc->Printer()->Abort();
    return 1;
}

namespace plat {

HDC CreatePrinterDC(std::string_view defaultOutput) {
    DeviceCaps caps = DeviceCaps::Printer();
    auto page = Surface::Create(caps.horzRes, caps.vertRes);
    if (!page) return nullptr;
    page->Fill(kWhitePixel);
    // Taken before the surface is moved into the DC, after which `page` is null.
    RegionData visible(page->Bounds());
    auto dc = DeviceContext::CreateOnSurface(std::move(page), {0, 0}, std::move(visible));
    dc->SetCaps(caps);
    dc->SetPrinter(std::make_shared<PdfPrinter>(std::string(defaultOutput)));
    return DcTable::Instance().Add(std::move(dc));
}

}  // namespace plat
