/*
 * Opens chart pages in a view and keeps the regions, object lists, page history and stock list
 * behind them. OpenPage finds the stock, adjusts the page word, detaches the former page, stores
 * the record and lets a layout row choose what to open; the opener of that region kind reuses or
 * creates a region, attaches it and makes it current. A region slot pairs a region the view owns
 * with one borrowed from another view, and only the owned one is destroyed here. Lists, slots and
 * the current region are plain pointers, so an object must pass through ForgetObject before it is
 * deleted.
 */
#include "chart/core/CKxView.h"

#include <algorithm>
#include <cstring>

#include "chart/core/CKxBase.h"
#include "chart/core/CKxDrawObj.h"
#include "chart/core/CPageRegion.h"
#include "comm/CMarketTable.h"
#include "comm/CStockInfo.h"
#include "comm/MarketType.h"
#include "comm/PacketTypes.h"
#include "comm/StockLookup.h"
#include "disk/info/InfoRequestApi.h"
#include "formula/CZelMainBase.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "foundation/RunLog.h"
#include "foundation/ViewFlagBits.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/MenuStructs.h"
#include "platform/win/WindowPosApi.h"
#include "platform/core/CArchive.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/gdi/CDC.h"
#include "shell/CKxDoc.h"
#include "widgets/HistoryWindowApi.h"

namespace {

// Regions of the intraday and special charts are created with these flags.
constexpr DWORD kViewRegionFlags = 0x3000;
// The sub-indicator of futures and foreign markets' trend pages.
constexpr int kForeignTrendSubCode = 51;
constexpr std::uint32_t kIndexTrendFlags = 0x30;
constexpr DWORD kPageOptionTrend = 1024;
constexpr int kGannLogLine = 1021;

// Period codes 1-9 cycle; codes outside (and 5 going forward, 7 going
// back) fall to 6.
int StepPeriod(int code, int step) {
    if (code < 1 || code > 9 || code == 6 - step) return 6;
    // Adding 8 makes the code zero-based and keeps the sum positive: 9 forward gives 18 % 9 + 1 =
    // 1, and 1 back gives 8 % 9 + 1 = 9.
    return (code + step + 8) % 9 + 1;
}

}  // namespace

CKxView::CKxView() { ResetRegions(); }

// Overrides in derived classes no longer run at this point, so a derived view must free its own
// things in its own destructor.
CKxView::~CKxView() { CKxView::DeleteContents(); }

void CKxView::DeleteContents() {
    // The history goes first. FreeHistoryEntry clears the slot of an object that is also held in
    // m_regions, so the loop over the slots below does not delete it again. Each entry leaves the
    // list before its object is freed.
    while (!m_history.empty()) {
        std::unique_ptr<PageHistoryEntry> entry = std::move(m_history.back());
        m_history.pop_back();
        FreeHistoryEntry(std::move(entry));
    }
    // The lists would otherwise keep the regions destroyed below.
    ClearObjectLists();
    // The linked halves are skipped, because they belong to the view they were borrowed from. The
    // same holds for m_hLinkedMemory below.
    for (RegionPair& pair : m_regions) DestroyRegion(pair.own);
    if (m_hMemory) GlobalFree(m_hMemory);
    FreeStockList();
    // Clears the handles and pointers just freed, so a second call, such as the destructor's after
    // an explicit one, finds nothing left to free.
    ResetRegions();
}

// Apart from the stock list this frees nothing: owned regions and memory must be released before
// the call, or their pointers are lost.
void CKxView::ResetRegions() {
    m_dwViewFlags = viewflag::kDefault;
    m_nLayoutKind = 0;
    m_nPageKind = viewkind::kNone;
    m_nPageMode = 1;
    m_regions.fill(RegionPair());
    m_hMemory = m_hLinkedMemory = HGLOBAL();
    m_pLinkedHistory = nullptr;
    m_pCurrentRegion = nullptr;
    m_pStockList.reset();
    m_pMainData = nullptr;
    m_rcView.SetRectEmpty();
    m_bRightPanelFlag = 1;
}

void CKxView::DiscardRegion(CKxDrawObj*& slot) {
    // The slot may be the very field ForgetObject sets to null, so the pointer is kept in a local
    // for the deletion.
    CKxDrawObj* region = slot;
    ForgetObject(region);
    DestroyRegion(region);
    slot = nullptr;
}

void CKxView::DestroyRegion(CKxDrawObj*& region) {
    if (region == nullptr) return;
    // RemoveAll is virtual and must run while the object is still whole; in a base destructor the
    // derived override would no longer be reached.
    region->RemoveAll();
    delete region;
    region = nullptr;
}

PageInfo CKxView::GetHistoryPageInfo() {
    // The entry of the current region is preferred, and its stock code is refreshed in the history
    // itself before a copy is returned.
    if (PageHistoryEntry* entry = FindHistoryEntry(&m_history, m_pCurrentRegion, nullptr);
        entry != nullptr && m_pCurrentRegion != nullptr) {
        UpdateHistoryEntryCode(entry);
        return entry->page;
    }
    PageInfo page = m_pageInfo;
    // Without an entry the view's own record is copied and takes the code of the page's stock;
    // m_pageInfo stays unchanged.
    if (CStockInfo* stock = GetPageStockInfo()) page.stockCode = stock->code;
    return page;
}

