#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/PageWord.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "views/PageParts.h"
#include "app/ProgramStart.h"
#include "app/pages/ShippedPages.h"
#include "baseview/CKxBaseView.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/right/CCutRBottom.h"
#include "chart/right/CCutRMainManager.h"
#include "chart/right/CDrawRStockInfo.h"
#include "chart/special/CCutStarField.h"
#include "chart/trend/CCutMajorIndexTrend.h"
#include "chart/trend/CCutStockTrend.h"
#include "formula/CommonIndicatorList.h"
#include "formula/FormulaSystemFormulas.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "comm/StockLookup.h"
#include "comm/BlockStockFile.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/SelfBlockCodeSet.h"
#include "foundation/AppPath.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "foundation/PageStyleInfo.h"
#include "foundation/ValueText.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinThread.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/InputApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowTreeApi.h"
#include "frame/FrameServices.h"
#include "frame/ReportCommands.h"
#include "frame/ProgramInitApi.h"
#include "frame/SystemCommandIds.h"
#include "grid/CKxGridTable.h"
#include "grid/CTableBaseWnd.h"
#include "grid/CTableBaseWndReportAnalysis.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/VirtualKeys.h"
#include "resources/ShippedSettings.h"
#include "messages/RegisteredMessages.h"
#include "shell/CDlgToolBarStatus.h"
#include "shell/CKxControlApp.h"
#include "shell/CMainFrame.h"
#include "shell/CMainFrmTopTitle.h"
#include "shell/CKxDoc.h"
#include "shell/CKxDocManager.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CPageRegistry.h"
#include "shell/CZelDlgNewPage.h"
#include "frame/PageCommands.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "tools/blocks/PageSelectionBlockFrame.h"
#include "tools/settings/SchemeTemplApi.h"
#include "tests/app/WiredProgram.h"
#include "tests/support/FolderFileWrites.h"
#include "tests/support/ui/WaitUntil.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CKxSplitViewBase.h"
#include "views/CPageTableWnd.h"
#include "views/CZelCoolTab.h"
#include "views/ContentMenuApi.h"
#include "views/MenuTextApi.h"
#include "views/CoolTabItem.h"
#include "views/SystemPageApi.h"
#include "comm/CommServices.h"

namespace shippedpagestest {
namespace {

// The page child frame's placement ends every page file.
constexpr std::size_t kPlacementSize = 44;
constexpr UINT kExitCommand = 57665;

class ShippedPagesTest : public viewtest::PageAppTest {
protected:
    void SetUp() override {
        PageAppTest::SetUp();
        savedFlags_ = GetPublicData()->GetPageStyle().displayFlags;
    }
    void TearDown() override {
        GetPublicData()->GetPageStyle().displayFlags = savedFlags_;
        PageAppTest::TearDown();
    }
    static CString PathOf(LPCTSTR name) {
        PageEntry entry;
        entry.name = name;
        return GetPageRegistry()->GetPageFilePath(entry);
    }
    static std::string FileOf(LPCTSTR name) {
        return plat::ReadFileContents(PathOf(name).str()).value_or("<none>");
    }
    // The pages with the settings they were made with: the report's
    // market tabs come from the shipped tab file.
    static void InstallAll() {
        ASSERT_TRUE(InstallShippedSettings(GetAppPath(kPathSetting).str()));
        for (const ShippedPage& page : ShippedPages()) {
            ASSERT_EQ(GetPageRegistry()->InstallPage(CString(page.name), page.section, page.file), 1);
        }
    }

