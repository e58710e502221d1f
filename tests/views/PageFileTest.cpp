/*
 * Checks the page files that a document writes and reads: their bytes against hand-built fixtures,
 * split and tabbed pages read back, older formats, damaged files, and the times at which a page is
 * saved or refused. The helpers open a page through a template, save it through its document, or
 * put given bytes in the page's file and open that. Many tests compare bytes, so frames have to be
 * the same size on both sides. Frames are remembered by window handle and destroyed in TearDown,
 * before the templates that made them.
 */
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "views/PageParts.h"
#include "frame/CChildFrame.h"
#include "frame/CChildFrameSplit.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CMemFile.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowPosApi.h"
#include "shell/CKxDoc.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/COrielDoc.h"
#include "shell/CPageRegistry.h"
#include "shell/PageEntry.h"
#include "shell/PageTypeApi.h"
#include "tests/views/LayoutBytes.h"
#include "tests/views/PageFrameFixture.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "chart/core/CDrawList.h"
#include "chart/core/CKxDrawObj.h"
#include "frame/OpenPages.h"
#include "platform/core/ProcessApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/afx/CWinApp.h"
#include "platform/sys/FileApi.h"
#include "platform/win/ModalHook.h"
#include "shell/CMainFrame.h"
#include "shell/PageFrameApi.h"
#include "tests/support/FakeProcessControl.h"
#include "shell/ST_SplitterWnd.h"
#include "tests/shell/ShellFiles.h"
#include "tests/shell/TickerFixture.h"
#include "views/CKxSplitViewBase.h"
#include "views/CViewMenuPage.h"
#include "views/CZelCoolTab.h"
#include "views/ContentMenuApi.h"
#include "views/CoolTabItem.h"