void CKxView::SetSubCode(int value) {
    // The value fills the low 16 bits and the flags above them are set anew. From 0x12345678,
    // value 51 gives 0x12030033, which keeps the top byte; in a nested or hosted view it gives
    // 0x00010033.
    std::uint32_t high = m_pageInfo.secondWord & 0xFFFF0000u;
    if (TestModeFlags()) {
        high = 0x10000;
    } else {
        high = (high & 0xFF000000u) | 0x30000;
    }
    m_pageInfo.secondWord = high | static_cast<std::uint16_t>(value);
}

// A code of -1 means the current sub code. The result is only returned, so the caller has to store
// it with SetSubCode.
int CKxView::NextPeriod(int code) { return StepPeriod(code == -1 ? GetSubCode() : code, 1); }

int CKxView::PreviousPeriod(int code) { return StepPeriod(code == -1 ? GetSubCode() : code, -1); }

void CKxView::AddObject(CKxBase* object) {
    if (object == nullptr) return;
    // An object is listed once however often it is attached. DetachRegions relies on this, since
    // it deletes each listed object.
    if (std::find(m_objects.begin(), m_objects.end(), object) == m_objects.end()) m_objects.push_back(object);
    if (auto* drawable = dynamic_cast<CKxDrawObj*>(object)) drawable->SetOwnerDocument(GetDocument());
}

// Takes the object off the lists but leaves region slots and the current region alone;
// ForgetObject clears those too.
void CKxView::RemoveObject(CKxBase* object) {
    std::erase(m_objects, object);
    std::erase(m_selection, object);
}

void CKxView::ClearObjectLists() {
    m_objects.clear();
    m_selection.clear();
}

CKxView::StockList* CKxView::GetStockList() {
    if (!m_pStockList) m_pStockList = std::make_unique<StockList>();
    // An index of -1 means that no stock is chosen, and the list is emptied on each call in that
    // state. The view keeps ownership of the returned list.
    if (m_nStockIndex == -1) m_pStockList->clear();
    return m_pStockList.get();
}

int CKxView::SetStockList(const PageInfo* record, const StockList* stocks, int index) {
    // The view's own list would be cleared below before it could be copied, so it is left as it
    // is, together with its index.
    if (m_pStockList && stocks == m_pStockList.get()) return m_nStockIndex;
    if (!m_pStockList) m_pStockList = std::make_unique<StockList>();
    m_pStockList->clear();
    m_nStockIndex = static_cast<short>(index);
    if (record == nullptr) return 0;
    if (stocks != nullptr) {
        *m_pStockList = *stocks;
    } else if (m_pMainData != nullptr) {
        // The request is changed on a copy, so the caller's record keeps its second word.
        PageInfo request = *record;
        request.secondWord = 0x100;
        int count = 0;
        m_pMainData->GetStocks(&request, count, m_pStockList.get(), nullptr);
    }
    // An index of -1 asks for a search: the stock of the record becomes the chosen one, or the
    // index stays -1 when the list lacks it.
    if (index == -1) m_nStockIndex = static_cast<short>(FindInStockList(*record));
    return m_nStockIndex;
}

// Compares code texts without regard to case and without the market type; of several matches the
// last one counts. The list must exist.
int CKxView::FindInStockList(const PageInfo& record) const {
    const CString code = record.CodeText();
    int found = -1;
    for (std::size_t i = 0; i < m_pStockList->size(); ++i) {
        const CStockInfo* stock = (*m_pStockList)[i];
        if (stock != nullptr && code.CompareNoCase(stock->code.GetCode()) == 0) found = static_cast<int>(i);
    }
    return found;
}

CStockInfo* CKxView::NextStock(const PageInfo* record, BOOL forward) {
    if (m_pStockList && m_nStockIndex != -1 && !m_pStockList->empty()) {
        const int count = static_cast<int>(m_pStockList->size());
        // The index wraps at both ends: in a list of 5, forward from 4 gives 5 and then 0, and
        // back from 0 gives -1 and then 4.
        int index = m_nStockIndex + (forward ? 1 : -1);
        if (index >= count) index = 0;
        if (index < 0) index = count - 1;
        m_nStockIndex = static_cast<short>(index);
        return (*m_pStockList)[index];
    }
    // Without a list or a chosen stock, the neighbour is looked up in the sub-market of the record
    // instead, and nothing is remembered in the view.
    if (record == nullptr) return nullptr;
    const CString code = record->CodeText();
    const WORD market = record->stockCode.marketType;
    return forward ? NextStockInSubMarket(code, market, kFindByCode) : PrevStockInSubMarket(code, market, kFindByCode);
}

void CKxView::FreeStockList() {
    m_pStockList.reset();
    m_nStockIndex = -1;
}

COLORREF CKxView::GetChartBackColor() {
    const ColorItem* item = GetPublicData()->GetColorItem(4);
    // A missing colour item gives 0, which is black.
    return item != nullptr ? item->colour : 0;
}

void CKxView::DrawViewBackground(CDC* dc, const RECT& rect) {
    // Nothing is filled on a printer, so the paper keeps its own colour.
    if (dc == nullptr || dc->IsPrinting()) return;
    CRect area(rect);
    // An empty rectangle stands for the whole view.
    if (area.IsRectEmpty()) GetViewRect(&area);
    dc->FillSolidRect(&area, GetChartBackColor());
}

void CKxView::SetRegionOwnerPanel(CKxBase* panel) {
    if (m_pCurrentRegion != nullptr) m_pCurrentRegion->SetOwnerPanel(panel);
}

void CKxView::PlaceRegionDataBox(BOOL show) {
    if (m_pCurrentRegion != nullptr) m_pCurrentRegion->PlaceDataBox(show, CRect());
}