    int savedFlags_ = 0;
};

TEST_F(ShippedPagesTest, EveryPageOpensByItsNameAndWritesItsLayoutAgainAsShipped) {
    InstallAll();
    for (const ShippedPage& page : ShippedPages()) {
        const CString name(page.name);
        PageEntry entry;
        ASSERT_EQ(GetPageRegistry()->ReadEntry(name, &entry), 1) << name.str();
        CKxMultiDocTemplate* pageTemplate = GetTemplateByPageType(entry.pageType);
        ASSERT_NE(pageTemplate, nullptr) << name.str();
        PageFrame* frame = pageTemplate->OpenPageFile(&entry);
        ASSERT_NE(frame, nullptr) << name.str();
        auto* document = dynamic_cast<CKxDoc*>(frame->GetFrameWnd()->GetActiveDocument());
        ASSERT_NE(document, nullptr) << name.str();
        EXPECT_EQ(document->LoadOk(), 1) << name.str();
        // One view, written in the current format.
        EXPECT_EQ(page.file.substr(0, 4), std::string("\1\0\4\0", 4)) << name.str();
        // Shown maximised, as every page opens.
        const std::size_t showCommand = page.file.size() - kPlacementSize + 8;
        EXPECT_EQ(page.file.substr(showCommand, 4), std::string("\3\0\0\0", 4)) << name.str();
        ASSERT_EQ(document->SavePage(&entry, CKxDoc::kSaveAlways), 1) << name.str();
        // The layout records as shipped; the placement after them is the
        // frame's, which the window manager settles as the page opens.
        const std::string written = FileOf(name);
        const std::size_t layout = page.file.size() - kPlacementSize;
        ASSERT_EQ(written.size(), page.file.size()) << name.str();
        EXPECT_EQ(written.substr(0, layout), page.file.substr(0, layout)) << name.str();
        frame->GetFrameWnd()->DestroyWindow();
    }
}

// A fresh program folder takes every shipped page at start, and the page
// registry is put in place once for all of their sections.
TEST_F(ShippedPagesTest, AFreshFolderTakesEveryPageWithOneWriteOfTheRegistry) {
    ASSERT_TRUE(InstallShippedSettings(GetAppPath(kPathSetting).str()));
    const std::filesystem::path registry = plat::HostPath(GetPageRegistry()->GetIniPath().str());
    ASSERT_FALSE(std::filesystem::exists(registry));
    const testsupport::FolderFileWrites writes(registry.parent_path());
    ProgramStart::InstallPages(ShippedPages());
    EXPECT_EQ(writes.Count(registry.filename().string()), 1);
    for (const ShippedPage& page : ShippedPages()) {
        const CString name(page.name);
        PageEntry entry;
        EXPECT_EQ(GetPageRegistry()->ReadEntry(name, &entry), 1) << name.str();
        EXPECT_EQ(FileOf(name), std::string(page.file)) << name.str();
    }
}

TEST_F(ShippedPagesTest, AnInstallWritesOnlyWhatTheUserLacks) {
    const ShippedPage& page = ShippedPages().front();
    const CString name(page.name);
    ASSERT_EQ(GetPageRegistry()->InstallPage(name, page.section, page.file), 1);
    EXPECT_EQ(GetPageRegistry()->InstallPage(name, page.section, page.file), 0);

    // The user's own page file and keys stay; a deleted file comes back.
    ASSERT_TRUE(plat::ReplaceFileContents(PathOf(name).str(), "mine"));
    PageEntry entry;
    ASSERT_EQ(GetPageRegistry()->ReadEntry(name, &entry), 1);
    entry.keyboardCode = "MINE";
    ASSERT_EQ(GetPageRegistry()->WriteEntry(&entry, TRUE), 1);
    EXPECT_EQ(GetPageRegistry()->InstallPage(name, page.section, page.file), 0);
    EXPECT_EQ(FileOf(name), "mine");
    ASSERT_EQ(GetPageRegistry()->ReadEntry(name, &entry), 1);
    EXPECT_EQ(entry.keyboardCode, "MINE");

    ASSERT_TRUE(::DeleteFile(PathOf(name)));
    EXPECT_EQ(GetPageRegistry()->InstallPage(name, page.section, page.file), 1);
    EXPECT_EQ(FileOf(name), std::string(page.file));
    ASSERT_EQ(GetPageRegistry()->ReadEntry(name, &entry), 1);
    EXPECT_EQ(entry.keyboardCode, "MINE");
}

// The shipped colour and font schemes name items the settings have, and
// the schemes of a kind set the same items, so switching back to one undoes
// everything the other changed.
TEST_F(ShippedPagesTest, TheShippedSchemesSetTheSameKnownItems) {
    ASSERT_TRUE(InstallShippedSettings(GetAppPath(kPathSetting).str()));
    for (const int kind : {kTemplColour, kTemplFont}) {
        std::vector<CString> schemes;
        ASSERT_EQ(GetTemplSchemeNames(schemes, kind), 2) << kind;
        std::vector<std::set<int>> itemsOf;
        for (const CString& scheme : schemes) {
            SchemeItems items;
            ASSERT_GT(ReadSchemeItems(scheme, items, kind), 0) << scheme.str();
            std::set<int>& ids = itemsOf.emplace_back();
            for (const std::vector<CString>& fields : items) {
                ASSERT_GE(fields.size(), kind == kTemplColour ? 5u : 16u) << scheme.str();
                const int id = std::atoi(fields[1]);
                EXPECT_TRUE(kind == kTemplColour ? GetPublicData()->GetColorItem(id) != nullptr
                                                 : GetPublicData()->GetFontItem(id) != nullptr)
                    << scheme.str() << " " << id;
                ids.insert(id);
            }
        }
        EXPECT_EQ(itemsOf[0], itemsOf[1]) << kind;
    }
}

// The page a stock's trend or technical command names in each page style
// is shipped, and a page of the same group found for the stock is that
// page, so a page switched to another stock lands on the stock's own.
TEST_F(ShippedPagesTest, EachStylesSystemPagesAreShippedAndFoundForTheirStocks) {
    InstallAll();
    constexpr int kPlainNames = 0x80;
    constexpr int kPageStyleNames = 2;
    constexpr int kPictureNames = 4;
    constexpr UINT kTechnical = 30012;
    constexpr UINT kTrend = 30013;
    constexpr UINT kInformation = 30014;
    constexpr UINT kReport = 26201;
    constexpr UINT kTickDetails = 28402;
    constexpr UINT kPriceTable = 28407;
    // A-shares, Hong Kong shares, warrants and indexes, futures of both
    // classes, stock-index and gold futures, foreign exchange.
    const std::vector<WORD> markets = {0x1101, 0x2001, 0x2003, 0x2300, 0x4001, 0x5001, 0x4501, 0x4401, 0x8001};
    for (const int naming : {kPlainNames, kPageStyleNames, kPictureNames}) {
        GetPublicData()->GetPageStyle().displayFlags = naming;
        for (const WORD market : markets) {
            for (const UINT command : {kTechnical, kTrend, kInformation, kReport, kTickDetails, kPriceTable}) {
                CString name;
                ASSERT_EQ(GetSystemPageName(&market, command, name), 1);
                PageEntry named;
                EXPECT_EQ(GetPageRegistry()->ReadEntry(name, &named), 1)
                    << name.str() << " style " << naming << " market " << market;
                if (command != kTechnical && command != kTrend) continue;
                CStockInfo stock;
                stock.code.marketType = market;
                stock.code.SetCode("100001");
                PageEntry found;
                ASSERT_EQ(GetPageRegistry()->FindPageForStock(&stock, &found, &named), 1) << name.str();
                // Gold futures and the page style's Hong Kong indexes have
                // one page for both commands, of the trend pages' group.
                if (named.group == 1 || command == kTrend) {
                    EXPECT_EQ(found.name, name) << "style " << naming << " market " << market;
                }
            }
        }
    }
}

// The report and detail pages are split pages whose unit holds the table
// page, so the table stays in the page opened by name instead of going to
// the system page of its type.
TEST_F(ShippedPagesTest, ATablePageOpenedByItsNameHoldsItsOwnTable) {
    InstallAll();
    const PageFrame* reportPage = FindOpenPageView(kPageTypeReport, FALSE);
    for (const char* name : {"报价", "报价页", "报价图"}) {
        PageEntry entry;
        ASSERT_EQ(GetPageRegistry()->ReadEntry(name, &entry), 1) << name;
        PageFrame* frame = GetTemplateByPageType(entry.pageType)->OpenPageFile(&entry);
        ASSERT_NE(frame, nullptr) << name;
        CDocument* document = frame->GetFrameWnd()->GetActiveDocument();
        ASSERT_NE(document, nullptr) << name;
        POSITION first = document->GetFirstViewPosition();
        auto* unit = dynamic_cast<CKxSplitViewBase*>(document->GetNextView(first));
        ASSERT_NE(unit, nullptr) << name;
        ASSERT_EQ(unit->GetTabWindows().size(), 1u) << name;
        auto* report = ViewOfPage(PageOfWindow(unit->GetTabWindows().front()));
        ASSERT_NE(report, nullptr) << name;
        EXPECT_STREQ(report->GetRuntimeClass()->m_lpszClassName, "CViewReport");
        ASSERT_NE(report->GetTableWindow(), nullptr) << name;
        EXPECT_TRUE(report->GetTableWindow()->GetParent() == report) << name;
        // No other report page was opened for the table.
        EXPECT_EQ(FindOpenPageView(kPageTypeReport, FALSE), reportPage) << name;
        frame->GetFrameWnd()->DestroyWindow();
    }
}

// The program started on the sample market: the shipped report page
// shows its market's rows under that market's tab, its tabs those of the
// shipped tab file, named as the sample names its markets.
class ShippedPagesOnSampleTest : public ShippedPagesTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(viewtest::WriteSmallSample(11));
        RearmProgramInit();
        ShippedPagesTest::SetUp();
    }
    void TearDown() override {
        GetFrameServices() = FrameServices();
        DiscardPendingRequests();
        RearmProgramInit();
        ShippedPagesTest::TearDown();
    }
    // The pages installed; a stock the report's grid opens goes to its page.
    static void InstallOpeningStocksThroughTheGrid() {
        InstallAll();
        GetFrameServices().openStockInPage = [](CStockInfo* stock) {
            return CKxGridTable::OpenStockInPage(stock, nullptr, nullptr);
        };
    }
    // The shipped page "报价" opened: its one unit's report view.
    static CViewCutPage* OpenReportPage(PageFrame** frame) { return OpenTablePage("报价", frame); }
    // The shipped split page of the name opened; the table page in its unit.
    static CViewCutPage* OpenTablePage(const char* name, PageFrame** frame) {
        PageEntry entry;
        if (GetPageRegistry()->ReadEntry(name, &entry) != 1) return nullptr;
        *frame = GetTemplateByPageType(entry.pageType)->OpenPageFile(&entry);
        CDocument* document = *frame != nullptr ? (*frame)->GetFrameWnd()->GetActiveDocument() : nullptr;
        if (document == nullptr) return nullptr;
        POSITION first = document->GetFirstViewPosition();
        auto* unit = dynamic_cast<CKxSplitViewBase*>(document->GetNextView(first));
        return unit != nullptr ? ViewOfPage(PageOfWindow(unit->GetTabWindows().front())) : nullptr;
    }
    // The shipped table page of the name split in two by its menu: the
    // table page, its grid, its unit and the new unit beside it.
    struct SplitTablePage {
        CFrameWnd* frame = nullptr;
        CViewCutPage* table = nullptr;
        CKxGridTable* grid = nullptr;
        CKxSplitViewBase* unit = nullptr;
        CKxSplitViewBase* otherUnit = nullptr;
    };
    static SplitTablePage OpenSplitTablePage(const char* name) {
        SplitTablePage split;
        PageFrame* page = nullptr;
        split.table = OpenTablePage(name, &page);
        if (split.table == nullptr) return split;
        split.frame = page->GetFrameWnd();
        split.frame->SendMessage(WM_COMMAND, syscmd::kInsertUnitRight, 0);
        Pump();
        split.grid = dynamic_cast<CKxGridTable*>(split.table->GetTableWindow()->GetActiveGrid());
        split.unit = split.table->FindEnclosingSplitView();
        const std::vector<HWND>* views = split.table->GetFrameViewArray();
        if (views == nullptr || views->size() != 2u) return split;
        for (HWND view : *views) {
            auto* candidate = dynamic_cast<CKxSplitViewBase*>(CWnd::FromHandlePermanent(view));
            if (candidate != split.unit) split.otherUnit = candidate;
        }
        return split;
    }
    // The content of the content menu put into the unit as a user puts it
    // there: the unit clicked, then the item chosen; the unit's page view.
    CViewCutPage* PutContent(const SplitTablePage& split, UINT content) {
        CRect client;
        split.otherUnit->GetClientRect(&client);
        Click(split.otherUnit->m_hWnd, client.CenterPoint());
        split.frame->SendMessage(WM_COMMAND, content, 0);
        Pump();
        return split.otherUnit->GetActivePageView();
    }
    // The pages installed and the report opened; Enter on its second row
    // opens that stock's chart page, which is returned.
    CViewCutPage* OpenSecondRowsChart() {
        InstallOpeningStocksThroughTheGrid();
        PageFrame* reportFrame = nullptr;
        CViewCutPage* report = OpenReportPage(&reportFrame);
        if (report == nullptr) return nullptr;
        report->GetTableWindow()->GetActiveGrid()->SetFocus();
        PressKey(VK_DOWN);
        PressKey(VK_RETURN);
        return ViewOfPage(ActivePage(GetActiveChildFrame()));
    }
};

TEST_F(ShippedPagesOnSampleTest, TheReportPageSelectsTheTabOfTheMarketItShows) {
    InstallAll();
    PageFrame* frame = nullptr;
    CViewCutPage* report = OpenReportPage(&frame);
    ASSERT_NE(report, nullptr);
    auto* table = dynamic_cast<CTableBaseWnd*>(report->GetTableWindow());
    ASSERT_NE(table, nullptr);
    const CZelCoolTab* strip = table->GetTabStrip();
    std::vector<CString> tabs;
    for (int i = 0; i < strip->GetItemCount(); ++i) tabs.push_back(strip->GetItemRecord(i)->text);
    EXPECT_EQ(tabs, (std::vector<CString>{"上证A股", "上证B股", "上证债券", "深证A股", "深证B股", "深证债券", "自选板块"}));
    EXPECT_EQ(strip->GetCurSel(), 0);
    EXPECT_EQ(report->GetPageInfo()->stockCode.marketType, 0x1101);
    frame->GetFrameWnd()->DestroyWindow();
}

