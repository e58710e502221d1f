// The layout record of a page view in its page file, and the leaf records
// the tab containers carry.
#include <cstring>
#include <memory>

#include "comm/CStockInfo.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ColorItem.h"
#include "foundation/ViewFlagBits.h"
#include "platform/afx/CCreateContext.h"
#include "platform/base/CSize.h"
#include "platform/core/CArchive.h"
#include "platform/core/CArchiveException.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxDoc.h"
#include "shell/PageTypeApi.h"
#include "shell/ST_SplitterWnd.h"
#include "views/CKxSplitViewBase.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCutPage.h"
#include "views/ContentMenuApi.h"

namespace {

// The table window class whose state a page file holds.
// The title of a view a layout record makes.
constexpr char kNestedViewTitle[] = "未知";
// The tags in front of the records of the two panes.
constexpr BYTE kPaneTags[2] = {1, 2};
// The table window's state follows from this format version on.
constexpr WORD kTableStateVersion = 4;
// The splitters of split views.
constexpr DWORD kSplitWindowStyle = WS_CHILD | WS_VISIBLE;
constexpr UINT kSplitWindowId = 0xE900;
constexpr int kSplitBarStyle = 5;
constexpr int kSplitBarColourItem = 135;
constexpr int kSplitBarUnusedValue = 0xFFFFFF;
// The words of the four that hold each row or column, and the ratio.
enum SizeWordIndex { kA0, kA1, kB0, kB1 };

// Packs two sizes into one word: the minimum in the high half, the current size in the low half.
// Current 300 with minimum 20 gives 0x0014012C. The mask keeps a negative current size from
// setting bits in the minimum's half, and sizes above 65535 lose their upper bits.
DWORD SizeWord(int current, int minimum) {
    return (static_cast<DWORD>(minimum) << 16) | (static_cast<DWORD>(current) & 0xFFFF);
}

// Copies the float's bits instead of converting its value: 0.5 becomes 0x3F000000, where a cast to
// DWORD would give 0. WordRatio is the exact inverse.
DWORD RatioWord(float ratio) {
    DWORD word = 0;
    std::memcpy(&word, &ratio, sizeof word);
    return word;
}

float WordRatio(DWORD word) {
    float ratio = 0;
    std::memcpy(&ratio, &word, sizeof ratio);
    return ratio;
}

// Undoes SizeWord. Both halves come back unsigned, so 0x0014012C gives 300 and 20, and the stored
// current size is handed to the splitter as the line's ideal size.
void SetLineFromWord(ST_SplitterWnd& splitter, bool row, int index, DWORD word) {
    const int ideal = static_cast<int>(word & 0xFFFF);
    const int minimum = static_cast<int>(word >> 16);
    if (row) {
        splitter.SetRowInfo(index, ideal, minimum);
    } else {
        splitter.SetColumnInfo(index, ideal, minimum);
    }
}

DWORD WordFromLine(ST_SplitterWnd& splitter, bool row, int index) {
    int current = 0;
    int minimum = 0;
    if (row) {
        splitter.GetRowInfo(index, current, minimum);
    } else {
        splitter.GetColumnInfo(index, current, minimum);
    }
    return SizeWord(current, minimum);
}

// The content of a leaf after its chart object: the content id and, from
// format 4, the table window's state, read into the table window or, without
// one, into a table window made only to keep the rest of the record in reach.
void ReadContentTail(CArchive& ar, int* contentId, CPageTableWnd* table) {
    // The id travels as a DWORD, so a negative id comes back unchanged: -1 is stored as 0xFFFFFFFF
    // and cast back to -1.
    DWORD id = 0;
    ar >> id;
    *contentId = static_cast<int>(id);
    // Stays 0 for older formats, which hold no such byte, so the function then returns without
    // reading further.
    BYTE hasTable = 0;
    if (CKxDoc::GetPageFormatVersion() >= kTableStateVersion) ar >> hasTable;
    if (hasTable == 0) return;
    if (table != nullptr) {
        table->Serialize(ar);
        return;
    }
    // The state has no length in front of it, so only an object that parses it can move the
    // archive past it. Without such an object the read stops with an exception instead of taking
    // the state's bytes for the next record.
    CRuntimeClass* tableClass = ClassOfRole(ClassRole::kQuoteTable);
    std::unique_ptr<CObject> reader(tableClass ? tableClass->CreateObject() : nullptr);
    if (reader == nullptr) AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    reader->Serialize(ar);
}

// The rest of a leaf record whose class is not made again, read and
// dropped: its page record, its content (a chart object's state cannot be
// read without the object) and its unit id.
void SkipLeafRecord(CArchive& ar) {
    PageInfo record;
    record.Serialize(ar, CKxDoc::GetPageFormatVersion());
    BYTE chartObject = 0;
    ar >> chartObject;
    int contentId = 0;
    ReadContentTail(ar, &contentId, nullptr);
    WORD id = 0;
    ar >> id;
}

}  // namespace

