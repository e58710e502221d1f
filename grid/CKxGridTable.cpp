/*
 * Keeps a report table's identity (page record, report key, saved scheme) and turns a scheme name
 * into columns. SelectColumnScheme is the centre: it checks the scheme's section in the settings
 * file, stores the name, rebuilds the items and their field index, sets up the grid and sends the
 * requests. GetReportTabTitles supplies a name when none is given, from the saved scheme, the
 * profile or a caption, and SaveTabHeader writes the chosen one to the profile. The timer handler
 * shares one id space between row flashes, page turning and the delayed step of a large fill.
 */
#include "grid/CKxGridTable.h"

#include <cstdlib>

#include "chart/core/PageInfo.h"
#include "comm/MarketValueTexts.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "foundation/TextSplit.h"
#include "frame/CKxChildFrame.h"
#include "grid/ColumnDef.h"
#include "grid/ColumnDefApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/core/CArchive.h"
#include "platform/sys/AppProfile.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WinMessages.h"
#include "views/CViewCutPage.h"
#include "views/PageParts.h"

// The table's state, its report, its scheme and its tab header.

IMPLEMENT_DYNCREATE(CKxGridTable, CKxGridCtrl)

namespace {

// Windows gives every caller that registers this string the same message number, so the sender
// must use exactly this text.
const UINT g_msgGridTableCommData = RegisterWindowMessage("ZEL Comm Data");

constexpr const char* kTabHeaderSection = "报表TAB对应的抬头";
constexpr const char* kDefaultScheme = "缺省";
constexpr const char* kColumnSchemeFile = "TableColGroup.cfg";

// The caption of a report without a tab header, by its market type.
CString MarketTabCaption(WORD type) {
    // The top four bits pick the class and lower bits refine it: 0x5101 masks to 0x5100 and is 股票,
    // while 0x5200 is 期货. Within 0x1000, 0x1004 is 基金 and 0x1007 is 债券, because its two lowest
    // bits are set.
    const WORD marketClass = type & 0xF000;
    if (marketClass == 0x4000 || marketClass == 0x5000) return (type & 0xFFF0) == 0x5100 ? "股票" : "期货";
    if (marketClass == 0x2000) return "港股";
    if (marketClass == 0x8000) return "外汇";
    if (marketClass == 0x1000) {
        if ((type & 0xF) == 4 || (type & 0xF) == 8) return "基金";
        if ((type & 0x3) == 3) return "债券";
    }
    return "股票";
}

CString ReadAppProfile(LPCTSTR section, LPCTSTR key) {
    const plat::AppProfile* profile = GetApplicationProfile();
    return profile ? profile->GetProfileString(section, key, "") : CString();
}

void WriteAppProfile(LPCTSTR section, LPCTSTR key, LPCTSTR value) {
    if (const plat::AppProfile* profile = GetApplicationProfile()) profile->WriteProfileString(section, key, value);
}

}  // namespace

BEGIN_MESSAGE_MAP(CKxGridTable, CKxGridCtrl)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_SYSKEYDOWN()
    ON_WM_SYSCHAR()
    ON_REGISTERED_MESSAGE(g_msgGridTableCommData, &CKxGridTable::OnCommDataMsg)
    ON_WM_CONTEXTMENU()
    ON_COMMAND_RANGE(27432, 27474, &CKxGridTable::OnColumnSetupCommand)
END_MESSAGE_MAP()

CKxGridTable::CKxGridTable() : m_requestKey(plat::ObjectIdTable::Instance().Add(this)) {
    // The header rows' entries of the row-stock list stay out of a local sort.
    GetLocalSortCache().SetLeadingSource([this] { return GetFixedRowCount(); });
}

CKxGridTable::~CKxGridTable() { plat::ObjectIdTable::Instance().Remove(m_requestKey); }

int CKxGridTable::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    return CKxGridCtrl::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CKxGridTable::OnTimer(UINT_PTR nIDEvent) {
    // Timer ids 1 to 99 are row numbers, so any other timer of the table needs an id above
    // kLastFlashRow.
    if (nIDEvent >= 1 && nIDEvent <= kLastFlashRow) {
        // A pushed row's flash ends: it shows its normal colours again.
        KillTimer(nIDEvent);
        RedrawRow(static_cast<int>(nIDEvent));
        return;
    }
    if (nIDEvent == kPageTurnTimer) {
        TurnPage();
        return;
    }
    if (nIDEvent != kFillTimer) {
        CKxGridCtrl::OnTimer(nIDEvent);
        return;
    }
    // Windows timers repeat until killed; killing it here makes the delayed fill happen once per
    // start.
    KillTimer(kFillTimer);
    m_fillTimer = 0;
    ResizeRows(m_pendingFillRows, FALSE);
}