// The contrast ratio of two colours (1 to 21), from their relative
// luminance.
double Contrast(COLORREF first, COLORREF second) {
    const auto luminance = [](COLORREF colour) {
        const auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(GetRValue(colour)) + 0.7152 * channel(GetGValue(colour)) +
               0.0722 * channel(GetBValue(colour));
    };
    const double a = luminance(first) + 0.05;
    const double b = luminance(second) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

// The colour a text was drawn on: its own opaque background, else the
// colour most of its cells show apart from its own (a short bold text
// covers most of its cells).
COLORREF TextBackground(const plat::RecordingDC& dc, const plat::DrawRecord& text, const CRect& surface) {
    if (text.rop == OPAQUE) return text.color2;
    CRect cells;
    cells.IntersectRect(&text.rect, &surface);
    std::map<COLORREF, int> counts;
    for (int y = cells.top; y < cells.bottom; ++y) {
        for (int x = cells.left; x < cells.right; ++x) {
            const COLORREF pixel = dc.GetPixel(x, y);
            if (pixel != text.color) ++counts[pixel];
        }
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most != counts.end() ? most->first : text.color2;
}

// Each text the window and its shown children draw whose colour is too
// close to the colour under it: "text on background".
void CollectUnreadableTexts(HWND window, std::vector<std::string>& unreadable) {
    constexpr double kLeastContrast = 2.0;
    CRect client;
    if (::IsWindowVisible(window) && ::GetClientRect(window, &client) && !client.IsRectEmpty()) {
        plat::RecordingDC dc(client.Width(), client.Height());
        ::SendMessage(window, WM_PRINTCLIENT, static_cast<WPARAM>(dc.m_hDC.value), PRF_CLIENT);
        for (const plat::DrawRecord& text : dc.RecordsOf(plat::DrawOp::Text)) {
            CRect shown;
            if (text.text.find_first_not_of(' ') == std::string::npos ||
                !shown.IntersectRect(&text.rect, &text.clipBox)) {
                continue;
            }
            const COLORREF background = TextBackground(dc, text, client);
            if (Contrast(text.color, background) >= kLeastContrast) continue;
            char colours[40];
            std::snprintf(colours, sizeof colours, " %06lX on %06lX", static_cast<unsigned long>(text.color),
                          static_cast<unsigned long>(background));
            unreadable.push_back(text.text + colours);
        }
    }
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CollectUnreadableTexts(child, unreadable);
    }
}

// Under every shipped colour scheme the report page, its current row
// among its rows, draws each text in a colour that stands out from the
// colour under it.
TEST_F(ShippedPagesOnSampleTest, EveryShippedColourSchemeKeepsTheReportsTextsReadable) {
    InstallAll();
    std::vector<CString> schemes;
    ASSERT_EQ(GetTemplSchemeNames(schemes, kTemplColour), 2);
    for (const CString& scheme : schemes) {
        ASSERT_EQ(ApplyColorScheme(scheme, "", kTemplColour, nullptr), 0) << scheme.str();
        PageFrame* frame = nullptr;
        CViewCutPage* report = OpenReportPage(&frame);
        ASSERT_NE(report, nullptr);
        CWnd* grid = report->GetTableWindow()->GetActiveGrid();
        ASSERT_NE(grid, nullptr);
        grid->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
        std::vector<std::string> unreadable;
        CollectUnreadableTexts(frame->GetFrameWnd()->m_hWnd, unreadable);
        EXPECT_EQ(unreadable, std::vector<std::string>{}) << scheme.str();
        frame->GetFrameWnd()->DestroyWindow();
    }
}

// The colours the grid draws each six-digit code text in, by code.
std::map<std::string, COLORREF> CodeColours(CWnd* grid) {
    CRect client;
    grid->GetClientRect(&client);
    plat::RecordingDC dc(client.Width(), client.Height());
    grid->SendMessage(WM_PRINTCLIENT, static_cast<WPARAM>(dc.m_hDC.value), PRF_CLIENT);
    std::map<std::string, COLORREF> colours;
    for (const plat::DrawRecord& text : dc.RecordsOf(plat::DrawOp::Text)) {
        if (text.text.size() == 6 && text.text.find_first_not_of("0123456789") == std::string::npos) {
            colours.emplace(text.text, text.color);
        }
    }
    return colours;
}

// Under the built-in colours and every shipped scheme a self-selected
// row's code (the header text colour) stands apart from the codes of the
// other rows (the fixed text colour), away from the current row.
TEST_F(ShippedPagesOnSampleTest, EveryShippedColourSchemeMarksTheSelfSelectedCodes) {
    InstallAll();
    std::vector<CString> shipped;
    ASSERT_EQ(GetTemplSchemeNames(shipped, kTemplColour), 2);
    std::vector<CString> schemes{""};
    schemes.insert(schemes.end(), shipped.begin(), shipped.end());
    const auto channelDistance = [](COLORREF a, COLORREF b) {
        return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                         std::abs(GetBValue(a) - GetBValue(b))});
    };
    for (const CString& scheme : schemes) {
        if (!scheme.IsEmpty()) { ASSERT_EQ(ApplyColorScheme(scheme, "", kTemplColour, nullptr), 0) << scheme.str(); }
        PageFrame* frame = nullptr;
        CViewCutPage* report = OpenReportPage(&frame);
        ASSERT_NE(report, nullptr);
        CWnd* grid = report->GetTableWindow()->GetActiveGrid();
        ASSERT_NE(grid, nullptr);
        SelfBlockCodeSet().clear();
        const std::map<std::string, COLORREF> plain = CodeColours(grid);
        ASSERT_GE(plain.size(), 3U) << scheme.str();
        // The first row is the current one: mark the third.
        const std::string marked = std::next(plain.begin(), 2)->first;
        const std::string other = std::next(plain.begin(), 1)->first;
        SelfBlockCodeSet().insert(CString(marked.c_str()));
        const std::map<std::string, COLORREF> shown = CodeColours(grid);
        SelfBlockCodeSet().clear();
        EXPECT_EQ(shown.at(other), plain.at(other)) << scheme.str();
        EXPECT_GE(channelDistance(shown.at(marked), shown.at(other)), 0x80) << scheme.str();
        frame->GetFrameWnd()->DestroyWindow();
    }
}

// A click on the report's "自选板块" tab lists the block's stocks.
TEST_F(ShippedPagesOnSampleTest, TheReportsSelfSelectTabListsTheBlocksStocks) {
    InstallAll();
    PageFrame* frame = nullptr;
    CViewCutPage* report = OpenReportPage(&frame);
    ASSERT_NE(report, nullptr);
    auto* table = dynamic_cast<CTableBaseWnd*>(report->GetTableWindow());
    ASSERT_NE(table, nullptr);
    CZelCoolTab* strip = table->GetTabStrip();
    const int tab = strip->FindItemByText(kSelfBlockName);
    ASSERT_GE(tab, 0);
    // The strip places its tabs as it paints.
    CRect place;
    strip->GetClientRect(&place);
    plat::RecordingDC dc(place.Width(), place.Height());
    strip->SendMessage(WM_PRINTCLIENT, static_cast<WPARAM>(dc.m_hDC.value), PRF_CLIENT);
    const CPoint centre = strip->GetItemRecord(tab)->rect.CenterPoint();
    strip->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    std::set<std::string> expected;
    for (const StockCode& code : ReadBlockCodes(kSelfBlockName).value_or(std::vector<StockCode>())) {
        expected.insert(code.GetCode().str());
    }
    ASSERT_FALSE(expected.empty());
    std::set<std::string> shown;
    for (const auto& [code, colour] : CodeColours(table->GetActiveGrid())) shown.insert(code);
    EXPECT_FALSE(shown.empty());
    EXPECT_TRUE(std::includes(expected.begin(), expected.end(), shown.begin(), shown.end()));
    frame->GetFrameWnd()->DestroyWindow();
}

// Every entry of the report row menu's "加入到板块" (the user's blocks,
// "自选板块" the first, as many as the submenu holds), chosen in the
// tracked menu, adds the current row's stock to the block it names and
// to no other.
TEST_F(ShippedPagesOnSampleTest, EveryEntryOfTheRowMenusAddToBlockAddsTheRowToItsBlock) {
    InstallAll();
    // As the program's wiring installs it.
    GetCommServices().blockEditFrame = &PageSelectionBlockFrame::Instance();
    std::vector<CString> blocks{kSelfBlockName};
    std::string definitions = "[自定义板块]\r\n";
    for (int i = 1; i < 20; ++i) {
        blocks.push_back(CString("块") + std::to_string(i).c_str());
        definitions += blocks.back().str() + "=\r\n";
    }
    ASSERT_TRUE(plat::ReplaceFileContents(GetBlockFolderFile(kUserBlockDefinitions).str(), definitions));
    // A block as the block manager makes it: an empty file.
    for (const CString& block : blocks) ASSERT_TRUE(plat::ReplaceFileContents(GetBlockStockFilePath(block).str(), ""));
    PageFrame* frame = nullptr;
    CViewCutPage* report = OpenReportPage(&frame);
    ASSERT_NE(report, nullptr);
    CWnd* grid = report->GetTableWindow()->GetActiveGrid();
    ASSERT_NE(grid, nullptr);
    grid->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    CStockInfo* stock = report->GetCurrentStockInfo();
    ASSERT_NE(stock, nullptr);
    UINT choice = 0;
    CString shownName;
    plat::ModalHook::Scope answer([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return IDCANCEL;
        CMenu* blockMenu = FindSubMenuByText(CMenu::FromHandle(request.menu), "加入到板块");
        if (blockMenu == nullptr) return 0;
        blockMenu->GetMenuString(choice, shownName, MF_BYCOMMAND);
        return choice;
    });
    const auto codesOf = [](const CString& block) { return ReadBlockCodes(block).value_or(std::vector<StockCode>()); };
    for (UINT entry = 0; entry < blocks.size(); ++entry) {
        choice = ReportCommands::kFirstAddToBlockCommand + entry;
        shownName.Empty();
        grid->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(60, 60));
        Pump();
        EXPECT_EQ(shownName, blocks[entry]) << entry;
        for (UINT other = 0; other < blocks.size(); ++other) {
            EXPECT_EQ(codesOf(blocks[other]).size(), other <= entry ? 1U : 0U) << entry << " " << other;
        }
    }
    EXPECT_EQ(codesOf(blocks.back()), std::vector<StockCode>{stock->code});
    EXPECT_TRUE(SelfBlockCodeSet().contains(stock->code.GetCode()));
    frame->GetFrameWnd()->DestroyWindow();
    GetCommServices().blockEditFrame = nullptr;
}

