/*
 * Shows a list of information titles above a pane with the chosen item's content, as a pop-up or
 * embedded in a host window. OpenInfo copies the given records into m_records and builds rows
 * whose item data point at those copies, so rows must go before their records do. Choosing a row
 * of a normal list sends a request with m_nKey; OnAnswer takes answers with that key, and
 * TakeContent splits off the attachments and shows the text. A downloaded list brings its texts
 * along and sends no request. RecalcLayout derives the pane positions from the list's height and
 * does nothing until OnInitDialog has made the content pane.
 */
#include "info/CDlgKxInfoDataBrowse.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "comm/CStockInfo.h"
#include "comm/CUserRights.h"
#include "comm/CommAnswerEntries.h"
#include "comm/FixedText.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "disk/info/InfoFavoritesApi.h"
#include "disk/info/InfoFolders.h"
#include "comm/InfoPacketLayout.h"
#include "disk/info/InfoRequestApi.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ColorItem.h"
#include "foundation/DateTime.h"
#include "foundation/FontItem.h"
#include "foundation/RunLog.h"
#include "foundation/TextSplit.h"
#include "frame/FrameServices.h"
#include "frame/NamedDialogApi.h"
#include "frame/PushReceivers.h"
#include "info/CDlgDownloadAttachFile.h"
#include "info/CDlgInfoSearch.h"
#include "info/CDlgToolBarInfoTree.h"
#include "info/CViewInfo.h"
#include "info/CNewsTreeCtrl.h"
#include "info/DownloadedInfoList.h"
#include "info/InfoAttachFileApi.h"
#include "info/InfoBodyApi.h"
#include "info/InfoCaptionApi.h"
#include "info/InfoGradePage.h"
#include "info/InfoModuleApi.h"
#include "info/InfoModuleOperation.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/ControlBarStyles.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/net/HttpWorkerPool.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "widgets/CZelFileDialogBase.h"