namespace pagefiletest {
namespace {

constexpr char kPageName[] = "版面";

// The parts of an opened page, none of them owned here. They are null when the document was
// refused, so tests check the view before they use the rest.
struct Page {
    CChildFrame* frame = nullptr;
    CKxDoc* document = nullptr;
    CViewCutPage* view = nullptr;
};

class PageFileTest : public viewtest::PageAppTest {
protected:
    void TearDown() override {
        // Handles are kept instead of pointers, because many tests close a frame themselves;
        // IsWindow passes over those already gone.
        for (const HWND frame : frames_) {
            if (::IsWindow(frame)) ::DestroyWindow(frame);
        }
        PageAppTest::TearDown();
    }
    static PageEntry Entry(int pageType, const char* name = kPageName) {
        PageEntry entry;
        entry.name = name;
        entry.pageType = pageType;
        return entry;
    }
    // Asks for the path with page type 0. Tests save under other types and read the file through
    // this, so the path must not depend on the type.
    static CString Path(const char* name = kPageName) { return GetPageRegistry()->GetPageFilePath(Entry(0, name)); }
    static std::string FileBytes(const char* name = kPageName) {
        return plat::ReadFileContents(Path(name).str()).value_or("<none>");
    }
    CKxMultiDocTemplate* TemplateOf(const char* viewClass, CRuntimeClass* frameClass) {
        // Each template is held by pointer, so its address stays good when the vector grows. The
        // vector is released after TearDown has destroyed the frames.
        templates_.push_back(std::make_unique<CKxMultiDocTemplate>(129, RUNTIME_CLASS(COrielDoc), frameClass,
                                                                   CRuntimeClass::FromName(viewClass)));
        return templates_.back().get();
    }
    Page Remember(CDocument* document) {
        Page page;
        page.document = dynamic_cast<CKxDoc*>(document);
        // A refused file gives no document; the empty Page is how a test sees that.
        if (page.document == nullptr) return page;
        POSITION pos = page.document->GetFirstViewPosition();
        page.view = ViewOfPage(PageOfWindow(page.document->GetNextView(pos)));
        page.frame = page.view ? dynamic_cast<CChildFrame*>(page.view->GetParentFrame()) : nullptr;
        if (page.frame) frames_.push_back(page.frame->m_hWnd);
        return page;
    }
    // A new page of the view class in a frame of 600 by 400 pixels.
    Page Open(const char* viewClass, int pageType, const char* name = kPageName,
              CRuntimeClass* frameClass = RUNTIME_CLASS(CLinkedPageFrame)) {
        const PageEntry entry = Entry(pageType, name);
        Page page = Remember(TemplateOf(viewClass, frameClass)->OpenDocumentFile(nullptr, TRUE, &entry));
        // A fixed size, because the splitter's size words and the frame's placement are part of
        // the file. Load does not do this, so a test that compares bytes after loading a split may
        // have to size the frame itself.
        if (page.frame) page.frame->MoveWindow(0, 0, 600, 400);
        return page;
    }
    // The page's file as its document writes it.
    std::string Save(const Page& page, int pageType) {
        const PageEntry entry = Entry(pageType);
        // The file is written under the default page name whatever name the page was opened with,
        // which lets Load open it again.
        EXPECT_EQ(page.document->SavePage(&entry, CKxDoc::kSaveAlways), 1);
        return FileBytes();
    }
    // The bytes as the page file a new page of the class opens.
    Page Load(const std::string& bytes, const char* viewClass, int pageType) {
        // Overwrites the file of the default page name, so earlier bytes have to be kept in a
        // string if they are needed later.
        plat::ReplaceFileContents(Path().str(), bytes);
        const PageEntry entry = Entry(pageType);
        return Remember(TemplateOf(viewClass, RUNTIME_CLASS(CLinkedPageFrame))->OpenDocumentFile(Path(), TRUE, &entry));
    }
    std::vector<std::unique_ptr<CKxMultiDocTemplate>> templates_;
    std::vector<HWND> frames_;
};

// The placement record of the frame as the window system reports it.
viewstest::LayoutBytes Placement(CWnd* frame) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(frame->m_hWnd, &placement);
    viewstest::LayoutBytes bytes;
    // Eleven 32-bit values in the order of the structure: length, flags, show command, the two
    // points and the normal rectangle. That makes 11 * 4 = 44 bytes, the length the hand-written
    // placements below begin with.
    bytes.U32(placement.length).U32(placement.flags).U32(placement.showCmd);
    for (const LONG value : {placement.ptMinPosition.x, placement.ptMinPosition.y, placement.ptMaxPosition.x,
                             placement.ptMaxPosition.y, placement.rcNormalPosition.left, placement.rcNormalPosition.top,
                             placement.rcNormalPosition.right, placement.rcNormalPosition.bottom}) {
        bytes.U32(static_cast<DWORD>(value));
    }
    return bytes;
}

// An empty unit's leaf record: no class, the unit's content (its page
// view's, its view flags and an empty strip) and its id.
viewstest::LayoutBytes EmptyUnit(WORD id) {
    return viewstest::LayoutBytes().Header(0, 0, PageInfo()).Text("").PlainContent().U32(0x20).U8(1).U8(0).U16(id);
}

// A splitter line's size word: its minimum over its current size.
DWORD ColumnWord(CSplitterWnd& splitter, int col) {
    int current = 0;
    int minimum = 0;
    splitter.GetColumnInfo(col, current, minimum);
    // A minimum of 5 and a width of 200 give (5 << 16) | 200 = 0x000500C8. Both numbers have to
    // fit in 16 bits.
    return (static_cast<DWORD>(minimum) << 16) | static_cast<DWORD>(current);
}

// The file holds the split ratio as the raw bits of a float among integer words, so the fixtures
// spell out those bits.
constexpr DWORD kHalf = 0x3F000000;     // 0.5f
constexpr DWORD kQuarter = 0x3E800000;  // 0.25f

TEST_F(PageFileTest, ATwoColumnSplitIsWrittenAsItsFixture) {
    Page page = Open("CKxSplitViewBase", kPageTypeSplit);
    ASSERT_NE(page.view, nullptr);
    ASSERT_EQ(page.view->SplitView(CViewCutPage::kSplitColumns), 1);
    auto* splitter = dynamic_cast<CSplitterWnd*>(page.view->GetPaneGrid());
    ASSERT_NE(splitter, nullptr);
    // Words A0, A1, B0, B1 of two columns: column 0, the ratio, column 1,
    // row 0; then the unit's id and the two panes behind their tags.
    viewstest::LayoutBytes expected;
    expected.U16(1).U16(4).Header(0, 2, PageInfo());
    // The row's minimum is fetched because GetRowInfo returns both numbers, but the row's word
    // holds the height alone.
    int rowHeight = 0;
    int rowMinimum = 0;
    splitter->GetRowInfo(0, rowHeight, rowMinimum);
    expected.U32(ColumnWord(*splitter, 0)).U32(kHalf).U32(ColumnWord(*splitter, 1)).U32(static_cast<DWORD>(rowHeight));
    expected.U16(page.view->GetSplitViewId()).U8(1).Append(EmptyUnit(2)).U8(2).Append(EmptyUnit(3));
    expected.Append(Placement(page.frame));
    EXPECT_EQ(Save(page, kPageTypeSplit), expected.Str());
}

TEST_F(PageFileTest, ATwoColumnFixtureIsReadIntoItsSplitter) {
    viewstest::LayoutBytes fixture;
    fixture.U16(1).U16(4).Header(0, 2, PageInfo());
    // The numbers differ from those a fresh split would have, so a value that was not read would
    // show.
    fixture.U32((5 << 16) | 200).U32(kQuarter).U32((7 << 16) | 300).U32(350).U16(9);
    fixture.U8(1).Append(EmptyUnit(12)).U8(5).Append(EmptyUnit(13));
    fixture.Append(viewstest::LayoutBytes().U32(44).U32(0).U32(1).U32(0).U32(0).U32(0).U32(0).U32(10).U32(20).U32(400).U32(300));
    Page page = Load(fixture.Str(), "CKxSplitViewBase", kPageTypeSplit);
    ASSERT_NE(page.view, nullptr);
    EXPECT_EQ(page.view->GetSizeWords(), (CViewCutPage::SizeWords{(5 << 16) | 200, kQuarter, (7 << 16) | 300, 350}));
    auto* splitter = dynamic_cast<ST_SplitterWnd*>(page.view->GetPaneGrid());
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->GetRowCount(), 1);
    EXPECT_EQ(splitter->GetColumnCount(), 2);
    EXPECT_EQ(*splitter->GetSplitRatio(), 0.25f);
    // The minimum widths, in the high halves, are compared here. The current widths depend on the
    // size of the frame and are checked in the stored words above.
    EXPECT_EQ(ColumnWord(*splitter, 0) >> 16, 5u);
    EXPECT_EQ(ColumnWord(*splitter, 1) >> 16, 7u);
    // Any non-zero tag brings a pane; the ids read are those of the units,
    // renumbered in tree order once the page's list is built again.
    auto* first = dynamic_cast<CKxSplitViewBase*>(page.view->GetPane1());
    auto* second = dynamic_cast<CKxSplitViewBase*>(page.view->GetPane2());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(splitter->GetPane(0, 0), first);
    EXPECT_EQ(splitter->GetPane(0, 1), second);
    EXPECT_EQ(page.view->GetSplitViewId(), 9);
    EXPECT_EQ(first->GetUnitId(), 2);
    EXPECT_EQ(second->GetUnitId(), 3);
    EXPECT_EQ(page.frame->PageViews(), (std::vector<HWND>{first->m_hWnd, second->m_hWnd}));
}

