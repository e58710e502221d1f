/*
 * Lists information titles in one list control that fills the page, and opens the chosen title in
 * a separate CViewInfo page. The titles come from a caller of OpenInfoList or from the page's own
 * request: BuildRegionRequests asks for the F10 index of the stock, OnCommReport hands the answer
 * to OnAnswer, and that feeds OpenInfoList. A row's item data points to a byte copy held in
 * m_records, and its image number says how to read the bytes: 0 means an InfoIndexRecord,
 * kFavouriteImage an InfoFavRecord. Opening a row stores that pointer in m_pOpenTitle, and Refresh
 * builds the content request from it. Selected rows can also be added to the favourites or deleted
 * from the list's file.
 */
#include "info/CViewInfoIndex.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "comm/MainIndexCodeApi.h"
#include "comm/CStockInfo.h"
#include "comm/CommAnswerEntries.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "disk/info/InfoFavoritesApi.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoIndexApi.h"
#include "disk/info/InfoRequestApi.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ColorItem.h"
#include "foundation/FontItem.h"
#include "foundation/RunLog.h"
#include "info/CViewInfo.h"
#include "info/InfoHtmlDocument.h"
#include "info/InfoModuleApi.h"
#include "info/InfoModuleOperation.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CHeaderCtrl.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

IMPLEMENT_DYNCREATE(CViewInfoIndex, CViewCutPage)
REGISTER_CLASS_ROLE(CViewInfoIndex, ClassRole::kInfoIndexView);

// WM_CREATE and WM_SIZE go to handlers under names of their own, so these must do the base page's
// part themselves, through OnCreateView and OnSizeLayout.
BEGIN_MESSAGE_MAP(CViewInfoIndex, CViewCutPage)
    JS_WM_ENTRY(WM_CREATE, CreateInt, int (ThisClass::*)(LPCREATESTRUCT), OnCreateIndex)
    JS_WM_ENTRY(WM_SIZE, Size, void (ThisClass::*)(UINT, int, int), OnSizeIndex)
    ON_WM_DESTROY()
    ON_MESSAGE(kListNotify, &CViewInfoIndex::OnListOpen)
    ON_REGISTERED_MESSAGE(g_msgInfoModuleOperate, &CViewInfoIndex::OnModuleOperate)
    ON_COMM_REPORT(&CViewInfoIndex::OnCommReport)
    ON_COMMAND(kAddFavouritesCommand, &CViewInfoIndex::OnAddFavourites)
    ON_COMMAND(kDeleteCommand, &CViewInfoIndex::OnDeleteSelected)
    ON_COMMAND(kSelectAllCommand, &CViewInfoIndex::OnSelectAll)
    ON_UPDATE_COMMAND_UI(kAddFavouritesCommand, &CViewInfoIndex::OnUpdateSelectionCommand)
    ON_UPDATE_COMMAND_UI(kDeleteCommand, &CViewInfoIndex::OnUpdateSelectionCommand)
END_MESSAGE_MAP()