namespace {

// The list type while the content pane shows; RecalcLayout changes to the next one when the titles
// have the window to themselves.
constexpr int kBrowseListType = 21;
constexpr int kBrowseListOnlyType = 22;
constexpr UINT kBrowseTitleImages = 10291;
// The row image doubles as the mark of a favourite: ChooseNormal and OnAddFavorite read it back
// through RowImage to decide whether the path comes from the record itself or from m_path. An
// ordinary row must not be given this image.
constexpr int kBrowseFavouriteImage = 1;
constexpr int kBrowseListFontId = 2009;
constexpr int kBrowseListBackColourId = 83;
constexpr int kBrowseListTextColourId = 84;
constexpr int kBrowseSideColumnWidth = 96;
constexpr DWORD kBrowseReviewed = 1;
constexpr LONG kBrowseOpenToAll = -1;
constexpr int kBrowseRatingColumn = 3;
constexpr int kBrowseRatingWidth = 96;
// The lowest star bit: a record whose highest star bit is this one has one star, and each bit
// position above it adds another.
constexpr DWORD kBrowseOneStar = 0x800000;
constexpr int kBrowseRatingLabelBytes = 10;  // a label, not a packet
constexpr int kBrowseCaptionTitleLimit = 64;
constexpr int kBrowseSortTextLimit = 63;
// Compared with two different bytes: the attachment flag in IsBrowseAttachRecord, and the record's
// last byte in TakeContent, where it chooses the .mht file name.
constexpr BYTE kBrowseMhtRecord = 2;
constexpr char kLogModuleBrowse[] = "Oriel";
constexpr char kLogFileBrowse[] = "DlgKxInfoDataBrowse";
// Used with its %s unfilled: FillRecords compares the list's name with it and OnTimer sends it as
// the name of the refresh request.
constexpr char kBrowseSpecialKeyFormat[] = "%s特色资讯路径";
// This keyword and the next must stay in upper case, because OnClickUrl converts the link to upper
// case before it searches.
constexpr char kBrowseAttachKeyword[] = "KXINFOATTATCH";
constexpr char kBrowseReservationKeyword[] = "KXINFORESERVATION";
// The consulting service's column dialog, on its reservation page.
constexpr int kBrowseReservationPage = 2;
// The consulting service's grade wizard.
// The lParam of a key the program's typing box hands on.
constexpr LPARAM kBrowseForwardedKey = 4096;
// The choices of the favourites delete menu.
constexpr int kBrowseDeleteSelected = 1;
constexpr int kBrowseDeleteAll = 2;
// "交易委托": the trading window.
constexpr UINT kBrowseTradeCommand = 28912;

// The saved sizes: profile keys and their defaults, in m_savedLayout order.
struct BrowseSavedSize {
    const char* key;
    int fallback;
};
constexpr BrowseSavedSize kBrowseSavedSizes[8] = {
    {"PosInfoMineTopLeftX", 135}, {"PosInfoMineTopLeftY", 24}, {"sizeInfoMineCX", 500},   {"sizeInfoMineCY", 528},
    {"sizeTopCtrlCX", 500},       {"sizeTopCtrlCY", 100},      {"sizeBottomCtrlCX", 500}, {"sizeBottomCtrlCY", 398},
};
// Indexes both kBrowseSavedSizes and m_savedLayout, so a new size has to be added at the same
// place in the table and here.
enum BrowseSavedIndex {
    kBrowseSavedX,
    kBrowseSavedY,
    kBrowseSavedCx,
    kBrowseSavedCy,
    kBrowseSavedTopCx,
    kBrowseSavedTopCy,
    kBrowseSavedBottomCx,
    kBrowseSavedBottomCy
};

int BrowseProfileInt(const char* key, int fallback) {
    CWinApp* app = AfxGetApp();
    return app ? static_cast<int>(app->GetProfileInt(CDlgKxInfoDataBrowse::kProfileSection, key, fallback)) : fallback;
}

void WriteBrowseProfileSize(const char* key, int value) {
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(CDlgKxInfoDataBrowse::kProfileSection, key, value);
}

// The wider of two tests: it decides on the author and source columns and the read marks.
// IsBrowseAttachRecord also looks at the attachment flag and decides on rights checks, marking as
// read and showing content through a cache file.
bool IsBrowseAttachStyle(const InfoIndexRecord& record) { return record.bytes[0] == InfoIndexRecord::kWithAttachments; }

// Marked for attachments with an attachment flag of 0 or 2.
bool IsBrowseAttachRecord(const InfoIndexRecord& record) {
    const BYTE flag = record.bytes[InfoIndexRecord::kAttachFlagOffset];
    return IsBrowseAttachStyle(record) && (flag == 0 || flag == kBrowseMhtRecord);
}

// Goes through FixedTextView with the field's size, so that a field filled to its last byte
// without a terminator is not read past its end.
CString BrowseRecordText(const InfoIndexRecord& record, std::size_t offset, std::size_t size) {
    return CString(std::string(FixedTextView(reinterpret_cast<const char*>(record.bytes + offset), size)).c_str());
}

// "<date><time>   <title>", the title alone without date and time.
CString BrowseDatedTitle(LONG date, LONG time, const CString& title) {
    CString stamp;
    // The numbers hold decimal digits: 20240305 gives 20240305 / 10000 = 2024, 202403 % 100 = 3
    // and 20240305 % 100 = 5, and a time of 93015 gives 09:30:15. A date or time of zero or below
    // is left out.
    if (date > 0) stamp.Format("%04d年%02d月%02d日", date / 10000, date / 100 % 100, date % 100);
    if (time > 0) {
        CString clock;
        clock.Format("%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
        stamp += clock;
    }
    return stamp.IsEmpty() ? title : stamp + "   " + title;
}

// "★" once per star of the record's level, padded with blanks to ten bytes.
CString BrowseRatingLabel(const InfoIndexRecord& record) {
    CString label;
    // Walks from the highest star bit down to kBrowseOneStar: 0x2000000 passes 0x2000000,
    // 0x1000000 and 0x800000 and gives three stars. A highest bit below kBrowseOneStar gives
    // blanks only.
    for (DWORD bit = HighestStarBit(record.Get<DWORD>(InfoIndexRecord::kStarOffset)); bit >= kBrowseOneStar; bit >>= 1) label += "★";
    while (label.GetLength() < kBrowseRatingLabelBytes) label += ' ';
    return label;
}

// The rights record asks for the rating column.
bool BrowseRightsAskRatings(const CUserRights& rights) { return rights.value13 != 0; }

// While rights are in force, an item with attachments published for a
// department is listed only when reviewed and the department is one of
// the user's: one of its two access ids or its own.
bool IsBrowseRecordAllowed(const InfoIndexRecord& record, const CUserRights& rights) {
    const LONG department = record.Get<LONG>(InfoIndexRecord::kDepartmentOffset);
    // An item open to all passes before the review state is looked at, so it is listed even when
    // it is not marked as reviewed.
    if (department == kBrowseOpenToAll) return true;
    return record.Get<DWORD>(InfoIndexRecord::kReviewOffset) == kBrowseReviewed &&
           (department == rights.value11 || department == rights.value12 ||
            rights.IsUserId(static_cast<DWORD>(department)));
}

// Gives the text a column is sorted by. Column 0 uses the same date and title text that
// SortTitleList shows in the row, cut to 63 bytes, so titles that differ only beyond that count as
// equal and keep their order. Star labels sort by number of stars, since strcmp ranks the padding
// blank below the bytes of a star.
CString BrowseSortText(const InfoIndexRecord& record, int column) {
    switch (column) {
        case 1: return record.Author();
        case kBrowseRatingColumn: return BrowseRatingLabel(record);
        case 2: return BrowseRecordText(record, InfoIndexRecord::kSourceOffset, InfoIndexRecord::kSourceSize);
        default:
            return CString(
                std::string(CutFixedText(FormatInfoDateTime(record).GetString(), kBrowseSortTextLimit)).c_str());
    }
}

void LogBrowseLoadFailure(int line, const char* description) {
    WriteErrorLine(kLogModuleBrowse, kLogFileBrowse, line, description);
}

// The program-wide address of the list being downloaded, empty when none.
CString& BrowseDownloadAddress() {
    static CString address;
    return address;
}

bool WriteBrowseFile(const CString& path, const CString& text) {
    return plat::ReplaceFileContents(path.GetString(), std::string_view(text.GetString(), text.GetLength()));
}

// The name attachment `entry` (0-based) of the record is filed under: of
// a counted item, its count field and the 1-based number, three digits
// wide ("12001"); else the content file's folder and the attachment's
// stamp.
CString BrowseAttachmentFileName(const InfoIndexRecord& record, int entry) {
    CString name;
    if (const LONG counted = record.Get<LONG>(InfoIndexRecord::kServiceOffset); counted != 0) {
        // The width pads with blanks, which the next line turns into zeros: count 12 and entry 0
        // give "12  1" and then "12001". The cut to one byte less than the field leaves room for a
        // terminator.
        name.Format("%d%3d", static_cast<int>(counted), entry + 1);
        name.Replace(' ', '0');
        return name.Left(static_cast<int>(InfoIndexRecord::kFileNameSize) - 1);
    }
    const CString file = record.FileName();
    // ReverseFind gives -1 when there is no separator, so a bare file name yields 0 and an empty
    // folder. Both kinds of slash are looked for and the later one wins.
    const int folderEnd = std::max(file.ReverseFind('\\'), file.ReverseFind('/')) + 1;
    // The stamps lie one after another, four bytes each, so entry 2 is read 8 bytes after the
    // first. There is no range check here; DownloadAttachment checks the entry against
    // m_attachments before it calls.
    const auto stamp = record.Get<LONG>(InfoIndexRecord::kAttachStampsOffset + 4 * static_cast<std::size_t>(entry));
    name.Format("%s%i", file.Left(folderEnd).GetString(), static_cast<int>(stamp));
    return name;
}

// The next content cache file of the run: "<n>.htm" or "<n>.mht".
CString NextBrowseCacheFile(bool mht) {
    // Shared by the browsers of the program, so that two pages shown in one run never get the same
    // number. It starts again at 0 with the next run, which writes over the files of the last.
    static int counter = 0;
    CString path;
    path.Format("%s%d.%s", GetAppPath(kPathHtml).GetString(), counter++, mht ? "mht" : "htm");
    return path;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgKxInfoDataBrowse, CZelBaseDialog)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(kListNotify, &CDlgKxInfoDataBrowse::OnListNotify)
    ON_MESSAGE(kSplitterMoved, &CDlgKxInfoDataBrowse::OnSplitterMoved)
    ON_COMM_ANSWER(&CDlgKxInfoDataBrowse::OnAnswer)
    ON_REGISTERED_MESSAGE(g_msgHtmlClickUrl, &CDlgKxInfoDataBrowse::OnClickUrl)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_TITLE_LIST, &CDlgKxInfoDataBrowse::OnColumnClick)
    ON_COMMAND(ID_ADD_FAVORITE, &CDlgKxInfoDataBrowse::OnAddFavorite)
    ON_COMMAND(ID_SAVE_AS, &CDlgKxInfoDataBrowse::OnSaveAs)
    ON_COMMAND(ID_DELETE_FAVORITE, &CDlgKxInfoDataBrowse::OnDeleteFavorite)
    ON_COMMAND(ID_FIND, &CDlgKxInfoDataBrowse::OnFind)
    ON_COMMAND(ID_UPGRADE_GRADE, &CDlgKxInfoDataBrowse::RunGradeWizard)
END_MESSAGE_MAP()

CDlgKxInfoDataBrowse::CDlgKxInfoDataBrowse(UINT nIDTemplate, CWnd* pParent)
    : CZelBaseDialog(nIDTemplate, pParent),
      m_nTemplate(nIDTemplate),
      m_nKey(plat::ObjectIdTable::Instance().Add(this)) {}

// The constructor registered this object under m_nKey. The key goes out with the requests and
// OnAnswer compares it, so the entry must not outlive the object.
CDlgKxInfoDataBrowse::~CDlgKxInfoDataBrowse() { plat::ObjectIdTable::Instance().Remove(m_nKey); }

CDlgKxInfoDataBrowse*& CDlgKxInfoDataBrowse::PopupInstance() {
    static CDlgKxInfoDataBrowse* instance = nullptr;
    return instance;
}

// The position of the record to select in the next record list, counted in the order the records
// are given and not in row order. FillRecords uses it once and sets it back to -1, which means
// none.
int& CDlgKxInfoDataBrowse::IndexToSelect() {
    static int index = -1;
    return index;
}

// The address is program-wide, so this is true for a download started by any browser, not only by
// one that asks.
bool CDlgKxInfoDataBrowse::IsDownloading() { return !BrowseDownloadAddress().IsEmpty(); }

// A parent of the right class is not enough: the pane must also be that browser's own content
// pane, so its other children give null.
CDlgKxInfoDataBrowse* CDlgKxInfoDataBrowse::OfContentPane(const CWnd* pane) {
    auto* browser = pane ? dynamic_cast<CDlgKxInfoDataBrowse*>(pane->GetParent()) : nullptr;
    return browser && browser->m_pContent == pane ? browser : nullptr;
}

BOOL CDlgKxInfoDataBrowse::CreateModeless() { return Create(m_nTemplate, m_pParentWnd); }

// Needs both panes to have windows, so OnInitDialog calls it only after the content pane is made.
BOOL CDlgKxInfoDataBrowse::PaneSplitter::Init() {
    SetOwner(&m_owner);
    SetFirst(&m_owner.m_list);
    SetSecond(m_owner.m_pContent);
    return m_owner.m_list.m_hWnd && m_owner.m_pContent && m_owner.m_pContent->m_hWnd;
}

void CDlgKxInfoDataBrowse::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_ControlEx(pDX, IDC_TITLE_LIST, m_list);
    DDX_ControlEx(pDX, IDC_CAPTION, m_caption);
}

