// The base view's printing (one page between a header and a footer band,
// through the framework's print cycle), its print preview in a frame of
// its own, the printer form of painting, and pictures of the page as a
// bitmap or a bitmap file.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "baseview/CKxBaseView.h"
#include "chart/kline/CChartDC.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/DibFiles.h"
#include "foundation/FontItem.h"
#include "frame/CKxChildFrame.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CWindowDC.h"
#include "platform/afx/CCreateContext.h"
#include "platform/afx/CPrintInfo.h"
#include "platform/afx/CPrintPreviewState.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/FrameworkMessages.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/PrintFileApi.h"
#include "platform/core/CTime.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/core/StringTable.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowTreeApi.h"
#include "platform/win/WinStyles.h"
#include "shell/PageFrameApi.h"
#include "widgets/CZelNewsPreView.h"
#include "widgets/CZelPrintWnd.h"
#include "widgets/PrintLayout.h"

namespace {

// Items 2016 and 2017 are looked up in the public data. The character size behind all the print
// geometry is measured with 2016, so that font also sets the height of the footer band, although
// the footer's text is drawn in 2017.
constexpr int kPrintTitleFont = 2016;
constexpr int kPrintFooterFont = 2017;
constexpr char kMeasureText[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";
// This count limits the text that is measured and also divides its width into an average character
// width, so both uses must keep the same number, and it may not exceed the length of the text.
constexpr int kMeasureLength = 52;
constexpr UINT kSubtitleString = 57346;
constexpr UINT kCommandFailedString = 61705;
constexpr UINT kHeaderTitleFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kHeaderSubtitleFlags = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kFooterLeftFlags = DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
constexpr UINT kFooterRightFlags = kFooterLeftFlags | DT_RIGHT;
constexpr DWORD kPreviewFrameStyle = 0x10CF8000;
constexpr DWORD kPreviewViewStyle = 0x50800000;
constexpr UINT kPreviewViewId = 0xE900;
constexpr int kBoldWeight = 700;
constexpr int kPictureMargin = 5;

CFont* PublicFont(int item) {
    const FontItem* font = GetPublicData()->GetFontItem(item);
    return font != nullptr ? font->GetFont() : nullptr;
}

// A font of the item's face and size, bold when asked; the default font
// when the item is missing.
std::unique_ptr<CFont> MakePrintFont(int item, bool bold) {
    // Zeroed first, so that with a missing item every field is left for GDI to choose. The caller
    // owns the font that is returned and must select it out of the DC before the pointer goes out
    // of scope.
    LOGFONT description{};
    if (CFont* font = PublicFont(item)) font->GetLogFont(&description);
    if (bold) description.lfWeight = kBoldWeight;
    auto made = std::make_unique<CFont>();
    made->CreateFontIndirect(&description);
    return made;
}

// The product is formed in double, so it cannot overflow an int, and halves round away from zero:
// 7 * 3 / 2 gives 11. A zero denominator gives -1 instead of a division.
int MulDivRounded(int value, int numerator, int denominator) {
    if (denominator == 0) return -1;
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

}  // namespace

BOOL CKxBaseView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

// Measures the title font and derives the logical page from it: the character size first, because
// PrintPageWidth builds its margins and bands from it, then the window and viewport extents that
// SetPrintMapping applies. OnPrint calls this again for its own DC, so it must stay repeatable.
void CKxBaseView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    if (pDC == nullptr || pInfo == nullptr) return;
    CFont* font = PublicFont(kPrintTitleFont);
    CFont* previous = font != nullptr ? pDC->SelectObject(font) : nullptr;
    const CSize measured = pDC->GetTextExtent(kMeasureText, kMeasureLength);
    m_nPrintCharHeight = measured.cy;
    m_nPrintCharWidth = measured.cx / kMeasureLength;
    const int horz = pDC->GetDeviceCaps(HORZRES);
    const int vert = pDC->GetDeviceCaps(VERTRES);
    const int width = PrintPageWidth(pInfo->m_rectDraw, horz, vert);
    // The logical height follows the paper's proportions, so both axes get the same scale and the
    // page is not distorted. On paper of 2000 by 3000 pixels a width of 1000 gives a height of
    // 1500, two pixels for a unit either way.
    m_sizePrintWindowExt = CSize(width, MulDivRounded(width, vert, horz));
    m_sizePrintViewportExt = CSize(horz, vert);
    pInfo->SetMaxPage(1);
    pInfo->m_nCurPage = 1;
    // The document's file is named after the page's header title.
    if (pInfo->m_strOutputFile.IsEmpty()) pInfo->m_strOutputFile = DefaultPrintFile(HeaderTitle());
    if (previous != nullptr) pDC->SelectObject(previous);
}

// The paper's width, widened where the page's content with its margins
// and bands would not fit on it: what the screen holds is scaled down to
// the paper, never cut off at its edges.
int CKxBaseView::PrintPageWidth(const CRect& draw, int horz, int vert) {
    // Takes the larger of two widths: the one the content needs, and the one whose matching height
    // holds the content with both bands. With characters of 10 by 20, margins of 50, content of
    // 1000 by 1200, a draw width of 800 and paper of 2000 by 3000, the first is 1100 + 80 = 1180
    // and the second 1380 * 2000 / 3000 = 920, so 1180 is used. Content 2000 high would need 2180
    // and make it 1453.
    CRect content;
    GetViewRect(&content);
    const PrintLayout& layout = *GetDrawSettings();
    const int sides = 8 * m_nPrintCharWidth;
    const int bands = 2 * (2 * m_nPrintCharHeight);
    const int wide = std::max<int>(draw.Width(), content.right + 2 * layout.leftMargin);
    const int tall = content.bottom + 2 * layout.topMargin + bands;
    return std::max(wide + sides, MulDivRounded(tall, horz, vert));
}

void CKxBaseView::SetPrintMapping(CDC* dc, int originY) {
    // The mode has to come first, since GDI ignores both extents in the fixed mapping modes. The
    // negative x origin puts logical 0 to the right of the paper's edge by the left margin and
    // four characters: with 50 and 10, logical -90 falls on the first pixel.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(m_sizePrintWindowExt);
    dc->SetViewportExt(m_sizePrintViewportExt);
    dc->SetWindowOrg(-GetDrawSettings()->leftMargin - 4 * m_nPrintCharWidth, originY);
}

void CKxBaseView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (pDC == nullptr || pInfo == nullptr) return;
    // OnPrintMessage reaches this method directly, so the sizes are measured here for the DC at
    // hand. It must happen before m_rectDraw is overwritten below, because the page width is taken
    // from that rectangle. The title font is put back there and so is selected again afterwards.
    OnBeginPrinting(pDC, pInfo);
    CFont* font = PublicFont(kPrintTitleFont);
    CFont* previous = font != nullptr ? pDC->SelectObject(font) : nullptr;
    const int left = GetDrawSettings()->leftMargin;
    const int top = GetDrawSettings()->topMargin;
    const int band = 2 * m_nPrintCharHeight;