namespace {

constexpr int kIndexTitleFontId = 2014;
constexpr int kIndexGetPageLine = 757;
constexpr char kIndexLogFile[] = "ViewInfoIndex";
// Passed on unexpanded, with its %s. OnAnswer also stores it as the list's entry name, from which
// Refresh later takes the key format of an index row's content request.
constexpr char kIndexF10KeyFormat[] = "%sF10资讯路径";
constexpr char kIndexPathFile[] = "infopath.ini";
// The information server's trees are sent on its channel too.
constexpr UINT kIndexInfoServerFlags = 5;
constexpr UINT kIndexNormalFlags = 1;

// Other values, such as the '-' of OnModuleOperate, are no markers and leave the earlier choice in
// m_cLocalRead standing.
bool IsLocalReadMarker(BYTE kind) { return kind == 'Y' || kind == 'N' || kind == 'y' || kind == 'n'; }

// A missing font setting falls back to the stock GUI font, which belongs to the system and must
// not be deleted.
HFONT IndexFontHandle(int id) {
    const FontItem* font = GetPublicData()->GetFontItem(id);
    return font && font->GetFont() ? static_cast<HFONT>(font->GetFont()->GetSafeHandle())
                                   : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// Null also when the frame object exists but its window does not, so callers may send messages to
// any result that is not null.
CWnd* IndexFrameWindow() {
    auto* frame = dynamic_cast<CWnd*>(GetActiveChildFrame());
    return frame && ::IsWindow(frame->m_hWnd) ? frame : nullptr;
}

}  // namespace

CViewInfoIndex::CViewInfoIndex() = default;

CViewInfoIndex::~CViewInfoIndex() = default;

int CViewInfoIndex::OnCreateIndex(LPCREATESTRUCT lpCreateStruct) {
    if (OnCreateView(lpCreateStruct) == -1) return -1;
    CreateTitleList();
    return 0;
}

void CViewInfoIndex::CreateTitleList() {
    // A second call keeps the existing list. When creation fails the page lives on without one,
    // which is why the layout, the settings and OpenInfoList test m_hWnd first.
    if (m_list.m_hWnd) return;
    // The 10 by 10 size is only a start; PlaceTitleList gives the list its real place on WM_SIZE.
    if (!m_list.Create(kTitleListStyle, CRect(0, 0, 10, 10), this, kTitleListId)) return;
    m_list.SetListType(kTitleListType);
    ApplyDisplaySettings();
}

void CViewInfoIndex::ApplyDisplaySettings() {
    if (!m_list.m_hWnd) return;
    CPublicData* settings = GetPublicData();
    if (const ColorItem* back = settings->GetColorItem(kInfoBackColourId)) {
        m_list.SetBkColor(back->GetColor());
        m_list.SetTextBkColor(back->GetColor());
    }
    if (const ColorItem* text = settings->GetColorItem(kInfoTextColourId)) m_list.SetTextColor(text->GetColor());
    m_list.SendMessage(WM_SETFONT, static_cast<WPARAM>(IndexFontHandle(kInfoFontId).value), TRUE);
    if (CHeaderCtrl* header = m_list.GetHeaderCtrl()) {
        header->SendMessage(WM_SETFONT, static_cast<WPARAM>(IndexFontHandle(kIndexTitleFontId).value), FALSE);
        // The header is hidden, not removed: its column still sets the width of the row text, and
        // OpenInfoList counts its items to see whether that column exists.
        header->ShowWindow(SW_HIDE);
    }
}

int CViewInfoIndex::OnCompileUpdate(WPARAM code, LPARAM data) {
    const int result = CViewCutPage::OnCompileUpdate(code, data);
    // Code and data both 0 mean that the display settings changed; other notices concern only the
    // base class.
    if (code == 0 && data == 0) ApplyDisplaySettings();
    return result;
}

void CViewInfoIndex::OnSizeIndex(UINT nType, int cx, int cy) {
    OnSizeLayout(nType, cx, cy);
    PlaceTitleList();
}

void CViewInfoIndex::PlaceTitleList() {
    if (!m_list.m_hWnd) return;
    const CRect view = GetViewRectValue();
    m_list.MoveWindow(view, FALSE);
    // The single column stays 20 pixels narrower than the view: a view 400 wide gives a column of
    // 380.
    m_list.SendMessage(LVM_SETCOLUMNWIDTH, 0, view.Width() - 20);
    m_list.ShowWindow(SW_SHOW);
}

void CViewInfoIndex::OnDestroy() {
    m_records.clear();
    CViewCutPage::OnDestroy();
}

void CViewInfoIndex::OnContextMenu(CWnd* pWnd, CPoint point) {
    CMenu menu;
    if (menu.LoadMenu(kMenuId)) TrackContextMenu(pWnd, point, &menu, IndexFrameWindow());
}

// Listing.

void CViewInfoIndex::OpenInfoList(const InfoBrowseParams& params) {
    // Done before the window test, so the marker is kept even when there is no list to fill.
    if (IsLocalReadMarker(params.kind)) m_cLocalRead = static_cast<char>(params.kind);
    if (!m_list.m_hWnd) return;
    // Taken as a list handed over by a caller. OnAnswer sets the flag again after this call, since
    // setting it before would be undone here.
    m_bOwnList = false;
    // The rows must go before m_records is cleared below, because their item data points into
    // those buffers.
    m_list.DeleteAllItems();
    m_list.SetFocus();
    m_strEntryName = params.name;
    m_strListPath = params.path;
    m_strListProvider = params.provider;
    m_strListFile = params.ini;
    // The opened title pointed into the old buffers too; once it is null, Refresh does nothing
    // until another row is opened.
    m_pOpenTitle = nullptr;
    // The column is inserted only once, as DeleteAllItems removes rows and leaves columns alone.
    if (m_list.GetHeaderCtrl() && m_list.GetHeaderCtrl()->GetItemCount() == 0) {
        m_list.InsertColumn(0, "标题列表", LVCFMT_LEFT, GetViewRectValue().Width() - 30);
    }
    m_records.clear();
    // With no source at all the list simply stays empty, with the caption and m_pStock unchanged.
    // OnModuleOperate uses this to clear the page.
    if (!params.favourites && !params.records && !params.dayGroups) return;
    m_pStock = nullptr;
    if (params.stock && GetActiveChildFrame()) {
        m_pStock = FindStockOrCurrent(params.stock, TRUE);
        // A stock that was named but not found leaves the list empty, since its titles could not
        // be tied to a stock.
        if (!m_pStock) return;
    }
    CString name = params.caption;
    if (name.IsEmpty() && m_pStock) name.Format("%s-信息地雷", m_pStock->GetName().GetString());
    SetWindowText(name);
    // The row to select is recognised by address, not by content, so selectRecord must point into
    // the very data passed in params. Sorting pointers below, rather than records, keeps those
    // addresses valid.
    const void* select = params.selectRecord;
    int selected = -1;
    // Only one source is used, favourites before records before day groups, so all rows of a list
    // have the same record type and image.
    if (params.favourites) {
        for (int n = 0; n < params.favouriteCount; ++n) {
            const InfoFavRecord& entry = params.favourites[n];
            if (select == &entry || select == &entry.record) selected = m_list.GetItemCount();
            AddRow(CViewInfo::ListRowText(entry.record.Date(), entry.record.Time(), entry.record.Title()),
                   reinterpret_cast<const BYTE*>(&entry), sizeof entry, kFavouriteImage);
        }
    } else if (params.records) {
        std::vector<const InfoIndexRecord*> sorted;
        for (const InfoIndexRecord& record : *params.records) sorted.push_back(&record);
        // Newest first, by date and then by time: 20240105 at 900 comes before 20240104 at 1500.
        // Records with equal date and time keep their incoming order.
        std::stable_sort(sorted.begin(), sorted.end(), [](const InfoIndexRecord* a, const InfoIndexRecord* b) {
            return std::pair(a->Date(), a->Time()) > std::pair(b->Date(), b->Time());
        });
        for (const InfoIndexRecord* record : sorted) {
            if (select == record) selected = m_list.GetItemCount();
            AddRow(CViewInfo::ListRowText(record->Date(), record->Time(), record->Title()), record->bytes,
                   InfoIndexRecord::kSize, 0);
        }
    } else {
        InfoDateGroupList& groups = *params.dayGroups;
        // This reorders the caller's own list, newest day first. Records inside a group keep their
        // order, and their rows show the group's date instead of the record's.
        std::stable_sort(groups.begin(), groups.end(),
                         [](const InfoDateGroup& a, const InfoDateGroup& b) { return a.date > b.date; });
        for (const InfoDateGroup& group : groups) {
            for (const InfoIndexRecord& record : group.records) {
                if (select == &record) selected = m_list.GetItemCount();
                AddRow(CViewInfo::ListRowText(group.date, record.Time(), record.Title()), record.bytes,
                       InfoIndexRecord::kSize, 0);
            }
        }
    }
    if (m_list.GetItemCount() > 0) SelectRow(selected >= 0 ? selected : 0);
}

void CViewInfoIndex::AddRow(const CString& text, const BYTE* record, std::size_t size, int image) {
    // Each copy has a heap buffer of its own, so the address given to the row stays valid while
    // m_records grows. If the insertion fails the copy is freed on return, and no row refers to
    // it.
    auto copy = std::make_unique<std::vector<BYTE>>(record, record + size);
    const int row = m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, m_list.GetItemCount(), text, 0, 0, image,
                                      reinterpret_cast<LPARAM>(copy->data()));
    if (row < 0) {
        WriteErrorLine(kLogModuleMain, kIndexLogFile, __LINE__, "插入失败");
        return;
    }
    m_records.push_back(std::move(copy));
}