void CViewCutPage::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        StoreLayout(ar);
    } else {
        LoadLayout(ar);
    }
}

// Finds the view whose class name the record carries: the active page view, this view itself, or
// null for a split view without a page. It also copies the inner view's page record into this
// view's own, which is why StoreLayout calls it before SerializePageState.
CViewCutPage* CViewCutPage::LayoutSource() {
    CViewCutPage* inner = GetActivePageView();
    if (inner == nullptr) return dynamic_cast<CKxSplitViewBase*>(this) ? nullptr : this;
    PageInfo* record = CKxBaseView::GetPageInfo();
    *record = *inner->GetPageInfo();
    // Report views keep the stock code already in their page record; for other views the stock now
    // shown replaces it.
    if (!inner->IsViewOfClass(kReportViewClass)) {
        if (const CStockInfo* stock = inner->GetCurrentStockInfo()) record->stockCode = stock->code;
    }
    return inner;
}

void CViewCutPage::StoreLayout(CArchive& ar) {
    CViewCutPage* source = LayoutSource();
    SerializePageState(ar);
    if (GetLayoutKind() == kSplitLeaf) {
        // The other view is looked up only when there is no page view. With neither, an empty
        // class name is written, for which CreateNestedView makes no view.
        CView* other = source != nullptr ? nullptr : GetActiveOtherView();
        ar << CString(source != nullptr  ? source->GetRuntimeClass()->m_lpszClassName
                      : other != nullptr ? other->GetRuntimeClass()->m_lpszClassName
                                         : "");
        SerializeCurrentRegion(ar);
        ar << GetSplitViewId();
        return;
    }
    // Without a live splitter this leaves the words as they were, and they are still written, so
    // the record keeps its fixed four words before the unit id.
    RefreshSizeWords();
    for (const DWORD word : m_sizeWords) ar << word;
    ar << GetSplitViewId();
    const bool live = HasLiveSplitter();
    CViewCutPage* panes[2] = {m_pPane1, m_pPane2};
    for (int index = 0; index < 2; ++index) {
        CViewCutPage* pane = live ? panes[index] : nullptr;
        // A tag of 0 means no pane record follows. Otherwise the pane writes a whole layout of its
        // own, so nested splits are stored by recursion.
        ar << static_cast<BYTE>(pane ? kPaneTags[index] : 0);
        if (pane) pane->Serialize(ar);
    }
}

void CViewCutPage::LoadLayout(CArchive& ar) {
    SerializePageState(ar);
    WORD id = 0;
    if (GetLayoutKind() == kSplitLeaf) {
        // The nested view opens the page in this view's record, so the page state has to be read
        // first. It must also exist before the region's state is read on the next line.
        CreateNestedView(ar, FALSE);
        SerializeCurrentRegion(ar);
        ar >> id;
        SetSplitViewId(id);
        return;
    }
    // The words come before the panes in the record, but CreateSplitter applies them only at its
    // end, once there are rows and columns to size.
    for (DWORD& word : m_sizeWords) ar >> word;
    ar >> id;
    SetSplitViewId(id);
    CreateSplitter(ar, GetLayoutKind());
}