    SetPrintMapping(pDC, 0);
    // The left margin moves the bands right; they end where the paper
    // does, so the right-aligned texts stay on it.
    pInfo->m_rectDraw.SetRect(0, top, m_sizePrintWindowExt.cx - 4 * m_nPrintCharWidth - left, top + band);
    PrintHeader(pDC, pInfo);

    // Only the origin moves: the objects' logical y of 0 now lies directly under the header band,
    // so they are drawn with their own coordinates and need no offset.
    pDC->SetWindowOrg(-left - 4 * m_nPrintCharWidth, -pInfo->m_rectDraw.bottom);
    {
        // The page's objects in the logical units they have on screen,
        // the whole content as on screen.
        CChartDC chart(pDC);
        CRect content;
        GetViewRect(&content);
        DrawBackground(&chart);
        DrawObjects(&chart, content);
    }

    // The full mapping is set again, so the footer does not depend on what the drawing left in the
    // DC. This origin makes logical y = band the bottom edge of the paper: with a band of 40 and a
    // page height of 1770 it is -1730, and 40 lies 1770 units below it.
    SetPrintMapping(pDC, band - m_sizePrintWindowExt.cy);
    pInfo->m_rectDraw.bottom = band;
    PrintFooter(pDC, pInfo);
    pDC->SetWindowOrg(0, 0);
    if (previous != nullptr) pDC->SelectObject(previous);
}

