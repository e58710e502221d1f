/*
 * Drives the finance graphics page inside a linked page frame, with answers built as raw packets
 * and requests caught by a recording offline target. Showing a stock asks for its reports, an
 * answer carrying the current request index fills them, and the figures then draw their bars from
 * them. The tests therefore show a stock before they answer, and advance the clock and pump
 * messages before they look for a request that was sent. Painting and scrolling are checked on the
 * page as opened, with no stock shown.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/RequestDispatchApi.h"
#include "chart/special/CKxGraphicFinanceFigure.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/sys/Clock.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/PageTypeApi.h"
#include "tests/frame/RecordingOfflineTarget.h"
#include "tests/shell/TickerFixture.h"
#include "tests/support/MemorySurface.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CKxGraphicFinanceView.h"

namespace viewtest {
namespace {

// A 0x0802 answer with the count field given and the reports.
std::string FinanceAnswer(BYTE index, std::int16_t count, const std::vector<FinanceReportRecord>& reports) {
    // The count goes into the header as given and is not taken from the reports, so a test can
    // make it disagree with what the packet holds.
    RequestHeader header;
    header.type = kPacketFinance;
    header.requestIndex = index;
    header.count = count;
    PacketWriter packet(header);
    packet.Records<FinanceReportRecord>(reports);
    return packet.Take();
}

FinanceReportRecord Report(std::int32_t date, float income) {
    // The braces zero the whole record, so every item except values[21] stays 0.
    FinanceReportRecord record{};
    record.date = date;
    record.values[21] = income;
    return record;
}

PacketReader Reader(const std::string& packet) {
    // The length comes from the string and not from the count in the header. A temporary packet
    // lives until the end of the full expression, which covers an OnAnswer call made in the same
    // one.
    return PacketReader(packet.data(), static_cast<int>(packet.size()));
}

class FinanceGraphicsViewTest : public PageAppTest {
protected:
    void SetUp() override {
        PageAppTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be
        // checked here before the page is opened.
        if (HasFatalFailure()) return;
        shelltest::AddTickerMarket(0x1100, 1000, {{0x1101, "600000", "甲", 0}, {0x1101, "600001", "乙", 0}});
        frame_ = OpenLinkedPage("CKxGraphicFinanceView", kPageTypeFinanceGraph, &template_);
        ASSERT_NE(frame_, nullptr);
        view_ = dynamic_cast<CKxGraphicFinanceView*>(frame_->GetActiveView());
        ASSERT_NE(view_, nullptr);
        // 616 pixels make three figure columns of 200 and leave 16 for the scroll bar; the layout
        // and painting tests rely on these numbers.
        view_->MoveWindow(0, 0, 616, 300);
    }
    void TearDown() override {
        if (frame_) frame_->DestroyWindow();
        PageAppTest::TearDown();
    }
    BYTE AskedIndex() {
        // Showing the stock makes the request, so the index read afterwards is the one an answer
        // must carry to be taken.
        view_->ShowStock(FindStock("600000", 0x1101, kFindByCode, FALSE), 0);
        return GetCurrentRequestIndex();
    }

    std::unique_ptr<CKxMultiDocTemplate> template_;
    CLinkedPageFrame* frame_ = nullptr;
    CKxGraphicFinanceView* view_ = nullptr;
};

TEST_F(FinanceGraphicsViewTest, TheLatestAnswerGivesOneReportAYearBoundedByThePacket) {
    const BYTE index = AskedIndex();
    EXPECT_EQ(view_->GetPageTitle(), "600000 甲 - 多股财务图");
    const std::vector<FinanceReportRecord> reports = {Report(20231231, 5000), Report(20230630, 4000),
                                                      Report(20221231, 3000)};
    // The cast wraps 255 to 0, so the index differs from the asked one whatever its value.
    EXPECT_FALSE(view_->OnAnswer(Reader(FinanceAnswer(static_cast<BYTE>(index + 1), 3, reports))));
    EXPECT_TRUE(view_->GetReports().empty());
    // The count says 9 but the packet holds 3.
    EXPECT_TRUE(view_->OnAnswer(Reader(FinanceAnswer(index, 9, reports))));
    // Two of the three reports are of 2023 and only one of them is kept, which puts the report of
    // 2022 at index 1.
    ASSERT_EQ(view_->GetReports().size(), 2u);
    EXPECT_EQ(view_->GetReports()[1].date, 20221231);
    EXPECT_TRUE(view_->OnAnswer(Reader(FinanceAnswer(index, 0, {}))));
    EXPECT_EQ(view_->GetReports().size(), 2u) << "no records change nothing";

    const CKxGraphicFinanceFigure& income = *view_->GetFigures()[1];
    EXPECT_EQ(income.GetCaption(), "主营收入(百万元)");
    EXPECT_EQ(income.GetBars().size(), 2u);
    EXPECT_EQ(income.GetBars()[0].faces[0], FinanceBarColour(1));
    // Laid out in the view's logical units, the figures fill the client
    // beside the scroll bar on the screen.
    CRect shown = income.GetRect();
    // LPtoDP converts in place, so it works on a copy of the figure's rectangle. The second column
    // runs from 200 to 400 over the full height of 300, give or take a pixel of rounding.
    view_->LPtoDP(&shown);
    const int edges[][2] = {{shown.left, 200}, {shown.top, 0}, {shown.right, 400}, {shown.bottom, 300}};
    for (const auto& [edge, expected] : edges) EXPECT_NEAR(edge, expected, 1);

    // Another stock shows none of these bars, answered or not.
    view_->ShowStock(FindStock("600001", 0x1101, kFindByCode, FALSE), 0);
    EXPECT_TRUE(view_->GetReports().empty());
    EXPECT_TRUE(view_->GetFigures()[1]->GetBars().empty());
}

// The codes of the finance requests handed over, in order.
std::vector<std::string> AskedCodes(const frametest::RecordingOfflineTarget& offline) {
    std::vector<std::string> codes;
    for (const std::string& entry : offline.Entries()) {
        RequestHeader header;
        // An entry shorter than a header would make the copy below read past its end.
        if (entry.size() < sizeof header) continue;
        std::memcpy(&header, entry.data(), sizeof header);
        if (header.type == kPacketFinance) codes.push_back(std::string(header.code.CodeView()));
    }
    return codes;
}

// The frame's after-load step (a page file read, a page saved under a new
// name, the page brought forward from the window list) asks for the
// reports again: of the stock shown; on a page just read, of the stock its
// record names, else of the stock a chart page naming none shows.
TEST_F(FinanceGraphicsViewTest, ThePageAsksForItsReportsAgainAfterALoad) {
    frametest::RecordingOfflineTarget offline;
    // Requests wait for the delay before they go out, so the clock is moved on and the messages
    // pumped first. Clearing the list makes each call return only what was sent since the one
    // before.
    const auto sent = [&] {
        plat::Clock::Advance(kRequestDelayMs);
        Pump();
        std::vector<std::string> codes = AskedCodes(offline);
        offline.handed.clear();
        return codes;
    };
    // The current code is set only around this load. It is emptied afterwards, so the 600001
    // expected of the next page has to come from that page's own record.
    CurrentStockCode() = FindStock("600001", 0x1101, kFindByCode, FALSE)->code;
    const CStockInfo* fallback = CViewCutPage::StockForPageWithoutOne();
    ASSERT_NE(fallback, nullptr);
    frame_->OnAfterLoad();
    CurrentStockCode() = StockCode();
    EXPECT_EQ(sent(), std::vector<std::string>{std::string(fallback->code.CodeView())}) << "a record naming no stock";

    std::unique_ptr<CKxMultiDocTemplate> named;
    CLinkedPageFrame* read = OpenLinkedPage("CKxGraphicFinanceView", kPageTypeFinanceGraph, &named);
    ASSERT_NE(read, nullptr);
    auto* readView = dynamic_cast<CKxGraphicFinanceView*>(read->GetActiveView());
    // The load step reads the stock from the record, so the record is filled first.
    readView->GetPageInfo()->stockCode = FindStock("600001", 0x1101, kFindByCode, FALSE)->code;
    read->OnAfterLoad();
    EXPECT_EQ(sent(), std::vector<std::string>{"600001"});
    EXPECT_EQ(readView->GetPageTitle(), "600001 乙 - 多股财务图");
    // TearDown destroys only frame_, so this second page is closed here, while its template still
    // exists.
    read->DestroyWindow();

    const BYTE shown = AskedIndex();
    EXPECT_EQ(sent(), std::vector<std::string>{"600000"});
    frame_->OnAfterLoad();
    EXPECT_EQ(sent(), std::vector<std::string>{"600000"});
    EXPECT_NE(GetCurrentRequestIndex(), shown) << "the answer to the new request is the one taken";
}

// The page paints its whole client: nothing of the page shown before it
// (a time axis, the right-hand panel) stays at the edges.
TEST_F(FinanceGraphicsViewTest, PaintingCoversTheWholeClient) {
    testsupport::MemorySurface surface(616, 300);
    CDC& dc = *surface.Dc();
    // A marker colour: a pixel that still has it after drawing was not painted.
    const COLORREF before = RGB(1, 2, 3);
    dc.FillSolidRect(0, 0, 616, 300, before);
    view_->OnPrepareDC(&dc);
    view_->OnDraw(&dc);
    // OnPrepareDC set the view's own mapping for drawing; GetPixel needs plain pixels again. The
    // corner at 598 lies just inside the 600 pixels left of the scroll bar.
    dc.SetMapMode(MM_TEXT);
    for (const CPoint& corner : {CPoint(0, 0), CPoint(598, 0), CPoint(0, 298), CPoint(598, 298)}) {
        EXPECT_NE(dc.GetPixel(corner), before) << corner.x << "," << corner.y;
    }
}

TEST_F(FinanceGraphicsViewTest, KeysAndTheWheelScrollThroughTheItems) {
    struct KeyCase {
        UINT key;
        int first;
    };
    // Each key starts from the position the one before it left, so the order matters: 0, 3, 6,
    // then 18 for the last row, where Page Down stays. Up goes back one row to 15, and Page Up at
    // 0 stays at 0.
    for (const KeyCase& c : {KeyCase{VK_NEXT, 3}, {VK_DOWN, 6}, {VK_END, 18}, {VK_NEXT, 18}, {VK_UP, 15},
                             {VK_HOME, 0}, {VK_PRIOR, 0}}) {
        view_->OnViewKeyDown(c.key, 1, 0);
        EXPECT_EQ(view_->GetFirstPosition(), c.first) << c.key;
    }
    EXPECT_EQ(view_->GetFigures()[0]->GetCaption(), "应收款(千元)");
    // The wheel's signed distance travels in the high word, and the cast keeps its bits. -240 is
    // two notches down of 120 each, three positions a notch, so 0 becomes 6.
    view_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0);
    Pump();
    EXPECT_EQ(view_->GetFirstPosition(), 6) << "two pages";
    view_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    Pump();
    EXPECT_EQ(view_->GetFirstPosition(), 3);
    view_->ScrollTo(SB_THUMBTRACK, 17);
    // Position 19 and on show empty figures.
    EXPECT_EQ(view_->GetFigures()[2]->GetCaption(), "");
    // Dragging the thumb does not round to a row of three, so the figures stand at positions 17,
    // 18 and 19. The middle one, at position 18, holds item 17: position and item index are not
    // the same number.
    EXPECT_EQ(view_->GetFigures()[1]->GetItemIndex(), 17);
}

}  // namespace
}  // namespace viewtest