TEST_F(PageFileTest, ASplitReadIntoAViewSplitAlreadyReplacesItsPanesAndReadsOn) {
    Page page = Open("CKxSplitViewBase", kPageTypeSplit);
    ASSERT_NE(page.view, nullptr);
    ASSERT_EQ(page.view->SplitView(CViewCutPage::kSplitColumns), 1);
    // A second split inside the right pane, so the reading has to replace a nested tree and then
    // find the data behind it.
    ASSERT_EQ(page.view->GetPane2()->SplitView(CViewCutPage::kSplitRows), 1);
    const std::string bytes = Save(page, kPageTypeSplit);
    const HWND oldPane = page.view->GetPane1()->m_hWnd;
    // The memory file reads straight from the string's buffer, so bytes must stay alive and
    // unchanged while it is in use.
    CMemFile file(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    {
        CArchive ar(&file, CArchive::load);
        page.document->Serialize(ar);
        // Every byte read, the placement last.
        BYTE more = 0;
        EXPECT_EQ(ar.Read(&more, 1), 0u);
    }
    // The old left pane must really be gone, not merely detached from the grid.
    EXPECT_FALSE(::IsWindow(oldPane));
    ASSERT_TRUE(page.view->GetPane2() && page.view->GetPane2()->GetPane2());
    EXPECT_EQ(Save(page, kPageTypeSplit), bytes);
}

TEST_F(PageFileTest, NestedSplitsComeBackByteForByte) {
    Page page = Open("CKxSplitViewBase", kPageTypeSplit);
    ASSERT_NE(page.view, nullptr);
    ASSERT_EQ(page.view->SplitView(CViewCutPage::kSplitColumns), 1);
    ASSERT_EQ(page.view->GetPane2()->SplitView(CViewCutPage::kSplitRows), 1);
    const std::string bytes = Save(page, kPageTypeSplit);
    Page again = Load(bytes, "CKxSplitViewBase", kPageTypeSplit);
    ASSERT_NE(again.view, nullptr);
    // The same size that Open gave the first page, so the size words and the placement can match.
    again.frame->MoveWindow(0, 0, 600, 400);
    EXPECT_EQ(Save(again, kPageTypeSplit), bytes);
    CViewCutPage* right = again.view->GetPane2();
    ASSERT_TRUE(right && right->GetPane1() && right->GetPane2());
    const auto id = [](CViewCutPage* view) { return static_cast<int>(view->GetSplitViewId()); };
    // Units are numbered parent before child: the left pane is 2, the right one 3, and the two
    // panes inside the right one 4 and 5. The page itself comes before them.
    EXPECT_EQ((std::vector<int>{id(again.view->GetPane1()), id(right), id(right->GetPane1()), id(right->GetPane2())}),
              (std::vector<int>{2, 3, 4, 5}));
}

PageInfo Record(std::uint32_t type, const char* code = "000001") {
    PageInfo page;
    page.pageWord = type;
    // The stock, the text, the second word and a late entry of the words are all set, so a field
    // lost in writing or reading changes the bytes.
    page.secondWord = 0x100;
    page.stockCode.marketType = 0x1201;
    page.stockCode.SetCode(code);
    page.SetText("甲乙");
    page.words[11] = 7;
    return page;
}

// The page file of one leaf view without chart object or table window.
std::string LeafPage(const char* viewClass, DWORD pageKind, const PageInfo& record, CWnd* frame) {
    viewstest::LayoutBytes bytes;
    // The order is the view count 1, format version 4, the header with kind and record, the class
    // name, the content, the unit id 0xFFFF of a view that is not a numbered unit, and last the
    // frame's placement.
    bytes.U16(1).U16(4).Header(pageKind, 0, record).Text(viewClass).PlainContent().U16(0xFFFF).Append(Placement(frame));
    return bytes.Str();
}

TEST_F(PageFileTest, EveryViewClassIsWrittenAndReadAsItsFixture) {
    struct Case {
        const char* viewClass;
        int pageType;
        std::uint32_t recordType;
        DWORD pageKind;
    };
    // The pages' own views, with pages that build no chart object (table
    // pages without their tables here): read, each opens the page of the
    // record it read again.
    for (const Case& c : {Case{"CViewQuote", kPageTypeQuote, 0, 0}, Case{"CViewReport", kPageTypeReport, 130, 1},
                          Case{"CViewDetail", kPageTypeDetail, 131, 1},
                          Case{"CViewReportAnalysis", kPageTypeReportAnalysis, 144, 1},
                          Case{"CViewXKxSmall", kPageTypeQuote, 0, 0}}) {
        Page page = Open(c.viewClass, c.pageType);
        ASSERT_NE(page.view, nullptr) << c.viewClass;
        // For kind 0 the record is merely stored in the view. The other pages are opened from it,
        // which gives them the kind 1 expected in the file.
        if (c.pageKind == 0) {
            page.view->SetPageInfo(Record(c.recordType));
        } else {
            page.view->ShowRecord(Record(c.recordType), TRUE);
        }
        EXPECT_EQ(Save(page, c.pageType), LeafPage(c.viewClass, c.pageKind, Record(c.recordType), page.frame))
            << c.viewClass;
        // Another code and text than the page was saved with, so the values found after loading
        // can only have come from the fixture.
        PageInfo other = Record(c.recordType, "000002");
        other.SetText("丙");
        // Built while the first frame still exists, because its placement goes into the bytes.
        const std::string fixture = LeafPage(c.viewClass, c.pageKind, other, page.frame);
        page.frame->DestroyWindow();

        Page again = Load(fixture, c.viewClass, c.pageType);
        ASSERT_NE(again.view, nullptr) << c.viewClass;
        EXPECT_EQ(std::string(again.view->CKxView::GetPageInfo()->text), "丙") << c.viewClass;
        EXPECT_EQ(again.view->CKxView::GetPageInfo()->stockCode.GetCode(), "000002") << c.viewClass;
        EXPECT_EQ(Save(again, c.pageType), LeafPage(c.viewClass, c.pageKind, other, again.frame)) << c.viewClass;
        again.frame->DestroyWindow();
    }
}

TEST_F(PageFileTest, AKLinePageKeepsItsChartObjectsState) {
    // The chart object needs a stock to show, so the market that holds the record's code is
    // registered before the page is opened.
    shelltest::AddTickerMarket(0x1200, 1000, {{0x1201, "000001", "甲", 0}});
    Page page = Open("CViewQuote", kPageTypeQuote);
    ASSERT_NE(page.view, nullptr);
    page.view->ShowRecord(Record(105), TRUE);
    CKxDrawObj* region = page.view->GetCurrentRegion();
    ASSERT_NE(region, nullptr);
    const std::string bytes = Save(page, kPageTypeQuote);
    // After the class name, the chart object's flag and its state.
    const std::string head = viewstest::LayoutBytes().U16(1).U16(4).Header(4, 0, *page.view->CKxView::GetPageInfo())
                                 .Text("CViewQuote").U8(1).Str();
    // Compared up to the chart object's flag. The object's own state follows and is checked by
    // class and by the length of the file.
    EXPECT_EQ(bytes.substr(0, head.size()), head);

    Page again = Load(bytes, "CViewQuote", kPageTypeQuote);
    ASSERT_NE(again.view, nullptr);
    ASSERT_NE(again.view->GetCurrentRegion(), nullptr);
    EXPECT_STREQ(again.view->GetCurrentRegion()->GetRuntimeClass()->m_lpszClassName,
                 region->GetRuntimeClass()->m_lpszClassName);
    // The same record again (its figures' numbers are the run's own).
    EXPECT_EQ(Save(again, kPageTypeQuote).size(), bytes.size());
    // The market tables are shared by the program and must not reach the next test.
    DestroyAllMarketTables();
}

// Page files written before the page table: read, each opens the region
// of its page word under the view kind it stored, and is written back
// the same length.
TEST_F(PageFileTest, PageFilesOfAnEarlierBuildOpenTheirRegions) {
    shelltest::AddTickerMarket(0x1200, 1000, {{0x1201, "000001", "甲", 0}});
    struct Case {
        const char* file;
        int viewKind;
        const char* regionClass;
    };
    for (const Case& c : {Case{"kline-page.qte", 4, "CCutTechAnalysis"}, Case{"trend-page.qte", 3, "CCutStockTrend"}}) {
        // Opened in binary mode so that no byte is changed on the way in. A missing file reads as
        // empty, which the ASSERT below catches.
        std::ifstream in(std::string(JS_VIEWS_FIXTURES) + "/" + c.file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << c.file;
        Page page = Load(bytes, "CViewQuote", kPageTypeQuote);
        ASSERT_NE(page.view, nullptr) << c.file;
        EXPECT_EQ(page.view->GetPageKind(), c.viewKind) << c.file;
        CKxDrawObj* region = page.view->GetCurrentRegion();
        ASSERT_NE(region, nullptr) << c.file;
        EXPECT_STREQ(region->GetRuntimeClass()->m_lpszClassName, c.regionClass);
        // The length is compared and not the bytes, so a state of the same size but with other
        // contents passes.
        EXPECT_EQ(Save(page, kPageTypeQuote).size(), bytes.size()) << c.file;
        page.frame->DestroyWindow();
    }
    DestroyAllMarketTables();
}

// The shipped stock pages are stored without a stock: read back, the page
// shows the stock it is opened for, else the one the pages showed last,
// else the market's index.
TEST_F(PageFileTest, AChartPageStoredWithoutAStockShowsTheOneItIsGivenElseTheLastElseTheIndex) {
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1100, "1A0001", "指数", 0}, {0x1101, "600000", "甲", 0}});
    Page stored = Open("CViewQuote", kPageTypeQuote);
    ASSERT_NE(stored.view, nullptr);
    PageInfo record;
    // A K-line record with no stock code: this is the stored page that all three loads below start
    // from.
    record.pageWord = 105;
    record.secondWord = 0x30006;
    stored.view->SetPageInfo(record);
    const std::string bytes = Save(stored, kPageTypeQuote);
    // No stock shown yet in the session.
    CStockInfo unknown;
    unknown.code = shelltest::TickerCode(0x1101, "999999");
    stored.view->RequestPageData(CViewCutPage::kRequestWithoutShowing, &unknown, nullptr);
    CurrentStockCode().Clear();
    stored.frame->DestroyWindow();
    // Gives the code of the stock that the chart object holds, or "none" when the view, the object
    // or the stock is missing.
    const auto shown = [](const Page& page) -> std::string {
        CKxDrawObj* region = page.view != nullptr ? page.view->GetCurrentRegion() : nullptr;
        CStockInfo* stock = region != nullptr ? region->GetStockInfo() : nullptr;
        return stock != nullptr ? std::string(stock->code.CodeView()) : "none";
    };

    // The order of the three loads carries the test. The first finds no stock and shows the index,
    // the second is given "600000", and the third is given none and shows what the second left
    // behind.
    Page first = Load(bytes, "CViewQuote", kPageTypeQuote);
    first.view->RequestPageAgain();
    EXPECT_EQ(shown(first), "1A0001");
    Page second = Load(bytes, "CViewQuote", kPageTypeQuote);
    CStockInfo* stock = FindStock("600000", 0x1101, kFindByCode, FALSE);
    ASSERT_NE(stock, nullptr);
    second.view->ShowPageStock(stock);
    EXPECT_EQ(shown(second), "600000");
    Page third = Load(bytes, "CViewQuote", kPageTypeQuote);
    third.view->RequestPageAgain();
    EXPECT_EQ(shown(third), "600000");
    DestroyAllMarketTables();
}