// A code typed on the shipped report page, a split page whose one unit
// is the report, opens the stock's intraday page on the first Enter (no
// row of the report takes it), and that page takes the next key. A code
// typed on that page switches its stock and keeps its chart, K-line or
// intraday; its caption names the page of the chart it shows.
TEST_F(ShippedPagesOnSampleTest, ACodeTypedOnTheReportPageOpensItsIntradayPageAtOnce) {
    InstallOpeningStocksThroughTheGrid();
    PageFrame* frame = nullptr;
    CViewCutPage* report = OpenReportPage(&frame);
    ASSERT_NE(report, nullptr);
    CWnd* grid = report->GetTableWindow()->GetActiveGrid();
    ASSERT_NE(grid, nullptr);
    const std::vector<const CStockInfo*> picked = viewtest::TypableShares();
    ASSERT_GE(picked.size(), 2u);
    const CStockInfo* typed = picked.back();
    const StockCode row = report->GetPageInfo()->stockCode;

    grid->SetFocus();
    Type(std::string(typed->code.CodeView()));
    PressKey(VK_RETURN);
    PageFrame* chartFrame = GetActiveChildFrame();
    ASSERT_NE(chartFrame, frame);
    auto* chart = ViewOfPage(ActivePage(chartFrame));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetPageInfo()->pageWord, 96u);
    EXPECT_EQ(chart->GetPageInfo()->stockCode, typed->code);
    EXPECT_EQ(report->GetPageInfo()->stockCode, row);
    const auto caption = [chartFrame] {
        CString text;
        chartFrame->GetFrameWnd()->GetWindowText(text);
        return std::string(text.GetString());
    };
    EXPECT_EQ(caption().rfind("股票分时-", 0), 0u) << caption();

    for (const auto& [next, kind] : {std::pair{picked.front(), 96u}, std::pair{typed, 105u}}) {
        // F8 turns the intraday chart into a K-line of the page.
        if (kind == 105u) PressKey(VK_F8);
        chart->SetFocus();
        Type(std::string(next->code.CodeView()));
        PressKey(VK_RETURN);
        EXPECT_EQ(GetActiveChildFrame(), chartFrame);
        EXPECT_EQ(chart->GetPageInfo()->pageWord, kind);
        EXPECT_EQ(chart->GetPageInfo()->stockCode, next->code);
    }
    // The intraday page switched to the K-line is named as the K-line page.
    EXPECT_EQ(caption().rfind("股票技术-", 0), 0u) << caption();
}

// 指标排列报表 chosen again starts the report afresh: a new report warns
// that it needs the complete history and asks for its indicator each time.
TEST_F(ShippedPagesOnSampleTest, TheIndicatorSortReportChosenAgainWarnsAndAsksForItsIndicatorAgain) {
    InstallAll();
    PageFrame* reportFrame = nullptr;
    ASSERT_NE(OpenReportPage(&reportFrame), nullptr);
    std::vector<std::string> asked;
    plat::ModalHook::Scope answer([&asked](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        asked.push_back(request.kind == plat::ModalKind::MessageBox ? request.text.str() : "indicator choice");
        return IDCANCEL;
    });
    for (int round = 0; round < 2; ++round) {
        asked.clear();
        AfxGetMainWnd()->SendMessage(WM_COMMAND, 29870, 0);
        Pump();
        EXPECT_EQ(asked, (std::vector<std::string>{CTableBaseWndReportAnalysis::kHistoryWarning, "indicator choice"}))
            << round;
    }
}

// F5 on the shipped intraday page (股票分时) opens the stock's technical
// page (股票技术) with that page's own period, which takes the report's
// stocks to page through; F5 there goes back to the intraday page.
TEST_F(ShippedPagesOnSampleTest, FFiveGoesBetweenTheIntradayAndTheTechnicalPage) {
    CViewCutPage* trend = OpenSecondRowsChart();
    ASSERT_NE(trend, nullptr);
    PageFrame* trendFrame = GetActiveChildFrame();
    ASSERT_EQ(trendFrame->GetPageEntry().name, "股票分时");
    const StockCode stock = trend->GetPageInfo()->stockCode;

    PressKey(VK_F5);
    PageFrame* technicalFrame = GetActiveChildFrame();
    ASSERT_NE(technicalFrame, trendFrame);
    EXPECT_EQ(technicalFrame->GetPageEntry().name, "股票技术");
    CViewCutPage* technical = ViewOfPage(ActivePage(technicalFrame));
    ASSERT_NE(technical, nullptr);
    EXPECT_EQ(technical->GetPageInfo()->pageWord, 105u);
    EXPECT_EQ(technical->GetPageInfo()->stockCode, stock);
    EXPECT_EQ(trend->GetPageInfo()->pageWord, 96u) << "the intraday page keeps its chart";
    // The page opened asks for the stock's bars at once.
    auto* kline = dynamic_cast<CCutTechAnalysis*>(technical->GetCurrentRegion());
    ASSERT_NE(kline, nullptr);
    plat::Clock::Advance(kRequestDelayMs);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return kline->GetMainFigure()->GetBarCount() > 0; }, "the bars"));
    // The technical page's own period (weekly after F8) stays its own.
    PressKey(VK_F8);
    const std::uint32_t period = technical->GetPageInfo()->secondWord & 0xFF;
    ASSERT_NE(period, 6u);

    PressKey(VK_F5);
    EXPECT_EQ(GetActiveChildFrame(), trendFrame);
    EXPECT_EQ(trend->GetPageInfo()->pageWord, 96u);
    EXPECT_EQ(trend->GetPageInfo()->stockCode, stock);
    PressKey(VK_F5);
    EXPECT_EQ(GetActiveChildFrame(), technicalFrame);
    EXPECT_EQ(technical->GetPageInfo()->secondWord & 0xFF, period);
    EXPECT_EQ(technical->GetPageInfo()->stockCode, stock);

    // The report's stocks go along: Page Down shows the next of them, and
    // F5 takes that stock to the intraday page.
    PressKey(VK_NEXT);
    const StockCode next = technical->GetPageInfo()->stockCode;
    EXPECT_NE(next, stock);
    EXPECT_EQ(technical->GetPageInfo()->pageWord, 105u);
    PressKey(VK_F5);
    EXPECT_EQ(GetActiveChildFrame(), trendFrame);
    EXPECT_EQ(trend->GetPageInfo()->stockCode, next);
}

// The main window's caption is the front page's. The technical-analysis
// page open behind, in a style without system pages, 技术分析 on the
// intraday page shows its stock there and leaves the intraday page its
// own caption; Ctrl+Tab back shows the intraday page's title again.
TEST_F(ShippedPagesOnSampleTest, TheCaptionFollowsThePageInFront) {
    CViewCutPage* trend = OpenSecondRowsChart();
    ASSERT_NE(trend, nullptr);
    PageFrame* trendFrame = GetActiveChildFrame();
    const CStockInfo* stock = trend->GetCurrentStockInfo();
    ASSERT_NE(stock, nullptr);
    std::vector<CStockInfo*> stocks;
    CollectMarketStocks(&stocks, 0x1000);
    const auto index = std::find_if(stocks.begin(), stocks.end(),
                                    [](const CStockInfo* each) { return IsIndexCodeType(each->code.marketType); });
    ASSERT_NE(index, stocks.end());
    Type(std::string((*index)->code.CodeView()));
    PressKey(VK_RETURN);
    PageFrame* technicalFrame = GetActiveChildFrame();
    ASSERT_NE(technicalFrame, trendFrame);
    ASSERT_EQ(technicalFrame->GetPageEntry().name, CString("技术分析"));

    trendFrame->GetFrameWnd()->ActivateFrame(-1);
    const CString trendCaption = trendFrame->GetPageCaption();
    EXPECT_EQ(trendCaption, "股票分时-" + trend->GetPageTitle());
    GetPublicData()->GetPageStyle().displayFlags |= 1;
    AfxGetMainWnd()->SendMessage(WM_COMMAND, syscmd::kTechnicalPage, 0);
    Pump();
    ASSERT_EQ(GetActiveChildFrame(), technicalFrame);
    EXPECT_EQ(technicalFrame->GetPageCaption(), "技术分析-" + stock->GetName());
    EXPECT_EQ(trendFrame->GetPageCaption(), trendCaption);

    backend_->KeyDown(VK_CONTROL);
    backend_->PressKey(VK_TAB);
    backend_->KeyUp(VK_CONTROL);
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) AfxPumpMessage();
    ASSERT_EQ(GetActiveChildFrame(), trendFrame);
    EXPECT_EQ(trendFrame->GetPageCaption(), "股票分时-" + trend->GetPageTitle());
}

// F10 opens the stock's information page from its intraday and K-line
// pages. Esc there goes back to the page behind it, or, when the
// information page is the last page, to the report of the stock's market.
TEST_F(ShippedPagesOnSampleTest, FTenOpensTheInformationPageAndEscLeavesIt) {
    InstallOpeningStocksThroughTheGrid();
    PageFrame* reportFrame = nullptr;
    CViewCutPage* report = OpenReportPage(&reportFrame);
    ASSERT_NE(report, nullptr);
    const WORD market = report->GetPageInfo()->stockCode.marketType;
    const auto recordOf = [](PageFrame* frame) {
        auto* view = dynamic_cast<CKxBaseView*>(frame->GetActivePageView());
        return view != nullptr ? *view->GetPageInfo() : PageInfo{};
    };
    for (const bool kLine : {false, true}) {
        report->GetTableWindow()->GetActiveGrid()->SetFocus();
        PressKey(VK_RETURN);
        PageFrame* chartFrame = GetActiveChildFrame();
        ASSERT_NE(chartFrame, reportFrame);
        if (kLine) {
            // F5 opens the stock's technical page.
            PressKey(VK_F5);
            chartFrame = GetActiveChildFrame();
        }
        EXPECT_EQ(recordOf(chartFrame).pageWord, kLine ? 105u : 96u);
        const StockCode stock = recordOf(chartFrame).stockCode;

        PressKey(VK_F10);
        PageFrame* infoFrame = GetActiveChildFrame();
        ASSERT_NE(infoFrame, chartFrame) << "K-line " << kLine;
        EXPECT_EQ(recordOf(infoFrame).pageWord, 80u);
        EXPECT_EQ(recordOf(infoFrame).secondWord, 0x60u);
        EXPECT_EQ(recordOf(infoFrame).stockCode, stock);
        // One page opened, right above the chart page, with the keyboard.
        EXPECT_EQ(infoFrame->GetFrameWnd()->GetWindow(GW_HWNDNEXT), chartFrame->GetFrameWnd());
        EXPECT_TRUE(::IsChild(infoFrame->GetFrameWnd()->m_hWnd, ::GetFocus()));
        if (!kLine) {
            // The first Esc, where the keyboard focus is after F10, goes
            // back to the chart page.
            PressKey(VK_ESCAPE);
            EXPECT_EQ(GetActiveChildFrame(), chartFrame);
            EXPECT_EQ(recordOf(chartFrame).pageWord, 96u);
            chartFrame->GetFrameWnd()->DestroyWindow();
            infoFrame->GetFrameWnd()->DestroyWindow();
            continue;
        }
        // The information page left alone.
        CWnd* info = infoFrame->GetFrameWnd();
        for (const UINT side : {GW_HWNDNEXT, GW_HWNDPREV}) {
            while (CWnd* other = info->GetWindow(side)) other->DestroyWindow();
        }
        info->SetFocus();
        PressKey(VK_ESCAPE);
        const PageInfo back = recordOf(GetActiveChildFrame());
        EXPECT_EQ(back.pageWord, 130u);
        EXPECT_EQ(back.stockCode.marketType, market);
    }
}