BOOL CDlgKxInfoDataBrowse::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    if (m_nTemplate == IDD_EMBEDDED) {
        // The embedded list starts without a header; PrepareColumns takes these two styles off
        // again once a list is loaded.
        m_list.ModifyStyle(LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER, LVS_SINGLESEL);
    } else {
        ModifyStyle(0, WS_POPUP | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    }
    ReadSavedLayout();
    // Sizing the window can already bring OnSize and RecalcLayout into play. The content pane does
    // not exist yet, so RecalcLayout returns at its first check and the saved list height is not
    // used up.
    MoveWindow(m_savedLayout[kBrowseSavedX], m_savedLayout[kBrowseSavedY], m_savedLayout[kBrowseSavedCx],
               m_savedLayout[kBrowseSavedCy]);
    // The pop-up shows once its panes and titles are in (OpenInfoBrowseDialog):
    // making the content pane takes seconds, which an empty window would show.
    if (m_nTemplate == IDD_EMBEDDED) ShowWindow(SW_SHOW);
    // Paired with UnregisterPushReceiver in OnDestroy; a push must not reach a browser whose
    // window is gone.
    RegisterPushReceiver(this);

    m_list.m_nTypeBitmap = kBrowseTitleImages;
    m_list.SetListType(kBrowseListType);
    if (const ColorItem* back = GetPublicData()->GetColorItem(kBrowseListBackColourId)) {
        m_list.SetBkColor(back->GetColor());
        m_list.SetTextBkColor(back->GetColor());
    }
    if (const ColorItem* text = GetPublicData()->GetColorItem(kBrowseListTextColourId))
        m_list.SetTextColor(text->GetColor());
    if (const FontItem* font = GetPublicData()->GetFontItem(kBrowseListFontId); font && font->GetFont()) {
        // Kept for LetterSize, which has to measure with the font the rows are drawn in, or the
        // column widths and the caption height would not fit.
        m_pListFont = font->GetFont();
        const auto handle = static_cast<WPARAM>(m_pListFont->m_hObject.value);
        m_list.SendMessage(WM_SETFONT, handle, FALSE);
        m_caption.SendMessage(WM_SETFONT, handle, FALSE);
    }
    m_list.ModifyStyle(0, LVS_SHOWSELALWAYS | LVS_SINGLESEL);

    m_pContent = new CViewInfo;
    if (!m_pContent->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_CONTENT)) {
        // A null pane is the state the other methods test for. The dialog stays open with its
        // titles, but without tool bar, splitter, layout or refresh timer.
        m_pContent = nullptr;
        return TRUE;
    }
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS) ||
        !m_toolBar.LoadToolBar(IDR_TOOLBAR)) {
        return TRUE;
    }
    EnableCommand(ID_OPEN_BROWSER, FALSE);
    m_splitter.Init();
    // Makes the next RecalcLayout take the list height from the saved sizes instead of from the
    // window, which has not been laid out yet.
    m_bFirstLayout = TRUE;
    RecalcLayout();
    SetTimer(kRefreshTimer, kRefreshMs);
    return TRUE;
}

void CDlgKxInfoDataBrowse::OnDestroy() {
    KillTimer(kRefreshTimer);
    // A cancelled transfer does not report back, so the program-wide address is cleared here; left
    // set, it would keep every browser from starting another download.
    if (m_nDownload != 0) {
        plat::HttpWorkerPool::Instance().Cancel(m_nDownload);
        BrowseDownloadAddress().Empty();
    }
    UnregisterPushReceiver(this);
    // The sizes are read while the child windows still exist, which holds during WM_DESTROY
    // because a parent gets it before its children are destroyed.
    SaveLayout();
    CZelBaseDialog::OnDestroy();
}

void CDlgKxInfoDataBrowse::ReadSavedLayout() {
    for (int i = 0; i < 8; ++i)
        m_savedLayout[i] = BrowseProfileInt(kBrowseSavedSizes[i].key, kBrowseSavedSizes[i].fallback);
}

void CDlgKxInfoDataBrowse::SaveLayout() {
    CRect window;
    GetWindowRect(&window);
    WriteBrowseProfileSize(kBrowseSavedSizes[kBrowseSavedX].key, window.left);
    WriteBrowseProfileSize(kBrowseSavedSizes[kBrowseSavedY].key, window.top);
    WriteBrowseProfileSize(kBrowseSavedSizes[kBrowseSavedCx].key, window.Width());
    WriteBrowseProfileSize(kBrowseSavedSizes[kBrowseSavedCy].key, window.Height());
    if (m_list.m_hWnd) {
        CRect list;
        m_list.GetWindowRect(&list);
        WriteBrowseProfileSize(kBrowseSavedSizes[kBrowseSavedTopCx].key, list.Width());
        // With the content hidden the list fills the whole window, and saving that height would
        // leave no room for the content pane at the next start.
        if (m_bContentShown) WriteBrowseProfileSize(kBrowseSavedSizes[kBrowseSavedTopCy].key, list.Height());
    }
    if (m_pContent && m_pContent->m_hWnd) {
        CRect content;
        m_pContent->GetWindowRect(&content);
        WriteBrowseProfileSize(kBrowseSavedSizes[kBrowseSavedBottomCx].key, content.Width());
        WriteBrowseProfileSize(kBrowseSavedSizes[kBrowseSavedBottomCy].key, content.Height());
    }
}

CSize CDlgKxInfoDataBrowse::LetterSize() {
    CDC* dc = GetDC();
    // Without a device context a size of 6 by 12 stands in, so that the layout still gets usable
    // widths and heights.
    if (!dc) return CSize(6, 12);
    CFont* old = m_pListFont ? dc->SelectObject(m_pListFont) : nullptr;
    const CSize size = dc->GetTextExtent("A");
    if (old) dc->SelectObject(old);
    ReleaseDC(dc);
    return size;
}

// Places the list on top, then the caption with the tool bar at its right, then the content pane.
// The list's present height is the only record of where the divider stands, so a caller that moves
// the divider resizes the list first. With a letter 12 high, line is 18, and a list 100 high puts
// the caption at 100 and the content at 121.
void CDlgKxInfoDataBrowse::RecalcLayout() {
    if (!m_list.m_hWnd || !m_caption.m_hWnd || !m_pContent || !m_pContent->m_hWnd) return;
    if (!m_bListShown) {
        m_list.ShowWindow(SW_HIDE);
        m_caption.ShowWindow(SW_HIDE);
        // One of the two panes has to show, so hiding the list forces the content on.
        m_bContentShown = TRUE;
    } else {
        m_list.ShowWindow(SW_SHOW);
    }
    m_list.SetListType(m_bContentShown ? kBrowseListType : kBrowseListOnlyType);
    m_pContent->ShowWindow(m_bContentShown ? SW_SHOW : SW_HIDE);
    const int line = LetterSize().cy + 6;
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();
    int top = 0;
    if (m_bFirstLayout) {
        top = m_savedLayout[kBrowseSavedTopCy];
        m_bFirstLayout = FALSE;
    } else {
        CRect list;
        m_list.GetWindowRect(&list);
        top = list.Height();
    }
    if (!m_bContentShown) top = height;
    // The height is 0 after a layout without the list, as the branch below shrinks it to nothing.
    // When the list comes back, the saved or default height replaces it.
    if (top <= 0)
        top = BrowseProfileInt(kBrowseSavedSizes[kBrowseSavedTopCy].key, kBrowseSavedSizes[kBrowseSavedTopCy].fallback);
    if (m_bListShown) {
        m_list.MoveWindow(0, 0, width, top);
        m_caption.MoveWindow(0, top, width - kToolBarWidth, line + 3);
        if (m_toolBar.m_hWnd) m_toolBar.MoveWindow(width - kToolBarWidth, top, kToolBarWidth, line + 3);
        top += line + 3;
    } else {
        m_list.MoveWindow(0, 0, width, 0);
        m_caption.MoveWindow(0, 0, width - kToolBarWidth, 0);
        top = 0;
    }
    m_pContent->MoveWindow(0, top, width, height - top);
    // m_sortDescending holds one entry for each column, so its size stands for the number of
    // columns. Whoever inserts or deletes a column must keep the two in step.
    const int columns = static_cast<int>(m_sortDescending.size());
    if (m_bListShown && columns > 0) {
        // Side columns are twelve letters wide and the title takes the rest. With a width of 500,
        // letters 6 wide and three columns, room is 470, each side column 72 and the title 470 -
        // 144 = 326. In a narrow window the title never gets less than a side column.
        const int room = width - 30;
        const int side = 12 * LetterSize().cx;
        if (columns == 1) {
            m_list.SetColumnWidth(0, room);
        } else {
            for (int column = 1; column < columns; ++column) m_list.SetColumnWidth(column, side);
            m_list.SetColumnWidth(0, std::max(side, room - (columns - 1) * side));
        }
    }
    m_caption.ShowWindow(m_bContentShown && m_bListShown ? SW_SHOW : SW_HIDE);
    m_caption.Invalidate();
}