TEST_F(PageFileTest, AUnitsTabsComeBackWithTheirPagesTheShownOneFirst) {
    Page page = Open("CKxSplitViewBase", kPageTypeSplit);
    ASSERT_NE(page.view, nullptr);
    ASSERT_EQ(page.view->SplitView(CViewCutPage::kSplitRows), 1);
    auto* unit = dynamic_cast<CKxSplitViewBase*>(page.view->GetPane2());
    ASSERT_NE(unit, nullptr);
    // AddTab returns the new tab's view, which gets its record at once, so each tab has a page of
    // its own to store.
    unit->AddTab(CRuntimeClass::FromName("CViewDetail"), "明细", TRUE, -1)->ShowRecord(Record(131), TRUE);
    unit->AddTab(CRuntimeClass::FromName("CViewReportAnalysis"), "分析", TRUE, -1)->ShowRecord(Record(144), TRUE);
    // The first tab is made the shown one, so the file has to keep which tab was active and not
    // just the tabs' order.
    unit->ActivateTab(0);

    Page again = Load(Save(page, kPageTypeSplit), "CKxSplitViewBase", kPageTypeSplit);
    ASSERT_NE(again.view, nullptr);
    auto* loaded = dynamic_cast<CKxSplitViewBase*>(again.view->GetPane2());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetTabWindows().size(), 2u);
    std::vector<std::string> classes;
    std::vector<std::uint32_t> types;
    for (CWnd* tab : loaded->GetTabWindows()) {
        // The static cast holds because both tabs were made from page view classes. A tab may also
        // be another kind of window, as the main-menu page is.
        auto* view = static_cast<CViewCutPage*>(tab);
        classes.emplace_back(view->GetRuntimeClass()->m_lpszClassName);
        types.push_back(view->CKxView::GetPageInfo()->pageWord);
    }
    EXPECT_EQ(classes, (std::vector<std::string>{"CViewDetail", "CViewReportAnalysis"}));
    EXPECT_EQ(types, (std::vector<std::uint32_t>{131, 144}));
    EXPECT_EQ(loaded->GetActiveTabView(), loaded->GetTabWindows()[0]);
    // The tabs' titles are not kept: from now on the page reads as it writes.
    again.frame->MoveWindow(0, 0, 600, 400);
    // The first file is not compared, since it still has the titles given to AddTab. The second is
    // the settled form, and reading and writing it must change nothing.
    const std::string settled = Save(again, kPageTypeSplit);
    Page third = Load(settled, "CKxSplitViewBase", kPageTypeSplit);
    ASSERT_NE(third.view, nullptr);
    third.frame->MoveWindow(0, 0, 600, 400);
    EXPECT_EQ(Save(third, kPageTypeSplit), settled);
}