int CKxView::ShowPopupMenu(int type, POINT point, CMenu* menu, HWND owner) {
    (void)type;
    if (menu == nullptr || !owner) return 0;
    // The point comes in logical units, while TrackPopupMenu expects screen pixels: it is turned
    // into client pixels here and into screen pixels next.
    LPtoDP(&point);
    ::ClientToScreen(GetSafeHwnd(), &point);
    return menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, CWnd::FromHandle(owner)) ? 1 : 0;
}

BOOL CKxView::TestModeFlags() { return CheckViewFlags(viewflag::kNested) || CheckViewFlagsEx(viewflag::kHosted); }

int CKxView::CopyRegionsFrom(CKxView* other) {
    if (other == nullptr) return 0;
    for (const RegionKindRow& row : kRegionKindRows) {
        if (!row.borrowed) continue;
        for (int i = 0; i < row.slots; ++i) {
            RegionPair& pair = Region(row.kind, i);
            const RegionPair& theirs = other->Region(row.kind, i);
            // The other view's own region replaces an earlier link, while a region it has merely
            // borrowed is taken only when there is no link yet. Regions can thus be passed on
            // through a chain of views.
            if (theirs.own != nullptr) pair.linked = theirs.own;
            if (pair.linked == nullptr) pair.linked = theirs.linked;
        }
    }
    // This points into the other view, which must outlive its use here. History searches that fail
    // in the own list go on in this one.
    m_pLinkedHistory = &other->m_history;
    m_hLinkedMemory = other->m_hMemory;
    return 1;
}

BOOL CKxView::OnRegionActivated(CKxBase* region, CStockInfo* stock) {
    (void)region, (void)stock;
    return IsPageMode(1);
}

// An entry matches by its object or by its page record, whichever is given; the first match in
// list order counts. With neither given, nothing is found.
PageHistoryEntry* CKxView::FindHistoryEntry(PageHistory* history, CKxBase* key, const PageInfo* record) {
    if (history == nullptr) return nullptr;
    for (const std::unique_ptr<PageHistoryEntry>& entry : *history) {
        if (key != nullptr && entry->object == key) return entry.get();
        // The records are compared byte by byte, so a difference in any field, the second word
        // included, makes another page.
        if (record != nullptr && std::memcmp(&entry->page, record, sizeof(PageInfo)) == 0) return entry.get();
    }
    // The second call gets the linked history itself, so this test fails there and the search
    // ends.
    if (m_pLinkedHistory != nullptr && m_pLinkedHistory != history) {
        return FindHistoryEntry(m_pLinkedHistory, key, record);
    }
    return nullptr;
}

// Mode 0 answers the entry after the removed one, mode 1 the entry before it, and mode 2 the
// removed entry. From A, B, C with key B, mode 0 answers C and mode 1 answers A. Ownership of the
// removed entry goes to the caller through removed.
PageHistoryEntry* CKxView::RemoveHistoryEntry(PageHistory* history, CKxBase* key,
                                              std::unique_ptr<PageHistoryEntry>* removed, int mode) {
    if (history == nullptr) return nullptr;
    auto found = std::find_if(history->begin(), history->end(),
                              [key](const std::unique_ptr<PageHistoryEntry>& entry) { return entry->object == key; });
    if (found != history->end()) {
        const bool first = found == history->begin();
        const bool last = found + 1 == history->end();
        // Modes 0 and 1 remove nothing when there is no neighbour to go to, so the last page on
        // that side keeps its entry.
        if ((mode == 0 && !last) || (mode == 1 && !first) || mode == 2) {
            *removed = std::move(*found);
            // The iterator from erase stands on the entry after the removed one. Mode 0 answers
            // that one, and mode 1 steps back by one.
            const auto at = history->erase(found);
            if (mode == 0) return at->get();
            if (mode == 1) return (at - 1)->get();
            return removed->get();
        }
    }
    if (m_pLinkedHistory != nullptr && m_pLinkedHistory != history) {
        return RemoveHistoryEntry(m_pLinkedHistory, key, removed, mode);
    }
    return nullptr;
}

void CKxView::DropCurrentHistoryEntry() {
    std::unique_ptr<PageHistoryEntry> removed;
    // Mode 2 needs no neighbour, so even a single entry is removed. When none is found, removed
    // stays null, which FreeHistoryEntry accepts.
    RemoveHistoryEntry(&m_history, m_pCurrentRegion, &removed, 2);
    FreeHistoryEntry(std::move(removed));
}

// The entry itself is freed on return in each case; its object is deleted only when the entry owns
// it.
void CKxView::FreeHistoryEntry(std::unique_ptr<PageHistoryEntry> entry) {
    if (entry == nullptr || !entry->owned || entry->object == nullptr) return;
    // An owned object may still be listed or current: forget it first.
    ForgetObject(entry->object);
    delete entry->object;
}

// Regions borrowed from another view do not count as owned.
BOOL CKxView::OwnsObject(const CKxBase* object) {
    for (const RegionPair& pair : m_regions) {
        if (pair.own == object) return TRUE;
    }
    return std::any_of(m_history.begin(), m_history.end(), [object](const std::unique_ptr<PageHistoryEntry>& entry) {
        return entry->owned && entry->object == object;
    });
}

// Compares addresses without reading the object. History entries are not searched and keep their
// pointers.
void CKxView::ForgetObject(const CKxBase* object) {
    std::erase(m_objects, object);
    std::erase(m_selection, object);
    if (m_pCurrentRegion == object) m_pCurrentRegion = nullptr;
    for (RegionPair& pair : m_regions) {
        if (pair.own == object) pair.own = nullptr;
        if (pair.linked == object) pair.linked = nullptr;
    }
}