void CDlgKxInfoDataBrowse::OnSize(UINT nType, int, int) {
    if (nType == SIZE_MAXIMIZED) {
        PageFrame* page = GetActiveChildFrame();
        CWnd* frame = page ? dynamic_cast<CWnd*>(page) : nullptr;
        if (frame && frame->m_hWnd) {
            CRect rect;
            frame->GetWindowRect(&rect);
            // A maximized browser covers the active page, not the whole screen: a page at 100, 50
            // of 800 by 600 gives a window at 104, 52 of 796 by 598.
            MoveWindow(rect.left + 4, rect.top + 2, rect.Width() - 4, rect.Height() - 2);
        }
    }
    RecalcLayout();
}

// Paints only the strip behind the tool bar, right of the caption, since the panes paint their own
// areas. Returning TRUE keeps the default erase from running, which would make the panes flicker.
BOOL CDlgKxInfoDataBrowse::OnEraseBkgnd(CDC* pDC) {
    if (!m_caption.m_hWnd) return TRUE;
    CRect caption;
    m_caption.GetWindowRect(&caption);
    ScreenToClient(&caption);
    pDC->FillSolidRect(CRect(caption.right, caption.top - 1, caption.right + kToolBarWidth, caption.bottom),
                       GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

LRESULT CDlgKxInfoDataBrowse::OnSplitterMoved(WPARAM, LPARAM lParam) {
    const int offset = static_cast<int>(lParam);
    m_splitter.MoveSplitControl(&m_list, offset, 1, FALSE);
    if (m_pContent) m_splitter.MoveSplitControl(m_pContent, offset, 0, FALSE);
    // Reads the list's new height and places the caption, the tool bar and the content pane by it,
    // so the list must have been moved before this.
    RecalcLayout();
    Invalidate();
    return 0;
}

void CDlgKxInfoDataBrowse::OnMouseMove(UINT nFlags, CPoint point) { m_splitter.OnMouseMove(nFlags, &point, this); }

void CDlgKxInfoDataBrowse::OnLButtonDown(UINT nFlags, CPoint point) {
    // An embedded browser has no divider drag of its own: the press goes to the host, with the
    // point still in this window's coordinates.
    if (m_nTemplate == IDD_EMBEDDED && m_pHost) {
        m_pHost->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
        return;
    }
    m_splitter.OnLButtonDown(nFlags, &point, this);
}

void CDlgKxInfoDataBrowse::OnLButtonUp(UINT nFlags, CPoint point) { m_splitter.OnLButtonUp(nFlags, &point, this); }

// Function keys, and keys marked with kBrowseForwardedKey, belong to the page behind the browser.
// When ForwardKey finds no page or view to take the key, it returns false and the dialog handles
// the key as usual.
BOOL CDlgKxInfoDataBrowse::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN &&
        ((pMsg->wParam >= VK_F1 && pMsg->wParam <= VK_F12) || pMsg->lParam == kBrowseForwardedKey) &&
        ForwardKey(pMsg->wParam, pMsg->lParam)) {
        return TRUE;
    }
    return CZelBaseDialog::PreTranslateMessage(pMsg);
}

bool CDlgKxInfoDataBrowse::ForwardKey(WPARAM key, LPARAM flags) {
    PageFrame* page = GetActiveChildFrame();
    CFrameWnd* frame = page ? page->GetFrameWnd() : nullptr;
    if (!frame) return false;
    // F12 goes to the frame as a command and needs no page view, so it is dealt with before the
    // view is looked up.
    if (key == VK_F12) {
        frame->SendMessage(WM_COMMAND, kBrowseTradeCommand, 0);
        return true;
    }
    CWnd* view = page->GetActivePageView();
    if (!view) return false;
    frame->SetActiveWindow();
    page->SetFocusView(view);
    view->SendMessage(WM_KEYDOWN, key, flags);
    return true;
}

// Empty so that the Enter key, which a dialog turns into IDOK, does not close the browser.
void CDlgKxInfoDataBrowse::OnOK() {}

// An embedded browser leaves closing to its host. The pop-up is modeless, so it has to be
// destroyed; ending it like a modal dialog would only hide the window.
void CDlgKxInfoDataBrowse::OnCancel() {
    if (m_nTemplate == IDD_EMBEDDED) {
        if (m_pHost) m_pHost->SendMessage(WM_COMMAND, IDCANCEL, 0);
        return;
    }
    DestroyWindow();
}

// Loading.

void CDlgKxInfoDataBrowse::OpenInfo(const InfoBrowseParams& params) {
    LoadTitles(params);
    // The select record points into the caller's arrays, which go when the
    // call returns; the rows hold copies of their own.
    m_pSelectRecord = nullptr;
}

// The order matters: the old rows go first, then m_path and the select record are set, then the
// columns, the stock and the rows. The fill methods read m_path and m_pSelectRecord, and later
// requests for content, attachments and refreshes use m_path.
void CDlgKxInfoDataBrowse::LoadTitles(const InfoBrowseParams& params) {
    if (params.kind == InfoBrowseParams::kDownload) {
        // One download runs at a time in the program; a second request is dropped and the list on
        // screen stays. After a start the code goes on below, so the old list is cleared while the
        // transfer runs, and the answer comes back through OpenInfo as kDownloaded.
        if (!BrowseDownloadAddress().IsEmpty()) return;
        StartDownload(params.name);
    } else if (params.kind == InfoBrowseParams::kDownloaded) {
        FillDownloaded(params.provider);
        return;
    }
    if (IsSameList(params)) return;
    ResetList();
    // Titles of another kind are no downloaded list.
    if (m_nAccess == kAccessDownloaded) m_nAccess = kAccessNormal;
    if (params.kind != 0) m_list.SetFocus();
    if (params.kind == InfoBrowseParams::kClearOnly) return;
    m_path = {params.name, params.path, params.provider, params.ini};
    m_pSelectRecord = params.selectRecord;
    PrepareColumns(params.records);
    // A stock that was asked for but cannot be found ends the load here, with the columns ready
    // and no rows.
    if (!TakeStock(params)) return;
    CString caption = params.caption;
    if (caption.IsEmpty() && m_pStock) caption.Format("%s-信息地雷", m_pStock->GetName().GetString());
    SetWindowText(caption);
    EnableCommand(ID_ADD_FAVORITE, FALSE);
    EnableCommand(ID_FIND, FALSE);
    EnableCommand(ID_DELETE_FAVORITE, FALSE);
    bool selected = false;
    if (params.favourites) {
        FillFavourites(params.favourites, params.favouriteCount);
        selected = m_list.GetSelectedCount() > 0;
    } else if (params.records) {
        FillRecords(params);
        // Record lists have had their selection made by SortTitleList. Setting this to true keeps
        // the first row from being chosen, and its content requested, when no record was asked
        // for.
        selected = true;
    } else if (params.dayGroups) {
        FillDayGroups(*params.dayGroups);
        selected = m_list.GetSelectedCount() > 0;
    }
    if (!selected && m_list.GetItemCount() > 0) SelectRow(0);
    // A loaded list can be searched and added to the favourites, but for
    // the favourites file itself.
    if (m_list.GetItemCount() > 0) {
        EnableCommand(ID_FIND, TRUE);
        if (m_path.path.Find(kFavoritesFile) < 0) EnableCommand(ID_ADD_FAVORITE, TRUE);
    }
    SendMessage(WM_NCPAINT, 1, 0);
}

bool CDlgKxInfoDataBrowse::IsSameList(const InfoBrowseParams& params) const {
    if (params.ini.CompareNoCase("InfoTree.ini") != 0 || params.path != m_path.path ||
        params.provider != m_path.provider || !params.records || params.records->empty() ||
        m_list.GetItemCount() == 0) {
        return false;
    }
    // Rows are sorted with the latest date on top, so for records that arrive oldest first the top
    // row matches the last record given. Equal titles mean the list is already on screen, and the
    // load leaves the selection and the content alone.
    const OwnedRecord* first = RowRecord(0);
    return first && first->record.Title() == params.records->back().Title();
}

void CDlgKxInfoDataBrowse::ResetList() {
    ShowGradePage(0);
    ClearAttachments();
    // The rows go before the records, because their item data point into m_records.
    m_list.DeleteAllItems();
    m_records.clear();
    m_downloadedTexts.clear();
    ClearContent();
    SetCaptionText(CString());
}