void CViewInfoIndex::SelectRow(int row) {
    m_list.EnsureVisible(row, FALSE);
    // The mark matters beyond the display: Refresh reads the image of the marked row to learn the
    // type of the opened record.
    m_list.SetSelectionMark(row);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Gives -1 for a negative row or when the list cannot supply the item; callers must tell that
// apart from 0, the image of an index record.
int CViewInfoIndex::RowImage(int row) const {
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return row >= 0 && m_list.GetItem(&item) ? item.iImage : -1;
}

const BYTE* CViewInfoIndex::RowData(int row) const { return reinterpret_cast<const BYTE*>(m_list.GetItemData(row)); }

// The page's own list: the F10 titles of its stock.

std::string CViewInfoIndex::BuildRegionRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    (void)stocks;
    // Titles handed over by a caller are not replaced by the stock's F10 titles. An empty list, or
    // one the page filled itself, is requested again.
    if (!GetActiveChildFrame() || (m_list.GetItemCount() > 0 && !m_bOwnList)) return std::string();
    const PageInfo* page = GetPageInfo();
    if (!page || !FindStockOrCurrent(&page->stockCode, FALSE)) return std::string();
    int length = 0;
    // The window handle, cut to 32 bits, travels as the key of the request; OnAnswer accepts only
    // an answer that carries the same key.
    std::string packet = BuildInfoRequest(&page->stockCode, static_cast<BYTE>(requestIndex), &length, kPacketInfoIndex,
                                          kIndexF10KeyFormat, static_cast<DWORD>(m_hWnd.value), nullptr, CString(),
                                          CString(), kIndexPathFile);
    return length > 0 ? packet : std::string();
}