// Without a page the kind of the page now shown is the answer.
int CKxView::GetPageKind(const PageInfo* page) { return page == nullptr ? m_nPageKind : ViewKindOfPage(page->pageWord); }

int CKxView::GoBack() {
    if (m_pCurrentRegion == nullptr) {
        HasLinkedView();
        return 0;
    }
    // A shown cross cursor takes the key first; a region's state of -1
    // (never linked, or its cursor put away) lets the key go back.
    if (m_pCurrentRegion->TakeLinkState() > 0) return 1;
    std::unique_ptr<PageHistoryEntry> removed;
    // Mode 1 takes the current region's entry out and answers the one before it. On the first page
    // there is none, so nothing is removed and the view stays where it is.
    PageHistoryEntry* previous = RemoveHistoryEntry(&m_history, m_pCurrentRegion, &removed, 1);
    if (previous == nullptr) return 0;
    // The stock of the earlier page may have changed since its record was stored, so the code is
    // refreshed before the page is opened from it.
    UpdateHistoryEntryCode(previous);
    OpenPage(previous->page, TRUE, TRUE, 0, 0, FALSE);
    RelayoutPage();
    AfterGoBack();
    // The region left behind is still current when OpenPage starts and puts away its data box, so
    // its entry is freed only after the page has changed.
    FreeHistoryEntry(std::move(removed));
    return 1;
}

void CKxView::UpdateHistoryEntryCode(PageHistoryEntry* entry) {
    if (entry == nullptr || entry->stock == nullptr) return;
    // A record that names an index keeps its code, whatever stock the entry holds.
    if (IsIndexCodeType(entry->page.stockCode.marketType)) return;
    entry->page.stockCode = entry->stock->code;
}

void CKxView::DetachRegions(BOOL keep) {
    if (!keep) {
        // The list is moved out first, because ForgetObject erases from m_objects and would
        // disturb a loop over it.
        const ObjectList objects = std::move(m_objects);
        for (CKxBase* object : objects) {
            ForgetObject(object);
            delete object;
        }
    }
    // With keep set the objects are only taken off the lists; regions stay alive in their slots,
    // where the next page can find and reuse them.
    ClearObjectLists();
    OnRegionsDetached();
    m_pCurrentRegion = nullptr;
}

CStockInfo* CKxView::GetCurrentStockInfo() {
    // The current region's answer is final, even when it is null; the lookups below serve a view
    // without a region.
    if (m_pCurrentRegion != nullptr) return m_pCurrentRegion->GetStockInfo();
    if ((m_nPageKind == viewkind::kTablePane || m_nPageKind == viewkind::kRankingTable) && HasLinkedView()) {
        return GetLinkedStockInfo();
    }
    return FindStockByCode(&m_pageInfo.stockCode, TRUE);
}

int CKxView::SetStock(int value, CStockInfo* stock) {
    (void)value;
    if (stock == nullptr) return 0;
    if (m_pCurrentRegion != nullptr) m_pCurrentRegion->SetStockInfo(stock);
    // The page record follows the region, so later lookups by the page's code find the new stock.
    m_pageInfo.stockCode = stock->code;
    return 1;
}

int CKxView::CollectCurrentStock(StockList* stocks) {
    if (stocks == nullptr) return 0;
    if (CStockInfo* stock = GetPageStockInfo()) stocks->push_back(stock);
    // The count covers the whole list, including stocks it held before the call.
    return static_cast<int>(stocks->size());
}

CKxDrawObj* CKxView::GetTechAnalysisRegion(int kind) {
    if (kind == viewkind::kStockKLine || kind == viewkind::kIndexKLine) return Region(RegionKind::kTechAnalysis).Either();
    return nullptr;
}

std::string CKxView::BuildRegionRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    if (m_pCurrentRegion == nullptr) return {};
    return m_pCurrentRegion->BuildRequests(requestIndex, stocks);
}

int CKxView::BuildInfoPathRequest(const CStockInfo* stock, int requestIndex, int pageType,
                                  std::vector<std::string>* packets, std::vector<int>* sizes) {
    if (stock == nullptr) return 0;
    LPCTSTR key = "";
    switch (pageType) {
        case pageword::kStockKLine: key = "%s盘后资讯路径"; break;
        case pageword::kTrend: key = "%s分时资讯路径"; break;
        case 80: key = "%sF10资讯路径"; break;
        case 130: key = "%s报表资讯路径"; break;
        default: break;
    }
    int length = 0;
    // The request index is cut to a byte, so 300 would be sent as 44.
    std::string packet = BuildInfoRequest(&stock->code, static_cast<BYTE>(requestIndex), &length, kPacketInfoIndex, key, 0,
                                          nullptr, "", "", "infopath.ini");
    // Nothing is appended unless a packet was built and both lists are given. This keeps each
    // packet and its size at the same index.
    if (length <= 0 || packet.empty() || packets == nullptr || sizes == nullptr) return 0;
    packets->push_back(std::move(packet));
    sizes->push_back(length);
    return 1;
}

BOOL CKxView::CanOpenPage(const PageInfo& page) { return IsKLinePageWord(page.pageWord); }

BOOL CKxView::IsMainRegion(CKxBase* object) {
    const std::optional<RegionKind> main = MainRegionOfViewKind(m_nPageKind);
    // A page kind without a main region is compared with null, so no existing object counts as
    // main there.
    return object == (main ? Region(*main).own : nullptr);
}