void CViewCutPage::SerializeCurrentRegion(CArchive& ar) {
    CKxBaseView::SerializeCurrentRegion(ar);
    if (!ar.IsStoring()) {
        ReadContentTail(ar, &m_nContentId, m_pTableWnd);
        TitlePaneByContent();
        return;
    }
    ar << static_cast<DWORD>(m_nContentId);
    if (CKxDoc::GetPageFormatVersion() < kTableStateVersion) return;
    // Only a table window of the view's own is stored; the flag tells ReadContentTail whether its
    // state follows.
    const bool own = HasOwnTableWindow();
    ar << static_cast<BYTE>(own ? 1 : 0);
    if (own) m_pTableWnd->Serialize(ar);
}

// A negative id, or one without a content item, leaves the pane's title as it is.
void CViewCutPage::TitlePaneByContent() {
    const ContentItem* item = m_nContentId >= 0 ? FindContentItem(static_cast<UINT>(m_nContentId)) : nullptr;
    if (item != nullptr) SetPaneTitle(ContentTitle(*item));
}

void CViewCutPage::SetPaneTitle(const CString& title) {
    CKxSplitViewBase* unit = FindEnclosingSplitView();
    // FindEnclosingSplitView starts at the view itself, so a split view finds itself here and is
    // left out: only a window inside a unit has a tab to rename.
    if (unit != nullptr && unit != this) unit->RenameTabOfWindow(title, this);
}

// Stores or reads one leaf as class name, page record, region and unit id. SkipLeafRecord and
// StoreBaseViewLeaf follow the same order, so a change to one has to be made in all of them.
void CViewCutPage::SerializeLeafView(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << CString(GetRuntimeClass()->m_lpszClassName);
        PageInfo* record = CKxBaseView::GetPageInfo();
        if (const CStockInfo* stock = GetCurrentStockInfo()) record->stockCode = stock->code;
        record->Serialize(ar, CKxDoc::GetPageFormatVersion());
        SerializeCurrentRegion(ar);
        ar << GetSplitViewId();
        return;
    }
    CViewCutPage* view = CreateNestedView(ar, TRUE);
    // Null stands for an empty name, a class that cannot be made, and this view's own class, whose
    // page CreateNestedView has reopened itself. The rest of the record still has to be consumed.
    if (view == nullptr) {
        SkipLeafRecord(ar);
        return;
    }
    PageInfo record;
    record.Serialize(ar, CKxDoc::GetPageFormatVersion());
    view->SetPageInfo(record);
    // The page is opened before the region is read, so that the objects that take the stored state
    // exist by then.
    view->OpenPage(record, TRUE, TRUE, 0, 0, FALSE);
    view->SerializeCurrentRegion(ar);
    WORD id = 0;
    ar >> id;
    view->SetSplitViewId(id);
}

// Writes a leaf for a view that is not a page view: its class name, then a default page record, no
// chart object, content id 0, no table and unit id 0.
void CViewCutPage::StoreBaseViewLeaf(CArchive& ar, CKxBaseView& view) {
    ar << CString(view.GetRuntimeClass()->m_lpszClassName);
    PageInfo record;
    record.Serialize(ar, CKxDoc::GetPageFormatVersion());
    ar << static_cast<BYTE>(0);
    ar << static_cast<DWORD>(0);
    // Uses the same version test as ReadContentTail; if the two differed, all later fields would
    // be read one byte off.
    if (CKxDoc::GetPageFormatVersion() >= kTableStateVersion) ar << static_cast<BYTE>(0);
    ar << static_cast<WORD>(0);
}

