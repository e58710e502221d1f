/*
 * Shows a notice in one window that switches between a rich edit with buttons and an embedded
 * browser view. SetPromptText is the centre: it stores the text, classifies it and hands it to
 * ShowWebNotice or ShowTextNotice, and OnInitDialog sends the constructor's text down the same
 * path. Whether m_pHtmlView is a live window decides the mode, and layout and background erasing
 * both test it. Text notices are measured and the window resized, which re-runs the layout through
 * OnSize, before the box is filled.
 */
#include "info/CDlgPrompt.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/FontItem.h"
#include "foundation/TextSplit.h"
#include "frame/ServerNoticeHandler.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CFileDialog.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/RichEditConstants.h"
#include "platform/controls/RichEditStructs.h"
#include "platform/gdi/CDC.h"
#include "platform/html/HtmlResources.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"

namespace {

constexpr int kPromptFontItem = 2009;
constexpr UINT kPromptBlankPage = 131;
constexpr char kPromptDefaultCaption[] = "提示";
constexpr char kPromptTextCaption[] = "信息提示";
constexpr int kPromptMinWidth = 200;
constexpr int kPromptMinHeight = 100;
constexpr int kPromptScreenMargin = 40;

// The program's main window's size less the margin, or no limit. The
// please-wait prompt runs on a thread of its own whose main window is the
// prompt itself: the application's is the program's.
CSize PromptSizeLimit() {
    CWinApp* app = AfxGetApp();
    CWnd* main = app != nullptr ? app->m_pMainWnd : nullptr;
    // INT_MAX in both directions makes the std::min calls in ResizeWithin leave the wanted size as
    // it is.
    if (!main || !main->m_hWnd) return CSize(INT_MAX, INT_MAX);
    CRect rect;
    main->GetWindowRect(&rect);
    return CSize(rect.Width() - kPromptScreenMargin, rect.Height() - kPromptScreenMargin);
}

CFont* PromptFont() {
    const FontItem* item = GetPublicData()->GetFontItem(kPromptFontItem);
    return item ? item->GetFont() : nullptr;
}

}  // namespace

CDlgPrompt* CDlgPrompt::s_pShared = nullptr;

CPromptDialogBase* CDlgPrompt::MakeWaitPrompt(CWnd* parent, const char* text, CPromptDialogBase** slot) {
    auto* prompt = new CDlgPrompt(parent, text, nullptr);
    // The constructor gets no slot because the caller's slot has the base class's pointer type. It
    // is filled below once the window exists, so a failure leaves the caller's pointer untouched.
    if (!prompt->m_hWnd) {
        delete prompt;
        return nullptr;
    }
    if (slot) {
        *slot = prompt;
        prompt->SetOwnerSlot(slot);
    }
    return prompt;
}

IMPLEMENT_DYNAMIC(CDlgPrompt, CZelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgPrompt, CPromptDialogBase)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_COMMAND(CDlgPrompt::kSaveAsButton, &CDlgPrompt::OnSaveAs)
    ON_REGISTERED_MESSAGE(g_msgTitleChange, &CDlgPrompt::OnTitleChange)
END_MESSAGE_MAP()

CDlgPrompt::Kind CDlgPrompt::ClassifyPromptText(const CString& text) {
    CString lower = text;
    lower.Trim();
    lower.MakeLower();
    // The address test comes first and looks at the start alone, so an address that also contains
    // "html" and angle brackets is still opened as an address.
    if (lower.Find("http:") == 0 || lower.Find("www") == 0) return kAddress;
    if (lower.Find("html") >= 0 && lower.Find('<') >= 0 && lower.Find('>') >= 0) return kHtmlSource;
    return kPlainText;
}

BOOL CDlgPrompt::OpenShared(CWnd* pParent, const CString& text) {
    if (!s_pShared) {
        // The constructor writes s_pShared itself and sets it back to null when creation fails, so
        // deleting the object here leaves no stale shared pointer.
        auto* made = new CDlgPrompt(pParent, text, &s_pShared);
        if (!made->m_hWnd) {
            delete made;
            return FALSE;
        }
    }
    s_pShared->CenterWindow();
    return s_pShared->ShowPrompt(SW_SHOW);
}