BOOL CKxView::IsCurrentRegion(CKxBase* a, CKxBase* b, CKxBase* object) {
    // A null object stands for the current region.
    if (object == nullptr) object = m_pCurrentRegion;
    return object == a || object == b;
}

void CKxView::SetViewFlags(DWORD bits, BOOL repaint) {
    m_dwViewFlags |= bits;
    if (repaint) RepaintObject(nullptr);
}

void CKxView::ClearViewFlags(DWORD bits, BOOL repaint) {
    m_dwViewFlags &= ~bits;
    if (repaint) RepaintObject(nullptr);
}

BOOL CKxView::RegionHasStyle(DWORD bits) { return m_pCurrentRegion != nullptr && m_pCurrentRegion->HasStyle(bits); }

void CKxView::AddObjectStyle(DWORD bits, BOOL currentOnly) {
    if (currentOnly) {
        if (m_pCurrentRegion != nullptr) m_pCurrentRegion->AddStyle(bits);
        return;
    }
    // Reaches the listed objects only; a region that is merely held in a slot keeps its style.
    for (CKxBase* object : m_objects) object->AddStyle(bits);
}

void CKxView::RemoveObjectStyle(DWORD bits, BOOL currentOnly) {
    if (currentOnly) {
        if (m_pCurrentRegion != nullptr) m_pCurrentRegion->RemoveStyle(bits);
        return;
    }
    for (CKxBase* object : m_objects) object->RemoveStyle(bits);
}

// The answer is 0 on every path, so it does not tell a caller whether the page was opened.
int CKxView::OpenPage(const PageInfo& record, BOOL create, BOOL refresh, int, int, BOOL forceTrend) {
    (void)refresh;  // The main data object has nothing to refresh yet.
    BeforeOpenPage();
    if (!IsPageMode(2)) {
        PlaceRegionDataBox(FALSE);
        HideHistoryWindow();
    }
    if (m_pMainData == nullptr) return 0;
    PageInfo page = record;
    CStockInfo* stock = nullptr;
    // The stock is looked up before anything is detached: when it is unknown, the former regions
    // and page record stay in place.
    if (create && PageNeedsStock(page.pageWord)) {
        stock = FindPageStock(page);
        if (stock == nullptr) return 0;
        AdjustPageType(page, *stock);
    }
    if (forceTrend) page.pageWord = pageword::kTrend;
    if (CanOpenPage(page)) {
        // The kind stays kNone until the parts are opened, so a page that fails to open does not
        // keep the kind of the former one.
        m_nPageKind = viewkind::kNone;
        DetachRegions(TRUE);
        ApplyPageInfo(page);
        // A closing view has taken the page record by now but opens no region.
        if (IsClosing()) return 0;
        // Without create only the record and the scroll sizes change, and no region is opened.
        if (create && !OpenPageParts(page, stock)) return 0;
        ResetScrollSizes();
        AfterOpenPage(TRUE);
        // Keeps the record with its adjusted page word, and only after the parts were opened.
        m_lastPage = page;
    } else if (HasLinkedView() || m_pCurrentRegion != nullptr) {
        // For a page this view cannot open, only a view showing a K-line page goes on, and it
        // moves to the technical analysis region.
        if (m_nPageKind != viewkind::kIndexKLine && m_nPageKind != viewkind::kStockKLine) return 0;
        DetachRegions(TRUE);
        ApplyPageInfo(page);
        FreeStockList();
        OpenRegion(RegionKind::kTechAnalysis, 0, stock);
    } else {
        // A view without a region or a linked view just takes the record, turned into a stock
        // K-line page; nothing is opened.
        page.pageWord = pageword::kStockKLine;
        ApplyPageInfo(page);
    }
    return 0;
}

void CKxView::HideHistoryWindow() {
    CWnd* history = GetHistoryWindow();
    if (history != nullptr && history->IsWindowVisible()) history->ShowWindow(SW_HIDE);
}

void CKxView::ApplyPageInfo(const PageInfo& page) {
    // The record is stored before the notice, so code called from there already finds the new page
    // in the view.
    SetPageInfo(page);
    OnOpenPageRecord(page);
    ResetScrollSizes();
}

CStockInfo* CKxView::FindPageStock(const PageInfo& page) const {
    const CString code = page.CodeText();
    if (CStockInfo* stock = FindStockByCodeText(code, page.stockCode.marketType, kFindByCode, FALSE)) return stock;
    // The second search passes 0 in place of the market, for a code not found under the record's
    // market.
    return FindStock(code, 0, kFindByCode, FALSE);
}

void CKxView::AdjustPageType(PageInfo& page, const CStockInfo& stock) {
    // This option goes before all other rules: the page becomes a trend page whatever the stock
    // is.
    if (HasPageOption(kPageOptionTrend)) {
        page.pageWord = pageword::kTrend;
        return;
    }
    const bool index = IsIndexCodeType(stock.code.marketType);
    const std::uint32_t type = page.pageWord;
    if (IsKLinePageWord(type)) {
        // The stock decides between the two K-line words, so a stock page opened with an index
        // code becomes an index page, and the reverse.
        page.pageWord = index ? pageword::kIndexKLine : pageword::kStockKLine;
    } else if (IsTrendPageWord(type)) {
        // An index gets the page word of its own kind, unless the view has the kPanMoved flag.
        if (index && !TestViewFlags(viewflag::kPanMoved)) page.pageWord = GetIndexCodeKind(&stock.code);
    } else if (type != pageword::kStarField && type != pageword::kGann && type != pageword::kRankingTable && index &&
               !pageword::NamesItsIndex(type)) {
        // Other pages opened with an index lead to that index's own page. The flags are added to
        // the second word only when this is a trend page.
        page.pageWord = GetIndexCodeKind(&stock.code);
        if (IsTrendPageWord(page.pageWord)) page.secondWord |= kIndexTrendFlags;
    }
}

