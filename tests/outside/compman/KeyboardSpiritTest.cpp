/*
 * Opens the keyboard spirit, the popup that lists matches for typed text, and checks what it
 * lists, in what order, where it appears and what it hands to its owner on a pick. The fixture
 * fills the market tables; a test may add markets, page codes, block names or a market order, and
 * must do so before opening the spirit that should show them. Open sends the first text in a
 * request, further keys go in as typed input, and Keys reads the matches back. A pick arrives in
 * the fixture's drags_ as a message code with a record.
 */
#include <cstring>
#include <string>
#include <vector>

#include "comm/CStockInfoEx.h"
#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "formula/CompManRequest.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "formula/CExpression.h"
#include "formula/CValue.h"
#include "formula/FormulaLibrary.h"
#include "formula/KeyboardSpiritInput.h"
#include "outside/compman/KeyboardMarketEntry.h"
#include "outside/compman/PageKeyRecord.h"
#include "outside/compman/detail/CKeyboardSpiritWnd.h"
#include "outside/compman/detail/CompManLibrary.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/afx/MdiApi.h"
#include "platform/core/LibraryApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SystemParametersApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/outside/compman/CompManFixture.h"

namespace compmantest {
namespace {

// Handed over in input.flags to say what kind of window opened the spirit. Open uses the page
// window's value unless told otherwise; the tree bar's goes with the tests that limit the classes
// of securities.
constexpr std::uint8_t kPageWindowFlags = 0x0C;
constexpr std::uint8_t kTreeBarFlags = 0x09;

// Sends requests the way the program's windows do and reads the spirit's state from the library's
// one instance.
class KeyboardSpiritTest : public CompManTest {
protected:
    void SetUp() override {
        CompManTest::SetUp();
        // The exact match lists expected below rest on these stocks. A test that adds a market
        // afterwards adds to them.
        AddStockMarkets();
    }

    // Opens the spirit below the owner as a page window does, with a text.
    HWND Open(const char* text, std::uint8_t flags = kPageWindowFlags, KeyboardSpiritInput input = {}) {
        // The popup rectangle handed over has the owner's left and right edges but no height: its
        // top and bottom both lie on the owner's lower edge, where the spirit is to hang. Window,
        // popup and flags are overwritten here, so a caller's input matters only for its other
        // fields, such as the code or class filter.
        RECT window{};
        GetWindowRect(owner_, &window);
        input.popup = {window.left, window.bottom, window.right, window.bottom};
        input.window = owner_;
        input.flags = flags;
        CompManRequest request(kCompManKeyboardSpirit);
        request.first = const_cast<char*>(text);
        request.second = &input;
        const auto result = OpenExpress(kCompManSpiritCode, request);
        Pump();
        return HWND(static_cast<DWORD>(result));
    }

    // Needs a spirit that has been opened before; there is no check for a missing one.
    static CKeyboardSpiritWnd& Spirit() { return *CompManLibrary::Instance().Spirit(); }

    // The keys of the matches listed, in order.
    static std::vector<std::string> Keys() {
        // Equal keys from different markets stay as separate entries, so a code held twice shows
        // up twice.
        std::vector<std::string> keys;
        for (const auto& match : Spirit().Matches()) keys.push_back(match.key.str());
        return keys;
    }

    // The record's address goes over twice, as the call's code and in the request. First points to
    // the remove flag: 0 registers the page's code, 1 takes it back. The result is 1 when accepted
    // and 0 when refused.
    LRESULT SetPageCode(const char* code, const char* page, std::int32_t remove) {
        PageKeyRecord record{code, page, 0};
        CompManRequest request(kCompManKeyboardCodes);
        request.first = &remove;
        request.second = &record;
        return OpenExpress(reinterpret_cast<LONG_PTR>(&record), request);
    }