LRESULT CViewInfoIndex::OnCommReport(const CommEvent& report) {
    // An answer that OnAnswer does not take, such as one with another window's key, goes on to the
    // base page.
    if (const auto answer = ReceivedAnswer(&report, true); answer && OnAnswer(*answer)) return 0;
    return CViewCutPage::OnCommData(0, reinterpret_cast<LPARAM>(&report));
}

int CViewInfoIndex::OnAnswer(const PacketReader& answer) {
    std::vector<InfoIndexRecord> records;
    if (answer.Type() != kPacketInfoIndex || answer.Key() != static_cast<DWORD>(m_hWnd.value) ||
        !ParseInfoIndexAnswer(kInfoPathF10, answer, &records, nullptr)) {
        return 0;
    }
    InfoBrowseParams params;
    params.name = kIndexF10KeyFormat;
    params.stock = &GetPageInfo()->stockCode;
    // The records are local to this call, which is enough because AddRow copies their bytes.
    params.records = &records;
    params.ini = kIndexPathFile;
    OpenInfoList(params);
    m_bOwnList = true;
    return 1;
}

// Opening a title.

LRESULT CViewInfoIndex::OnListOpen(WPARAM wParam, LPARAM lParam) {
    // A non-zero lParam is the item data of the opened row. Focus returns to the list afterwards,
    // so the keyboard stays with the titles.
    if (lParam != 0) {
        m_pOpenTitle = reinterpret_cast<const BYTE*>(lParam);
        Refresh();
        m_list.SetFocus();
        return 0;
    }
    if (wParam != 0 || !m_list.IsWindowVisible()) return -1;
    // Without a row, a wParam of 0 asks for the text page itself, and its pointer is returned as
    // the message result.
    return reinterpret_cast<LRESULT>(GetInfoBrowerView(InfoModuleOperation::kNoTitleRequest));
}