bool CKxView::OpenPageParts(const PageInfo& page, CStockInfo* stock) {
    const PageLayout* row = FindPageLayout(page.pageWord);
    if (row == nullptr) return false;
    switch (row->opening) {
        case PageOpening::kRecordOnly: return true;
        case PageOpening::kCompanyInfo: OpenCompanyInfo(page); return true;
        case PageOpening::kMultiChart: CreatePane256(page); return true;
        case PageOpening::kPartsOrSelection:
            // Only this flag byte opens the special pane; otherwise the page goes on to the layout
            // row's region and table below.
            if (PageFlagByte(page, 0) == 'J') {
                CreatePaneJ(page);
                return true;
            }
            break;
        default: break;
    }
    // A page of one stock drops the list, so NextStock then steps through the stock's sub-market.
    if (row->oneStock) FreeStockList();
    // The kind is set before the region is opened, because OpenTechAnalysis hands it to the
    // region. The results of the openers are not looked at.
    m_nPageKind = row->viewKind;
    if (row->region) OpenRegion(*row->region, row->regionSlot, stock);
    if (row->table != PageTable::kNone) OpenTableWindow(row->table);
    return true;
}

void CKxView::OpenCompanyInfo(const PageInfo& page) {
    if (page.secondWord == pageword::kInfoEmbeddedWeb) return;
    CKxView* view = OpenInfoPage(page);
    // The browser page is opened but not brought to the front.
    if (view != nullptr && page.secondWord != pageword::kInfoBrowser) view->ActivatePage(TRUE);
}

PageRegionArgs CKxView::RegionArgs(CStockInfo* stock, DWORD flags) {
    PageRegionArgs args;
    args.view = this;
    args.stock = stock;
    args.flags = flags;
    // The page type comes from the view's record, so ApplyPageInfo must have run before.
    args.pageType = static_cast<int>(m_pageInfo.pageWord);
    return args;
}

CKxDrawObj* CKxView::NewRegion(RegionKind kind, const PageRegionArgs& args) {
    // A page opens without a region whose kind has no class yet.
    const LPCTSTR className = RegionClassOf(kind);
    // Created by class name at run time. A class that is unknown or not drawable gives null, so
    // callers must test the result; they also become its owner.
    CObject* object = className ? CRuntimeClass::CreateObject(className) : nullptr;
    auto* region = dynamic_cast<CKxDrawObj*>(object);
    if (region == nullptr) {
        // Frees an object of a class that is not drawable; for null this does nothing.
        delete object;
        return nullptr;
    }
    // The view and the stock are set before SetUpRegion, so that it can already use them.
    region->SetView(this);
    region->SetStockInfo(args.stock);
    if (auto* pageRegion = dynamic_cast<CPageRegion*>(region)) pageRegion->SetUpRegion(args);
    return region;
}

void CKxView::ActivateRegion(CKxDrawObj* region) {
    region->AttachToView(this, TRUE);
    m_pCurrentRegion = region;
}

// A region in the pair, owned or borrowed, is attached again and given the stock; otherwise a new
// one is created, which NewRegion has already given the stock.
int CKxView::OpenRegionPair(RegionPair& pair, RegionKind kind, const PageRegionArgs& args) {
    m_pCurrentRegion = pair.Either();
    if (m_pCurrentRegion != nullptr) {
        m_pCurrentRegion->AttachToView(this, TRUE);
        m_pCurrentRegion->SetStock(args.stock);
    } else if (CKxDrawObj* region = NewRegion(kind, args)) {
        region->AttachToView(this, TRUE);
        pair.own = region;
        m_pCurrentRegion = region;
    }
    // Runs even when no region could be created; it then gets null, and the answer is still 1.
    OnRegionActivated(pair.Either(), args.stock);
    return 1;
}

// The slot matters to kMulIndex alone; the other kinds ignore it.
int CKxView::OpenRegion(RegionKind kind, int slot, CStockInfo* stock) {
    switch (kind) {
        case RegionKind::kTechAnalysis: return OpenTechAnalysis(stock);
        case RegionKind::kStockTrend: return OpenStockTrend(stock);
        case RegionKind::kMajorIndexTrend:
        case RegionKind::kSHSZIndex: return OpenRegionPair(Region(kind), kind, RegionArgs(stock, 0));
        case RegionKind::kMajorIndexADLBBI: return OpenMajorIndexADLBBI(stock);
        case RegionKind::kMulIndex: return OpenMulIndex(slot, stock);
        case RegionKind::kRightPanel: return OpenRightPanel(stock);
        case RegionKind::kRightBasicInfo: return OpenRightBasicInfo(stock);
        case RegionKind::kStarField: return OpenStarField(stock);
        case RegionKind::kGann: return OpenGannAnalysis(stock);
    }
    return 0;
}