// The report's table in its page's unit: its menu offers the window
// operations while splitting is allowed and shows not over a modal
// window; "大字报价" (Ctrl+F6) switches its big quote font on and off; the
// system blocks' manager, chosen at the end of the system blocks' menu,
// opens the block chosen in it as a block page, whose address the status
// bar's hypertext area shows.
TEST_F(ShippedPagesOnSampleTest, TheReportTablesMenusReachTheWindowOperationsTheBigFontAndTheBlockManager) {
    const apptest::WiredProgram wired;
    InstallAll();
    PageFrame* frame = nullptr;
    CViewCutPage* report = OpenReportPage(&frame);
    ASSERT_NE(report, nullptr);
    auto* grid = dynamic_cast<CKxGridTable*>(report->GetTableWindow()->GetActiveGrid());
    ASSERT_NE(grid, nullptr);
    CRect cell;
    ASSERT_TRUE(grid->GetCellRect(grid->GetFixedRowCount(), 1, cell));
    const auto windowMenus = [&] {
        int shown = -1;
        plat::ModalHook::Scope answers([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind != plat::ModalKind::PopupMenu) return IDCANCEL;
            shown = 0;
            for (const char* text : {"窗口操作", "插入内容"}) {
                shown += FindMenuItemByText(CMenu::FromHandle(request.menu), text, true, false) >= 0 ? 1 : 0;
            }
            return 0;
        });
        grid->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
        return shown;
    };
    const CString settings = GetAppPath(kPathSetting) + "JolenStar.ini";
    IniWriteString("拆分许可", "不许可", "0", settings);
    EXPECT_EQ(windowMenus(), 2);
    IniWriteString("拆分许可", "不许可", "1", settings);
    EXPECT_EQ(windowMenus(), 0);
    CWnd* top = frame->GetFrameWnd()->GetTopLevelParent();
    top->EnableWindow(FALSE);
    EXPECT_EQ(windowMenus(), -1) << "no menu over a modal window";
    top->EnableWindow(TRUE);

    CFrameWnd* frameWnd = frame->GetFrameWnd();
    frameWnd->ActivateFrame(-1);
    const int rowHeight = grid->GetRowHeight(grid->GetFixedRowCount());
    frameWnd->SendMessage(WM_COMMAND, 27332, 0);
    EXPECT_NE(grid->GetGridFlags() & CKxGridCtrl::kBigFont, 0u);
    {
        auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        ASSERT_NE(main, nullptr);
        CMenu* quotes = main->GetMenuBar().GetMenu()->GetSubMenu(0);
        ASSERT_NE(quotes, nullptr);
        const UINT items = quotes->GetMenuItemCount();
        main->SendMessage(WM_INITMENUPOPUP, static_cast<WPARAM>(quotes->m_hMenu.value), 0);
        EXPECT_NE(quotes->GetMenuState(27332, MF_BYCOMMAND) & MF_CHECKED, 0u) << "大字报价 is ticked";
        EXPECT_EQ(quotes->GetMenuItemCount(), items) << "the ranking orders stay in 排名菜单";
    }
    EXPECT_NE(grid->GetRowHeight(grid->GetFixedRowCount()), rowHeight);
    frameWnd->SendMessage(WM_COMMAND, 27332, 0);
    EXPECT_EQ(grid->GetGridFlags() & CKxGridCtrl::kBigFont, 0u);
    EXPECT_EQ(grid->GetRowHeight(grid->GetFixedRowCount()), rowHeight);

    IniWriteString("选项", "是否使用超文本状态条_资讯浏览", "40", GetOptionsFilePath());
    IniWriteString("选项", "是否使用超文本状态条_资讯浏览_URL", "http://i.example/%msgid%", GetOptionsFilePath());
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    ASSERT_NE(main, nullptr);
    auto* status = dynamic_cast<CDlgToolBarStatus*>(main->GetBarTable().Find(CDlgToolBarBase::kStatusBarId));
    ASSERT_NE(status, nullptr);
    auto* area = dynamic_cast<CMainFrmTopTitle*>(status->CreateHypertextArea(2));
    ASSERT_NE(area, nullptr);
    GetPublicData()->ResetSystemBlockNames();
    ASSERT_GT(GetPublicData()->GetSystemBlockCount(), 0);
    const CString block = GetPublicData()->GetSystemBlockName(0);
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::PopupMenu) {
            CMenu* menu = CMenu::FromHandle(request.menu);
            const int at = FindMenuItemByText(menu, "系统板块管理...", true, false);
            return at >= 0 ? static_cast<INT_PTR>(menu->GetMenuItemID(at)) : 0;
        }
        if (request.objectClass == nullptr || std::string(request.objectClass->m_lpszClassName) != "CDlgBlockManager") {
            return IDCANCEL;
        }
        CString chosen = block;
        report->SendMessage(g_msgCompileData, 2, reinterpret_cast<LPARAM>(&chosen));
        return IDOK;
    });
    CTableBaseWnd::ShowBlockMenu(0x200, 0, 0, frameWnd, nullptr, nullptr, CString());
    PageFrame* shown = FindOpenPageView(kPageTypeReport, FALSE);
    ASSERT_NE(shown, nullptr);
    auto* view = dynamic_cast<CKxBaseView*>(shown->GetActivePageView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetPageInfo()->pageWord, pageword::kQuoteTable);
    EXPECT_EQ(view->GetPageInfo()->GetText(), block);
    EXPECT_EQ(area->GetSiteText(), CString("http://i.example/26264"));
}

// On a report page split in two, Enter or a double click on a row
// restores the zoomed report unit and shows the stock in the chart or the
// tick details the user put into the other unit; the keys stay in the
// report, no page opens and both units stay containers of their content.
TEST_F(ShippedPagesOnSampleTest, EnterOnASplitReportPageShowsTheStockInTheOtherUnit) {
    InstallOpeningStocksThroughTheGrid();
    const SplitTablePage split = OpenSplitTablePage("报价");
    ASSERT_NE(split.grid, nullptr);
    ASSERT_NE(split.unit, nullptr);
    ASSERT_NE(split.otherUnit, nullptr);
    BuildContentMenu();
    // A table shows the stock of its page, a chart its current stock.
    auto shownCode = [](CViewCutPage* view) {
        CPageTableWnd* table = view->GetHostedTable();
        const PageInfo* page = table != nullptr ? table->GetActiveGridStock() : nullptr;
        const CStockInfo* stock = table == nullptr ? view->GetCurrentStockInfo() : nullptr;
        return page != nullptr ? page->stockCode : stock != nullptr ? stock->code : StockCode{};
    };

    struct Case {
        UINT content;  // 走势图, 日线图, 成交明细表 of the content menu
        bool mouse;
        int row;
    };
    for (const Case& test : {Case{40533, false, 1}, Case{40536, true, 2}, Case{40584, false, 3}}) {
        SCOPED_TRACE(test.content);
        CViewCutPage* content = PutContent(split, test.content);
        ASSERT_NE(content, nullptr);
        // A click on a row makes the report the active view.
        CRect cell;
        ASSERT_TRUE(split.grid->GetCellRect(split.grid->GetFixedRowCount() + test.row, 1, cell));
        Click(split.grid->m_hWnd, cell.CenterPoint());
        Pump();
        split.frame->SendMessage(WM_COMMAND, syscmd::kZoomUnit, 0);
        ASSERT_TRUE(split.unit->IsZoomed());
        const CStockInfo* row = split.grid->GetCurrentStock();
        ASSERT_NE(row, nullptr);
        ASSERT_NE(shownCode(content), row->code);

        if (test.mouse) {
            DoubleClick(split.grid->m_hWnd, cell.CenterPoint());
        } else {
            PressKey(VK_RETURN);
        }
        Pump();
        EXPECT_FALSE(split.unit->IsZoomed());
        EXPECT_EQ(GetActiveChildFrame()->GetFrameWnd(), split.frame);
        EXPECT_EQ(FindOpenPageView(-1, FALSE), nullptr);
        EXPECT_EQ(::GetFocus(), split.grid->m_hWnd);
        EXPECT_EQ(shownCode(content), row->code) << "the other unit shows the stock";
        EXPECT_EQ(split.unit->GetCurrentRegion(), nullptr);
        EXPECT_EQ(split.otherUnit->GetCurrentRegion(), nullptr);
    }
}