CString CDlgPrompt::NoticeFilePath() { return GetAppPath(kPathSetting) + kNoticeFile; }

CDlgPrompt::CDlgPrompt(CWnd* pParent, const CString& text, CDlgPrompt** ppSlot)
    : CPromptDialogBase(IDD, pParent), m_strText(text) {
    // The slot is filled before Create because creation runs OnInitDialog, and code reached from
    // there may already look for the dialog through it.
    if (ppSlot) {
        *ppSlot = this;
        SetOwnerSlot(ppSlot);
    }
    // A window that cannot be made leaves the slot empty.
    if (!Create(IDD, pParent) && ppSlot) *ppSlot = nullptr;
}

void CDlgPrompt::DoDataExchange(CDataExchange* pDX) {
    CPromptDialogBase::DoDataExchange(pDX);
    DDX_ControlEx(pDX, kTextBox, m_textBox);
    DDX_ControlEx(pDX, kSaveAsButton, m_saveAsButton);
}

BOOL CDlgPrompt::OnInitDialog() {
    CPromptDialogBase::OnInitDialog();
    m_textBox.SetAutoURLDetect(TRUE);
    // ENM_LINK is added to the current mask, so notifications already switched on stay on.
    m_textBox.SetEventMask(m_textBox.GetEventMask() | ENM_LINK);
    m_textBox.SendMessage(EM_SETWORDWRAPMODE, WBF_WORDBREAK, 0);
    CRect client;
    CRect button;
    GetClientRect(&client);
    m_saveAsButton.GetWindowRect(&button);
    ScreenToClient(&button);
    // The gap must be measured while the buttons still stand where the template put them. Until
    // then it is -1, which makes LayoutControls leave the controls alone when a size message
    // arrives during creation. With a client height of 300 and a button ending at 290, the gap is
    // 10.
    m_nButtonGap = client.bottom - button.bottom;
    // This comes last because a text notice resizes the window, and the layout that follows needs
    // the bound controls and the gap.
    SetPromptText(m_strText);
    return TRUE;
}

BOOL CDlgPrompt::ShowPrompt(int nCmdShow) {
    // Either source of content is enough: a web notice leaves the box unused but has m_strText,
    // while text put straight into the box counts without it. The handle test keeps GetTextLength
    // away from a control that is not bound yet.
    if (nCmdShow == SW_SHOW && m_strText.IsEmpty() && (!m_textBox.m_hWnd || m_textBox.GetTextLength() == 0)) {
        return FALSE;
    }
    return AnimateShowWindow(nCmdShow) ? TRUE : FALSE;
}

void CDlgPrompt::SetPromptText(const char* text) {
    m_strText = text ? text : "";
    // Hiding does not end the work: empty text classifies as plain, so a browser view left from an
    // earlier notice is still destroyed and the box cleared.
    if (m_strText.IsEmpty() && m_hWnd) ShowWindow(SW_HIDE);
    switch (ClassifyPromptText(m_strText)) {
    case kAddress: ShowWebNotice(ParseAddressNotice(m_strText)); break;
    case kHtmlSource: {
        // The latest HTML notice is kept so that it can be shown again.
        const CString path = NoticeFilePath();
        // The source must be on disk before the view opens it by path. If writing fails, the
        // window keeps showing its earlier content.
        if (!plat::ReplaceFileContents(std::string_view(path.GetString(), path.GetLength()),
                                       std::string_view(m_strText.GetString(), m_strText.GetLength()))) {
            return;
        }
        AddressNotice notice;
        notice.address = path;
        ShowWebNotice(notice);
        break;
    }
    case kPlainText: ShowTextNotice(); break;
    }
}

CDlgPrompt::AddressNotice CDlgPrompt::ParseAddressNotice(const CString& text) {
    CString trimmed = text;
    trimmed.Trim();
    std::vector<CString> fields;
    SplitString(trimmed, ";", fields);
    AddressNotice notice;
    // The classifier has already required an address prefix, so the trimmed text is not empty and
    // a first field is expected.
    notice.address = fields.front();
    // Width and height count only as a pair: "A;640;480;News" gives 640 by 480 with the caption
    // "News", while "A;640" leaves both at 0. A field that is not a number also becomes 0 in atoi,
    // which ShowWebNotice treats as no size.
    if (fields.size() >= 3) {
        notice.width = std::atoi(fields[1].GetString());
        notice.height = std::atoi(fields[2].GetString());
    }
    if (fields.size() >= 4) notice.caption = fields[3];
    return notice;
}