    // Uses the same request type as the page codes; the code passed with the call tells the two
    // apart. First points to the number of entries and second to the entries themselves, both of
    // which live only until the call returns.
    void SetMarketOrder(std::vector<KeyboardMarketEntry> entries) {
        std::int32_t count = static_cast<std::int32_t>(entries.size());
        CompManRequest request(kCompManKeyboardCodes);
        request.first = &count;
        request.second = entries.data();
        EXPECT_EQ(OpenExpress(kCompManMarketOrderCode, request), 1);
    }
};

KeyboardMarketEntry MarketEntry(WORD type, int first, int count, const char* name) {
    // Describes a run of stocks in one market's table: where it starts, how many it has and the
    // name shown as their category.
    KeyboardMarketEntry entry;
    entry.marketType = type;
    entry.firstIndex = first;
    entry.stockCount = count;
    std::strncpy(entry.name, name, sizeof entry.name);
    return entry;
}

TEST_F(KeyboardSpiritTest, TypedCodeHandsTheStockToTheOwner) {
    const HWND spirit = Open("6");
    ASSERT_TRUE(IsWindow(spirit));
    EXPECT_TRUE(IsWindowVisible(spirit));
    // The text itself comes first as an exact code, then the stocks beginning with 6, then the
    // two-digit codes 60 to 69, and last the period 60FZ.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"6", "600000", "600036", "60", "61", "62", "63", "64", "65", "66",
                                                "67", "68", "69", "60FZ"}));
    // Typed characters are added to the text the spirit opened with, making 600000.
    Type("00000");
    EXPECT_EQ(Keys(), std::vector<std::string>{"600000"});
    PressKey(VK_RETURN);
    ASSERT_EQ(drags_.size(), 1u);
    EXPECT_EQ(drags_[0].code, 0x1000u);
    // A stock goes over by its code, made of market and number, and its record has no name.
    // Shortcuts, pages and periods go over the other way, by name.
    EXPECT_EQ(drags_[0].record.stockCode, MakeStockCode(0x1101, "600000"));
    EXPECT_FALSE(drags_[0].record.HasName());
    // A pick hides the window without destroying it and gives the focus back to the owner.
    EXPECT_FALSE(IsWindowVisible(spirit));
    EXPECT_EQ(GetFocus(), owner_);
}

TEST_F(KeyboardSpiritTest, PinyinInitialsAndNamesFindTheStock) {
    Open("Z");
    // With the opening Z this makes ZSYH, the pinyin initials of 招商银行.
    Type("SYH");
    ASSERT_FALSE(Keys().empty());
    EXPECT_EQ(Keys().front(), "600036");
    EXPECT_EQ(Spirit().Matches().front().caption, "招商银行");
    EXPECT_EQ(Spirit().Matches().front().category, "上证A股");

    Open("招");
    Type("商");
    EXPECT_EQ(Keys(), std::vector<std::string>{"600036"});
    Open("银行");
    // The text may stand anywhere in a name: all three banks end in it.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"600000", "600036", "000001"}));
    // Blanks inside names do not count.
    Open("万科");
    EXPECT_EQ(Keys(), std::vector<std::string>{"000002"});
}

// A stock's former name finds the stock: its record carries the stock's code.
TEST_F(KeyboardSpiritTest, FormerNamesFindTheirStock) {
    // A separate market holds former names with initials of their own, so ZYJM can match nothing
    // but this record.
    AddMarket(0xF000, {{"曾用名", 1, {{"600036", "招银旧名", "ZYJM"}}}});
    // Points the record at the current stock in market 0x1101. The list shows the former name, but
    // the pick hands on this code.
    FindMarketTable(0xF000)->GetStock(0)->code = MakeStockCode(0x1101, "600036");
    Open("Z");
    Type("YJM");
    ASSERT_EQ(Keys(), std::vector<std::string>{"600036"});
    EXPECT_EQ(Spirit().Matches().front().caption, "招银旧名");
    PressKey(VK_RETURN);
    ASSERT_EQ(drags_.size(), 1u);
    EXPECT_EQ(drags_[0].record.stockCode, MakeStockCode(0x1101, "600036"));
}