// A code typed on the shipped tick details or price table page shows
// that stock's rows, and the chart put into a unit beside the table
// follows the stock.
TEST_F(ShippedPagesOnSampleTest, ACodeTypedOnADetailPageShowsTheStocksRows) {
    InstallOpeningStocksThroughTheGrid();
    BuildContentMenu();
    const std::vector<const CStockInfo*> picked = viewtest::TypableShares();
    ASSERT_GE(picked.size(), 2u);
    for (const auto& [name, typed] : {std::pair{"成交明细", picked.back()}, std::pair{"分价", picked.front()}}) {
        SCOPED_TRACE(name);
        const SplitTablePage split = OpenSplitTablePage(name);
        ASSERT_NE(split.grid, nullptr);
        ASSERT_NE(split.otherUnit, nullptr);
        CViewCutPage* chart = PutContent(split, 40533);  // 走势图
        ASSERT_NE(chart, nullptr);
        ASSERT_NE(chart->GetCurrentStockInfo()->code, typed->code);

        // A click in the table makes it the active view.
        CRect client;
        split.grid->GetClientRect(&client);
        Click(split.grid->m_hWnd, client.CenterPoint());
        Pump();
        Type(std::string(typed->code.CodeView()));
        PressKey(VK_RETURN);
        Pump();
        EXPECT_EQ(GetActiveChildFrame()->GetFrameWnd(), split.frame);
        CPageTableWnd* table = split.table->GetTableWindow();
        EXPECT_EQ(table->GetActiveGridStock()->stockCode, typed->code);
        // The table made its grid afresh for the stock.
        auto* grid = dynamic_cast<CKxGridTable*>(table->GetActiveGrid());
        ASSERT_NE(grid, nullptr);
        EXPECT_GT(grid->GetRowCount(), grid->GetFixedRowCount()) << "the rows came";
        EXPECT_EQ(chart->GetCurrentStockInfo()->code, typed->code) << "the chart beside follows";
        split.frame->DestroyWindow();
    }
}

// With the other unit still empty, nothing takes the stock there: Enter
// opens the stock's page as on a report alone, and the empty unit keeps its
// prompt rather than a chart of its own that its menu could not replace.
TEST_F(ShippedPagesOnSampleTest, EnterOnASplitReportPageBesideAnEmptyUnitOpensTheStocksPage) {
    InstallOpeningStocksThroughTheGrid();
    const SplitTablePage split = OpenSplitTablePage("报价");
    ASSERT_NE(split.grid, nullptr);
    ASSERT_NE(split.otherUnit, nullptr);
    CRect cell;
    ASSERT_TRUE(split.grid->GetCellRect(split.grid->GetFixedRowCount() + 1, 1, cell));
    Click(split.grid->m_hWnd, cell.CenterPoint());
    Pump();
    const CStockInfo* row = split.grid->GetCurrentStock();
    ASSERT_NE(row, nullptr);

    PressKey(VK_RETURN);
    CViewCutPage* opened = ViewOfPage(ActivePage(GetActiveChildFrame()));
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened->GetParentFrame(), split.frame);
    ASSERT_NE(opened->GetCurrentStockInfo(), nullptr);
    EXPECT_EQ(opened->GetCurrentStockInfo()->code, row->code);
    EXPECT_EQ(split.otherUnit->GetCurrentRegion(), nullptr);
}

// 删除单元 from the menu of a chart the row menu put into the report's
// unit, beside a unit showing the cost panel: the other unit takes the
// whole page, takes the clicks where the chart was and offers its unit's
// menu, and so does the page saved and opened again, through which a
// report comes back.
TEST_F(ShippedPagesOnSampleTest, DeletingAChartUnitBesideTheCostPanelLeavesAWholeUsablePage) {
    const apptest::WiredProgram wired;
    InstallOpeningStocksThroughTheGrid();
    IniWriteString("拆分许可", "不许可", "0", GetAppPath(kPathSetting) + "JolenStar.ini");
    BuildContentMenu();
    // The menu shown is noted and answered by its item, a content item
    // picked in 插入内容 by its text.
    UINT answer = 0;
    CString content;
    std::vector<CString> shown;
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return IDCANCEL;
        CMenu* menu = CMenu::FromHandle(request.menu);
        const int contents = FindMenuItemByText(menu, "插入内容", true, false);
        shown.push_back(contents >= 0 ? "插入内容" : "");
        if (content.IsEmpty() || contents < 0) return INT_PTR{answer};
        CMenu* items = menu->GetSubMenu(contents);
        const int at = FindMenuItemByText(items, content, true, false);
        CMenu* pages = at >= 0 ? items->GetSubMenu(at) : nullptr;
        return INT_PTR{pages != nullptr ? pages->GetMenuItemID(0) : items->GetMenuItemID(at)};
    });
    const auto rightClick = [&](CWnd* window) {
        CRect area;
        window->GetClientRect(&area);
        const LPARAM at = MAKELPARAM(area.CenterPoint().x, area.CenterPoint().y);
        shown.clear();
        // A chart's drag loop takes the release; the press shows the menu.
        window->PostMessage(WM_RBUTTONUP, 0, at);
        window->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at);
        Pump();
    };
    // The frame's one view covers it, and a click where the chart was
    // lands in the unit's content.
    const auto expectWholePage = [](CFrameWnd* frame, CKxSplitViewBase* unit) {
        std::vector<CView*> views;
        CDocument* document = frame->GetActiveDocument();
        for (POSITION pos = document->GetFirstViewPosition(); pos != nullptr;) views.push_back(document->GetNextView(pos));
        EXPECT_EQ(views, std::vector<CView*>{unit});
        CRect client;
        frame->GetClientRect(&client);
        frame->ClientToScreen(&client);
        CRect placed;
        unit->GetWindowRect(&placed);
        CRect covered;
        covered.IntersectRect(&placed, &client);
        EXPECT_EQ(covered, client);
        CViewCutPage* content = unit->GetActivePageView();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(::WindowFromPoint(CPoint(client.left + client.Width() / 4, client.CenterPoint().y)), content->m_hWnd);
    };

    for (const auto& [name, chartItem] : {std::pair{"报价页", "走势图"}, std::pair{"报价", "日线图"}}) {
        SCOPED_TRACE(chartItem);
        const SplitTablePage split = OpenSplitTablePage(name);
        ASSERT_NE(split.grid, nullptr);
        ASSERT_NE(split.otherUnit, nullptr);
        CViewCutPage* cost = PutContent(split, 40549);  // 股票信息 > 成本分布
        ASSERT_NE(cost, nullptr);
        content = chartItem;
        rightClick(split.grid);
        content.Empty();
        CViewCutPage* chart = split.unit->GetActivePageView();
        ASSERT_NE(chart, nullptr);
        ASSERT_NE(chart->GetCurrentRegion(), nullptr) << "the row menu put the chart into the report's unit";

        const HWND chartUnit = split.unit->m_hWnd;
        answer = syscmd::kDeleteUnit;
        rightClick(chart);
        answer = 0;
        EXPECT_FALSE(::IsWindow(chartUnit));
        expectWholePage(split.frame, split.otherUnit);
        rightClick(cost);
        EXPECT_EQ(shown, std::vector<CString>{"插入内容"}) << "the cost panel offers its unit's menu";
        split.frame->SendMessage(WM_CLOSE, 0, 0);
        Pump();
    }

    // Saved as it was left and opened again.
    PageEntry entry;
    ASSERT_EQ(GetPageRegistry()->ReadEntry("报价", &entry), 1);
    PageFrame* page = GetTemplateByPageType(entry.pageType)->OpenPageFile(&entry);
    ASSERT_NE(page, nullptr);
    CFrameWnd* frame = page->GetFrameWnd();
    POSITION first = frame->GetActiveDocument()->GetFirstViewPosition();
    auto* unit = dynamic_cast<CKxSplitViewBase*>(frame->GetActiveDocument()->GetNextView(first));
    ASSERT_NE(unit, nullptr);
    expectWholePage(frame, unit);
    CViewCutPage* cost = unit->GetActivePageView();
    ASSERT_NE(cost, nullptr);
    content = "行情报价表";
    rightClick(cost);
    EXPECT_EQ(shown, std::vector<CString>{"插入内容"});
    CViewCutPage* report = unit->GetActivePageView();
    ASSERT_NE(report, nullptr);
    EXPECT_STREQ(report->GetRuntimeClass()->m_lpszClassName, "CViewReport") << "a report is put back";
}

// The information page opened from the technical page: its 分时图 tab,
// clicked, brings the stock's intraday page back.
TEST_F(ShippedPagesOnSampleTest, TheInformationPagesTrendTabOpensTheStocksIntradayPage) {
    InstallOpeningStocksThroughTheGrid();
    PageFrame* reportFrame = nullptr;
    CViewCutPage* report = OpenReportPage(&reportFrame);
    ASSERT_NE(report, nullptr);
    report->GetTableWindow()->GetActiveGrid()->SetFocus();
    PressKey(VK_RETURN);
    PageFrame* chartFrame = GetActiveChildFrame();
    auto* chart = ViewOfPage(ActivePage(chartFrame));
    ASSERT_NE(chart, nullptr);
    PressKey(VK_F5);
    ASSERT_NE(GetActiveChildFrame(), chartFrame);
    ASSERT_EQ(ViewOfPage(ActivePage(GetActiveChildFrame()))->GetPageInfo()->pageWord, 105u);
    PressKey(VK_F10);
    auto* info = ViewOfPage(ActivePage(GetActiveChildFrame()));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info, chart);
    auto* strip = dynamic_cast<CZelCoolTab*>(info->GetTabStrip()->StripWindow());
    ASSERT_NE(strip, nullptr);
    ASSERT_GT(strip->GetItemCount(), 0);
    ASSERT_EQ(strip->GetItemRecord(0)->text, "分时图");
    Pump();
    Click(strip->m_hWnd, strip->GetItemRecord(0)->rect.CenterPoint());
    EXPECT_EQ(GetActiveChildFrame(), chartFrame);
    EXPECT_EQ(chart->GetPageInfo()->pageWord, 96u);
    EXPECT_EQ(chart->GetPageInfo()->stockCode, info->GetPageInfo()->stockCode);
}

