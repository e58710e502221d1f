// The information page's list mode: the titles the information browser
// hands over, listed in a list pane, and the content of the opened one.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/RequestIndexApi.h"
#include "disk/info/InfoFolders.h"
#include "comm/InfoPacketLayout.h"
#include "comm/MainIndexCodeApi.h"
#include "disk/info/InfoRequestApi.h"
#include "formula/CZelMainLink.h"
#include "foundation/RunLog.h"
#include "info/CInfoTextCtrl.h"
#include "info/CKxHtmlManView.h"
#include "info/CKxIEView.h"
#include "info/CViewInfo.h"
#include "info/InfoBrowseParams.h"
#include "platform/afx/CListCtrl.h"
#include "platform/base/CRect.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/win/WinMessages.h"
#include "platform/win/InputApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "widgets/CZelListCtrlBase.h"

namespace {

// The image doubles as the row's type tag: OnListOpen reads a row with a nonzero image as an
// InfoFavRecord and a row with image 0 as a plain index record.
constexpr int kFavouriteImage = 1;
constexpr int kRecordImage = 0;
constexpr char kWaitText[] = "数据传输中,请稍候...";
constexpr char kNamedListFormat[] = "%s-资讯信息";
constexpr int kInsertFailedLine = 2367;
constexpr int kAllocationFailedLine = 2375;
// The information server's lists are sent on its channel too.
constexpr UINT kSendInfoServer = 5;

void LogListFault(int line, LPCTSTR description) { WriteErrorLine(kLogModuleMain, "ViewInfo", line, description); }

// Joins date and time into one sortable number: 20240315 and 93005 give 20240315093005, too large
// for 32 bits.
std::int64_t RecordDateTime(const InfoIndexRecord& record) {
    return static_cast<std::int64_t>(record.Date()) * 1000000 + record.Time();
}

}  // namespace

void CViewInfo::CreateListPane() {
    if (m_pListPane) return;
    auto pane = std::make_unique<CZelListCtrlBase>();
    if (!pane->Create(WS_CHILD | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER, CRect(), this,
                      kListPaneId)) {
        return;
    }
    pane->InsertColumn(0, "", LVCFMT_LEFT, 100);
    // Stored once the window and its column exist, so a null m_pListPane means there is no list;
    // OpenInfoList and OnListOpen test for that before they use it.
    m_pListPane = std::move(pane);
    ApplyDisplaySettings();
}