// A block of the block quote table goes by its long name: listed with it
// and found by it.
TEST_F(KeyboardSpiritTest, BlocksGoByTheirLongNames) {
    AddMarket(kMarketBlockQuotes, {{"热门板块报价表", 1, {{"BK0001", "", "YHBK"}}}});
    // The long name exists only in the extended record type, so the cast also checks that this
    // market's table is made of those.
    auto* block = dynamic_cast<CStockInfoEx*>(FindMarketTable(kMarketBlockQuotes)->GetStock(0));
    ASSERT_NE(block, nullptr);
    // The record's ordinary name was left empty, so a caption or a name match can only come from
    // here.
    CopyFixedText(block->longName, sizeof block->longName, "银行板块");
    Open("BK");
    ASSERT_EQ(Keys(), std::vector<std::string>{"BK0001"});
    EXPECT_EQ(Spirit().Matches().front().caption, "银行板块");
    Open("银行板");
    EXPECT_EQ(Keys(), std::vector<std::string>{"BK0001"});
}

TEST_F(KeyboardSpiritTest, RanksExactCodesBeforePrefixesInitialsAndNames) {
    // "PA" is both the initials of 平安银行 and a prefix of no code.
    Open("pa");
    EXPECT_EQ(Keys(), std::vector<std::string>{"000001"});
    EXPECT_EQ(Spirit().Matches().front().caption, "平安银行");
    // Exact codes first, both markets in map order; then prefixes.
    Open("000001");
    // The same number is held by two markets, and each keeps its own row.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"000001", "000001"}));
    Open("00000");
    // 00000 is no full code, so all three are prefix matches, again in market order.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"000001", "000001", "000002"}));
}

// Row 0 is selected at first, and the keys move within the three rows without wrapping round.
TEST_F(KeyboardSpiritTest, ArrowsMoveTheSelectionAndDoubleClickPicks) {
    Open("0000");
    ASSERT_EQ(Keys().size(), 3u);
    EXPECT_EQ(Spirit().Selection(), 0);
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    // The third press finds the selection on the last row and leaves it there: 0, 1, 2, 2.
    PressKey(VK_DOWN);
    EXPECT_EQ(Spirit().Selection(), 2);
    PressKey(VK_UP);
    EXPECT_EQ(Spirit().Selection(), 1);
    PressKey(VK_PRIOR);
    EXPECT_EQ(Spirit().Selection(), 0);
    PressKey(VK_NEXT);
    EXPECT_EQ(Spirit().Selection(), 2);
    PressKey(VK_RETURN);
    ASSERT_EQ(drags_.size(), 1u);
    // Row 2 of the three matches, the last in market order.
    EXPECT_EQ(drags_[0].record.stockCode, MakeStockCode(0x1201, "000002"));

    Open("0000");
    const HWND list = GetDlgItem(Spirit().m_hWnd, CKeyboardSpiritWnd::kListId);
    // The list view reads from the left field which part of the row is wanted, so it has to be set
    // before the message is sent.
    RECT item{LVIR_BOUNDS, 0, 0, 0};
    SendMessage(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    // The point lies a few pixels inside row 1, away from its edges.
    DoubleClick(list, {item.left + 5, item.top + 2});
    ASSERT_EQ(drags_.size(), 2u);
    // Row 1 is the 000001 of market 0x1201; row 0 is the other market's stock with the same
    // number.
    EXPECT_EQ(drags_[1].record.stockCode, MakeStockCode(0x1201, "000001"));
}

TEST_F(KeyboardSpiritTest, RefilledListShowsItsSelectedFirstRow) {
    Open("6");
    const HWND list = GetDlgItem(Spirit().m_hWnd, CKeyboardSpiritWnd::kListId);
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    SendMessage(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    Open("60");  // a second refill over the first
    Pump();
    // Taken near the left edge of the first row, where the selection colour shows. The pixel it is
    // compared with lies in the list's bottom right corner, outside that row. If the refill had
    // left the row unpainted, both would show the same background.
    const COLORREF selected = ScreenPixel(list, {row.left + 2, row.top + 1});
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_NE(selected, ScreenPixel(list, {client.right - 2, client.bottom - 2}));
}

// The columns leave room for the vertical scroll bar, so the list never
// scrolls sideways, and a ranking's name shows whole.
TEST_F(KeyboardSpiritTest, ColumnsFitBesideTheScrollBarAndShowARankingsName) {
    Open("61");
    ASSERT_FALSE(Spirit().Matches().empty());
    const CString& caption = Spirit().Matches()[0].caption;
    ASSERT_EQ(caption, CString("上证A股涨幅排名"));
    const HWND list = GetDlgItem(Spirit().m_hWnd, CKeyboardSpiritWnd::kListId);
    RECT client{};
    GetClientRect(list, &client);
    int columns = 0;
    for (int column = 0; column < 3; ++column) columns += static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, column, 0));
    // A client rectangle starts at 0, so its right edge is the width. The scroll bar is counted
    // even when it isn't showing, since it would narrow the list as soon as more matches came.
    EXPECT_LE(columns + GetSystemMetrics(SM_CXVSCROLL), client.right);
    // Space allowed on top of the bare text width, which is what the list view returns for a
    // string; a column as wide as the text alone would cut it off.
    constexpr int kCellMargins = 12;
    const auto captionWidth = SendMessage(list, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(caption.GetString()));
    EXPECT_LE(captionWidth + kCellMargins, SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0));
}