CViewInfo* CViewInfoIndex::GetInfoBrowerView(std::uint32_t requestCode) {
    CWnd* frame = IndexFrameWindow();
    if (!frame) {
        WriteErrorLine(kLogModuleMain, kIndexLogFile, kIndexGetPageLine, "CViewInfoIndex::GetInfoBrowerView() Error1");
        return nullptr;
    }
    InfoModuleOperation request{HWND(), InfoModuleOperation::kPageRequestKind, InfoModuleOperation::kInfoPage,
                                requestCode};
    // The frame answers with the page pointer as the message result. SendMessage returns only
    // after the handler has run, so the request may live on the stack.
    return reinterpret_cast<CViewInfo*>(
        frame->SendMessage(g_msgInfoModuleOperate, 0, reinterpret_cast<LPARAM>(&request)));
}

void CViewInfoIndex::Refresh() {
    CWnd* frame = IndexFrameWindow();
    if (!frame || !m_list.m_hWnd || !m_pOpenTitle) return;
    CViewInfo* page = GetInfoBrowerView(InfoModuleOperation::kShowTitleRequest);
    if (!page) return;
    CString empty;
    // The old content is cleared before the request is built, so it does not stand under the new
    // title while the answer is awaited or when no request goes out.
    page->WriteInfoHtml(empty, -1, nullptr);
    const int image = RowImage(m_list.GetSelectionMark());
    if (image < 0) return;
    if (!m_pStock) m_pStock = GetCurrentStockInfo();
    InfoPathFields entry{m_strEntryName, m_strListPath, m_strListProvider, m_strListFile};
    StockCode code = m_pStock ? m_pStock->code : StockCode();
    // A favourite carries its own path fields and stock code, because favourites in one list may
    // come from different stocks and paths. An index row takes both from the list.
    if (image != 0) {
        InfoFavRecord favourite;
        std::memcpy(&favourite, m_pOpenTitle, sizeof favourite);
        entry = PathFieldsOf(favourite);
        code = favourite.code;
    }
    // Starts as a copy of the code, so that it is filled even where the mapping changes nothing.
    StockCode mapped = code;
    MapIndexCode(&code, &mapped);
    InfoIndexRecord record;
    // For a favourite this copies its leading bytes, so the index record must stay at the very
    // front of InfoFavRecord.
    std::memcpy(record.bytes, m_pOpenTitle, InfoIndexRecord::kSize);
    int length = 0;
    const std::string packet =
        BuildInfoRequest(&mapped, NextRequestIndex(0), &length, kPacketInfoContent, entry.keyFormat,
                         static_cast<DWORD>(page->m_hWnd.value), &record, entry.provider, entry.pathKey, entry.pathFile);
    if (length <= 0 || packet.empty()) return;
    const bool infoServer =
        entry.pathFile.CompareNoCase("secrettree.ini") == 0 || entry.pathFile.CompareNoCase("baseinfotree.ini") == 0;
    UINT flags = infoServer ? kIndexInfoServerFlags : kIndexNormalFlags;
    // The local-only flag is added to the channel flags: an ordinary path gives 1 |
    // kLocalOnlyFlag, one of the two tree files 5 | kLocalOnlyFlag.
    if (m_cLocalRead == 'Y' || m_cLocalRead == 'y') flags |= kLocalOnlyFlag;
    GetActiveChildFrame()->SendCommRequest(packet.data(), length, flags, 0);
}

LRESULT CViewInfoIndex::OnModuleOperate(WPARAM wParam, LPARAM) {
    if (wParam != kEmptyOperation) return -1;
    InfoBrowseParams empty;
    // '-' is no local-read marker, so emptying the list leaves m_cLocalRead as it was.
    empty.kind = '-';
    OpenInfoList(empty);
    return 0;
}

// Commands.

void CViewInfoIndex::OnUpdateSelectionCommand(CCmdUI* pCmdUI) {
    const bool selected = m_list.m_hWnd && m_list.GetSelectedCount() > 0;
    if (pCmdUI->m_nID == kDeleteCommand) {
        // Row 0 speaks for the whole list, since OpenInfoList fills it from a single source.
        // Deletion is offered only for favourites.
        pCmdUI->Enable(selected && RowImage(0) == kFavouriteImage);
    } else {
        pCmdUI->Enable(selected);
    }
}