// F5 on the information page opened from a stock's intraday or K-line
// page shows that stock's intraday page on the chart page.
TEST_F(ShippedPagesOnSampleTest, FFiveOnTheInformationPageShowsTheStocksIntradayPage) {
    InstallOpeningStocksThroughTheGrid();
    PageFrame* reportFrame = nullptr;
    CViewCutPage* report = OpenReportPage(&reportFrame);
    ASSERT_NE(report, nullptr);
    for (const bool kLine : {false, true}) {
        SCOPED_TRACE(kLine ? "from the K-line" : "from the intraday chart");
        report->GetTableWindow()->GetActiveGrid()->SetFocus();
        PressKey(VK_DOWN);
        PressKey(VK_RETURN);
        PageFrame* chartFrame = GetActiveChildFrame();
        auto* chart = ViewOfPage(ActivePage(chartFrame));
        ASSERT_NE(chart, nullptr);
        if (kLine) PressKey(VK_F5);
        const StockCode stock = chart->GetPageInfo()->stockCode;
        PressKey(VK_F10);
        PageFrame* infoFrame = GetActiveChildFrame();
        ASSERT_NE(infoFrame, chartFrame);
        PressKey(VK_F5);
        EXPECT_EQ(GetActiveChildFrame(), chartFrame);
        EXPECT_EQ(chart->GetPageInfo()->pageWord, 96u);
        EXPECT_EQ(chart->GetPageInfo()->stockCode, stock);
        infoFrame->GetFrameWnd()->DestroyWindow();
        reportFrame->GetFrameWnd()->ActivateFrame(-1);
    }
}

// F3 on a stock's intraday page shows the Shanghai lead page of the
// Shanghai index, filled, from a share and from a Hong Kong stock alike;
// Esc there goes back to the stock's page.
TEST_F(ShippedPagesOnSampleTest, FThreeOnAnIntradayPageShowsTheShanghaiIndexLeadPageAndEscLeavesIt) {
    InstallOpeningStocksThroughTheGrid();
    PageFrame* reportFrame = nullptr;
    CViewCutPage* report = OpenReportPage(&reportFrame);
    ASSERT_NE(report, nullptr);
    const CStockInfo* index = FindIndexStock(static_cast<int>(pageword::kShanghaiIndexTrend));
    ASSERT_NE(index, nullptr);
    std::vector<CStockInfo*> hongKong;
    CollectMarketStocks(&hongKong, 0x2000);
    const auto share = std::find_if(hongKong.begin(), hongKong.end(), [](const CStockInfo* stock) {
        return !IsIndexCodeType(stock->code.marketType);
    });
    ASSERT_NE(share, hongKong.end());
    for (const bool fromHongKong : {false, true}) {
        SCOPED_TRACE(fromHongKong ? "from a Hong Kong stock" : "from a share");
        report->GetTableWindow()->GetActiveGrid()->SetFocus();
        PressKey(VK_DOWN);
        PressKey(VK_RETURN);
        auto* chart = ViewOfPage(ActivePage(GetActiveChildFrame()));
        ASSERT_NE(chart, nullptr);
        if (fromHongKong) {
            Type(std::string((*share)->code.CodeView()));
            PressKey(VK_RETURN);
            chart = ViewOfPage(ActivePage(GetActiveChildFrame()));
            ASSERT_NE(chart, nullptr);
            ASSERT_EQ(chart->GetPageInfo()->stockCode, (*share)->code);
        }
        PressKey(VK_F3);
        auto* lead = ViewOfPage(ActivePage(GetActiveChildFrame()));
        ASSERT_NE(lead, nullptr);
        EXPECT_EQ(lead->GetPageInfo()->pageWord, pageword::kShanghaiIndexTrend);
        EXPECT_EQ(lead->GetPageInfo()->stockCode, index->code);
        auto* region = dynamic_cast<CCutMajorIndexTrend*>(lead->GetCurrentRegion());
        ASSERT_NE(region, nullptr);
        ASSERT_NE(region->GetStockInfo(), nullptr);
        EXPECT_EQ(region->GetStockInfo()->code, index->code);
        EXPECT_GT(region->GetSeries().GetPointCount(), 0);
        const StockCode shown = chart->GetPageInfo()->stockCode;
        PressKey(VK_ESCAPE);
        auto* back = ViewOfPage(ActivePage(GetActiveChildFrame()));
        ASSERT_NE(back, nullptr);
        EXPECT_NE(back->GetPageInfo()->pageWord, pageword::kShanghaiIndexTrend);
        EXPECT_EQ(back->GetPageInfo()->stockCode, shown);
        reportFrame->GetFrameWnd()->ActivateFrame(-1);
    }
}

// The star field and the Gann square opened from a stock's intraday page
// come into the technical-analysis page, which showed an index's lead
// page: the stars come, and the right-hand panel shows the stock's quote.
// Either may come first, meeting the lead page there.
constexpr UINT kStarFieldPageCommand = 30024;
constexpr UINT kGannSquarePageCommand = 30074;

class SpecialPagesIntoAnotherFrameTest : public ShippedPagesOnSampleTest,
                                         public ::testing::WithParamInterface<std::array<UINT, 2>> {};

INSTANTIATE_TEST_SUITE_P(BothOrders, SpecialPagesIntoAnotherFrameTest,
                         ::testing::Values(std::array{kStarFieldPageCommand, kGannSquarePageCommand},
                                           std::array{kGannSquarePageCommand, kStarFieldPageCommand}));

TEST_P(SpecialPagesIntoAnotherFrameTest, GetTheirDataAndTheStocksQuote) {
    CViewCutPage* chart = OpenSecondRowsChart();
    ASSERT_NE(chart, nullptr);
    PageFrame* chartFrame = GetActiveChildFrame();
    const StockCode stock = chart->GetPageInfo()->stockCode;
    PressKey(VK_F3);
    ASSERT_NE(GetActiveChildFrame(), chartFrame) << "the lead page is another frame's";
    const auto settle = [] {
        for (int i = 0; i < 10; ++i) {
            plat::Clock::Advance(kRequestDelayMs);
            Pump();
        }
    };
    // The stock the panel of the page shows, and its current volume.
    const auto panelQuote = [](CViewCutPage* page) -> std::pair<StockCode, std::string> {
        CViewCutPage* right = page->GetLinkedRightView();
        auto* manager = right != nullptr ? dynamic_cast<CCutRMainManager*>(right->GetCurrentRegion()) : nullptr;
        auto* table = manager != nullptr ? dynamic_cast<CDrawRStockInfo*>(manager->GetRBottom()->GetTopTable()) : nullptr;
        if (table == nullptr || manager->GetBottomStock() == nullptr) return {};
        CString text;
        table->GetCellText(table->FindRow(CDrawRStockInfo::Field::kCurrentVolume), text);
        return {manager->GetBottomStock()->code, text.Trim().GetString()};
    };
    for (const UINT command : GetParam()) {
        SCOPED_TRACE(command);
        chartFrame->GetFrameWnd()->ActivateFrame(-1);
        chart->SendMessage(WM_COMMAND, command, 0);
        settle();
        auto* page = ViewOfPage(ActivePage(GetActiveChildFrame()));
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page, chart);
        if (command == kStarFieldPageCommand) {
            auto* field = dynamic_cast<CCutStarField*>(page->GetCurrentRegion());
            ASSERT_NE(field, nullptr);
            EXPECT_FALSE(field->GetStars().empty());
        }
        const auto [shown, volume] = panelQuote(page);
        EXPECT_EQ(shown, stock);
        EXPECT_NE(volume, std::string(GetEmptyValueText().Trim().GetString()));
        EXPECT_FALSE(volume.empty());
    }
}

// "参数设置..." of the Gann page's menu is live there (a greyed command
// is dropped) and opens the square's parameters dialog.
TEST_F(ShippedPagesOnSampleTest, TheGannPageOffersItsParametersDialog) {
    constexpr UINT kGannParamsCommand = 30080;
    constexpr UINT kSquareParamsDialog = 10144;
    CViewCutPage* chart = OpenSecondRowsChart();
    ASSERT_NE(chart, nullptr);
    chart->SendMessage(WM_COMMAND, kGannSquarePageCommand, 0);
    CFrameWnd* gannFrame = GetActiveChildFrame()->GetFrameWnd();
    std::vector<UINT> dialogs;
    plat::ModalHook::Scope answer([&dialogs](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::Dialog) return std::nullopt;
        dialogs.push_back(request.templateId);
        return IDCANCEL;
    });
    gannFrame->SendMessage(WM_COMMAND, kGannParamsCommand, 0);
    EXPECT_EQ(dialogs, std::vector<UINT>{kSquareParamsDialog});
}