// A unit may hold the main-menu page, which is no page view: it is written
// as a leaf of its class and comes back as the unit's tab, its menu shown.
TEST_F(PageFileTest, AUnitHoldsTheMainMenuPageAndReadsItBack) {
    Page page = Open("CKxSplitViewBase", kPageTypeSplit);
    auto* unit = dynamic_cast<CKxSplitViewBase*>(page.view);
    ASSERT_NE(unit, nullptr);
    // The menu page needs no record, but the content entry takes the address of one, so an empty
    // record is passed.
    const PageInfo none;
    unit->InsertContent({CRuntimeClass::FromName("CViewMenuPage"), "主菜单", -1, &none});
    ASSERT_EQ(unit->GetTabWindows().size(), 1u);

    const std::string bytes = Save(page, kPageTypeSplit);
    Page again = Load(bytes, "CKxSplitViewBase", kPageTypeSplit);
    auto* loaded = dynamic_cast<CKxSplitViewBase*>(again.view);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetTabWindows().size(), 1u);
    auto* menu = dynamic_cast<CViewMenuPage*>(loaded->GetTabWindows().front());
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->GetList(), nullptr);
    // Eight items show that the menu was filled again on loading, beyond the window being created.
    EXPECT_EQ(menu->GetList()->GetItemCount(), 8);
    EXPECT_EQ(loaded->GetActivePageView(), nullptr) << "no page view to hand the frame's commands";
    EXPECT_EQ(Save(again, kPageTypeSplit), bytes);
}