void CKxBaseView::PrintHeader(CDC* pDC, CPrintInfo* pInfo) {
    CRect rect = pInfo->m_rectDraw;
    const int previousMode = pDC->SetBkMode(TRANSPARENT);
    const std::unique_ptr<CFont> plain = MakePrintFont(kPrintTitleFont, false);
    // This first call returns the caller's font, the one to restore. The later call for the bold
    // font returns only the plain one, so its result is dropped. Both fonts are deleted when the
    // method ends, and must be out of the DC by then.
    CFont* previous = pDC->SelectObject(plain.get());
    pDC->DrawText(HeaderTitle(), &rect, kHeaderTitleFlags);
    const std::unique_ptr<CFont> bold = MakePrintFont(kPrintTitleFont, true);
    pDC->SelectObject(bold.get());
    pDC->DrawText(GetPrintSubtitle(), &rect, kHeaderSubtitleFlags);
    CGdiObject* previousPen = pDC->SelectStockObject(BLACK_PEN);
    pDC->MoveTo(rect.left, rect.bottom);
    pDC->LineTo(rect.right, rect.bottom);
    pDC->SelectObject(previousPen);
    pDC->SelectObject(previous);
    pDC->SetBkMode(previousMode);
}

void CKxBaseView::PrintFooter(CDC* pDC, CPrintInfo* pInfo) {
    CRect rect = pInfo->m_rectDraw;
    pDC->MoveTo(rect.left, rect.top);
    pDC->LineTo(rect.right, rect.top);
    const std::unique_ptr<CFont> bold = MakePrintFont(kPrintFooterFont, true);
    CFont* previous = pDC->SelectObject(bold.get());
    const int previousMode = pDC->SetBkMode(TRANSPARENT);
    // Moves the texts half a character down, away from the line just drawn. The footer's flags
    // contain DT_NOCLIP, so the shifted text is not cut at the rectangle.
    rect.OffsetRect(0, m_nPrintCharHeight / 2);
    CString text;
    text.Format("第 %d 页,共 %d 页", static_cast<int>(pInfo->m_nCurPage), static_cast<int>(pInfo->GetMaxPage()));
    pDC->DrawText(text, &rect, kFooterLeftFlags);
    const CTime now = CTime::GetCurrentTime();
    text.Format("%04i/%02i/%02i-%02i:%02i:%02i", now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(),
                now.GetMinute(), now.GetSecond());
    pDC->DrawText(text, &rect, kFooterRightFlags);
    pDC->SetBkMode(previousMode);
    pDC->SelectObject(previous);
}

CString CKxBaseView::HeaderTitle() {
    // A title set in the draw settings wins over the window captions. The printed header and the
    // default output file both take their title from here and so agree.
    const CString& layoutTitle = GetDrawSettings()->title;
    return layoutTitle.IsEmpty() ? GetPrintTitle() : layoutTitle;
}

int CKxBaseView::GetPrintTopMargin() { return GetDrawSettings()->topMargin; }

CString CKxBaseView::GetPrintTitle() {
    CString text;
    // Climbs from the direct parent and takes the first caption that is not empty; the view's own
    // text is not asked. Without any caption the title is empty.
    for (CWnd* window = GetParent(); window != nullptr; window = window->GetParent()) {
        window->GetWindowText(text);
        if (!text.IsEmpty()) return text;
    }
    return CString();
}

CString CKxBaseView::GetPrintSubtitle() {
    CString text;
    plat::StringTable::Load(kSubtitleString, text);
    return text;
}

LRESULT CKxBaseView::OnPrintMessage(WPARAM wParam, LPARAM lParam) {
    // The parameters carry pointers, so the sender must keep both objects alive during the call.
    // If just one of them is set, OnPrint returns without printing.
    if (wParam != 0 || lParam != 0) OnPrint(reinterpret_cast<CDC*>(wParam), reinterpret_cast<CPrintInfo*>(lParam));
    return 0;
}

void CKxBaseView::OnFilePrintPreview() { StartPrintPreview(); }

BOOL CKxBaseView::StartPrintPreview() {
    auto state = std::make_unique<CPrintPreviewState>();
    // The result also decides who owns the state: after TRUE it has been taken over or deleted, so
    // it is released here; after FALSE it is still ours and is deleted on return. Each exit of
    // RunPrintPreview has to keep to this.
    if (RunPrintPreview(state.get())) {
        state.release();
        return TRUE;
    }
    CString failed;
    plat::StringTable::Load(kCommandFailedString, failed);
    AfxMessageBox(failed);
    return FALSE;
}

