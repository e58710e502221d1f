/*
 * Runs a single topmost pop-up that shows either a pushed record or a title and link given by a
 * caller. The constructor enters the window in a static slot, creates it and shows it; a request
 * for a new one first destroys the window in that slot. A pushed answer is checked against the
 * user's rights and then either closes the window or becomes the record that painting, saving and
 * clicking use. Prompt mode changes the caption, the source of the title and what a click on the
 * body opens. The object may be gone after DestroyWindow, so no member may be touched after that
 * call.
 */
#include "info/CDlgAutoInfoPrompt.h"

#include <algorithm>
#include <string>

#include "comm/CUserRights.h"
#include "comm/CommAnswerEntries.h"
#include "comm/CommConnection.h"
#include "comm/CommDataManager.h"
#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "frame/ServerNoticeHandler.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/CKxHtmlManView.h"
#include "info/CViewInfo.h"
#include "info/InfoAttachFileApi.h"
#include "info/InfoBrowseParams.h"
#include "info/InfoBrowserApi.h"
#include "info/SpecialInfoApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWinThread.h"
#include "platform/base/LetterPairCodec.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageResources.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/CursorApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/SystemSettingsApi.h"

namespace {

constexpr UINT kAutoPromptLinkDrag = 0x1009;
constexpr int kAutoPromptSettingsMargin = 20;
// The settings sheet's fifth page: the real-time commentary settings.
constexpr int kCommentarySettingsPage = 4;

// Returns the slot itself and not a copy, so that its address can go to SetOwnerSlot and callers
// can see it change.
CDlgAutoInfoPrompt*& CurrentAutoPrompt() {
    static CDlgAutoInfoPrompt* current = nullptr;
    return current;
}

// The name of channel 1's default connection, empty without one.
CString DefaultServerName() {
    const CommConnection* connection = GetCommDataManager().FindChannelConnection(1);
    return connection ? CString(connection->Record().name) : CString();
}

// The file name without folder and extension.
CString BareItemName(const CString& path) {
    // Takes the later of the two separators; with neither, both searches give -1 and the name
    // starts at 0. Only the last extension goes: "a\b/c.d.txt" becomes "c.d.txt" and then "c.d".
    CString name = path.Mid(std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1);
    const int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

}  // namespace

// Each push arrives in a fresh window without a parent.
HWND CDlgAutoInfoPrompt::MakeForPush(CWnd* parent) {
    CDlgAutoInfoPrompt* prompt = GetAutoInfoPrompt(parent, TRUE);
    return prompt ? prompt->m_hWnd : HWND();
}

CString PromptRecord::Text(std::size_t offset, std::size_t size) const {
    const auto* start = reinterpret_cast<const char*>(bytes + offset);
    // strnlen stops at the field's size, so a text that fills its field without a closing zero
    // does not run into the next one.
    return CString(std::string(start, strnlen(start, size)));
}

CDlgAutoInfoPrompt* GetAutoInfoPrompt(CWnd* pParent, BOOL create) {
    // Bound as a reference, so the second test reads the slot as it stands after DestroyWindow. A
    // window that is still registered then is handed back, which keeps two from existing at once.
    CDlgAutoInfoPrompt*& current = CurrentAutoPrompt();
    if (!create) return current;
    if (current) {
        current->DestroyWindow();
        if (current) return current;
    }
    auto* made = new CDlgAutoInfoPrompt(pParent);
    // A constructor cannot return failure, so a missing window handle stands for it. The
    // constructor has already emptied the slot by then.
    if (!made->m_hWnd) {
        delete made;
        return nullptr;
    }
    return made;
}

IMPLEMENT_DYNAMIC(CDlgAutoInfoPrompt, CZelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgAutoInfoPrompt, CZelBaseDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_COMM_ANSWER(&CDlgAutoInfoPrompt::OnAnswer)
    ON_COMMAND(CDlgAutoInfoPrompt::kSettingsLink, &CDlgAutoInfoPrompt::OnSettings)
    ON_COMMAND(CDlgAutoInfoPrompt::kCloseBox, &CDlgAutoInfoPrompt::OnCloseBox)
END_MESSAGE_MAP()

CDlgAutoInfoPrompt::CDlgAutoInfoPrompt(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {
    // The slot is filled before Create, so code that runs during the creation already finds this
    // prompt. A failed Create has to empty it again by hand, or it would point to the object the
    // caller deletes.
    CurrentAutoPrompt() = this;
    SetOwnerSlot(&CurrentAutoPrompt());
    if (!Create(IDD, pParent)) {
        CurrentAutoPrompt() = nullptr;
        return;
    }
    PlaceAndShow();
}

CDlgAutoInfoPrompt::~CDlgAutoInfoPrompt() = default;

BOOL CDlgAutoInfoPrompt::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_background.Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(kBackgroundBitmap)));
    m_closeBox.Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(kCloseBitmap)));
    // The places are read from the dialog's controls in client coordinates. The resize below keeps
    // the top left corner, so they still hold afterwards.
    m_rectClose = ItemRect(kCloseBox);
    m_rectSettingsItem = ItemRect(kSettingsLink);
    // Two rectangles are kept for the link: the control's own, which OnSetCursor tests for the
    // hand cursor, and this one, which is tested for hover and clicks and which painting fits to
    // the text.
    m_rectSettings = m_rectSettingsItem;
    m_rectSettings.left -= kAutoPromptSettingsMargin;
    m_rectBody = ItemRect(kBody);
    BITMAP picture{};
    // The window takes the picture's size, so the picture covers it exactly; without a picture it
    // keeps the dialog's own size.
    if (m_background.m_hObject && m_background.GetBitmap(&picture)) {
        CRect window;
        GetWindowRect(&window);
        if (window.Width() != picture.bmWidth || window.Height() != picture.bmHeight) {
            SetWindowPos(nullptr, 0, 0, picture.bmWidth, picture.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    m_captionFont.CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    m_textFont.CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    return TRUE;
}

CRect CDlgAutoInfoPrompt::ItemRect(int id) const {
    CRect rect;
    if (CWnd* item = GetDlgItem(id)) {
        item->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

// --- Showing --------------------------------------------------------------------------

void CDlgAutoInfoPrompt::SetPrompt(const CString& title, const CString& link, CWnd* pPlaceAgainst) {
    m_bPromptMode = TRUE;
    m_strTitle = title;
    m_strLink = link;
    m_pPlaceAgainst = pPlaceAgainst;
    PlaceAndShow();
}

void CDlgAutoInfoPrompt::PlaceAndShow() {
    CWnd* against = m_pPlaceAgainst ? m_pPlaceAgainst : AfxGetMainWnd();
    // Starts at -1 so that having no window to place against ends in the same screen branch as a
    // minimised one, whose coordinates are negative.
    CRect edge(0, 0, -1, -1);
    if (against && against->m_hWnd) against->GetWindowRect(&edge);
    // A minimised main window: the screen's corner instead.
    if (edge.right < 0 && edge.bottom < 0) {
        edge.right = ::GetSystemMetrics(SM_CXSCREEN);
        edge.bottom = ::GetSystemMetrics(SM_CYSCREEN);
    }
    CRect window;
    GetWindowRect(&window);
    // The prompt's bottom right corner lies 4 left of and 26 above the edge. With an edge at 1000,
    // 700 and a prompt of 200 by 100, its left is 1000 - 4 - 200 = 796 and its top 700 - 26 - 100
    // = 574.
    BringWindowToTop();
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, edge.right - kRightGap - window.Width(),
                   edge.bottom - kBottomGap - window.Height(), 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    AnimateShowWindow(SW_SHOW);
}

void CDlgAutoInfoPrompt::SplitTitle(const CString& title, CString& caption, CString& body) {
    CString text = title;
    text.Trim();
    const int open = text.Find('[');
    // The closing bracket is sought only after an opening one. "[A] b" gives the caption "A" and
    // the body " b", its space kept because trimming came earlier; "[A" has no closing bracket and
    // is all body.
    const int close = open >= 0 ? text.Find(']', open + 1) : -1;
    if (close < 0) {
        caption.Empty();
        body = text;
        return;
    }
    caption = text.Mid(open + 1, close - open - 1);
    body = text.Mid(close + 1);
}

void CDlgAutoInfoPrompt::GetShownTexts(CString& caption, CString& body) const {
    SplitTitle(m_strTitle, caption, body);
    // The fixed caption replaces one found in the title, but a bracketed part has still been cut
    // from the body.
    if (m_bPromptMode) caption = kPromptCaption;
}

// --- Painting -------------------------------------------------------------------------

BOOL CDlgAutoInfoPrompt::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgAutoInfoPrompt::OnTimer(UINT_PTR) {}

void CDlgAutoInfoPrompt::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC pictures;
    if (pictures.CreateCompatibleDC(&dc)) {
        // Each picture is selected out again after its copy: a bitmap can be in only one device
        // context at a time, and the memory context must not be destroyed while holding it.
        if (CBitmap* old = m_background.m_hObject ? pictures.SelectObject(&m_background) : nullptr) {
            dc.BitBlt(client.left, client.top, client.Width(), client.Height(), &pictures, 0, 0, SRCCOPY);
            pictures.SelectObject(old);
        }
        if (CBitmap* old = m_closeBox.m_hObject ? pictures.SelectObject(&m_closeBox) : nullptr) {
            dc.BitBlt(m_rectClose.left, m_rectClose.top, m_rectClose.Width(), m_rectClose.Height(), &pictures, 0, 0, SRCCOPY);
            pictures.SelectObject(old);
        }
    }
    dc.SetBkMode(TRANSPARENT);
    CFont* oldFont = dc.SelectObject(&m_textFont);
    // The link is as wide as its text, at the right of its place.
    const CSize settings = dc.GetTextExtent(kSettingsText);
    // With a right edge of 200 and a text 28 wide, the left becomes 172. This also sets the area
    // for hover and clicks, and ends the caption 5 before it, at 167, so the link must be measured
    // before the caption is drawn.
    m_rectSettings.left = m_rectSettings.right - settings.cx;
    const COLORREF text = dc.GetTextColor();
    dc.SetTextColor(m_bHover ? RGB(255, 0, 0) : text);
    dc.DrawText(kSettingsText, &m_rectSettings, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    // Outside prompt mode the title follows the record only when painting. Until then m_strTitle
    // holds what was last shown, which TakePushedRecord compares with.
    if (!m_bPromptMode) m_strTitle = m_record.Title();
    CString caption;
    CString body;
    GetShownTexts(caption, body);
    dc.SetTextColor(RGB(0, 0, 0));
    CRect captionRect(client.left + 10, client.top + 8, m_rectSettings.left - 5, client.top + 28);
    dc.DrawText(caption, &captionRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    CRect bodyRect = m_rectBody;
    dc.DrawText(body, &bodyRect, DT_LEFT | DT_WORDBREAK);
    dc.SelectObject(oldFont);
}

// --- Pushed prompts -------------------------------------------------------------------

int CDlgAutoInfoPrompt::OnAnswer(const PacketReader& answer) {
    // A record shorter than its layout is no prompt.
    if (answer.Type() != kPacketInfoPrompt || !answer.Holds(0, PromptRecord::kSize)) return 0;
    TakePushedRecord(answer);
    return 1;
}

void CDlgAutoInfoPrompt::TakePushedRecord(const PacketReader& answer) {
    m_bHasRecord = FALSE;
    PromptRecord record;
    answer.Copy(0, record.bytes, PromptRecord::kSize);
    const CUserRights& rights = GetUserRights();
    const DWORD addressee = record.Addressee();
    // The record must be addressed to one of the user's two values; both are cast to DWORD so that
    // the comparison is unsigned on either side.
    if (addressee != static_cast<DWORD>(rights.value11) && addressee != static_cast<DWORD>(rights.value12)) {
        DestroyWindow();
        return;
    }
    if (record.InfoId() != 0 && rights.CanViewInfo(record.InfoId())) {
        DestroyWindow();
        return;
    }
    // Stored only once the checks have passed, so a rejected push never replaces the record held.
    m_record = record;
    m_bHasRecord = TRUE;
    // A push with the title already on show is not saved again, whatever its letter case. A fresh
    // window has an empty title, so a record without a title is not saved either.
    if (!m_bPromptMode && m_record.Title().CompareNoCase(m_strTitle) != 0) {
        SavePromptRecord(m_record, DefaultServerName());
    }
    // Set when the push arrives rather than on the click, so the browser's selection is ready
    // before OpenAnnouncedItem opens it.
    CDlgKxInfoDataBrowse::IndexToSelect() = m_record.ItemIndex();
    Invalidate();
}

// LISTCOUNT holds the ring's size and LIST the slot to write next; each record is stored under its
// slot number. With a size of 20, a save at slot 19 writes key "19" and sets LIST back to 0, so
// the next save overwrites the oldest record.
void CDlgAutoInfoPrompt::SavePromptRecord(const PromptRecord& record, const CString& serverName) {
    if (serverName.IsEmpty()) return;
    const CString folder = GetAttachTempFolder(kListFolderId, serverName);
    if (folder.IsEmpty()) return;
    const CString file = folder + kListFile;
    if (GetFileAttributes(file) == INVALID_FILE_ATTRIBUTES) {
        if (!plat::ReplaceFileContents(static_cast<LPCTSTR>(file), "")) return;
        IniWriteInt(kListSection, "LISTCOUNT", kListSize, file);
        IniWriteInt(kListSection, "LIST", 0, file);
    }
    int count = IniReadInt(kListSection, "LISTCOUNT", kListSize, file);
    // A size below 1 would leave no valid slot, so the default of 20 replaces it before the slot
    // is checked against it.
    if (count < 1) count = kListSize;
    int slot = IniReadInt(kListSection, "LIST", 0, file);
    // A slot outside the ring would let the file grow without end.
    if (slot < 0 || slot >= count) slot = 0;
    CString key;
    key.Format("%d", slot);
    // The record is raw bytes, which an ini value cannot hold, so it is stored as text.
    const std::string text = EncodeLetterPairText(record.bytes, PromptRecord::kSize);
    IniWriteString(kListSection, key, text.c_str(), file);
    IniWriteInt(kListSection, "LIST", slot + 1 >= count ? 0 : slot + 1, file);
}

// --- Mouse ----------------------------------------------------------------------------

void CDlgAutoInfoPrompt::OnMouseMove(UINT nFlags, CPoint point) {
    CZelBaseDialog::OnMouseMove(nFlags, point);
    const BOOL over = m_rectSettings.PtInRect(point) ? TRUE : FALSE;
    // Repaints only when the pointer enters or leaves the link, not on each move over it.
    if (over == m_bHover) return;
    m_bHover = over;
    InvalidateRect(&m_rectSettings);
}

BOOL CDlgAutoInfoPrompt::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // The message carries no pointer position, so it is asked for and turned into client
    // coordinates, in which the rectangles are kept.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    if (m_rectSettingsItem.PtInRect(point)) {
        ::SetCursor(::LoadCursor(HINSTANCE(), IDC_HAND));
        return TRUE;
    }
    return CZelBaseDialog::OnSetCursor(pWnd, nHitTest, message);
}

void CDlgAutoInfoPrompt::OnLButtonDown(UINT nFlags, CPoint point) {
    // The order matters: the close box, link and body are tested before the caption band, so a
    // press on one of them within the top 20 pixels does not start a drag.
    if (m_rectClose.PtInRect(point)) {
        DestroyWindow();
    } else if (m_rectSettings.PtInRect(point)) {
        OnSettings();
    } else if (m_rectBody.PtInRect(point)) {
        if (m_bPromptMode) {
            OpenLinkInPageFrame();
        } else {
            OpenAnnouncedItem();
        }
        // Comes after the opening, which still reads the link or the record from this object.
        DestroyWindow();
    } else if (point.y < kCaptionBand) {
        // Passes the press off as one on a title bar, so Windows moves the window though it is the
        // client area that was pressed; this covers y below 20.
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    } else {
        CZelBaseDialog::OnLButtonDown(nFlags, point);
    }
}

void CDlgAutoInfoPrompt::OnSettings() {
    static bool opening = false;
    // The handle is copied because this object may be deleted while the sheet is open; afterwards
    // members are used only if the handle still names a window. The static flag is shared by
    // successive prompts, so a replacement cannot open a second sheet meanwhile.
    const HWND self = m_hWnd;
    if (!opening) {
        opening = true;
        auto* frame = dynamic_cast<CWnd*>(GetActiveChildFrame());
        RunSystemSettings(frame ? frame : AfxGetMainWnd(), kCommentarySettingsPage);
        opening = false;
    }
    // A push may have replaced the prompt while the sheet was open.
    if (::IsWindow(self)) InvalidateRect(&m_rectSettings);
}

void CDlgAutoInfoPrompt::OnCloseBox() { DestroyWindow(); }

void CDlgAutoInfoPrompt::OpenLinkInPageFrame() {
    PageFrame* frame = GetActiveChildFrame();
    // PageFrame is cast across to CWnd to send it a message; without a frame that has a live
    // window, the click opens nothing.
    auto* window = dynamic_cast<CWnd*>(frame);
    if (!window || !window->m_hWnd) return;
    DragDataRecord record;
    record.SetName(m_strLink);
    // The record lives on the stack, which is enough because SendMessage returns only after the
    // frame has handled it. The active view is asked for afterwards, so it is the one the frame
    // shows once the link has been processed.
    window->SendMessage(g_msgCompileDragData, kAutoPromptLinkDrag, reinterpret_cast<LPARAM>(&record));
    if (auto* info = dynamic_cast<CViewInfo*>(frame->GetActivePageView())) {
        info->SetAddressBarMode(0);
        if (CKxHtmlManView* view = info->GetHtmlView()) view->SetAddressBar(0);
    }
}

void CDlgAutoInfoPrompt::OpenAnnouncedItem() {
    InfoBrowseParams cleared;
    cleared.kind = InfoBrowseParams::kClearOnly;
    CDlgKxInfoDataBrowse* browser = OpenInfoBrowseDialog(nullptr, cleared);
    // The browser may be null, and the download below still runs then, with a request key of 0.
    // Normal access is given only when a pushed record was accepted.
    if (browser) browser->m_nAccess = m_bHasRecord ? CDlgKxInfoDataBrowse::kAccessNormal : CDlgKxInfoDataBrowse::kAccessGradeLow;
    const CString name = BareItemName(m_record.Path());
    // The entry is written before DownloadSpecialInfo is called with the same name and section.
    // For the name "abc" the value is "abc\abc;abc\%s", where the %s is stored as it stands and
    // not filled in here.
    IniWriteString(kSpecialInfoSection, name, name + "\\" + name + ";" + name + "\\%s",
                   GetAppPath(kPathSetting) + "InfoTree.ini");
    DownloadSpecialInfo(name, kSpecialInfoSection, browser ? browser->RequestKey() : 0);
}