void CDlgKxInfoDataBrowse::PrepareColumns(const std::vector<InfoIndexRecord>* records) {
    // The first record decides for the whole list whether it gets the author and source columns.
    const bool attachStyle = records && !records->empty() && IsBrowseAttachStyle(records->front());
    m_bRatingShown = FALSE;
    CString title = "标题列表" + m_strTitleSuffix;
    if (m_sortDescending.empty()) {
        CRect client;
        GetClientRect(&client);
        // The first load makes the title column; later loads only rename it. With a client width
        // of 500 and letters 6 wide it gets 500 - 144 - 30 = 326.
        m_list.InsertColumn(0, title, LVCFMT_LEFT, client.Width() - 24 * LetterSize().cx - 30);
        m_sortDescending.assign(1, 0);
    } else {
        LVCOLUMN column{};
        column.mask = LVCF_TEXT;
        column.pszText = const_cast<LPTSTR>(title.GetString());
        m_list.SetColumn(0, &column);
        // The side columns follow what is listed now.
        while (m_sortDescending.size() > 1) {
            m_list.DeleteColumn(1);
            m_sortDescending.pop_back();
        }
    }
    if (attachStyle) {
        m_list.InsertColumn(1, "作者", LVCFMT_LEFT, kBrowseSideColumnWidth);
        m_list.InsertColumn(2, "来源", LVCFMT_LEFT, kBrowseSideColumnWidth);
        m_sortDescending.assign(3, 0);
    }
    m_list.ModifyStyle(LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER, 0);
}

bool CDlgKxInfoDataBrowse::TakeStock(const InfoBrowseParams& params) {
    m_pStock = nullptr;
    // Without a stock code, or without an active page, the load goes on with m_pStock null;
    // requests then carry no stock.
    if (!params.stock || !GetActiveChildFrame()) return true;
    m_pStock = FindStockByCode(params.stock, FALSE);
    return m_pStock != nullptr;
}

// Each record is allocated on its own, so its address stays the same when m_records grows. The
// rows and m_pSelectRecord depend on that.
CDlgKxInfoDataBrowse::OwnedRecord* CDlgKxInfoDataBrowse::Own(const InfoIndexRecord& record) {
    auto owned = std::make_unique<OwnedRecord>();
    owned->record = record;
    m_records.push_back(std::move(owned));
    return m_records.back().get();
}

// Appends the row and stores the address of the inner record as item data. RowRecord and
// ChooseNormal cast that same address back to OwnedRecord, so the record must remain its first
// member.
int CDlgKxInfoDataBrowse::InsertRow(const CString& text, int image, const OwnedRecord* record) {
    const int row = m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, m_list.GetItemCount(), text, 0, 0, image,
                                      reinterpret_cast<LPARAM>(&record->record));
    if (row < 0) LogBrowseLoadFailure(__LINE__, "插入失败");
    return row;
}

void CDlgKxInfoDataBrowse::SelectRow(int row) {
    m_list.EnsureVisible(row, FALSE);
    // The mark is set before the state, because ChooseNormal reads the chosen row from the mark; a
    // choice reported by the state change must find the new row there.
    m_list.SetSelectionMark(row);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Each row keeps its own path entry and stock code, since favourites can come from different
// lists. Only for the favourites file itself is deleting turned on.
void CDlgKxInfoDataBrowse::FillFavourites(const InfoFavRecord* favourites, int count) {
    if (m_path.path.Find(kFavoritesFile) >= 0) {
        EnableCommand(ID_ADD_FAVORITE, FALSE);
        EnableCommand(ID_DELETE_FAVORITE, TRUE);
    }
    for (int i = 0; i < count; ++i) {
        const InfoFavRecord& favourite = favourites[i];
        const InfoIndexRecord& record = favourite.record;
        auto owned = std::make_unique<OwnedRecord>(favourite);
        m_records.push_back(std::move(owned));
        const int row = InsertRow(BrowseDatedTitle(record.Date(), record.Time(), record.Title()), kBrowseFavouriteImage,
                                  m_records.back().get());
        if (row < 0) break;
        if (&record == m_pSelectRecord) SelectRow(row);
    }
}

void CDlgKxInfoDataBrowse::FillRecords(const InfoBrowseParams& params) {
    const std::vector<InfoIndexRecord>& records = *params.records;
    // A list under this name starts with its first record selected, whatever record the caller
    // named.
    if (params.name.CompareNoCase(kBrowseSpecialKeyFormat) == 0 && !records.empty()) m_pSelectRecord = &records.front();
    const CUserRights& rights = GetUserRights();
    bool firstRestricted = true;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (rights.IsEnabled() && IsBrowseAttachRecord(records[i])) {
            // The first record with attachments decides once whether the list gets the rating
            // column, before the rights check, so it counts even if it is not listed itself.
            if (std::exchange(firstRestricted, false)) AddRatingColumn(records[i], rights);
            if (!IsBrowseRecordAllowed(records[i], rights)) continue;
        }
        const OwnedRecord* owned = Own(records[i]);
        // Moves the selection from the caller's record to the copy, whose address the rows carry;
        // SortTitleList compares addresses to find the row to select.
        if (IndexToSelect() == static_cast<int>(i) || &records[i] == m_pSelectRecord) m_pSelectRecord = &owned->record;
    }
    IndexToSelect() = -1;
    // Builds the rows, as the loop above only filled m_records. Column 0 in descending order puts
    // the latest date on top.
    SortTitleList(0, TRUE, FALSE);
    RecalcLayout();
}

void CDlgKxInfoDataBrowse::AddRatingColumn(const InfoIndexRecord& first, const CUserRights& rights) {
    // Called after PrepareColumns has made the author and source columns, so that index 3 is the
    // next free one.
    if (first.Get<LONG>(InfoIndexRecord::kDepartmentOffset) == kBrowseOpenToAll || !BrowseRightsAskRatings(rights)) return;
    m_list.InsertColumn(kBrowseRatingColumn, "星级", LVCFMT_LEFT, kBrowseRatingWidth);
    m_sortDescending.resize(kBrowseRatingColumn + 1, 0);
    m_bRatingShown = TRUE;
}

void CDlgKxInfoDataBrowse::FillDayGroups(InfoDateGroupList& groups) {
    // Puts the newest day on top by sorting the caller's own groups in place. Records within a
    // day, and groups of the same date, keep their order.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const InfoDateGroup& a, const InfoDateGroup& b) { return a.date > b.date; });
    for (const InfoDateGroup& group : groups) {
        for (const InfoIndexRecord& record : group.records) {
            const OwnedRecord* owned = Own(record);
            const int row = InsertRow(BrowseDatedTitle(group.date, record.Time(), record.Title()), 0, owned);
            if (row < 0) return;
            if (&record == m_pSelectRecord) SelectRow(row);
        }
    }
}

int CDlgKxInfoDataBrowse::ReadMarkImageOf(const InfoIndexRecord& record, LONG today) const {
    return IsBrowseAttachStyle(record) ? ReadMarkImage(record, m_readMarks, today) : 0;
}