// With keepPage set, the new view is left without a page and the caller opens the one it reads
// from the archive. Otherwise the view opens a copy of this view's own record.
CViewCutPage* CViewCutPage::CreateNestedView(CArchive& ar, BOOL keepPage) {
    CString className;
    ar >> className;
    if (className.IsEmpty()) return nullptr;
    const PageInfo record = *CKxBaseView::GetPageInfo();
    // The view's own class opens its page again even outside the classes
    // made from a record, so its chart object is there to read its state.
    const CRuntimeClass* ownClass = CRuntimeClass::FromName(className);
    // IsKindOf also matches when the stored name is that of a base class of this view, not just
    // its exact class.
    if (ownClass != nullptr && IsKindOf(ownClass)) {
        OnInitialUpdate();
        OpenPage(record, TRUE, TRUE, 0, 0, FALSE);
        LayoutRegions(CRect(), -1);
        return nullptr;
    }
    CRuntimeClass* viewClass = ViewClassFromName(className);
    if (viewClass == nullptr) return nullptr;
    CViewCutPage* view = CreateChildView(viewClass, kNestedViewTitle, keepPage ? FALSE : TRUE, -1);
    if (view == nullptr) return nullptr;
    view->SetViewFlags(viewflag::kNested, TRUE);
    if (!keepPage) view->OpenPage(record, TRUE, TRUE, 0, 0, FALSE);
    return view;
}

int CViewCutPage::CreateSplitter(CArchive& ar, int splitKind) {
    // A page read again into a split view replaces its panes, so every
    // pane record is read where it stands.
    DropSplitter();
    // DropSplitter has just reset the kind to a leaf. It is set again before the panes are made
    // because MakePaneView chooses each cell by it.
    SetLayoutKind(splitKind);
    ST_SplitterWnd* splitter = MakeTwoPaneSplitter(splitKind);
    if (splitter == nullptr) {
        DropSplitter();
        return 0;
    }
    CViewCutPage** panes[2] = {&m_pPane1, &m_pPane2};
    for (int index = 0; index < 2; ++index) {
        CViewCutPage* pane = MakePaneView(*splitter, index, RUNTIME_CLASS(CKxSplitViewBase), true);
        *panes[index] = pane;
        // The pane is initialised even if its tag turns out to be 0; it then stays as an empty
        // split view in its cell.
        if (pane) pane->OnInitialUpdate();
        BYTE tag = 0;
        ar >> tag;
        if (tag == 0) continue;
        // A pane record that has no view to read it cannot be stepped over, so loading ends here.
        if (pane == nullptr) AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
        pane->Serialize(ar);
    }
    ApplySizeWords();
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    return 1;
}

ST_SplitterWnd* CViewCutPage::LiveSplitter() {
    return HasLiveSplitter() ? dynamic_cast<ST_SplitterWnd*>(m_pSplitter.get()) : nullptr;
}

ST_SplitterWnd* CViewCutPage::MakeTwoPaneSplitter(int kind) {
    if (kind != kSplitRows && kind != kSplitColumns) return nullptr;
    const bool columns = kind == kSplitColumns;
    auto splitter = std::make_unique<ST_SplitterWnd>(0, columns ? 1 : 0);
    if (!splitter->CreateStatic(this, columns ? 1 : 2, columns ? 2 : 1, kSplitWindowStyle, kSplitWindowId)) {
        // A failed creation can still leave a window behind, which is destroyed before the
        // splitter object goes.
        if (::IsWindow(splitter->m_hWnd)) splitter->DestroyWindow();
        return nullptr;
    }
    ColorItem* colour = GetPublicData()->GetColorItem(kSplitBarColourItem);
    splitter->SetSplitterStyle(kSplitBarStyle, colour ? &colour->colour : nullptr, kSplitBarUnusedValue);
    // Taken before the move, after which the unique_ptr is empty.
    ST_SplitterWnd* made = splitter.get();
    AdoptSplitter(std::move(splitter));
    return made;
}