BOOL CKxBaseView::RunPrintPreview(CPrintPreviewState* state) {
    if (m_pPrintWnd != nullptr && ::IsWindow(m_pPrintWnd->m_hWnd)) {
        // The open preview comes up; its own state stays with it.
        m_pPrintWnd->ShowWindow(SW_SHOWNORMAL);
        delete state;
        return TRUE;
    }
    // The application's title as the framework knows it where the string
    // table has none.
    CString title;
    if (!plat::StringTable::Load(AFX_IDS_APP_TITLE, title) && AfxGetApp() != nullptr) title = AfxGetApp()->m_pszAppName;
    auto* frame = new CZelPrintWnd(this, &m_pPrintWnd, this);
    auto* parent = dynamic_cast<CWnd*>(GetActiveChildFrame());
    if (!frame->Create(nullptr, title, kPreviewFrameStyle, CFrameWnd::rectDefault, parent)) {
        delete frame;
        return FALSE;
    }
    m_pPrintWnd = frame;
    frame->OnSetPreviewMode(TRUE, state);
    auto* preview = new CZelNewsPreView;
    preview->SetMarginsEditable(CKxChildFrame::IsLiveWindowOfRole(this, ClassRole::kInfoView) ? FALSE : TRUE);
    CCreateContext context;
    context.m_pCurrentFrame = frame;
    context.m_pCurrentDoc = CScrollView::GetDocument();
    context.m_pLastView = this;
    if (!preview->Create(nullptr, nullptr, kPreviewViewStyle, CRect(), frame, kPreviewViewId, &context)) {
        frame->OnSetPreviewMode(FALSE, state);
        delete preview;
        return FALSE;
    }
    // The preview gets the state before SetPrintView can fail. That failure therefore closes the
    // preview and still returns TRUE, since FALSE would make StartPrintPreview delete a state it
    // has handed over.
    preview->m_pPreviewState = state;
    preview->m_pPrintView = this;
    if (!preview->SetPrintView(this)) {
        preview->OnPreviewClose();
        return TRUE;
    }
    frame->SetActiveView(preview);
    // The caption takes the printed document's title before the title.
    frame->OnUpdateFrameTitle(TRUE);
    // Brings the command buttons up to date now instead of at the next idle time, before the frame
    // is laid out and painted.
    preview->SendMessage(WM_IDLEUPDATECMDUI, 1);
    frame->RecalcLayout();
    frame->UpdateWindow();
    return TRUE;
}

int CKxBaseView::RenderToBitmap(CBitmap* bitmap) {
    CRect content;
    GetViewRect(&content);
    // The margin is added in logical units, before the conversion to pixels. At one pixel a unit,
    // content from (0, 0) to (800, 600) becomes (-5, -5) to (805, 605) and the bitmap 810 by 610.
    content.InflateRect(kPictureMargin, kPictureMargin);
    LPtoDP(&content);
    CClientDC window(this);
    CDC memory;
    memory.CreateCompatibleDC(&window);
    // Made compatible with the window, not the memory DC: a new memory DC holds a monochrome
    // bitmap, and the picture would lose its colours.
    bitmap->CreateCompatibleBitmap(&window, content.Width(), content.Height());
    CBitmap* previous = memory.SelectObject(bitmap);
    OnPrepareDC(&memory);
    // Comes after OnPrepareDC so that this origin is the one that holds. It moves the rectangle's
    // corner to the bitmap's first pixel; a left edge of -5 gives an origin of 5.
    memory.SetViewportOrg(-content.left, -content.top);
    CRect logical = content;
    DPtoLP(&logical);
    DrawInto(&memory, logical);
    // Back to plain pixels, so that the source position 0, 0 of the copy to the window is the
    // bitmap's corner. The bitmap is then selected out, which lets the caller select it into
    // another DC.
    memory.SetViewportOrg(0, 0);
    memory.SetMapMode(MM_TEXT);
    window.BitBlt(content.left, content.top, content.Width(), content.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(previous);
    return 1;
}

int CKxBaseView::WriteImageFile(LPCTSTR path, CWnd* window) {
    // The window only supplies the DC that the bitmap is matched to; the content is this view's in
    // either case. The result is 0 when a step before saving fails, otherwise what SaveDIBFile
    // returns.
    CWnd* target = window != nullptr ? window : this;
    CRect content;
    GetViewRect(&content);
    CClientDC client(target);
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&client) || !bitmap.CreateCompatibleBitmap(&client, content.Width(), content.Height())) {
        return 0;
    }
    CBitmap* previous = memory.SelectObject(&bitmap);
    OnPrepareDC(&memory);
    CRect clip;
    memory.GetClipBox(&clip);
    DrawViewBackground(&memory, clip);
    DrawBackground(&memory);
    DrawObjects(&memory, content);
    // The bitmap must be out of the DC before its bits are read, as GDI requires for GetDIBits.
    memory.SelectObject(previous);
    const HGLOBAL dib = BitmapToDIB(HBITMAP(bitmap.m_hObject), BI_RGB, HPALETTE());
    if (!dib) return 0;
    const int saved = SaveDIBFile(path, dib);
    GlobalFree(dib);
    return saved;
}