InfoFavRecord CViewInfoIndex::FavouriteOfRow(int row) const {
    InfoFavRecord favourite;
    if (RowImage(row) != 0) {
        std::memcpy(&favourite, RowData(row), sizeof favourite);
        return favourite;
    }
    InfoIndexRecord record;
    std::memcpy(record.bytes, RowData(row), InfoIndexRecord::kSize);
    // An index record does not hold its origin, so the list's stock and four path fields are
    // added; Refresh needs them to request the content from a favourites list.
    return MakeFavoriteRecord(record, m_pStock ? &m_pStock->code : nullptr,
                              {m_strEntryName, m_strListPath, m_strListProvider, m_strListFile});
}

void CViewInfoIndex::OnAddFavourites() {
    CWnd* frame = IndexFrameWindow();
    if (!frame) return;
    int handled = 0;
    // Starting from -1 includes row 0 in the search; each later call continues after the row just
    // handled.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        if (!RowData(row)) continue;
        const InfoFavRecord favourite = FavouriteOfRow(row);
        SendFavouritesOperations(frame, m_hWnd, InfoModuleOperation::kFavouriteData, &favourite);
        ++handled;
    }
    if (handled > 0) ::MessageBox(m_hWnd, "成功加入资讯收藏夹!", "提示", MB_OK | MB_ICONWARNING);
}

void CViewInfoIndex::OnDeleteSelected() {
    if (m_list.GetSelectedCount() == 0 ||
        ::MessageBox(m_hWnd, "是否删除这些数据?", "提示", MB_YESNO | MB_ICONWARNING) != IDYES) {
        return;
    }
    // The file comes first: if it cannot be replaced, rows, text page and file all stay as they
    // were.
    if (!RewriteFavouritesFile()) return;
    if (CViewInfo* page = GetInfoBrowerView(InfoModuleOperation::kDeletedRequest)) {
        CString empty;
        page->WriteInfoHtml(empty, -1, nullptr);
    }
    // The focus survives the deletion on some remaining row, which is selected and marked so that
    // later commands have a row to work on.
    if (const int focused = m_list.GetNextItem(-1, LVNI_FOCUSED); focused >= 0) SelectRow(focused);
    if (m_list.GetItemCount() > 0) return;
    if (CWnd* frame = IndexFrameWindow()) {
        const CString title = InfoFileTitle(m_strListPath);
        // The group is chosen by the path alone: a file under a Favorites folder belongs to the
        // first group, any other to the second.
        const InfoTreeItem item{m_strListPath.Find("Favorites\\") >= 0 ? "我的收藏" : "我的检索", title, 0, m_strListPath,
                                1};
        // The group forgets the file once it is gone.
        RemoveOrEmptyFile(m_strListPath, TRUE);
        SendFavouritesOperations(frame, m_hWnd, InfoModuleOperation::kTreeItemData, &item);
        return;
    }
    RemoveOrEmptyFile(m_strListPath, TRUE);
}

// The file gets the unselected favourites whole, through a temporary
// file; the rows go only once it holds them. Index rows carry no
// favourite record and are never written.
bool CViewInfoIndex::RewriteFavouritesFile() {
    std::string kept;
    std::vector<int> deleted;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if ((m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0) {
            deleted.push_back(row);
        } else if (RowImage(row) == kFavouriteImage && RowData(row) != nullptr) {
            kept.append(reinterpret_cast<const char*>(RowData(row)), sizeof(InfoFavRecord));
        }
    }
    if (!plat::ReplaceFileContents(m_strListPath.str(), kept)) return false;
    // Deleting from the bottom keeps the remaining numbers valid. With rows 1 and 3 chosen,
    // removing 1 first would turn row 3 into 2, and the next deletion would hit the old row 4. The
    // buffers stay in m_records, so m_pOpenTitle remains readable.
    for (auto row = deleted.rbegin(); row != deleted.rend(); ++row) m_list.DeleteItem(*row);
    return true;
}

void CViewInfoIndex::OnSelectAll() {
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        // A list view has one focused row, so the focus ends on the last one. The selection mark
        // is not moved here.
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    m_list.Invalidate();
}
