#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frame/CChildFrame.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WindowPosApi.h"
#include "shell/CKxDoc.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/COrielDoc.h"
#include "shell/CPageRegistry.h"
#include "shell/PageEntry.h"
#include "shell/PageTypeApi.h"
#include "tests/views/LayoutBytes.h"
#include "tests/views/PageFrameFixture.h"
#include "shell/ST_SplitterWnd.h"
#include "views/CKxSplitViewBase.h"

namespace pagefiletest {
namespace {

constexpr char kPageName[] = "版面";

struct Page {
    CLinkedPageFrame* frame = nullptr;
    CKxDoc* document = nullptr;
    CViewCutPage* view = nullptr;
};

class PageFileTest : public viewtest::PageAppTest {
protected:
    void TearDown() override {
        for (const Page& page : pages_) {
            if (::IsWindow(page.frame->m_hWnd)) page.frame->DestroyWindow();
        }
        PageAppTest::TearDown();
    }
    static PageEntry Entry(int pageType) {
        PageEntry entry;
        entry.name = kPageName;
        entry.pageType = pageType;
        return entry;
    }
    static CString Path() { return GetPageRegistry()->GetPageFilePath(Entry(0)); }
    CKxMultiDocTemplate* TemplateOf(const char* viewClass) {
        templates_.push_back(std::make_unique<CKxMultiDocTemplate>(129, RUNTIME_CLASS(COrielDoc),
                                                                   RUNTIME_CLASS(CLinkedPageFrame),
                                                                   CRuntimeClass::FromName(viewClass)));
        return templates_.back().get();
    }
    Page Remember(CDocument* document) {
        Page page;
        page.document = dynamic_cast<CKxDoc*>(document);
        if (page.document == nullptr) return page;
        POSITION pos = page.document->GetFirstViewPosition();
        page.view = dynamic_cast<CViewCutPage*>(page.document->GetNextView(pos));
        page.frame = page.view ? dynamic_cast<CLinkedPageFrame*>(page.view->GetParentFrame()) : nullptr;
        if (page.frame) pages_.push_back(page);
        return page;
    }
    // A new page of the view class in a frame of 600 by 400 pixels.
    Page Open(const char* viewClass, int pageType) {
        const PageEntry entry = Entry(pageType);
        Page page = Remember(TemplateOf(viewClass)->OpenDocumentFile(nullptr, TRUE, &entry));
        if (page.frame) page.frame->MoveWindow(0, 0, 600, 400);
        return page;
    }
    // The page's file as its document writes it.
    std::string Save(const Page& page, int pageType) {
        const PageEntry entry = Entry(pageType);
        EXPECT_EQ(page.document->SavePage(&entry, CKxDoc::kSaveAlways), 1);
        return plat::ReadFileContents(Path().str()).value_or("");
    }
    // The bytes as the page file a new page of the class opens.
    Page Load(const std::string& bytes, const char* viewClass, int pageType) {
        plat::ReplaceFileContents(Path().str(), bytes);
        const PageEntry entry = Entry(pageType);
        return Remember(TemplateOf(viewClass)->OpenDocumentFile(Path(), TRUE, &entry));
    }
    static std::string Hex(const std::string& bytes) {
        std::string text;
        char cell[4];
        for (unsigned char c : bytes) {
            std::snprintf(cell, sizeof cell, "%02X ", c);
            text += cell;
        }
        return text;
    }

    std::vector<std::unique_ptr<CKxMultiDocTemplate>> templates_;
    std::vector<Page> pages_;
};

// The placement record of the frame as the window system reports it.
viewstest::LayoutBytes Placement(CWnd* frame) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(frame->m_hWnd, &placement);
    viewstest::LayoutBytes bytes;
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
    return (static_cast<DWORD>(minimum) << 16) | static_cast<DWORD>(current);
}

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

TEST_F(PageFileTest, NestedSplitsComeBackByteForByte) {
    Page page = Open("CKxSplitViewBase", kPageTypeSplit);
    ASSERT_NE(page.view, nullptr);
    ASSERT_EQ(page.view->SplitView(CViewCutPage::kSplitColumns), 1);
    ASSERT_EQ(page.view->GetPane2()->SplitView(CViewCutPage::kSplitRows), 1);
    const std::string bytes = Save(page, kPageTypeSplit);
    Page again = Load(bytes, "CKxSplitViewBase", kPageTypeSplit);
    ASSERT_NE(again.view, nullptr);
    again.frame->MoveWindow(0, 0, 600, 400);
    EXPECT_EQ(Save(again, kPageTypeSplit), bytes);
    CViewCutPage* right = again.view->GetPane2();
    ASSERT_TRUE(right && right->GetPane1() && right->GetPane2());
    const auto id = [](CViewCutPage* view) { return static_cast<int>(view->GetSplitViewId()); };
    EXPECT_EQ((std::vector<int>{id(again.view->GetPane1()), id(right), id(right->GetPane1()), id(right->GetPane2())}),
              (std::vector<int>{2, 3, 4, 5}));
}

}  // namespace
}  // namespace pagefiletest