// Rebuilds the whole list in a new order. The sort moves the owning pointers and not the records,
// so the record to reselect is still found by its address afterwards. Equal texts keep their
// former order.
void CDlgKxInfoDataBrowse::SortTitleList(int column, BOOL descending, BOOL ignoreSelection) {
    const InfoIndexRecord* reselect = nullptr;
    if (!ignoreSelection) {
        // A record named by the load goes before the row the user had marked. It is cleared below,
        // so a later click on a column header keeps the user's own row.
        if (m_pSelectRecord) {
            reselect = m_pSelectRecord;
        } else if (const int mark = m_list.GetSelectionMark(); mark >= 0) {
            reselect = reinterpret_cast<const InfoIndexRecord*>(m_list.GetItemData(mark));
        }
    }
    m_pSelectRecord = nullptr;
    std::vector<std::pair<CString, std::unique_ptr<OwnedRecord>>> items;
    // This empties the pointers in m_records, so from here until the rows are built again the
    // records are held by items alone.
    for (auto& owned : m_records) items.emplace_back(BrowseSortText(owned->record, column), std::move(owned));
    std::stable_sort(items.begin(), items.end(), [descending](const auto& a, const auto& b) {
        const int order = std::strcmp(a.first.GetString(), b.first.GetString());
        return descending ? order > 0 : order < 0;
    });
    m_list.DeleteAllItems();
    m_records.clear();
    m_list.SetRedraw(FALSE);
    const LONG today = GetTodayDate();
    if (!items.empty() && IsBrowseAttachStyle(items.front().second->record)) {
        // The read marks are loaded before the rows are made, since ReadMarkImageOf looks them up
        // for each row's image.
        LoadInfoCacheFile(m_readMarks, InfoRecordId(items.front().second->record), CString());
    }
    for (auto& [text, owned] : items) {
        // Still valid after the move on the next line, because moving the pointer leaves the
        // record where it is.
        const InfoIndexRecord& record = owned->record;
        m_records.push_back(std::move(owned));
        const int row = InsertRow(FormatInfoDateTime(record), ReadMarkImageOf(record, today), m_records.back().get());
        if (row < 0) break;
        if (IsBrowseAttachStyle(record)) {
            m_list.SetItemText(row, 1, record.Author());
            m_list.SetItemText(row, 2, BrowseRecordText(record, InfoIndexRecord::kSourceOffset, InfoIndexRecord::kSourceSize));
        }
        if (m_bRatingShown && BrowseRightsAskRatings(GetUserRights())) {
            m_list.SetItemText(row, kBrowseRatingColumn, BrowseRatingLabel(record));
        }
        if (&record == reselect) SelectRow(row);
    }
    m_list.SetRedraw(TRUE);
    FocusListWhenActive();
}

void CDlgKxInfoDataBrowse::FocusListWhenActive() {
    // Takes the focus only while this browser's top window is the active one, so a list that loads
    // in the background does not pull the keyboard away from another window.
    if (::GetActiveWindow() == ::GetAncestor(m_hWnd, GA_ROOT)) m_list.SetFocus();
}

void CDlgKxInfoDataBrowse::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* notice = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    const int last = static_cast<int>(m_sortDescending.size()) - 1;
    const int column = std::clamp(notice->iSubItem, 0, std::max(last, 0));
    // The stored flag is the direction for this click, and the flag is then turned over for the
    // next. After a load the list is in descending order with all flags 0, so the first click on
    // the title column sorts ascending and the second descending. Clicking another column clears
    // the rest, so each column starts ascending.
    const BYTE descending = m_sortDescending.empty() ? 0 : m_sortDescending[column];
    std::fill(m_sortDescending.begin(), m_sortDescending.end(), 0);
    if (!m_sortDescending.empty()) m_sortDescending[column] = descending ? 0 : 1;
    SortTitleList(column, descending, FALSE);
    *pResult = 0;
}

// The downloaded list.

void CDlgKxInfoDataBrowse::StartDownload(const CString& address) {
    BrowseDownloadAddress() = address;
    plat::HttpRequest request;
    request.url = address.GetString();
    request.followRedirects = true;
    // The callback holds the window handle and not this, and finds the browser again through it,
    // so it never uses a pointer to a deleted browser.
    const HWND owner = m_hWnd;
    // Reported only while the browser lives; it cancels the transfer when
    // it goes.
    m_nDownload = plat::HttpWorkerPool::Instance().Start(
        std::move(request), owner, {}, [owner, address](const plat::HttpResult& result) {
            // Cleared before any check, so that a failed or unwanted transfer also frees the way
            // for the next one.
            BrowseDownloadAddress().Empty();
            auto* browser = dynamic_cast<CDlgKxInfoDataBrowse*>(CWnd::FromHandlePermanent(owner));
            if (!browser) return;
            // The transfer is over; left set, the number would make OnDestroy cancel it and clear
            // the address of a download that another browser may have started since.
            browser->m_nDownload = 0;
            if (!result.Succeeded() || result.status != 200) return;
            InfoBrowseParams params;
            params.kind = InfoBrowseParams::kDownloaded;
            params.name = address;
            params.provider = result.body.c_str();
            browser->OpenInfo(params);
        });
    if (m_nDownload == 0) BrowseDownloadAddress().Empty();
}

void CDlgKxInfoDataBrowse::FillDownloaded(const CString& text) {
    m_list.DeleteAllItems();
    m_records.clear();
    m_downloadedTexts.clear();
    m_nAccess = kAccessDownloaded;
    for (DownloadedInfoItem& item : ParseDownloadedInfoList(text)) {
        const OwnedRecord* owned = Own(item.record);
        // Texts are added in step with the records, so text n belongs to record n;
        // ChooseDownloaded takes its text by position.
        m_downloadedTexts.push_back(std::move(item.content));
        const InfoIndexRecord& record = owned->record;
        CString text;
        text.Format("%04d年%02d月%02d日 %02d:%02d:%02d   %s", record.Date() / 10000, record.Date() / 100 % 100,
                    record.Date() % 100, record.Time() / 10000, record.Time() / 100 % 100, record.Time() % 100,
                    record.Title().GetString());
        if (InsertRow(text, 0, owned) < 0) break;
    }
    if (m_list.GetItemCount() > 0) SelectRow(0);
}

// Choosing an item.

LRESULT CDlgKxInfoDataBrowse::OnListNotify(WPARAM wParam, LPARAM lParam) {
    if (wParam == kListPressNotice) {
        if (m_nTemplate == IDD_EMBEDDED && m_pHost) m_pHost->SendMessage(kListNotify, wParam, lParam);
        return 0;
    }
    // A question and not a choice: whoever sends the embedded template's number gets this
    // browser's template back. Other values carry a record in lParam.
    if (wParam == IDD_EMBEDDED) return m_nTemplate;
    OnItemChosen(reinterpret_cast<const InfoIndexRecord*>(lParam));
    return 0;
}

void CDlgKxInfoDataBrowse::OnItemChosen(const InfoIndexRecord* record) {
    if (m_nAccess == kAccessDownloaded) {
        ChooseDownloaded(record);
        return;
    }
    // With too low a grade, both panes showing brings up the grade page, and a list alone asks in
    // a message box. A browser that shows only the content is let through to ChooseNormal.
    if (m_nAccess == kAccessGradeLow && !(m_bContentShown && !m_bListShown)) {
        if (m_bContentShown) {
            ShowGradePage(1);
        } else if (::MessageBox(m_hWnd, "您的级别不够看该资讯，是否马上提升你的级别？", "提示",
                                MB_YESNO | MB_ICONQUESTION) == IDYES) {
            if (PageFrame* page = GetActiveChildFrame()) {
                if (CWnd* frame = dynamic_cast<CWnd*>(page))
                    frame->PostMessage(g_msgGetZelMain, g_msgGetZelMain + 108, 38);
            }
        }
        return;
    }
    ChooseNormal(record);
}

void CDlgKxInfoDataBrowse::ChooseDownloaded(const InfoIndexRecord* record) {
    if (!record) return;
    // In a downloaded record the last byte is the position of its text, so it can reach 255 at
    // most. In other records TakeContent reads the same byte as the mark of an .mht page.
    const std::size_t position = record->bytes[InfoIndexRecord::kSize - 1];
    if (position >= m_downloadedTexts.size()) return;
    SetCaptionText("  " + record->Title());
    ShowContentText(m_downloadedTexts[position]);
}

void CDlgKxInfoDataBrowse::ChooseNormal(const InfoIndexRecord* record) {
    // The old content and attachments go first, even when nothing valid was chosen, so a late link
    // or answer does not work with the attachments of the item before.
    ClearContent();
    ClearAttachments();
    const int image = record ? RowImage(m_list.GetSelectionMark()) : -1;
    if (image < 0) return;
    const auto* owned = reinterpret_cast<const OwnedRecord*>(record);
    const RowSource source = SourceOf(*owned, image == kBrowseFavouriteImage);
    if (image != kBrowseFavouriteImage && IsBrowseAttachRecord(*record)) {
        // A copy, because the attachments may be asked for long after the choice, when the list
        // and its records have been replaced.
        m_pAttachSource = std::make_unique<InfoIndexRecord>(*record);
        MarkRead(*record);
        // The consulting service hears which item its user opened.
        if (GetUserRights().IsEnabled()) GetFrameServices().sendInfoIndexQuery(*record, m_hWnd);
    }
    SetCaptionText("  " + record->Title().Left(kBrowseCaptionTitleLimit));
    RequestContent(*record, source.entry, source.code);
}