int CKxBaseView::SaveImage(LPCTSTR path, int) { return WriteImageFile(path, this); }

void CKxBaseView::DrawForPrinter(CDC* printer, const RECT& content) {
    CWindowDC screen(CWnd::FromHandle(::GetDesktopWindow()));
    const int screenWidth = screen.GetDeviceCaps(HORZRES);
    const double scale = screenWidth == 800 ? 2.4 : screenWidth == 640 ? 1.8 : 3.0;
    // Half the printer's resolution each way, which the StretchBlt below doubles again, so the
    // buffers need a quarter of the pixels. An odd size loses one pixel: 2481 gives 1240, and 2480
    // are printed.
    const CRect band(0, 0, printer->GetDeviceCaps(HORZRES) / 2, printer->GetDeviceCaps(VERTRES) / 2);
    CRect logicalBand = band;
    DPtoLP(&logicalBand);

    CDC buffer;
    CBitmap image;
    CDC printable;
    CBitmap printableImage;
    if (!buffer.CreateCompatibleDC(&screen) || !image.CreateCompatibleBitmap(&screen, band.Width(), band.Height()) ||
        !printable.CreateCompatibleDC(printer) ||
        !printableImage.CreateCompatibleBitmap(printer, band.Width(), band.Height())) {
        // Without the buffers the content is drawn straight to the printer, neither inverted nor
        // moved by the margins.
        DrawInto(printer, content);
        return;
    }
    CBitmap* oldImage = buffer.SelectObject(&image);
    buffer.SetMapMode(MM_ANISOTROPIC);
    // 100 logical units cover the printer's dots per inch divided by the scale. At 600 dots and a
    // scale of 3.0 that is 200 pixels, so a unit takes 2 pixels in the buffer and 4 on paper.
    buffer.SetViewportExt(static_cast<int>(printer->GetDeviceCaps(LOGPIXELSX) / scale),
                          static_cast<int>(printer->GetDeviceCaps(LOGPIXELSY) / scale));
    buffer.SetWindowExt(100, 100);
    buffer.IntersectClipRect(&logicalBand);
    DrawInto(&buffer, content);
    // Mapping and clipping are removed first, so the inversion covers the entire band in pixels.
    // It turns a black background white for the paper, and the other colours into their opposites.
    buffer.SetMapMode(MM_TEXT);
    buffer.SelectClipRgn(nullptr);
    buffer.PatBlt(0, 0, band.Width(), band.Height(), DSTINVERT);

    CBitmap* oldPrintable = printable.SelectObject(&printableImage);
    printable.BitBlt(0, 0, band.Width(), band.Height(), &buffer, 0, 0, SRCCOPY);
    const CPoint origin = printer->GetWindowOrg();
    // Lowering the origin by the margins shifts the picture right and down by them; the caller's
    // origin is put back after the copy.
    printer->SetWindowOrg(origin.x - GetDrawSettings()->leftMargin, origin.y - GetPrintTopMargin());
    printer->StretchBlt(0, 0, 2 * band.Width(), 2 * band.Height(), &printable, 0, 0, band.Width(), band.Height(),
                        SRCCOPY);
    printer->SetWindowOrg(origin);
    printable.SelectObject(oldPrintable);
    buffer.SelectObject(oldImage);
}