// Date 20240315 and time 93005 give "2024年03月15日09:30:05", then three spaces and the title. A zero
// date or time is left out, and with both zero the title stands alone.
CString CViewInfo::ListRowText(LONG date, LONG time, const CString& title) {
    CString when;
    if (date != 0) when.Format("%04d年%02d月%02d日", date / 10000, date / 100 % 100, date % 100);
    if (time != 0) {
        CString clock;
        clock.Format("%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
        when += clock;
    }
    return when.IsEmpty() ? title : when + "   " + title;
}

// Appends a row that owns a copy of its record, so the row does not depend on the caller's data. A
// false result means the copy could not be allocated and stops the callers' loops; a failed
// insertion is logged but returns true, so the next title still gets its turn.
bool CViewInfo::AddListRow(const CString& text, const BYTE* record, std::size_t size, int image, bool select) {
    const int row = m_pListPane->InsertItem(LVIF_TEXT | LVIF_IMAGE, m_pListPane->GetItemCount(), text, 0, 0, image, 0);
    if (row < 0) {
        LogListFault(kInsertFailedLine, "插入失败");
        return true;
    }
    std::vector<BYTE> copy;
    try {
        copy.assign(record, record + size);
    } catch (const std::bad_alloc&) {
        LogListFault(kAllocationFailedLine, "malloc memory fail");
        return false;
    }
    m_listRecords.push_back(std::move(copy));
    // The item data points into the copy's heap buffer, which stays where it is when the vector
    // owning it is moved, so adding more rows does not disturb it. Clearing m_listRecords frees
    // the buffer, so the rows must be gone by then.
    m_pListPane->SetItemData(row, reinterpret_cast<DWORD_PTR>(m_listRecords.back().data()));
    if (select) {
        m_pListPane->EnsureVisible(row, FALSE);
        m_pListPane->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // OnListOpen finds the opened row by the selection mark, so the mark has to go with the
        // selected state.
        m_pListPane->SetSelectionMark(row);
        m_bListSelected = true;
    }
    return true;
}

// Each row keeps the whole favourite, because OnListOpen takes the path fields and stock code from
// it. The row to select is matched by address, not content, and may be named by the favourite or
// by the index record inside it.
void CViewInfo::ListFavourites(const InfoFavRecord* entries, int count, const void* select) {
    for (int n = 0; n < count; ++n) {
        const InfoFavRecord& entry = entries[n];
        const CString text = ListRowText(entry.record.Date(), entry.record.Time(), entry.record.Title());
        if (!AddListRow(text, reinterpret_cast<const BYTE*>(&entry), sizeof entry, kFavouriteImage,
                        select == &entry || select == &entry.record)) {
            return;
        }
    }
}

void CViewInfo::ListIndexRecords(const std::vector<InfoIndexRecord>& records, const void* select) {
    // Pointers are sorted instead of records: the caller's list keeps its order, and the address
    // in `select` still matches. The latest title comes first, and titles of the same second keep
    // their given order.
    std::vector<const InfoIndexRecord*> sorted;
    for (const InfoIndexRecord& record : records) sorted.push_back(&record);
    std::stable_sort(sorted.begin(), sorted.end(), [](const InfoIndexRecord* a, const InfoIndexRecord* b) {
        return RecordDateTime(*a) > RecordDateTime(*b);
    });
    for (const InfoIndexRecord* record : sorted) {
        const CString text = ListRowText(record->Date(), record->Time(), record->Title());
        if (!AddListRow(text, record->bytes, InfoIndexRecord::kSize, kRecordImage, select == record)) return;
    }
}

void CViewInfo::ListDateGroups(InfoDateGroupList& groups, const void* select) {
    // This reorders the caller's own groups, latest date first; the records inside a group keep
    // their order.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const InfoDateGroup& a, const InfoDateGroup& b) { return a.date > b.date; });
    for (const InfoDateGroup& group : groups) {
        for (const InfoIndexRecord& record : group.records) {
            // The date shown is the group's, while the time is the record's own.
            const CString text = ListRowText(group.date, record.Time(), record.Title());
            if (!AddListRow(text, record.bytes, InfoIndexRecord::kSize, kRecordImage, select == &record)) return;
        }
    }
}

// Switches the page to list mode and refills the pane from the first source present: favourites,
// then index records, then day groups. Without a source the mode and path fields are still taken
// over and the list is left empty.
void CViewInfo::OpenInfoList(const InfoBrowseParams& params) {
    if (!m_pListPane) return;
    m_bListMode = TRUE;
    m_nF10StripState = 0;
    m_bFocusOnList = true;
    m_pListPane->DeleteAllItems();
    m_pListPane->SetFocus();
    // These four fields are kept for OnListOpen, which needs them to request the content of a row
    // that is not a favourite.
    m_strPathKeyFormat = params.name;
    m_pOpenListItem = params.selectRecord;
    m_strListPath = params.path;
    m_strListProvider = params.provider;
    m_strListFile = params.ini;
    if (!params.favourites && !params.records && !params.dayGroups) return;
    m_pListStock = nullptr;
    if (params.stock && GetActiveChildFrame()) {
        // A given stock that yields no entry ends the call with an empty list. With no stock or no
        // active frame, m_pListStock stays null and OnListOpen falls back to the current stock.
        m_pListStock = FindStockOrCurrent(params.stock, TRUE);
        if (!m_pListStock) return;
    }
    CString name = params.caption;
    if (name.IsEmpty() && m_pListStock) name.Format(kNamedListFormat, m_pListStock->GetName().GetString());
    m_strStockName = name;
    // The rows were deleted above, so no item data points into these copies any more.
    m_listRecords.clear();
    m_bListSelected = false;
    if (params.favourites) {
        ListFavourites(params.favourites, params.favouriteCount, params.selectRecord);
    } else if (params.records) {
        ListIndexRecords(*params.records, params.selectRecord);
    } else {
        ListDateGroups(*params.dayGroups, params.selectRecord);
    }
    // No row matched the wanted record, so the first one is selected and marked.
    if (!m_bListSelected && m_pListPane->GetItemCount() > 0) {
        m_pListPane->EnsureVisible(0, FALSE);
        m_pListPane->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_pListPane->SetSelectionMark(0);
    }
    RecalcLayout();
}

// Requests the content of a double-clicked title, with lParam read as the record bytes that
// AddListRow stored for the row. It returns -1 when there is no data, frame, pane or marked row,
// or for another kind of click.
LRESULT CViewInfo::OnListOpen(WPARAM wParam, LPARAM lParam) {
    const auto* data = reinterpret_cast<const BYTE*>(lParam);
    m_pOpenListItem = data;
    PageFrame* frame = GetActiveChildFrame();
    if (!data || wParam != kListDoubleClick || !frame || !m_pListPane) return -1;
    CString wait(kWaitText);
    WriteInfoHtml(wait, -1, nullptr);
    const int row = m_pListPane->GetSelectionMark();
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    if (row < 0 || !m_pListPane->GetItem(&item)) return -1;
    if (!m_pListStock) m_pListStock = GetCurrentStockInfo();
    InfoPathFields entry{m_strPathKeyFormat, m_strListPath, m_strListProvider, m_strListFile};
    StockCode code = m_pListStock ? m_pListStock->code : StockCode();
    // A favourite may belong to another stock and path than the page's, so its own fields replace
    // both.
    if (item.iImage != 0) {
        const auto* favourite = reinterpret_cast<const InfoFavRecord*>(data);
        entry = PathFieldsOf(*favourite);
        code = favourite->code;
    }
    StockCode mapped;
    MapIndexCode(&code, &mapped);
    int length = 0;
    const auto* record = reinterpret_cast<const InfoIndexRecord*>(data);
    const std::string packet =
        BuildInfoRequest(&mapped, NextRequestIndex(1), &length, kPacketInfoContent, entry.keyFormat,
                         static_cast<DWORD>(m_hWnd.value), record, entry.provider, entry.pathKey, entry.pathFile);
    if (length > 0 && !packet.empty()) {
        // The tree file decides the channel, whatever its letter case: "BaseInfoTree.ini" is sent
        // with 5, any other file with 1.
        const bool infoServer = entry.pathFile.CompareNoCase("secrettree.ini") == 0 ||
                                entry.pathFile.CompareNoCase("baseinfotree.ini") == 0;
        frame->SendCommRequest(packet.data(), length, infoServer ? kSendInfoServer : 1, 0);
    }
    m_pListPane->SetFocus();
    return 0;
}

// Flips between list and content, and does nothing outside list mode. The flag changes before the
// layout runs, and the focus moves last.
void CViewInfo::TogglePane() {
    if (!m_bListMode) return;
    m_bFocusOnList = !m_bFocusOnList;
    RecalcLayout();
    if (!m_bFocusOnList) {
        FocusContentPane();
    } else if (m_pListPane && ::IsWindow(m_pListPane->m_hWnd)) {
        m_pListPane->SetFocus();
    }
}

void CViewInfo::FocusContentPane() {
    if (m_nHtmlMode == 1 && m_pHtmlView && ::IsWindow(m_pHtmlView->m_hWnd)) {
        // The page itself takes the keys, so that they scroll it.
        CKxIEView* pane = m_pHtmlView->GetActivePane();
        if (pane && pane->GetBrowser()) {
            ::SetFocus(pane->GetBrowser()->Window());
        } else {
            m_pHtmlView->SetFocus();
        }
        return;
    }
    // Reached when the mode is not HTML or the HTML window is gone; without a text pane the focus
    // stays where it is.
    if (HasTextPane()) m_pTextPane->SetFocus();
}