int CDlgKxInfoDataBrowse::RowImage(int row) const {
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return row >= 0 && m_list.GetItem(&item) ? item.iImage : -1;
}

// A favourite brings its own path entry and stock code, other rows use those of the loaded list.
// The code returned is a pointer into the record or the stock, so it is good only as long as they
// are.
CDlgKxInfoDataBrowse::RowSource CDlgKxInfoDataBrowse::SourceOf(const OwnedRecord& owned, bool favourite) const {
    if (!favourite) return {m_path, m_pStock ? &m_pStock->code : nullptr};
    const std::string entry(FixedTextView(owned.pathEntry, InfoFavRecord::kPathEntrySize));
    const InfoPathFields fields = SplitInfoPath(CString(entry.c_str()));
    return {{fields.keyFormat, fields.provider, fields.pathKey, fields.pathFile}, &owned.code};
}

void CDlgKxInfoDataBrowse::MarkRead(const InfoIndexRecord& record) {
    const CString mark = FormatInfoDateTime(record);
    // An item already marked is not written to the cache list a second time. The key is the same
    // date and title text that the row shows.
    if (m_readMarks.count(mark.GetString()) == 0) {
        AddToInfoCacheList(mark, InfoRecordId(record), CString());
        m_readMarks.emplace(mark.GetString(), InfoRecordId(record));
    }
    // Items dated before today get another read image than those of today. The row is found by the
    // address of its record, so another row with the same title is not touched.
    const int image = record.Date() < GetTodayDate() ? 5 : 3;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (reinterpret_cast<const InfoIndexRecord*>(m_list.GetItemData(row)) != &record) continue;
        m_list.SetItem(row, 0, LVIF_IMAGE, nullptr, image, 0, 0, 0);
    }
}

void CDlgKxInfoDataBrowse::RequestContent(const InfoIndexRecord& record, const PathEntry& entry,
                                          const StockCode* code) {
    int length = 0;
    const std::string request = BuildInfoRequest(code, NextRequestIndex(0), &length, kPacketInfoContent,
                                                 entry.name, m_nKey, &record, entry.path, entry.provider, entry.ini);
    PageFrame* page = GetActiveChildFrame();
    if (page && length > 0 && !request.empty()) page->SendCommRequest(request.data(), length, 1, 1);
}

void CDlgKxInfoDataBrowse::ClearAttachments() {
    m_pAttachSource.reset();
    m_attachments.clear();
}

// Answers and content.

int CDlgKxInfoDataBrowse::OnAnswer(const PacketReader& answer) {
    // Answers to other browsers carry other keys and are passed over here.
    if (!answer.IsCurrent() || answer.Key() != m_nKey) return 0;
    const DWORD dataLength = answer.Get<DWORD>(infolayout::kAnswerDataLength);
    // The length comes from the packet itself, so it is checked against what the packet holds
    // before the data is sliced out.
    if (!answer.Holds(infolayout::kAnswerData, dataLength)) return 0;
    const BYTE* data = answer.Slice(infolayout::kAnswerData, dataLength).Data();
    switch (answer.Type()) {
    case kPacketInfoBrowserContent:
        // The index was set by DownloadAttachment, but choosing another item clears m_attachments
        // in between, so it is checked again before use.
        if (m_nAttachIndex >= 0 && m_nAttachIndex < static_cast<int>(m_attachments.size())) {
            SaveAttachmentToTemp(data, dataLength, AttachmentExtension(m_attachments[m_nAttachIndex]->Name()));
        }
        break;
    case kPacketInfoContent:
        if (m_pContent) TakeContent(data, static_cast<LONG>(dataLength));
        break;
    default: break;
    }
    return 0;
}

void CDlgKxInfoDataBrowse::TakeContent(const BYTE* data, LONG length) {
    CString text;
    SplitInfoContent(m_pAttachSource.get(), data, length, text, m_attachments, nullptr, nullptr);
    // In a list without content pane, choosing an item serves to fetch its first attachment. This
    // needs m_attachments, which the split above has just filled.
    if (!m_bContentShown) {
        DownloadAttachment(0);
        return;
    }
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        // Of the selected rows only the one with the focus decides how the text is shown; with no
        // such row the answer is dropped.
        if ((m_list.GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED) == 0) continue;
        const auto* record = reinterpret_cast<const InfoIndexRecord*>(m_list.GetItemData(row));
        if (record && IsBrowseAttachRecord(*record)) {
            const CString path = NextBrowseCacheFile(record->bytes[InfoIndexRecord::kSize - 1] == kBrowseMhtRecord);
            if (WriteBrowseFile(path, text)) ShowContentFile(path, text);
        } else {
            ShowContentText(text);
        }
        return;
    }
}

void CDlgKxInfoDataBrowse::ShowContentFile(const CString& path, const CString& text) {
    m_contentText = text;
    m_bContentHtml = TRUE;
    if (m_pContent) m_pContent->ShowUrl(path, 0);
}

void CDlgKxInfoDataBrowse::ShowContentText(const CString& shown) {
    CString text = shown;
    text.TrimLeft();
    m_contentText = text;
    m_bContentHtml = FALSE;
    if (!m_pContent) return;
    m_pContent->WriteInfoHtml(text, -1, nullptr);
    // The pane decides while writing whether the text is HTML, so it is asked afterwards.
    // SaveContent chooses between .htm and .txt by this flag.
    m_bContentHtml = m_pContent->GetHtmlMode() == 1;
}

void CDlgKxInfoDataBrowse::SetCaptionText(const CString& text) {
    if (!m_caption.m_hWnd) return;
    m_caption.SetWindowText(text);
    m_caption.Invalidate();
}

// Flag 0 clears the pane, any other value shows the page that offers a higher grade. The page is
// written to a file first because the pane shows it by path; if that fails, the content stays as
// it was.
void CDlgKxInfoDataBrowse::ShowGradePage(int flag) {
    if (flag == 0) {
        ClearContent();
        RecalcLayout();
        return;
    }
    const CString path = GetAppPath(kPathHtml) + "UpdateGradeTip.htm";
    const CString page = BuildInfoGradePage(ReadInfoGradeTemplate());
    if (!WriteBrowseFile(path, page)) return;
    ShowContentFile(path, page);
    RecalcLayout();
}

// Links of the content pane.

LRESULT CDlgKxInfoDataBrowse::OnClickUrl(WPARAM wParam, LPARAM lParam) {
    // Returns 1 for a link handled here and 0 for one that is not the browser's own.
    if (wParam != 0 || lParam == 0) return 0;
    CString address = reinterpret_cast<LPCTSTR>(lParam);
    if (address.IsEmpty()) return 0;
    address.MakeUpper();
    std::vector<CString> parts;
    if (const int at = address.Find(kBrowseAttachKeyword); at >= 0) {
        // "KXINFOATTATCH&2" splits into the keyword and "2", which asks for attachment 2. A link
        // without a number is still reported as handled, but starts nothing.
        if (SplitString(address.Mid(at), "&", parts) >= 2) DownloadAttachment(std::atoi(parts[1]));
        return 1;
    }
    // 马上升级 runs the browser's own upgrade command.
    if (address.Find(kGradeUpgradeKeyword) >= 0) {
        SendMessage(WM_COMMAND, ID_UPGRADE_GRADE, 0);
        return 1;
    }
    const int reservation = address.Find(kBrowseReservationKeyword);
    if (reservation < 0) return 0;
    // The column number after the keyword is the dialog's to keep; it
    // opens on its reservation page.
    if (SplitString(address.Mid(reservation), "&", parts) >= 2) {
        RunNamedDialog(ClassRole::kInfoReservation, this, kBrowseReservationPage);
    }
    return 1;
}

void CDlgKxInfoDataBrowse::RunGradeWizard() { RunNamedDialog(ClassRole::kUserGrade, nullptr); }