// A unit's tab put in from the content menu comes back with the content's
// title, not the title of a view made from a record.
TEST_F(PageFileTest, AUnitsContentTabComesBackWithItsTitle) {
    // Built before the command is sent, since the command puts in an item of this menu.
    BuildContentMenu();
    Page page = Open("CKxSplitViewBase", kPageTypeSplit);
    auto* unit = dynamic_cast<CKxSplitViewBase*>(page.view);
    ASSERT_NE(unit, nullptr);
    // The frame hands the command to its active view, so the empty unit is made active to receive
    // the content.
    page.frame->SetActiveView(unit, FALSE);
    page.frame->SendMessage(WM_COMMAND, 40536, 0);
    ASSERT_EQ(unit->GetTabWindows().size(), 1u);
    ASSERT_EQ(unit->GetTabStripWnd()->GetItemRecord(0)->text, CString("日线图"));

    Page again = Load(Save(page, kPageTypeSplit), "CKxSplitViewBase", kPageTypeSplit);
    auto* loaded = dynamic_cast<CKxSplitViewBase*>(again.view);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetTabWindows().size(), 1u);
    EXPECT_EQ(loaded->GetTabStripWnd()->GetItemRecord(0)->text, CString("日线图"));
}

TEST_F(PageFileTest, OlderFormatsAndWideNamesAreRead) {
    // Version 3 knows no table flag; a class name stored as UTF-16 reads as
    // the same name.
    viewstest::LayoutBytes older;
    // After the class name come one flag byte, the content id 6 and the unit id. Version 4 has one
    // more flag among these, so reading with the wrong version would shift the rest.
    older.U16(1).U16(3).Header(0, 0, Record(131)).Text("CViewDetail").U8(0).U32(6).U16(0xFFFF);
    older.U32(44).U32(0).U32(1).U32(0).U32(0).U32(0).U32(0).U32(10).U32(20).U32(400).U32(300);
    Page page = Load(older.Str(), "CViewDetail", kPageTypeDetail);
    ASSERT_NE(page.view, nullptr);
    EXPECT_EQ(page.view->GetContentId(), 6);
    // The version last read is kept outside the page object, so it can be asked after the load.
    EXPECT_EQ(CKxDoc::GetPageFormatVersion(), 3);

    viewstest::LayoutBytes wide;
    // The bytes FF FE FF in front of a string mark it as UTF-16. The next byte is the length in
    // characters, 11 for "CViewDetail", and each character takes two bytes.
    wide.U16(1).U16(4).Header(0, 0, Record(131)).U8(0xFF).U16(0xFFFE).U8(11);
    for (const char c : std::string("CViewDetail")) wide.U16(static_cast<WORD>(c));
    // The unit's leaf: the tab's content, then the unit's own.
    wide.PlainContent().PlainContent().U32(0x20).U8(1).U8(0).U16(0xFFFF).U32(44).U32(0).U32(1).U32(0).U32(0).U32(0).U32(0).U32(10).U32(20).U32(400).U32(300);
    Page unitPage = Load(wide.Str(), "CKxSplitViewBase", kPageTypeSplit);
    ASSERT_NE(unitPage.view, nullptr);
    auto* unit = dynamic_cast<CKxSplitViewBase*>(unitPage.view);
    ASSERT_TRUE(unit && unit->GetActivePageView());
    // The stored class is not a unit, so the unit takes the view in as a tab and the name is
    // checked on that tab.
    EXPECT_STREQ(unit->GetActivePageView()->GetRuntimeClass()->m_lpszClassName, "CViewDetail");
}

TEST_F(PageFileTest, AFileThatDoesNotFitThePageFailsAndOneThatCannotBeReadIsSetAside) {
    std::vector<std::string> boxes;
    // Answers each message box with OK, so none can block the test, and keeps its text. The list
    // is expected to stay empty: these failures show no box.
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        boxes.push_back(request.text.GetString());
        return IDOK;
    });
    // An empty file opens, the view as it was made.
    Page empty = Load("", "CViewDetail", kPageTypeDetail);
    ASSERT_NE(empty.view, nullptr);
    EXPECT_EQ(empty.document->LoadOk(), 1);

    // Two views written, one made: refused, nothing read, the file kept.
    const std::string two = viewstest::LayoutBytes().U16(2).U16(4).Str() + "whatever follows";
    EXPECT_EQ(Load(two, "CViewDetail", kPageTypeDetail).view, nullptr);
    EXPECT_EQ(FileBytes(), two);

    // Cut short: gone from its place, kept as "<name>.bad", and the page
    // leaves the registry when its frame opens it by name.
    const std::string cut = viewstest::LayoutBytes().U16(1).U16(4).Header(1, 0, Record(131)).Str();
    EXPECT_EQ(Load(cut, "CViewDetail", kPageTypeDetail).view, nullptr);
    EXPECT_EQ(FileBytes(), "<none>");
    EXPECT_EQ(plat::ReadFileContents((Path() + ".bad").str()), cut);

    constexpr char kDamaged[] = "坏页";
    PageEntry entry = Entry(kPageTypeDetail, kDamaged);
    // The page is entered in the registry first, so that its removal after the failed opening can
    // be seen.
    GetPageRegistry()->WriteEntry(&entry, TRUE);
    plat::ReplaceFileContents(Path(kDamaged).str(), cut.substr(0, 30));
    ASSERT_EQ(GetPageRegistry()->PageExists(&entry), 1);
    // Opened by name through a frame, unlike the loads above, which go straight to a template. It
    // is this way that drops the registry entry.
    EXPECT_EQ(empty.frame->OpenPage(kDamaged, FALSE), nullptr);
    EXPECT_EQ(GetPageRegistry()->PageExists(&entry), 0);
    EXPECT_EQ(FileBytes(kDamaged), "<none>");
    EXPECT_EQ(plat::ReadFileContents((Path(kDamaged) + ".bad").str()), cut.substr(0, 30));
    EXPECT_TRUE(boxes.empty());
    // The failed openings must not leave the program marked as busy with a page.
    EXPECT_TRUE(IsPageIdle());
}