// The timers are stopped before the base class tears the window down, as KillTimer needs the
// window handle.
void CKxGridTable::OnDestroy() {
    if (m_fillTimer != 0) KillTimer(m_fillTimer);
    m_fillTimer = 0;
    AutoPageTurn(-1);
    CKxGridCtrl::OnDestroy();
}

// The stock code itself is not compared: two records that differ only in it count as the same
// report.
BOOL CKxGridTable::IsSameReport(const PageInfo& record) const {
    return record.pageWord == m_report.pageWord && record.secondWord == m_report.secondWord &&
           record.stockCode.marketType == m_report.stockCode.marketType;
}

int CKxGridTable::ApplyPageInfo(const PageInfo& record, int extra) {
    (void)record, (void)extra;
    UpdateStyle(TRUE);
    return 1;
}

void CKxGridTable::SetOptions(int option, int value) {
    (void)value;
    if (option == 1) OnSizeBody(TRUE);
    InvalidateGrid();
}

CViewCutPage* CKxGridTable::GetActivePageView() {
    // The parent page view is taken whether or not it has the focus; views found further up count
    // only when they do.
    if (CViewCutPage* view = GetParentPageView()) return view;
    for (CWnd* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
        CViewCutPage* view = ViewOfPage(PageOfWindow(parent));
        if (view != nullptr && view->IsFocusView()) return view;
    }
    return nullptr;
}

BOOL CKxGridTable::IsInActivePage() {
    // The view is remembered by handle, not pointer: once its window is gone the permanent lookup
    // gives null and the search runs again. The focus is asked anew on each call, since a
    // remembered view can lose it.
    CViewCutPage* cached = ViewOfPage(PageOfWindow(CWnd::FromHandlePermanent(m_pageViewHandle)));
    if (cached == nullptr) {
        cached = GetActivePageView();
        m_pageViewHandle = cached ? cached->m_hWnd : nullptr;
    }
    return cached != nullptr && cached->IsFocusView();
}

void CKxGridTable::PlaceInParent(CWnd* parent, int left, int top, int right, int bottom) {
    if (parent == nullptr || m_hWnd == nullptr) return;
    CRect rect;
    parent->GetClientRect(&rect);
    // In a parent 200 wide, left 10 and right 5 give x 11 and width 184, so the table ends at 195,
    // 5 short of the edge.
    MoveWindow(rect.left + left + 1, rect.top + top + 1, rect.Width() - left - 1 - right,
               rect.Height() - top - 1 - bottom);
}

int CKxGridTable::GetFieldMarketText(WORD fieldId, const CString& codeText, WORD marketType, CString& text) {
    const int column = FindColumnByField(fieldId);
    // A field that is not shown leaves the caller's text untouched; a shown field without a
    // definition empties it.
    if (column < 0) return column;
    // A market's value texts name the field by its column title and the
    // stock by its code; they are read when a row of the market first shows.
    LoadMarketValueTexts(marketType, TRUE);
    const ColumnDef* definition = FindColumnDef(fieldId);
    text = definition != nullptr ? GetValueText(definition->title + "-" + codeText, marketType) : CString();
    return column;
}

CString CKxGridTable::GetSettingsSection() const {
    CString section;
    // The market type is written in hex, so 0x1000 gives the section "1000-报表标签设置".
    section.Format("%hx-报表标签设置", m_report.stockCode.marketType);
    return section;
}

void CKxGridTable::SaveTabHeader(const CString& scheme) {
    // A table in the focused page view writes nothing, so switching schemes there leaves the
    // stored header as it was.
    if (m_reportKey.IsEmpty() || IsInActivePage()) return;
    WriteAppProfile(kTabHeaderSection, m_reportKey, scheme);
    WriteAppProfile(GetSettingsSection(), m_reportKey, scheme);
}