int CDlgKxInfoDataBrowse::DownloadAttachment(int number) {
    if (!m_pAttachSource) return 0;
    // A copy, since the file name is replaced below and m_pAttachSource must keep the original for
    // the next attachment.
    InfoIndexRecord requested = *m_pAttachSource;
    int entry = number;
    if (requested.Get<LONG>(InfoIndexRecord::kServiceOffset) != 0) {
        // Counted items number their attachments from 1 and the others from 0: number 3 means
        // entry 2 here, but entry 3 for an item without a count. Both 0 and 1 give the first
        // entry, so the call with 0 from TakeContent works for either kind.
        entry = number <= 1 ? 0 : number - 1;
    } else if (number >= requested.GetAttachCount()) {
        return 0;
    }
    if (entry < 0 || entry >= static_cast<int>(m_attachments.size())) return 0;
    const CString displayName = m_attachments[entry]->Name();
    m_nAttachIndex = entry;
    // The server files the attachment under a name of its own, which the
    // request asks for in place of the item's content file.
    const CString fileName = BrowseAttachmentFileName(requested, entry);
    requested.SetFileName(std::string_view(fileName.GetString(), static_cast<std::size_t>(fileName.GetLength())));
    // The dialog is made before the request because its key goes into it, which directs the answer
    // to the dialog. If no request can be built, the dialog is discarded again.
    CDlgDownloadAttachFile* dialog = CDlgDownloadAttachFile::Replace(CDlgDownloadAttachFile::IDD_ATTACHMENT);
    int length = 0;
    std::string request = BuildInfoRequest(m_pStock ? &m_pStock->code : nullptr, GetCurrentRequestIndex(), &length,
                                           kPacketInfoBrowserContent, m_path.name, dialog->RequestKey(),
                                           &requested, m_path.path, m_path.provider, m_path.ini);
    if (length <= 0 || request.empty()) {
        dialog->Discard();
        return 0;
    }
    return dialog->Start("下载附件", "附件名称", displayName, std::move(request));
}

// Timer and tool bar.

void CDlgKxInfoDataBrowse::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kRefreshTimer || IsIconic()) return;
    // Lists from secrettree.ini are refreshed with a packet type of their own; the comparison
    // ignores case.
    const WORD type =
        m_path.ini.CompareNoCase("secrettree.ini") == 0 ? kPacketInfoPrivateIndex : kPacketInfoIndex;
    int length = 0;
    const std::string built =
        BuildInfoRequest(m_pStock ? &m_pStock->code : nullptr, NextRequestIndex(1), &length, type,
                         kBrowseSpecialKeyFormat, m_nKey, nullptr, m_path.path, m_path.provider, m_path.ini);
    // The header is read from these bytes below, so anything shorter than a header is not sent.
    if (length <= 0 || built.size() < sizeof(RequestHeader)) return;
    // The option 1 marks a refresh.
    PacketWriter request;
    request.Bytes(built);
    RequestHeader header = request.Header();
    header.option = 1;
    request.SetHeader(header);
    if (PageFrame* page = GetActiveChildFrame()) page->SendCommRequest(request.Data().data(), length, 5, 0);
}

// Does nothing without a tool bar or for a button it does not have, so callers need not ask first.
// Only the disabled bit changes; the button's other styles stay.
void CDlgKxInfoDataBrowse::EnableCommand(UINT id, BOOL enable) {
    if (!m_toolBar.m_hWnd) return;
    const int index = m_toolBar.CommandToIndex(id);
    if (index < 0) return;
    const UINT style = m_toolBar.GetButtonStyle(index);
    m_toolBar.SetButtonStyle(index, enable ? style & ~TBBS_DISABLED : style | TBBS_DISABLED);
}

// Gives the rows in ascending order, which DeleteFavourites relies on, and leaves out rows without
// a record.
std::vector<int> CDlgKxInfoDataBrowse::SelectedRows() const {
    std::vector<int> rows;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        if (m_list.GetItemData(row) != 0) rows.push_back(row);
    }
    return rows;
}

const CDlgKxInfoDataBrowse::OwnedRecord* CDlgKxInfoDataBrowse::RowRecord(int row) const {
    return reinterpret_cast<const OwnedRecord*>(m_list.GetItemData(row));
}

void CDlgKxInfoDataBrowse::OnAddFavorite() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    const CString file = GetFavoritesFolder(nullptr) + kFavoritesFile;
    for (const int row : rows) {
        const OwnedRecord* owned = RowRecord(row);
        // A favourite that is added again keeps the source it was first taken from; other rows get
        // the path and stock of the list on screen.
        const RowSource source = SourceOf(*owned, RowImage(row) == kBrowseFavouriteImage);
        AddToFavorites(&owned->record, source.code, source.entry.name, source.entry.path, source.entry.provider,
                       source.entry.ini, file);
    }
    ::MessageBox(m_hWnd, "成功加入资讯收藏夹!", "", MB_OK);
    // The favourites file joins "我的收藏" of the main frame's left bar.
    const CString title = InfoFileTitle(kFavoritesFile);
    AddToMyInfoTree("我的收藏", title, CNewsTreeCtrl::kRecordFile, file, FALSE);
    const InfoTreeItem item{"我的收藏", title, CNewsTreeCtrl::kRecordFile, file, 1};
    SendFavouritesOperations(dynamic_cast<CWnd*>(GetActiveChildFrame()), m_hWnd, InfoModuleOperation::kTreeItemData,
                             &item);
}

void CDlgKxInfoDataBrowse::OnFind() { CDlgInfoSearch::Open(this); }

void CDlgKxInfoDataBrowse::OnSaveAs() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) return;
    if (m_nTemplate == IDD_EMBEDDED) {
        ::MessageBox(m_hWnd, "无权保存。", "", MB_OK);
        return;
    }
    // The title of the first selected row is proposed as the file name, so characters a file name
    // may not hold are replaced by '-'.
    CString name = RowRecord(rows.front())->record.Title();
    MakeValidFileName(name, '-');
    CZelFileDialogBase dialog(FALSE, nullptr, name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, this);
    if (dialog.DoModal() != IDOK) return;
    SaveContent(dialog.GetPathName());
}

// The extension is put behind whatever name was chosen and follows the content shown last.
void CDlgKxInfoDataBrowse::SaveContent(const CString& path) const {
    const CString file = path + (m_bContentHtml ? ".htm" : ".txt");
    plat::ReplaceFileContents(file.GetString(), std::string_view(m_contentText.GetString(), m_contentText.GetLength()));
}

void CDlgKxInfoDataBrowse::OnDeleteFavorite() {
    // The file is rewritten as favourite records: only the favourites file
    // may be, whatever state the button was left in.
    if (SelectedRows().empty() || m_path.path.Find(kFavoritesFile) < 0) return;
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    menu.AppendMenu(MF_STRING, kBrowseDeleteSelected, "删除选中");
    menu.AppendMenu(MF_STRING, kBrowseDeleteAll, "删除所有数据");
    POINT cursor{};
    GetCursorPos(&cursor);
    // Closing the menu without a choice returns 0, and DeleteFavourites then changes nothing.
    const int choice = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, cursor.x, cursor.y, this);
    if (choice == kBrowseDeleteAll &&
        ::MessageBox(m_hWnd, "是否清空所有数据?", "", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES) {
        return;
    }
    DeleteFavourites(choice);
}

void CDlgKxInfoDataBrowse::DeleteFavourites(int choice) {
    if (choice == kBrowseDeleteSelected) {
        // The file is rewritten from the rows that stay, in the order shown, each as the raw bytes
        // of its whole record. The layout of OwnedRecord is therefore the file format, and a
        // change to it would make existing files unreadable.
        std::string kept;
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            if ((m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0) continue;
            if (const OwnedRecord* owned = RowRecord(row))
                kept.append(reinterpret_cast<const char*>(owned), sizeof *owned);
        }
        plat::ReplaceFileContents(m_path.path.GetString(), kept);
        const std::vector<int> rows = SelectedRows();
        // Deletes from the last row backwards, since a deletion moves the rows behind it: for rows
        // 1 and 3, row 3 goes first and row 1 keeps its number.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) m_list.DeleteItem(*row);
    } else if (choice == kBrowseDeleteAll) {
        RemoveOrEmptyFile(m_path.path, TRUE);
        m_list.DeleteAllItems();
    } else {
        return;
    }
    // The content shown may belong to a deleted item, so pane and caption are cleared before the
    // row that now has the focus is selected.
    ClearContent();
    SetCaptionText(CString());
    if (const int focused = m_list.GetNextItem(-1, LVNI_FOCUSED); focused >= 0) SelectRow(focused);
}