void CDlgPrompt::ShowWebNotice(const AddressNotice& notice) {
    CKxHtmlManView* view = HtmlView();
    if (!view) return;
    view->SetAddressBar(0);
    view->OpenUrl(notice.address);
    CString caption = notice.caption;
    // The notice's caption wins over the page's title, and the default covers a page with no title
    // yet. OnTitleChange can replace any of them later.
    if (caption.IsEmpty()) caption = view->GetTitleText();
    if (caption.IsEmpty()) caption = kPromptDefaultCaption;
    SetWindowText(caption);
    ShowTextControls(false);
    LayoutControls();
    // Resizing sends a size message, so OnSize fits the view to the new client area. The window
    // also moves to the origin.
    if (notice.width > 0 && notice.height > 0) MoveWindow(0, 0, notice.width, notice.height);
}

void CDlgPrompt::ShowTextNotice() {
    // The view has to go, and its pointer be cleared, before any resizing; otherwise
    // LayoutControls would stop at its browser branch and never place the box and buttons.
    // DestroyWindow makes the view delete itself, so there is no delete here.
    if (m_pHtmlView) {
        m_pHtmlView->DestroyWindow();
        m_pHtmlView = nullptr;
        ShowTextControls(true);
    }
    SetWindowText(kPromptTextCaption);
    m_textBox.SetWindowText("");
    m_textBox.SetReadOnly(TRUE);
    if (CFont* font = PromptFont()) m_textBox.SendMessage(WM_SETFONT, font->GetSafeHandle().value, TRUE);
    std::vector<CString> lines;
    SplitString(m_strText, "\r\n", lines);
    // The window gets its final size before the text goes in, so the box wraps the text once at
    // the right width.
    FitToLines(lines);
    m_textBox.SetBackgroundColor(FALSE, RGB(255, 255, 255));
    m_textBox.SetWindowText(m_strText);
    m_textBox.SetSel(0, 0);
    if (CWnd* close = GetDlgItem(kCloseButton)) close->SetFocus();
}

void CDlgPrompt::FitToLines(const std::vector<CString>& lines) {
    if (lines.empty()) return;
    CClientDC dc(&m_textBox);
    CFont* font = PromptFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    int widest = 0;
    for (const CString& line : lines) widest = std::max(widest, static_cast<int>(dc.GetTextExtent(line).cx));
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    // The font selected on entry goes back before the DC is released.
    if (old) dc.SelectObject(old);
    const int lineCount = static_cast<int>(lines.size());
    // First estimate: three lines with a widest extent of 300 and a text height of 16 give 320 by
    // (16 + 7) * 4 + 40 = 132. A single short line would give a height of 86, which the minimum
    // raises to 100.
    ResizeWithin(std::max(widest + 20, kPromptMinWidth),
                 std::max((metrics.tmHeight + 7) * (lineCount + 1) + 40, kPromptMinHeight));
    // The frame, the box's border and scroll bar and the buttons may take
    // more than those allowances: grow until the box holds every line.
    CRect shown;
    // The first resize has already moved the box through OnSize, so this reads the space really
    // available. If it is 280 wide for a widest line of 300, the window grows by 20; max with 0
    // keeps it from shrinking.
    m_textBox.GetRect(&shown);
    CRect window;
    GetWindowRect(&window);
    ResizeWithin(window.Width() + std::max(0, widest - shown.Width()),
                 window.Height() + std::max(0, static_cast<int>(metrics.tmHeight) * lineCount - shown.Height()));
    // ResizeWithin keeps the top left corner fixed, so centring has to follow the last resize.
    CenterWindow();
}