int CKxView::OpenTechAnalysis(CStockInfo* stock) {
    const int period = GetSubCode();
    RegionPair& techAnalysis = Region(RegionKind::kTechAnalysis);
    if (CKxDrawObj* existing = techAnalysis.Either()) {
        // A region that exists already takes the period here, while a new one receives it through
        // args below.
        if (auto* pageRegion = dynamic_cast<CPageRegion*>(existing)) pageRegion->SetPeriod(period, stock, this, TRUE);
    }
    std::vector<IndicatorGroupEntry> indicators;
    // The starting indicators are read only for a new region, so a reused one keeps those it has.
    if (techAnalysis.Either() == nullptr) GetIndicatorList("日线初始指标组合", &indicators);
    const bool haveIndicators = !indicators.empty();
    PageRegionArgs args = RegionArgs(stock, 0);
    args.parameter = PageFlagByte(m_pageInfo, 2);
    args.period = period;
    args.pageKind = m_nPageKind;
    // Points to a local list that is gone when this call returns, so the region must copy what it
    // wants to keep.
    args.indicators = haveIndicators ? &indicators : nullptr;
    return OpenRegionPair(techAnalysis, RegionKind::kTechAnalysis, args);
}

int CKxView::HoldTechAnalysis(CKxDrawObj* region, CStockInfo* stock) {
    // The former pointer is overwritten, not freed, so the slot must be empty before the call or
    // its region held elsewhere.
    Region(RegionKind::kTechAnalysis).own = region;
    ActivateRegion(region);
    OnRegionActivated(region, stock);
    return 1;
}

int CKxView::OpenStockTrend(CStockInfo* stock) {
    int code = GetSubCode();
    RegionPair& pair = Region(RegionKind::kStockTrend);
    // Noted before OpenRegionPair fills the pair; afterwards a new region would look like a reused
    // one.
    const bool reused = pair.Either() != nullptr;
    if (!reused && stock != nullptr) {
        const WORD marketClass = MarketClassOf(stock->code.marketType);
        if (marketClass == kMarketClassFutures || marketClass == kMarketClassForeign) {
            code = kForeignTrendSubCode;
            // Only the low byte changes: 0x30002 becomes 0x30033. The record is corrected before
            // the region is created from it.
            m_pageInfo.secondWord = (m_pageInfo.secondWord & ~0xFFu) | static_cast<std::uint32_t>(code);
        }
    }
    OpenRegionPair(pair, RegionKind::kStockTrend, RegionArgs(stock, kViewRegionFlags));
    if (auto* trend = dynamic_cast<CPageRegion*>(m_pCurrentRegion)) {
        trend->SetSubIndicator(code, TRUE);
        if (reused) trend->ClearReuseFlag();
    }
    return 1;
}

int CKxView::OpenMajorIndexADLBBI(CStockInfo* stock) {
    RegionPair& pair = Region(RegionKind::kMajorIndexADLBBI);
    // Both halves are emptied, so OpenRegionPair finds nothing to reuse and creates a new region
    // on each opening.
    DiscardRegion(pair.own);
    pair.linked = nullptr;
    return OpenRegionPair(pair, RegionKind::kMajorIndexADLBBI, RegionArgs(stock, 0));
}

int CKxView::OpenMulIndex(int slot, CStockInfo* stock) {
    // Slot 0 is the first, and any other number means the second.
    RegionPair& pair = Region(RegionKind::kMulIndex, slot == 0 ? 0 : 1);
    // Only the slot's own region counts, not a borrowed one.
    RegionPair own{pair.own, nullptr};
    const int result = OpenRegionPair(own, RegionKind::kMulIndex, RegionArgs(stock, 0));
    // OpenRegionPair worked on the temporary pair, so a region created there has to be copied back
    // or it would be lost.
    pair.own = own.own;
    return result;
}

int CKxView::OpenRightPanel(CStockInfo* stock) {
    CKxDrawObj*& manager = OwnRegion(RegionKind::kRightPanel);
    if (manager != nullptr) {
        // In a view that is not hosted an existing panel counts as open, and the current region
        // and page kind stay as they are.
        if (!CheckViewFlagsEx(viewflag::kHosted)) return 1;
        ActivateRegion(manager);
        m_nPageKind = viewkind::kRightPanel;
        return 1;
    }
    // Without a stock the one of the page record is tried; when none is found, the panel is not
    // created.
    if (stock == nullptr) {
        if (m_pMainData == nullptr) return 0;
        stock = FindStockOrCurrent(&m_pageInfo.stockCode, TRUE);
        if (stock == nullptr) return 0;
    }
    PrepareRightPanel();
    m_pageInfo.stockCode = stock->code;
    PageRegionArgs args = RegionArgs(stock, 0);
    args.pageKind = GetPageKind(&m_pageInfo);
    // The name refers to the slot itself, so this assignment makes the view the owner.
    manager = NewRegion(RegionKind::kRightPanel, args);
    if (manager == nullptr) return 0;
    ActivateRegion(manager);
    m_nPageKind = viewkind::kRightPanel;
    return 1;
}

bool CKxView::ReattachRMainManager() {
    CKxDrawObj* manager = OwnRegion(RegionKind::kRightPanel);
    // Makes the existing panel current again, but never in place of a region that is current now.
    if (manager == nullptr || m_pCurrentRegion != nullptr) return false;
    ActivateRegion(manager);
    m_nPageKind = viewkind::kRightPanel;
    return true;
}