// A chart page saved under a new name opens again under it, its chart
// filling its view as before.
TEST_F(ShippedPagesOnSampleTest, AChartPageSavedUnderANewNameStillFillsItsView) {
    CViewCutPage* chart = OpenSecondRowsChart();
    ASSERT_NE(chart, nullptr);
    const auto chartArea = [](CViewCutPage* view) {
        CRect area;
        view->GetViewRect(&area);
        return area;
    };
    ASSERT_NE(chart->GetCurrentRegion(), nullptr);
    ASSERT_EQ(chart->GetCurrentRegion()->GetRect(), chartArea(chart));
    plat::ModalHook::Scope answer([](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        auto* dialog = dynamic_cast<CZelDlgNewPage*>(request.object);
        if (dialog == nullptr) return IDCANCEL;
        dialog->m_entry.name = "我的分时";
        return IDOK;
    });
    AfxGetMainWnd()->SendMessage(WM_COMMAND, PageCommands::kSaveAs, 0);
    ASSERT_EQ(GetActiveChildFrame()->GetPageEntry().name, CString("我的分时"));
    chart = ViewOfPage(ActivePage(GetActiveChildFrame()));
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->GetCurrentRegion(), nullptr);
    // Its figures too: the page's file holds the region's rectangle at
    // the size it was saved, which the page's first smaller layout must
    // not leave behind.
    auto* trend = dynamic_cast<CCutStockTrend*>(chart->GetCurrentRegion());
    ASSERT_NE(trend, nullptr);
    EXPECT_EQ(trend->GetRect(), chartArea(chart));
    EXPECT_EQ(trend->GetVolumeFigure()->GetRect().BottomRight(), chartArea(chart).BottomRight());
    EXPECT_EQ(trend->GetPriceFigure()->GetRect().right, chartArea(chart).right);
}

// Each page is named for what it shows: a report opened by a market key
// as a report with its table's title (not after its current row), an
// index's intraday chart as one, and a K-line shown in the intraday page
// is described as the K-line page when saved under another name.
TEST_F(ShippedPagesOnSampleTest, PagesAreNamedForWhatTheyShow) {
    InstallOpeningStocksThroughTheGrid();
    PageFrame* reportFrame = nullptr;
    CViewCutPage* report = OpenReportPage(&reportFrame);
    ASSERT_NE(report, nullptr);
    const auto caption = [] {
        CString text;
        GetActiveChildFrame()->GetFrameWnd()->GetWindowText(text);
        return std::string(text.GetString());
    };
    report->GetTableWindow()->GetActiveGrid()->SetFocus();
    Type("3");
    PressKey(VK_RETURN);
    CViewCutPage* shenzhen = ViewOfPage(ActivePage(GetActiveChildFrame()));
    ASSERT_NE(shenzhen, nullptr);
    ASSERT_EQ(GetActiveChildFrame()->GetPageEntry().name, CString("动态显示牌"));
    const CStockInfo* row = shenzhen->GetCurrentStockInfo();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(caption().rfind("报价-", 0), 0u) << caption();
    EXPECT_EQ(caption().find(std::string(row->code.CodeView())), std::string::npos) << caption();
    EXPECT_EQ(caption(), "报价-" + std::string(shenzhen->GetTitleText().GetString()));

    std::vector<CStockInfo*> stocks;
    CollectMarketStocks(&stocks, 0x1000);
    const auto index = std::find_if(stocks.begin(), stocks.end(),
                                    [](const CStockInfo* stock) { return IsIndexCodeType(stock->code.marketType); });
    ASSERT_NE(index, stocks.end());
    shenzhen->GetTableWindow()->GetActiveGrid()->SetFocus();
    Type(std::string((*index)->code.CodeView()));
    PressKey(VK_RETURN);
    EXPECT_EQ(caption(), "大盘分时走势-" + std::string((*index)->GetName().GetString()));

    const auto share = std::find_if(stocks.begin(), stocks.end(), [](const CStockInfo* stock) {
        return !IsIndexCodeType(stock->code.marketType) && stock->code.CodeView().size() == 6;
    });
    ASSERT_NE(share, stocks.end());
    ViewOfPage(ActivePage(GetActiveChildFrame()))->SetFocus();
    Type(std::string((*share)->code.CodeView()));
    PressKey(VK_RETURN);
    ASSERT_EQ(caption().rfind("股票分时-", 0), 0u) << caption();
    // F8 turns the intraday page's chart into a K-line.
    PressKey(VK_F8);
    ASSERT_EQ(caption().rfind("股票技术-", 0), 0u) << caption();
    ASSERT_EQ(GetActiveChildFrame()->GetPageEntry().name, CString("股票分时"));
    PageEntry technical;
    ASSERT_EQ(GetPageRegistry()->ReadEntry("股票技术", &technical), 1);
    PageEntry offered;
    plat::ModalHook::Scope answer([&offered](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (auto* dialog = dynamic_cast<CZelDlgNewPage*>(request.object)) offered = dialog->m_entry;
        return IDCANCEL;
    });
    AfxGetMainWnd()->SendMessage(WM_COMMAND, PageCommands::kSaveAs, 0);
    EXPECT_EQ(offered.description, technical.description);
    EXPECT_EQ(offered.keyboardCode, technical.keyboardCode);
}

// A fresh program lists the common indicators: the K-line page's
// "常用指标" submenu offers them besides "设置常用指标...".
TEST_F(ShippedPagesOnSampleTest, AFreshProgramListsTheCommonIndicators) {
    // The list is the process's: the next tests find it empty again.
    const struct EmptyListAfter {
        ~EmptyListAfter() { GetFormulaMap().RemoveAllEntries(); }
    } emptyAfter;
    // The profile as a first start finds it: the shipped one.
    ::DeleteFile(GetAppPath(kPathSetting) + "JolenStar.ini");
    InstallOpeningStocksThroughTheGrid();
    GetFormulaMap().RemoveAllEntries();
    FillSettingsFormulaTable();
    std::vector<CString> names;
    for (int i = 0; !GetCommonIndicatorName(i).IsEmpty(); ++i) names.push_back(GetCommonIndicatorName(i));
    EXPECT_EQ(names, (std::vector<CString>{"VOL", "MACD", "KDJ", "RSI", "BOLL"}));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    CMenu common;
    ASSERT_TRUE(common.CreatePopupMenu());
    common.AppendMenu(MF_STRING, 28826, "设置常用指标...");
    menu.AppendMenu(MF_POPUP, static_cast<UINT_PTR>(common.Detach().value), "常用指标");
    PageFrame* reportFrame = nullptr;
    CViewCutPage* report = OpenReportPage(&reportFrame);
    ASSERT_NE(report, nullptr);
    report->GetTableWindow()->GetActiveGrid()->SetFocus();
    PressKey(VK_RETURN);
    PressKey(VK_F5);
    auto* chart = ViewOfPage(ActivePage(GetActiveChildFrame()));
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->GetPageInfo()->pageWord, 105u);
    chart->GetIndicatorCommands().AddIndicatorMenus(&menu);
    const std::vector<UINT> items = viewtest::MenuItems(menu.GetSubMenu(0)->GetSafeHmenu());
    EXPECT_EQ(items, (std::vector<UINT>{28826, 0, 28827, 28828, 28829, 28830, 28831}));
}

// Every item of the shipped main menus, chosen on the report page and on a
// stock's chart page, opens no page that is missing. Dialogs and questions
// are cancelled; leaving the program is not chosen.
TEST_F(ShippedPagesOnSampleTest, NoItemOfTheShippedMenusFindsAPageMissing) {
    InstallOpeningStocksThroughTheGrid();
    std::set<UINT> items;
    const std::function<void(CMenu*)> collect = [&](CMenu* menu) {
        for (int i = 0; i < static_cast<int>(menu->GetMenuItemCount()); ++i) {
            if (CMenu* sub = menu->GetSubMenu(i)) {
                collect(sub);
            } else if (const UINT id = menu->GetMenuItemID(i); id != 0 && id != kExitCommand) {
                items.insert(id);
            }
        }
    };
    for (const UINT resource : {24101u, 24102u, 24103u, 24105u}) {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(resource)) << resource;
        collect(&menu);
    }
    std::vector<std::string> missing;
    plat::ModalHook::Scope cancel([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        const std::string text = request.text.str();
        if (text.find("页面不存在") != std::string::npos || text.find("不存在,请重新建立") != std::string::npos) {
            missing.push_back(text);
        }
        return request.kind == plat::ModalKind::PopupMenu ? 0 : IDCANCEL;
    });
    CWnd* main = AfxGetMainWnd();
    ASSERT_NE(main, nullptr);
    for (const bool onChart : {true, false}) {
        PageFrame* reportFrame = nullptr;
        CViewCutPage* report = OpenReportPage(&reportFrame);
        ASSERT_NE(report, nullptr);
        report->GetTableWindow()->GetActiveGrid()->SetFocus();
        if (onChart) PressKey(VK_RETURN);
        for (const UINT id : items) {
            main->SendMessage(WM_COMMAND, id, 0);
            Pump();
        }
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
}

// Each shipped page style switches the system pages' names to those of
// its pages and starts on a shipped page it applies to.
TEST_F(ShippedPagesTest, EveryShippedStyleStartsOnAShippedPageOfItsOwn) {
    InstallAll();
    const CString file = GetWindowStyleIniPath();
    std::vector<CString> sections;
    ASSERT_TRUE(IniReadSectionKeys(nullptr, sections, file));
    ASSERT_EQ(sections.size(), 4u);
    ASSERT_EQ(sections.front(), kPageStyleSection);
    ASSERT_EQ(IniGetString(kPageStyleSection, "当前风格", "", file), sections[1]);
    for (const CString& style : std::span(sections).subspan(1)) {
        const int flags = IniReadInt(style, "风格ID", 0, file);
        PageEntry start;
        ASSERT_EQ(GetPageRegistry()->ReadEntry(IniGetString(style, "默认页面", "", file), &start), 1) << style.str();
        EXPECT_NE(start.styles & flags, 0) << style.str();
        GetPublicData()->GetPageStyle().displayFlags = flags;
        CString report;
        ASSERT_EQ(GetSystemPageName(nullptr, 26201, report), 1) << style.str();
        EXPECT_EQ(report, start.name) << style.str();
    }
}

}  // namespace
}  // namespace shippedpagestest