TEST_F(KeyboardSpiritTest, EscapeAndLosingTheActivationCloseWithoutAPick) {
    const HWND spirit = Open("6");
    // Escape hides the window, as a pick does, and returns the focus, but nothing is handed to the
    // owner.
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(spirit));
    EXPECT_EQ(GetFocus(), owner_);

    Open("6");
    const HWND other = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {600, 100, 800, 300});
    // Clicking another top-level window takes the activation away from the spirit, and that alone
    // closes it.
    Click(other, {10, 10});
    EXPECT_FALSE(IsWindowVisible(spirit));
    // Covers both ways of closing, since nothing clears the list in between.
    EXPECT_TRUE(drags_.empty());
}

TEST_F(KeyboardSpiritTest, OpensBelowTheOwnerRightAlignedOrAboveWithoutRoom) {
    const HWND spirit = Open("6");
    RECT owner{};
    RECT popup{};
    GetWindowRect(owner_, &owner);
    GetWindowRect(spirit, &popup);
    EXPECT_EQ(popup.top, owner.bottom);
    EXPECT_EQ(popup.right, owner.right);

    // Puts the owner's lower edge at 500 + 268 = 768, too low for a popup beneath it. The spirit's
    // bottom then lines up with the owner's bottom, so it lies over the window.
    SetWindowPos(owner_, HWND(), 100, 500, 400, 268, SWP_NOZORDER);
    Open("6");
    GetWindowRect(owner_, &owner);
    GetWindowRect(spirit, &popup);
    EXPECT_EQ(popup.bottom, owner.bottom);

    // A desktop panel along the bottom leaves no room below either.
    SetWindowPos(owner_, HWND(), 100, 100, 400, 300, SWP_NOZORDER);
    // The owner now ends at 400 and the work area at 500. The 100 pixels between are too few,
    // although the screen itself goes on.
    plat::SetWorkArea({0, 0, 1024, 500});
    Open("6");
    GetWindowRect(owner_, &owner);
    GetWindowRect(spirit, &popup);
    EXPECT_EQ(popup.bottom, owner.bottom);
}