void CKxGridTable::GetReportTabTitles(CString& title, const CString& unused) {
    (void)unused;
    if (m_reportKey.IsEmpty()) return;
    if (!m_savedScheme.IsEmpty()) {
        title = m_savedScheme;
        return;
    }
    title = ReadAppProfile(kTabHeaderSection, m_reportKey);
    // A stored 缺省 counts as no header, so the caption is chosen from the report's kind or market
    // instead.
    if (title == kDefaultScheme) title.Empty();
    if (!title.IsEmpty()) return;
    const DWORD kind = GetReportKind();
    title = kind == kBlockReport || kind == kListReport ? CString("股票") : MarketTabCaption(m_report.stockCode.marketType);
}

CString CKxGridTable::GetDefaultTabHeader() {
    CString title;
    GetReportTabTitles(title, CString());
    return title;
}

void CKxGridTable::SerializeScheme(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_savedScheme << m_reportKey;
        return;
    }
    ReadSchemeTexts(ar);
    // Both texts must be read first, because selecting the scheme also saves the tab header under
    // the report key.
    if (!m_savedScheme.IsEmpty()) SelectColumnScheme(m_savedScheme);
}

// The order must match the one SerializeScheme stores in.
void CKxGridTable::ReadSchemeTexts(CArchive& ar) { ar >> m_savedScheme >> m_reportKey; }

std::vector<WORD> CKxGridTable::SavedSchemeFields(const CString& scheme) {
    std::vector<WORD> fields;
    if (scheme.IsEmpty() || scheme == kDefaultScheme) return fields;
    std::vector<CString> entries;
    IniReadSectionValues(scheme, entries, GetAppPath(kPathSetting) + kColumnSchemeFile);
    for (const CString& entry : entries) {
        std::vector<CString> texts;
        SplitString(entry, ",", texts);
        // Only the text before the first comma counts: "12,80" gives field 12. An empty one is
        // skipped, while one that is not a number gives field 0.
        if (!texts.empty() && !texts.front().IsEmpty()) fields.push_back(static_cast<WORD>(std::atoi(texts.front().GetString())));
    }
    return fields;
}

void CKxGridTable::SaveSchemeFields(const CString& scheme, const std::vector<WORD>& fields) {
    const CString file = GetAppPath(kPathSetting) + kColumnSchemeFile;
    std::vector<std::pair<CString, CString>> entries;
    for (std::size_t column = 0; column < fields.size(); ++column) {
        CString key;
        CString field;
        key.Format("%d", static_cast<int>(column));
        field.Format("%d", static_cast<int>(fields[column]));
        entries.emplace_back(key, field);
    }
    // The old section is dropped first, so that a scheme cut from five fields to three does not
    // keep keys 3 and 4.
    IniWriteString(scheme, nullptr, nullptr, file);
    IniWriteSectionValues(scheme, entries, file);
}

int CKxGridTable::SelectColumnScheme(const CString& name) {
    CString scheme = name;
    if (scheme.IsEmpty()) GetReportTabTitles(scheme, CString());
    if (scheme.CompareNoCase(kDefaultScheme) != 0) {
        std::vector<CString> entries;
        const CString file = GetAppPath(kPathSetting) + kColumnSchemeFile;
        IniReadSectionValues(scheme, entries, file);
        // Leaving here, before anything is stored or deleted, keeps the present columns when the
        // scheme has no entries. 缺省 skips this check and needs no section.
        if (entries.empty()) return 0;
    }
    SetSavedScheme(scheme);
    SaveTabHeader(scheme);
    DeleteColumnItems(-1, -1);
    GridSetup setup;
    // Only the columns are set up anew; the row and column counts are passed on as the grid has
    // them now.
    setup.flags = GridSetup::kColumns;
    setup.rowCount = GetRowCount();
    setup.columnCount = GetColumnCount();
    setup.fixedRowCount = GetFixedRowCount();
    setup.fixedColumnCount = GetFixedColumnCount();
    setup.items = &m_columnItems;
    setup.schemeName = scheme;
    SetupGrid(setup);
    // The index still describes the deleted items until this rebuild, so it has to come before the
    // layout, redraw and requests that follow.
    RebuildColumnIndex();
    OnSizeBody(TRUE);
    if (const PageEntry* page = GetCurrentPageRange()) RedrawPage(page);
    SendRequests(-1, -1, 1, 0);
    return 1;
}