void CDlgPrompt::ResizeWithin(int width, int height) {
    const CSize limit = PromptSizeLimit();
    SetWindowPos(nullptr, 0, 0, std::min(width, limit.cx), std::min(height, limit.cy),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CKxHtmlManView* CDlgPrompt::HtmlView() {
    // A set pointer is not enough, since the view's window may be gone; in that case a new view is
    // made.
    if (m_pHtmlView && ::IsWindow(m_pHtmlView->m_hWnd)) return m_pHtmlView;
    auto* view = new CKxHtmlManView;
    CRect client;
    GetClientRect(&client);
    // A view whose window cannot be made has deleted itself.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, kViewId)) return nullptr;
    // No document frame creates this view, so its initial update is called by hand. The member is
    // set afterwards, which keeps the layout from using a view that is still being set up.
    view->OnInitialUpdate();
    m_pHtmlView = view;
    return view;
}

void CDlgPrompt::ShowTextControls(bool show) {
    for (const int id : {kTextBox, kCloseButton, kSaveAsButton}) {
        if (CWnd* control = GetDlgItem(id)) {
            // Controls are disabled as well as hidden, so keyboard input cannot work them behind
            // the browser view.
            control->EnableWindow(show);
            control->ShowWindow(show ? SW_SHOW : SW_HIDE);
        }
    }
}

void CDlgPrompt::OnSize(UINT nType, int cx, int cy) {
    CPromptDialogBase::OnSize(nType, cx, cy);
    LayoutControls();
}

void CDlgPrompt::LayoutControls() {
    CRect client;
    GetClientRect(&client);
    if (m_pHtmlView && ::IsWindow(m_pHtmlView->m_hWnd)) {
        m_pHtmlView->MoveWindow(&client);
        return;
    }
    CWnd* close = GetDlgItem(kCloseButton);
    if (!m_textBox.m_hWnd || !m_saveAsButton.m_hWnd || !close || m_nButtonGap < 0) return;
    CRect closeRect;
    CRect saveRect;
    close->GetWindowRect(&closeRect);
    m_saveAsButton.GetWindowRect(&saveRect);
    // With a client area of 400 by 300, a gap of 10 and a button height of 24, the box ends at 300
    // - 10 - 24 - 10 = 256 and the buttons start at 261. A close button 80 wide then sits at 315,
    // and the save button ends 10 to its left.
    const CRect text(client.left, client.top, client.right,
                     client.bottom - m_nButtonGap - saveRect.Height() - 10);
    m_textBox.MoveWindow(&text);
    const int top = text.bottom + 5;
    const int closeLeft = text.right - 5 - closeRect.Width();
    close->MoveWindow(closeLeft, top, closeRect.Width(), closeRect.Height());
    m_saveAsButton.MoveWindow(closeLeft - 10 - saveRect.Width(), top, saveRect.Width(), saveRect.Height());
    close->SetFocus();
}

BOOL CDlgPrompt::OnEraseBkgnd(CDC* pDC) {
    // The view covers the whole client area, so reporting the background as erased avoids flicker
    // beneath it.
    if (m_pHtmlView && ::IsWindow(m_pHtmlView->m_hWnd)) return TRUE;
    return CPromptDialogBase::OnEraseBkgnd(pDC);
}

bool CDlgPrompt::IsCaptionTitle(const CString& title) {
    return title != NoticeFilePath() && title != kNoticeFile && title != plat::HtmlResources::Url(kPromptBlankPage);
}

LRESULT CDlgPrompt::OnTitleChange(WPARAM, LPARAM lParam) {
    const auto* title = reinterpret_cast<const CString*>(lParam);
    // The string is just read during the message, neither kept nor freed, so it stays the
    // sender's.
    if (title && IsCaptionTitle(*title)) SetWindowText(*title);
    return 0;
}

void CDlgPrompt::OnSaveAs() {
    CFileDialog dialog(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*||", this);
    dialog.m_ofn.lpstrTitle = "保存数据";
    if (dialog.DoModal() != IDOK) return;
    CString text;
    // The text comes from the box, not from m_strText, so the saved file holds what the box
    // contains at that moment, including text placed there through GetTextBox.
    m_textBox.GetWindowText(text);
    const CString path = dialog.GetPathName();
    plat::ReplaceFileContents(std::string_view(path.GetString(), path.GetLength()),
                              std::string_view(text.GetString(), text.GetLength()));
}