// A page reaching down to the status line: the spirit stays in the main
// window's pages area, over the page's bottom right corner, though the
// screen has room below.
TEST_F(KeyboardSpiritTest, APageWindowsSpiritStaysInsideThePagesArea) {
    const HWND frame = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 800, 460});
    // An MDI client window takes this structure as its creation data.
    CLIENTCREATESTRUCT clientData;
    const HWND pages = CreateWindowEx(0, plat::MdiClientClass(), "", WS_CHILD | WS_VISIBLE, 0, 30, 700, 380, frame,
                                      HMENU(), HINSTANCE(), &clientData);
    ASSERT_TRUE(pages);
    // Makes a child that fills the pages area the owner, in place of the fixture's top-level
    // window.
    owner_ = MakeChild(pages, 1, {0, 0, 700, 380});
    const HWND spirit = Open("6");
    RECT area{};
    GetClientRect(pages, &area);
    // Maps the rectangle's two corners as two points, from the pages window to the screen, so they
    // can be compared with the window rectangles.
    MapWindowPoints(pages, HWND(), reinterpret_cast<POINT*>(&area), 2);
    RECT owner{};
    RECT popup{};
    GetWindowRect(owner_, &owner);
    GetWindowRect(spirit, &popup);
    EXPECT_EQ(popup.bottom, owner.bottom);
    EXPECT_EQ(popup.right, owner.right);
    EXPECT_GE(popup.top, area.top);
    EXPECT_LE(popup.bottom, area.bottom);
    // Shows that the popup would have fitted on the screen below the owner, so it was the pages
    // area and not the screen's edge that moved it up.
    EXPECT_LT(owner.bottom + (popup.bottom - popup.top), GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(KeyboardSpiritTest, LeadByteTypedInThePageWaitsForItsTrailByte) {
    Open("\xD5");  // the lead byte of 招
    // The two bytes together make one character, which is then looked for in the names. The first
    // byte must be kept and not matched by itself.
    Type("\xD0");
    EXPECT_EQ(Keys(), std::vector<std::string>{"600036"});
}

TEST_F(KeyboardSpiritTest, PagesAreOfferedByTheirRegisteredCodesUntilRemoved) {
    EXPECT_EQ(SetPageCode("dp", "大盘分析", 0), 1);
    // A page without a code could never be typed, and is refused with 0.
    EXPECT_EQ(SetPageCode("", "空页面", 0), 0);
    Open("D");
    Type("P");
    ASSERT_FALSE(Keys().empty());
    // Registered in lower case, the code is listed in capitals.
    EXPECT_EQ(Keys().front(), "DP");
    PressKey(VK_RETURN);
    ASSERT_EQ(drags_.size(), 1u);
    EXPECT_EQ(drags_[0].code, 0x1008u);
    // A page goes over under its own message code, with the page's name in the record and not the
    // code typed.
    EXPECT_STREQ(drags_[0].record.name, "大盘分析");

    // A new code replaces the page's old one.
    SetPageCode("DPFX", "大盘分析", 0);
    Open("DP");
    // Had the old code stayed, DP would be an exact match and come before DPFX.
    EXPECT_EQ(Keys().front(), "DPFX");
    EXPECT_EQ(SetPageCode("DPFX", "大盘分析", 1), 1);
    Open("DP");
    EXPECT_TRUE(Keys().empty());
}

TEST_F(KeyboardSpiritTest, PeriodsAndShortcutsGoOverByName) {
    struct Case {
        const char* typed;
        WPARAM code;
        const char* name;
    };
    // A period is handed on as a comma, a unit letter and a number. The digits typed in front go
    // to the end, so 45FZ becomes ,M45 and 3RX becomes ,D3, while a bare RX stands for one day,
    // ,D1. Shortcuts such as 61 go over as typed, under a different message code.
    const Case cases[] = {
        {"RX", 0x1012, ",D1"}, {"ZX", 0x1012, ",D7"},   {"FB", 0x1012, ",M0"},   {"3RX", 0x1012, ",D3"},
        {"45FZ", 0x1012, ",M45"}, {"15MZ", 0x1012, ",S15"}, {"61", 0x1000, "61"}, {"8105", 0x1000, "8105"},
    };
    for (const Case& c : cases) {
        Open(c.typed);
        PressKey(VK_RETURN);
        ASSERT_FALSE(drags_.empty()) << c.typed;
        EXPECT_EQ(drags_.back().code, c.code) << c.typed;
        EXPECT_STREQ(drags_.back().record.name, c.name) << c.typed;
    }
    Open("61");
    EXPECT_EQ(Spirit().Matches().front().caption, "上证A股涨幅排名");
    // Codes outside the shortcut ranges name nothing.
    Open("8705");
    EXPECT_TRUE(Keys().empty());
}

// The two-digit function codes the pages run (03 上证领先, 04 深证领先, 07
// and 08 the previous and next period) come before the codes they begin,
// so Enter hands on the code rather than the first such stock.
TEST_F(KeyboardSpiritTest, FunctionCodesGoOverBeforeTheStocksTheyBegin) {
    // Each of these stocks begins with one of the four codes, so each code has exactly one stock
    // competing with it.
    AddMarket(0x2100, {{"港股主板", 1,
                        {{"03004", "港股甲", "GGJ"}, {"04001", "港股乙", "GGY"}, {"07001", "港股丙", "GGB"},
                         {"08001", "港股丁", "GGD"}}}});
    for (const char* typed : {"03", "04", "07", "08"}) {
        Open(typed);
        // Two matches: the function code and the one stock it begins.
        ASSERT_EQ(Keys().size(), 2u) << typed;
        EXPECT_EQ(Keys().front(), typed);
        PressKey(VK_RETURN);
        ASSERT_FALSE(drags_.empty()) << typed;
        EXPECT_EQ(drags_.back().code, 0x1000u) << typed;
        EXPECT_STREQ(drags_.back().record.name, typed);
    }
}

// "51" to "58" name the first eight system blocks, before the funds whose
// codes they begin; a block list that ends earlier, or none, offers no
// more of them.
TEST_F(KeyboardSpiritTest, TheFirstSystemBlocksAreOfferedAsFiftyOneToFiftyEight) {
    AddMarket(0x2100, {{"基金", 1, {{"510050", "基金甲", "JJJ"}, {"580001", "基金乙", "JJY"}}}});
    // The block names are kept once read, so they are reset before each change of the file to have
    // it read again.
    GetPublicData()->ResetSystemBlockNames();
    Open("51");
    EXPECT_EQ(Keys(), std::vector<std::string>{"510050"});

    // Three blocks under two headings. Numbering runs on across the headings: 银行 is 51, 证券 is 52
    // and 北京板块 is 53.
    ASSERT_TRUE(plat::ReplaceFileContents(GetBlockFolderFile("block.def").str(),
                                          "[行业板块]\r\n银行=\r\n证券=\r\n[地区板块]\r\n北京板块=\r\n"));
    GetPublicData()->ResetSystemBlockNames();
    Open("51");
    EXPECT_EQ(Keys(), (std::vector<std::string>{"51", "510050"}));
    EXPECT_EQ(Spirit().Matches().front().caption, "银行");
    PressKey(VK_RETURN);
    ASSERT_FALSE(drags_.empty());
    EXPECT_EQ(drags_.back().code, 0x1000u);
    EXPECT_STREQ(drags_.back().record.name, "51");
    Open("53");
    EXPECT_EQ(Keys(), std::vector<std::string>{"53"});
    EXPECT_EQ(Spirit().Matches().front().caption, "北京板块");
    Open("58");
    // Only three blocks exist, so 58 names none and just the fund beginning with it is left.
    EXPECT_EQ(Keys(), std::vector<std::string>{"580001"});
    Open("5");
    // The exact 5 leads, followed by the funds that begin with it, the period 5FZ and the three
    // blocks; 15FZ, which merely contains the 5, comes last.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"5", "510050", "580001", "5FZ", "51", "52", "53", "15FZ"}));
    // Keeps this test's block names from reaching the tests that run after it.
    GetPublicData()->ResetSystemBlockNames();
}

TEST_F(KeyboardSpiritTest, IndicatorsOfTheFormulaLibraryGoOverWithTheirKind) {
    // Lives until the end of the test, so the formula pointer handed over on the pick is still
    // valid when it is compared.
    FormulaLibrary library;
    library.Install();
    Open("MAC");
    ASSERT_FALSE(Keys().empty());
    EXPECT_EQ(Keys().front(), "MACD");
    EXPECT_EQ(Spirit().Matches().front().category, "指标");
    PressKey(VK_RETURN);
    ASSERT_EQ(drags_.size(), 1u);
    EXPECT_EQ(drags_[0].code, 0x1002u);
    auto* macd = dynamic_cast<CValue*>(library.Formulas().LookupFormula("MACD", CExpression::kTechnical));
    ASSERT_NE(macd, nullptr);
    // The indicator goes over as a pointer in lParam. It is the expression behind the library's
    // entry, not the entry itself.
    EXPECT_EQ(drags_[0].lParam, reinterpret_cast<LPARAM>(macd->GetExpression()));
}

TEST_F(KeyboardSpiritTest, TreeBarsGetSecuritiesOnlyOfTheOfferedClasses) {
    KeyboardSpiritInput input;
    // With an empty opening text, the code in the input is what gets searched. Only its four
    // characters are written.
    std::memcpy(input.code, "6000", 4);
    Open("", kTreeBarFlags, input);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"600000", "600036"}));

    AddMarket(0x2100, {{"港股", 1, {{"00005", "汇丰控股", "HFKG"}}}});
    input = {};
    // Limits the classes offered. 0000 also begins stocks of the share markets, yet only the one
    // from the market added here comes back.
    input.classFilter[1] = 0x2000;
    Open("0000", kTreeBarFlags, input);
    EXPECT_EQ(Keys(), std::vector<std::string>{"00005"});
}