// Maps the pane number to a cell: pane 1 is row 0, column 1 when split into columns, and row 1,
// column 0 when split into rows. The result is null if the cell's window is not a page view.
CViewCutPage* CViewCutPage::MakePaneView(ST_SplitterWnd& splitter, int index, CRuntimeClass* viewClass,
                                         bool withContext) {
    const bool columns = GetLayoutKind() == kSplitColumns;
    const int row = columns ? 0 : index;
    const int col = columns ? index : 0;
    CCreateContext context;
    if (!splitter.CreateView(row, col, viewClass, CSize(0, 0), withContext ? &context : nullptr)) return nullptr;
    return dynamic_cast<CViewCutPage*>(splitter.GetPaneChecked(row, col));
}

// Splitter, pane pointers and layout kind are reset together, so that no pointer to a pane
// outlasts its splitter.
void CViewCutPage::DropSplitter() {
    AdoptSplitter(nullptr);
    m_pPane1 = m_pPane2 = nullptr;
    SetLayoutKind(kSplitLeaf);
}

// The meaning of each word depends on the layout kind. Rows store ratio, row 0, column 0, row 1;
// columns store column 0, ratio, column 1, row 0. ApplySizeWords must use the same slots, or a
// ratio would be taken for a pair of sizes.
void CViewCutPage::RefreshSizeWords() {
    ST_SplitterWnd* splitter = LiveSplitter();
    if (splitter == nullptr) return;
    const DWORD ratio = RatioWord(*splitter->GetSplitRatio());
    if (GetLayoutKind() == kSplitRows) {
        m_sizeWords = {ratio, WordFromLine(*splitter, true, 0), WordFromLine(*splitter, false, 0),
                       WordFromLine(*splitter, true, 1)};
    } else {
        m_sizeWords = {WordFromLine(*splitter, false, 0), ratio, WordFromLine(*splitter, false, 1),
                       WordFromLine(*splitter, true, 0)};
    }
}

void CViewCutPage::ApplySizeWords() {
    ST_SplitterWnd* splitter = LiveSplitter();
    if (splitter == nullptr) return;
    if (GetLayoutKind() == kSplitRows) {
        SetLineFromWord(*splitter, true, 0, m_sizeWords[kA1]);
        SetLineFromWord(*splitter, true, 1, m_sizeWords[kB1]);
        SetLineFromWord(*splitter, false, 0, m_sizeWords[kB0]);
        splitter->SetSplitRatio(WordRatio(m_sizeWords[kA0]));
    } else {
        SetLineFromWord(*splitter, true, 0, m_sizeWords[kB1]);
        SetLineFromWord(*splitter, false, 0, m_sizeWords[kA0]);
        SetLineFromWord(*splitter, false, 1, m_sizeWords[kB0]);
        splitter->SetSplitRatio(WordRatio(m_sizeWords[kA1]));
    }
}

// Walks from this window up through its parents to the nearest split view. Each window is tested
// as a split view first, so a split view that is itself a splitter pane is found; any other view
// directly in a splitter belongs to no unit.
CKxSplitViewBase* CViewCutPage::FindEnclosingSplitView() {
    for (CWnd* window = this; window != nullptr; window = window->GetParent()) {
        if (auto* unit = dynamic_cast<CKxSplitViewBase*>(window)) return unit;
        if (window->IsKindOf(RUNTIME_CLASS(CSplitterWnd))) return nullptr;
    }
    return nullptr;
}

WORD CViewCutPage::GetSplitViewId() {
    CKxSplitViewBase* unit = FindEnclosingSplitView();
    return unit ? static_cast<WORD>(unit->GetUnitId()) : kNoSplitViewId;
}

void CViewCutPage::SetSplitViewId(WORD id) {
    // The cast to short restores the sign lost in the WORD: 65535 becomes -1 again. Outside a unit
    // the id is dropped.
    if (CKxSplitViewBase* unit = FindEnclosingSplitView()) unit->SetUnitId(static_cast<short>(id));
}