TEST_F(PageFileTest, AStoredPlacementOffTheScreenComesBackUnlessThePageIsTheTechnicalAnalysisPage) {
    struct Case {
        int screenWidth;
        int screenHeight;
        RECT stored;
        RECT expected;
    };
    // Opens a page from a file with the given normal rectangle and returns the one its frame ends
    // up with. Without a frame the rectangle is all zero, which matches none of the expected ones.
    const auto placed = [&](const RECT& stored, const char* viewClass, int pageType) {
        viewstest::LayoutBytes bytes;
        bytes.U16(1).U16(4).Header(0, 0, Record(131)).Text(viewClass).PlainContent().U16(0xFFFF);
        bytes.U32(44).U32(0).U32(SW_SHOWNORMAL).U32(0).U32(0).U32(0).U32(0);
        for (const LONG edge : {stored.left, stored.top, stored.right, stored.bottom}) bytes.U32(static_cast<DWORD>(edge));
        Page page = Load(bytes.Str(), viewClass, pageType);
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        if (page.frame) ::GetWindowPlacement(page.frame->m_hWnd, &placement);
        return CRect(placement.rcNormalPosition);
    };
    const SIZE screen = plat::ScreenSize();
    // The offending direction alone is replaced. With left 1500 on a width of 1280, left and right
    // become 0 and 984 while 30 and 300 stay. With top -5, top and bottom become 0 and 470 while
    // 10 and 300 stay. A top of 800 on a height of 1024 is also moved to 0.
    for (const Case& c : {Case{1280, 1024, {1500, 30, 1900, 300}, {0, 30, 984, 300}},
                          Case{800, 600, {10, -5, 300, 200}, {10, 0, 300, 470}},
                          Case{1280, 1024, {10, 800, 300, 900}, {10, 0, 300, 638}}}) {
        // The placement is corrected while the page is opened, so the screen size has to be set
        // before the load.
        plat::SetScreenSize(c.screenWidth, c.screenHeight);
        EXPECT_EQ(placed(c.stored, "CViewDetail", kPageTypeDetail), CRect(c.expected));
    }
    plat::SetScreenSize(1280, 1024);
    // The technical-analysis page must not get the corrected rectangle; which one it does get is
    // left open here.
    EXPECT_NE(placed({1500, 30, 1900, 300}, "CViewQuote", kPageTypeQuote), CRect(0, 30, 984, 300));
    // The screen size is shared by the program, so the size found at the start is put back.
    plat::SetScreenSize(screen.cx, screen.cy);
}

TEST_F(PageFileTest, SavingFollowsTheModeAndTheEntrysMark) {
    struct Case {
        int mode;
        int notOverwritable;
        int result;
        bool written;
    };
    // Mode 1 respects the mark and gives 0 for a marked page; mode 2 writes all the same. The mode
    // is the low word, so 0x10002 acts as 2. Mode 3 writes nothing. Mode 4 gives 1 even for a
    // marked page, which it closes without writing.
    for (const Case& c : {Case{1, 0, 1, true}, Case{1, 1, 0, false}, Case{2, 1, 1, true}, Case{0x10002, 0, 1, true},
                          Case{3, 0, 0, false}, Case{4, 1, 1, false}, Case{4, 0, 1, true}}) {
        Page page = Open("CViewDetail", kPageTypeDetail);
        ASSERT_NE(page.view, nullptr);
        // The handle is kept because mode 4 destroys the frame, and its pointer must not be used
        // after that.
        const HWND window = page.frame->m_hWnd;
        // Removes the file of the case before, so a file found later was written by this one.
        DeleteFile(Path());
        PageEntry entry = Entry(kPageTypeDetail);
        entry.notOverwritable = c.notOverwritable;
        page.frame->SetPageEntry(entry);
        // Without an entry nothing is saved, although the frame has one of its own. Mode 4 is left
        // out because it closes the page, which is still needed below.
        if ((c.mode & 0xFFFF) != 4) {
            EXPECT_EQ(page.document->SavePage(nullptr, c.mode), 0) << "no entry " << c.mode;
        }
        EXPECT_EQ(page.document->SavePage(&entry, c.mode), c.result) << c.mode;
        EXPECT_EQ(FileBytes() != "<none>", c.written) << c.mode;
        // Mode 4 closes the page too (the pages here are not filed).
        EXPECT_EQ(::IsWindow(window) != FALSE, (c.mode & 0xFFFF) != 4) << c.mode;
        if (::IsWindow(window)) ::DestroyWindow(window);
    }
}

// Within a save-once scope a page file is written once: closing right after
// a save writes neither file nor entry again; outside one it is written.
TEST_F(PageFileTest, AScopeWritesAPageFileOnce) {
    Page page = Open("CViewDetail", kPageTypeDetail);
    ASSERT_NE(page.view, nullptr);
    const PageEntry entry = Entry(kPageTypeDetail);
    page.frame->SetPageEntry(entry);
    {
        const CKxDoc::SaveOnceScope once;
        EXPECT_EQ(page.document->SavePage(&entry, CKxDoc::kSaveAlways), 1);
        // The file is deleted inside the scope, so a second write would bring it back. The second
        // save still answers 1, as the page counts as saved.
        DeleteFile(Path());
        EXPECT_EQ(page.document->SavePage(&entry, CKxDoc::kSaveAlways), 1);
        EXPECT_EQ(FileBytes(), "<none>");
    }
    EXPECT_EQ(page.document->SavePage(&entry, CKxDoc::kSaveAlways), 1);
    EXPECT_NE(FileBytes(), "<none>");
    ::DestroyWindow(page.frame->m_hWnd);
}