TEST_F(KeyboardSpiritTest, MarketsFollowTheOrderHandedOver) {
    // Each entry gives a market, a first position and a count. The index market starts at position
    // 2 with one stock, so the table's first two are passed over.
    SetMarketOrder({MarketEntry(0x1201, 0, 2, "深A"), MarketEntry(0x1100, 2, 1, "上指"),
                    MarketEntry(0x1101, 0, 2, "沪A")});
    Open("000001");
    ASSERT_EQ(Keys().size(), 2u);
    // The order handed over puts 0x1201 first, and each match takes its category from the entry's
    // name instead of the table's.
    EXPECT_EQ(Spirit().Matches()[0].stock, MakeStockCode(0x1201, "000001"));
    EXPECT_EQ(Spirit().Matches()[0].category, "深A");
    EXPECT_EQ(Spirit().Matches()[1].category, "上指");
    // Positions beyond the table and markets without a table are skipped.
    SetMarketOrder({MarketEntry(0x1201, 1, 40, "深A"), MarketEntry(0x5100, 0, 10, "期货")});
    Open("00");
    EXPECT_EQ(Keys(), std::vector<std::string>{"000002"});
}

TEST_F(KeyboardSpiritTest, CloseCompileFoundByNameDestroysTheSpirit) {
    const HWND spirit = Open("6");
    const HMODULE module = LoadLibrary("compman.dll");
    // Looks the entry up by its exported name, as a program that loads the library at run time
    // does.
    const auto close = reinterpret_cast<ZelCloseCompileProc>(GetProcAddress(module, kZelCloseCompileEntry));
    ASSERT_NE(close, nullptr);
    close(0);
    EXPECT_FALSE(IsWindow(spirit));
    // Closing is not final: the next request makes a new window.
    EXPECT_TRUE(IsWindow(Open("6")));
    FreeLibrary(module);
}

TEST_F(KeyboardSpiritTest, NothingOpensWithoutAnOwnerOrForOtherCodes) {
    KeyboardSpiritInput input;
    CompManRequest request(kCompManKeyboardSpirit);
    request.second = &input;
    // The input names no window to receive a pick, so nothing is opened.
    EXPECT_EQ(OpenExpress(kCompManSpiritCode, request), 0);
    input.window = owner_;
    // The same input now has its window, so the refusal is due to the call's code alone.
    EXPECT_EQ(OpenExpress(0, request), 0);
    CompManRequest unknown(0x0A00);
    EXPECT_EQ(OpenExpress(0, unknown), 0);
}

}  // namespace
}  // namespace compmantest