int CKxView::OpenRightBasicInfo(CStockInfo* stock) {
    const PageRegionArgs args = RegionArgs(stock, 0);
    CKxDrawObj*& basicInfo = OwnRegion(RegionKind::kRightBasicInfo);
    // Outside page mode 1 a single table is kept: the former one is destroyed and a new one takes
    // its slot on each opening.
    if (!IsPageMode(1)) {
        DiscardRegion(basicInfo);
        basicInfo = NewRegion(RegionKind::kRightBasicInfo, args);
        if (basicInfo != nullptr) ActivateRegion(basicInfo);
        return 1;
    }
    // In page mode 1 a table shown before under exactly this record is taken from the history and
    // given the stock, instead of creating another.
    if (PageHistoryEntry* entry = FindHistoryEntry(&m_history, nullptr, &m_pageInfo)) {
        if (auto* table = dynamic_cast<CKxDrawObj*>(entry->object)) {
            ActivateRegion(table);
            table->SetStock(stock);
        }
        return 1;
    }
    CKxDrawObj* table = NewRegion(RegionKind::kRightBasicInfo, args);
    if (table == nullptr) return 1;
    ActivateRegion(table);
    // The slot takes the first table; a later one leaves it unchanged.
    if (basicInfo == nullptr) basicInfo = table;
    OnRegionActivated(table, stock);
    return 1;
}

void CKxView::SelectIndexStock(std::uint32_t value) {
    if (m_pMainData == nullptr) return;
    m_pageInfo.pageWord = value;
    // When no index is found the page word has changed but the old stock code stays.
    if (const CStockInfo* stock = FindIndexStock(static_cast<int>(value))) m_pageInfo.stockCode = stock->code;
}

int CKxView::OpenStarField(CStockInfo* stock) {
    CKxDrawObj*& starField = OwnRegion(RegionKind::kStarField);
    if (starField == nullptr) {
        starField = NewRegion(RegionKind::kStarField, RegionArgs(stock, kViewRegionFlags));
        if (starField == nullptr) return 1;
    }
    ActivateRegion(starField);
    // An empty second word gets its default before the record is handed to the region, so both
    // hold the same value.
    if (m_pageInfo.secondWord == 0) m_pageInfo.secondWord = 0x8100;
    if (auto* region = dynamic_cast<CPageRegion*>(starField)) region->SetPageInfo(m_pageInfo);
    // Passes the region's own stock, not the argument: a reused region is not given the new stock
    // here.
    OnRegionActivated(starField, starField->GetStockInfo());
    return 1;
}

int CKxView::OpenGannAnalysis(CStockInfo* stock) {
    CKxDrawObj*& gann = OwnRegion(RegionKind::kGann);
    if (gann == nullptr) gann = NewRegion(RegionKind::kGann, RegionArgs(stock, 0));
    // A failed creation is logged and answered with 0, whereas OpenStarField answers 1 in the same
    // case.
    if (gann == nullptr) {
        WriteErrorLine(kLogModuleChart, ".\\KxViewObj", kGannLogLine, "无可分配内存");
        return 0;
    }
    if (auto* region = dynamic_cast<CPageRegion*>(gann)) region->SetPageInfo(m_pageInfo);
    gann->SetStockInfo(stock);
    ActivateRegion(gann);
    // A reused region still shows its former stock, so it is given the new one once it is
    // attached.
    gann->SetStock(stock);
    OnRegionActivated(gann, stock);
    return 1;
}

int CKxView::LineCommand(int code, BOOL needsSelection) {
    if (m_pCurrentRegion == nullptr || !m_pCurrentRegion->IsKindOfClass()) return 0;
    return m_pCurrentRegion->OnLineCommand(this, code, needsSelection);
}

void CKxView::SerializePageState(CArchive& ar) {
    if (ar.IsStoring()) {
        // Both kinds go through LONG, and loading reads them in this order. The page record
        // follows them, so a change here breaks stored files.
        ar << static_cast<LONG>(m_nPageKind) << static_cast<LONG>(m_nLayoutKind);
    } else {
        LONG pageKind = 0;
        LONG layoutKind = 0;
        ar >> pageKind >> layoutKind;
        m_nPageKind = pageKind;
        m_nLayoutKind = layoutKind;
    }
    m_pageInfo.Serialize(ar, CKxDoc::GetPageFormatVersion());
}

void CKxView::SerializeCurrentRegion(CArchive& ar) {
    if (ar.IsStoring()) {
        // This byte tells the loader whether a region's data follows.
        ar << static_cast<BYTE>(m_pCurrentRegion != nullptr ? 1 : 0);
        if (m_pCurrentRegion != nullptr) m_pCurrentRegion->Serialize(ar);
        return;
    }
    BYTE flag = 0;
    ar >> flag;
    // The region must be open before loading: without one, its stored data is left unread in the
    // archive.
    if (flag == 0 || m_pCurrentRegion == nullptr) return;
    // The file holds the rectangle of the window the page was saved from:
    // the region stays laid out where it is, so that the window's next
    // size lays out its figures again.
    const CRect placed = m_pCurrentRegion->GetRect();
    m_pCurrentRegion->Serialize(ar);
    // A region that had no size yet keeps the rectangle from the file.
    if (!placed.IsRectEmpty()) m_pCurrentRegion->SetRect(placed, this);
}

void CKxView::SetViewRect(const RECT& rect) {
    // An unchanged rectangle causes no repaint.
    if (m_rcView == CRect(rect)) return;
    m_rcView = rect;
    RepaintObject(nullptr);
}

int CKxView::UpdateStockInfoAll(const CStockInfo* record) {
    // The record goes to each listed object, and drawable objects ignore it unless it has the code
    // of their own stock.
    for (CKxBase* object : m_objects) object->UpdateStockInfo(record);
    return 1;
}

void CKxView::SetRightPanelFlag(int value) {
    // The panel gets the value as it is, 0 marking it as having no view, while the view keeps just
    // 0 or 1.
    if (CKxDrawObj* manager = OwnRegion(RegionKind::kRightPanel)) manager->SetViewFlag(value);
    m_bRightPanelFlag = value != 0 ? 1 : 0;
}