TEST_F(PageFileTest, ClosingAPageSavesItUnlessItIsTheLastOrMayNotBeOverwritten) {
    Page kept = Open("CViewDetail", kPageTypeDetail, "甲");
    Page closed = Open("CViewDetail", kPageTypeDetail, "乙");
    Page marked = Open("CViewDetail", kPageTypeDetail, "丙");
    ASSERT_TRUE(kept.view && closed.view && marked.view);
    // Files the pages under their names. The count of open pages and the rule about the last page
    // go by the filed ones.
    for (const Page& page : {kept, closed, marked}) page.frame->ApplyPageEntry(TRUE);
    PageEntry mark = marked.frame->GetPageEntry();
    mark.notOverwritable = 1;
    marked.frame->SetPageEntry(mark);
    const int filed = OpenPageCount();

    closed.frame->SendMessage(WM_CLOSE);
    EXPECT_NE(FileBytes("乙"), "<none>");
    // The entry starts with page type 0, so the detail type found in it afterwards was read from
    // the registry.
    PageEntry entry = Entry(0, "乙");
    EXPECT_EQ(GetPageRegistry()->ReadEntry("乙", &entry), 1);
    EXPECT_EQ(entry.pageType, kPageTypeDetail);

    marked.frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(FileBytes("丙"), "<none>");
    // Both pages left the count: the mark prevents the saving, not the closing.
    EXPECT_EQ(OpenPageCount(), filed - 2);

    // The last page filed stays open and unsaved, until the program closes.
    while (OpenPageCount() > 1) {
        CKxChildFrame* other = nullptr;
        for (const char* name : {"甲", "动态显示牌", "技术分析"}) {
            if (CKxChildFrame* found = FindFiledPage(name); found && found != kept.frame) other = found;
        }
        ASSERT_NE(other, nullptr);
        other->DestroyWindow();
    }
    const HWND last = kept.frame->m_hWnd;
    kept.frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(last));
    EXPECT_EQ(FileBytes("甲"), "<none>");
    // Set for this one close and taken back at once, because the flag belongs to the whole
    // program.
    SetProgramClosing(TRUE);
    kept.frame->SendMessage(WM_CLOSE);
    SetProgramClosing(FALSE);
    EXPECT_FALSE(::IsWindow(last));
    EXPECT_NE(FileBytes("甲"), "<none>");
}

TEST_F(PageFileTest, AClosedSplitFramePageWritesNoFile) {
    Page kept = Open("CViewDetail", kPageTypeDetail, "甲");
    Page split = Open("CViewNewSplit", kPageTypeNewSplit, "乙", RUNTIME_CLASS(CChildFrameSplit));
    ASSERT_TRUE(kept.view && split.view);
    // Filed in the same way as the detail page in the test before, which does get a file on
    // closing. The difference here is the split frame and its view.
    split.frame->ApplyPageEntry(TRUE);
    split.frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(FileBytes("乙"), "<none>");
}

TEST_F(PageFileTest, PagesOpenWhenTheProgramEndsAreSaved) {
    // Takes the place of the real process exit, so EndOwnProcess returns to the test and the exit
    // code can be read from the list.
    testsupport::FakeProcessControl processes;
    Page page = Open("CViewDetail", kPageTypeDetail, "甲");
    Page marked = Open("CViewDetail", kPageTypeDetail, "丙");
    ASSERT_TRUE(page.view && marked.view);
    PageEntry mark = marked.frame->GetPageEntry();
    mark.notOverwritable = 1;
    marked.frame->SetPageEntry(mark);
    page.view->SetContentId(5);
    plat::EndOwnProcess(0);
    EXPECT_EQ(processes.exits, std::vector<UINT>{0});
    const std::string saved = FileBytes("甲");
    ASSERT_NE(saved, "<none>");
    // The first four bytes are the view count 1 and format version 4, enough to tell a page file
    // from an empty or foreign one.
    EXPECT_EQ(saved.substr(0, 4), viewstest::LayoutBytes().U16(1).U16(4).Str());
    EXPECT_EQ(FileBytes("丙"), "<none>");
}

TEST_F(PageFileTest, AFailedSaveOnCloseIsLoggedAndToldAndTheFileCommandsKeepTheLastDocument) {
    std::vector<std::string> boxes;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        // Other dialogs are answered as well but not counted, so the expected number speaks for
        // message boxes alone.
        if (request.kind == plat::ModalKind::MessageBox) boxes.push_back(request.text.GetString());
        return IDOK;
    });
    Page page = Open("CViewDetail", kPageTypeDetail, "乙");
    ASSERT_NE(page.view, nullptr);
    // The page's file cannot be replaced: a folder stands in its place.
    CreateDirectory(Path("乙"), nullptr);
    page.frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_NE(shelltest::ReadTextFile(shelltest::SettingFile("runlog.dat")).find("页面保存失败"), std::string::npos);
    RemoveDirectory(Path("乙"));

    // 57603: saved under the document's file, which the profile keeps.
    Page saved = Load(viewstest::LayoutBytes().Str(), "CViewDetail", kPageTypeDetail);
    ASSERT_NE(saved.view, nullptr);
    saved.frame->SendMessage(WM_COMMAND, 57603, 0);
    // The page was loaded from an empty file, so contents found now were written by the command.
    EXPECT_NE(FileBytes(), "");
    EXPECT_EQ(AfxGetApp()->GetProfileString("System", "LastOpenDoc"), saved.document->GetPathName());
}

}  // namespace
}  // namespace pagefiletest
