// The K-line page's text export (the shown bars of the main stock with
// every series' values, then the overlaid stocks' bars) and the series'
// copies to the clipboard, byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "chart/core/BarSeries.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaValue.h"
#include "comm/PacketTypes.h"
#include "platform/controls/DialogConstants.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ClipboardApi.h"
#include "platform/win/ModalHook.h"
#include "tests/chart/kline/TechRegionFixture.h"
#include "tests/support/ui/ClipboardText.h"

namespace klinetest {
namespace {

std::string Gbk(const char* text) { return CString(text).GetString(); }

// Splits at each CR LF and keeps what follows the last one, so a text that ends with a line break
// yields an empty last element: "a\r\nb\r\n" gives "a", "b" and "". The line counts expected below
// include that extra element.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
        lines.push_back(text.substr(from, end - from));
    }
    lines.push_back(text.substr(from));
    return lines;
}

class KLineExportTest : public TechRegionFixture {
protected:
    // 300 day bars; the last one with the figures of the edge cases.
    std::unique_ptr<OpenRegion> PageWithBars() {
        // The last bar is changed before the answer is built from the bars. Its volume of
        // 3000000000 does not fit a signed 32-bit integer, and its amount of 500 is small enough
        // to need the decimals when written in ten thousands.
        auto region = Region();
        KLineArray bars = Weekdays(300);
        KLineRecord& last = bars.back();
        last.open = 10000;
        last.high = 10500;
        last.low = 9900;
        last.close = 10250;
        last.amount = 500;
        last.volume = 3000000000u;
        Deliver(*region, BarAnswer(*region, kPacketBars, bars));
        return region;
    }

    // Declared ahead of answers_, so it is constructed before the hook that appends to it and
    // destroyed after it.
    std::vector<std::string> boxes_;
    // Message boxes are recorded and answered with No, so a test can compare both their texts and
    // their number. Other kinds of modal request get no answer from this hook.
    plat::ModalHook::Scope answers_{[this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
        boxes_.emplace_back(request.text.GetString());
        return IDNO;
    }};
};

TEST_F(KLineExportTest, TheShownBarsAreWrittenWithEverySeriesAndNoOverlayPartWithoutOverlays) {
    auto region = PageWithBars();
    const CDrawTechKLine* main = region->GetMainFigure();
    const int first = main->GetFirstBar();
    const int shown = main->GetShownCount();
    ASSERT_GT(first, 0) << "the page shows only the newest bars";
    // The window must reach the last bar: the row lookup below takes lines[1 + shown] for bar 299,
    // the one with the special figures.
    ASSERT_EQ(first + shown, 300);

    const std::string path = plat::ProgramPathOfHost(testing::TempDir() + "kline-export.txt");
    ASSERT_EQ(region->ExportText(path.c_str(), 1, &view_), 1);
    const std::optional<std::string> text = plat::ReadFileContents(path);
    ASSERT_TRUE(text.has_value());
    const std::vector<std::string> lines = Lines(*text);
    // The stock line and the title line, a line for each shown bar, and the empty element after
    // the final line break.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 + shown + 1));
    EXPECT_EQ(lines[0], Gbk("股票名:浦发银行\t股票代码:600000"));
    const std::string titles = Gbk("日期\t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t");
    EXPECT_EQ(lines[1].substr(0, titles.size()), titles);
    for (const char* series : {"VOL", "MACD"}) EXPECT_NE(lines[1].find(series), std::string::npos) << series;
    const auto tabs = [](const std::string& line) { return std::count(line.begin(), line.end(), '\t'); };
    // Nine characters are the eight digits of the day key and its tab. The first row must be the
    // first shown bar, not the first bar of the block.
    EXPECT_EQ(lines[2].substr(0, 9), std::to_string(region->GetMainBlock()->working[first].time) + "\t");
    EXPECT_EQ(tabs(lines[2]), tabs(lines[1])) << "a cell per column, each followed by a tab";
    // The price unit is 1000; the amount is written in ten thousands, the
    // volume above 2^31 unsigned.
    const std::string last = lines[1 + shown];
    // Prices are divided by 1000 and given three decimals, so 10250 becomes 10.250; the amount of
    // 500 becomes 500 / 10000 = 0.050.
    const std::string cells = "10.000\t10.500\t9.900\t10.250\t3000000000\t0.050\t";
    EXPECT_EQ(last.substr(9, cells.size()), cells);
    EXPECT_EQ(lines.back(), "") << "the text ends with the last bar's line";
    EXPECT_EQ(text->find(Gbk("以下为叠加股票行情数据")), std::string::npos);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(KLineExportTest, OverlaysFollowWithTheSameRangeAndMissingBarsAsEmptyCells) {
    auto region = PageWithBars();
    ASSERT_EQ(region->AddOverlayStock(Share("600001"), CCutTechAnalysis::kMainFigureId, "KLINE", FALSE, nullptr), 0);
    const CDrawTechKLine* main = region->GetMainFigure();
    const int first = main->GetFirstBar();
    const int shown = main->GetShownCount();
    // A reference into the overlay's own block, so the two edits below are what the export reads.
    // They come after the stock was added, when the bars are already aligned to the main ones.
    KLineArray& overlay = region->GetBlocks()[1]->working;
    ASSERT_EQ(overlay.size(), 300u) << "aligned to the main bars";
    overlay[first] = Bar(region->GetMainBlock()->working[first].time, 20000, 7);
    // An invalid date marks a bar the overlay does not have. Its row must stay, with seven empty
    // cells, so that the overlay's rows keep step with the main stock's.
    overlay[first + 1].time = BarSeries::kInvalidBarDate;

    const std::string text = region->FormatExportText(*Share());
    // The match starts at a line break, so after splitting, lines[0] is empty, lines[1] is the
    // heading, lines[2] names the stock, lines[3] holds the titles and the bars start at lines[4].
    const std::size_t heading = text.find(Gbk("\r\n以下为叠加股票行情数据\r\n股票名:甲股\t股票代码:600001\r\n"));
    ASSERT_NE(heading, std::string::npos);
    const std::vector<std::string> lines = Lines(text.substr(heading));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(4 + shown + 1));
    EXPECT_EQ(lines[3], Gbk("日期\t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t")) << "no series columns";
    EXPECT_EQ(lines[4], std::to_string(overlay[first].time) + "\t19.000\t22.000\t18.000\t20.000\t7\t0.007\t");
    EXPECT_EQ(lines[5], "\t\t\t\t\t\t\t");
}

TEST_F(KLineExportTest, FailuresSayOnceThatSavingFailedAndWriteNothing) {
    auto region = PageWithBars();
    // The folder does not exist, so the file cannot be created there.
    const std::string missing = plat::ProgramPathOfHost(testing::TempDir() + "no-such-folder/kline.txt");
    EXPECT_EQ(region->ExportText(missing.c_str(), 1, &view_), -1);
    EXPECT_FALSE(plat::ReadFileContents(missing).has_value());
    // Comparing the whole list also fails if the message comes up twice.
    EXPECT_EQ(boxes_, std::vector<std::string>{Gbk("保存失败")});

    boxes_.clear();
    OpenRegion stockless(CRect(0, 0, 800, 600), &view_, nullptr, 3, CCutTechAnalysis::kPeriodDay, 0, 0, nullptr);
    EXPECT_EQ(stockless.ExportText(missing.c_str(), 1, &view_), -1);
    EXPECT_EQ(boxes_, std::vector<std::string>{Gbk("保存失败")}) << "no stock";
}

void PutOnClipboard(const std::string& text) {
    ::OpenClipboard(HWND());
    ::EmptyClipboard();
    // One byte more than the text, for the terminating zero that CF_TEXT needs. The memory must be
    // movable for SetClipboardData, which takes ownership of the block on success, so it is not
    // freed here.
    const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
    ::GlobalUnlock(block);
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();
}

// The selected range of the main chart: bars end - 2 - count to end - 2
// of the selection, cut to the shown bars, prices as texts of the stock.
TEST_F(KLineExportTest, TheSelectedBarsGoToTheClipboardCutToTheShownBars) {
    auto region = Region();
    Deliver(*region, BarAnswer(*region, kPacketBars, Weekdays(300)));
    CDrawTechKLine* main = region->GetMainFigure();
    CTechAnalysisObj* series = main->GetSeries();
    const int end = main->GetEndIndex();
    const KLineArray& bars = region->GetMainBlock()->working;
    // The columns first and last are the indices of the bars expected on the clipboard, both
    // inclusive; -1 means that nothing may be copied. The third case shows the cut at the end: its
    // last bar is end - 1.
    const struct {
        float selectionEnd;
        float count;
        int first;
        int last;
    } cases[] = {{8.0f, 5.0f, 5, 9}, {0.0f, 5.0f, 0, 2}, {static_cast<float>(end), 5.0f, end - 3, end - 1},
                 {8.0f, 0.5f, -1, -1}, {static_cast<float>(end + 10), 5.0f, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Known text goes in before each case, so a refused copy that emptied or replaced the
        // clipboard would be noticed. The boxes are cleared too, since each successful case
        // expects exactly one.
        PutOnClipboard("kept");
        boxes_.clear();
        main->SetSelection(c.count, c.selectionEnd);
        if (c.first < 0) {
            EXPECT_EQ(series->CopyToClipboard(main), 0);
            EXPECT_EQ(testsupport::ClipboardText(), "kept") << "untouched";
            continue;
        }
        // Successful cases go through the figure's command handler, while the refused ones above
        // call the series directly to see its return value of 0.
        EXPECT_EQ(main->OnCommand(28739, 0), 1);
        const std::vector<std::string> rows = Lines(testsupport::ClipboardText());
        // Title row, the copied bars and the empty element after the last line break: bars 5 to 9
        // give 9 - 5 + 3 = 7.
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.last - c.first + 3));
        // With two bytes to a Chinese character, the time title and its tab take 10 bytes and the
        // six others 7 each, 52 in all. The titles of the series' own lines follow and are not
        // compared.
        EXPECT_EQ(rows[0].substr(0, 52), Gbk(" 时  间  \t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t").substr(0, 52));
        const KLineRecord& bar = bars[static_cast<std::size_t>(c.first)];
        char expected[128];
        // Prices have two decimals here, and the amount is the whole number, not ten thousands as
        // in the file export. The 100 and 1000 are the volume and amount expected from the
        // Weekdays bars.
        std::snprintf(expected, sizeof expected, "%d\t%.2f\t%.2f\t%.2f\t%.2f\t100\t1000\t", bar.time, bar.open / 1000.0,
                      bar.high / 1000.0, bar.low / 1000.0, bar.close / 1000.0);
        EXPECT_EQ(rows[1].substr(0, std::strlen(expected)), expected);
        char message[128];
        // The message names the days of the first and last bars really copied, after the cut. The
        // text serves as the format string, so it must keep exactly two %d.
        std::snprintf(message, sizeof message, Gbk("已复制%d至%d数据到剪贴板上!").c_str(), bar.time,
                      bars[static_cast<std::size_t>(c.last)].time);
        EXPECT_EQ(boxes_, std::vector<std::string>{message});
    }
}

// A two-line series' selected bars byte for byte: the seven bar cells,
// the prices as texts, then its two values, an invalid one a tab alone.
TEST_F(KLineExportTest, ATwoLineSeriesCopiesItsSelectedBarsByteForByte) {
    auto region = Region();
    Deliver(*region, BarAnswer(*region, kPacketBars, Weekdays(60)));
    CDrawTechKLine* macd = region->GetFigure(CCutTechAnalysis::kMacdFigureId);
    ASSERT_NE(macd, nullptr);
    CTechAnalysisObj* series = macd->GetSeries();
    // Cut to two lines so that each expected row can be spelled out in full.
    series->TruncateLines(2);
    ASSERT_EQ(series->GetLineCount(), 2);
    // Bar 5 pairs a valid value with an invalid one and bar 6 has a negative one. All the valid
    // values are exact in binary, so their six decimals print without rounding.
    series->GetLine(0)->values[5] = 1.5f;
    series->GetLine(1)->values[5] = kFormulaInvalid;
    series->GetLine(0)->values[6] = -0.25f;
    series->GetLine(1)->values[6] = 2.0f;
    macd->SetSelection(2.0f, 5.0f);
    EXPECT_EQ(macd->OnCommand(28739, 0), 1);

    std::string expected = Gbk(" 时  间  \t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t");
    for (int i = 0; i < 2; ++i) expected += std::string(series->GetLine(i)->name.GetString()) + "\t";
    expected += "\r\n";
    // Indexed by b - 5: the first text belongs to bar 5, whose second value is invalid and leaves
    // only its tab.
    const char* values[] = {"1.500000\t\t", "-0.250000\t2.000000\t"};
    for (int b = 5; b <= 6; ++b) {
        const KLineRecord& bar = region->GetMainBlock()->working[static_cast<std::size_t>(b)];
        char row[160];
        std::snprintf(row, sizeof row, "%d\t%.2f\t%.2f\t%.2f\t%.2f\t%u\t%d\t%s\r\n", bar.time, bar.open / 1000.0,
                      bar.high / 1000.0, bar.low / 1000.0, bar.close / 1000.0, bar.volume, bar.amount, values[b - 5]);
        expected += row;
    }
    // The whole text is compared, so extra columns, a missing final line break or anything after
    // it would fail.
    EXPECT_EQ(testsupport::ClipboardText(), expected);
}

// All bars: an indicator's lines by their names (the formula's for an
// unnamed one), an invalid value as an empty cell; the main chart's bars
// with the stored integers and the volume unsigned.
TEST_F(KLineExportTest, AllBarsOfALineSeriesAndOfTheMainChartGoToTheClipboard) {
    KLineArray bars = Weekdays(60);
    bars[59].volume = 3000000000u;
    auto region = Region();
    Deliver(*region, BarAnswer(*region, kPacketBars, bars));
    CDrawTechKLine* macd = nullptr;
    // Finds the figure by its series' formula name. The cast gives null for children that are not
    // K-line figures, and a figure may have no series, so both are checked before the name is
    // read.
    for (CKxBase* child : region->m_arrChildren) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(child);
        if (figure != nullptr && figure->GetSeries() != nullptr && figure->GetSeries()->m_ref.formulaName == "MACD") {
            macd = figure;
        }
    }
    ASSERT_NE(macd, nullptr);
    CTechAnalysisObj* series = macd->GetSeries();
    ASSERT_GE(series->GetLineCount(), 2);
    series->GetLine(0)->values[0] = kFormulaInvalid;
    // With its name emptied, this line must be titled with the formula's name, which the expected
    // titles below reproduce.
    series->GetLine(1)->name.Empty();
    EXPECT_EQ(series->OnCommand(CTechAnalysisObj::kCopyAllCommand, 0), 1);
    std::vector<std::string> rows = Lines(testsupport::ClipboardText());
    // One title row, 60 bars and the empty element after the last line break; bar i is therefore
    // at rows[i + 1].
    ASSERT_EQ(rows.size(), 62u);
    std::string titles = Gbk(" 时  间  \t");
    for (int i = 0; i < series->GetLineCount(); ++i) {
        const CString& name = series->GetLine(i)->name;
        titles += std::string((name.IsEmpty() ? CString("MACD") : name).GetString()) + "\t";
    }
    EXPECT_EQ(rows[0], titles);
    // The first tab ends the date and the second ends the empty cell, so the columns after it stay
    // in place.
    EXPECT_EQ(rows[1].substr(0, 10), "20240102\t\t") << "the invalid value is an empty cell";
    EXPECT_EQ(std::count(rows[60].begin(), rows[60].end(), '\t'), 1 + series->GetLineCount());
    EXPECT_EQ(boxes_, std::vector<std::string>{Gbk("数据已复制到剪贴板上！")});

    EXPECT_EQ(region->GetMainFigure()->GetSeries()->CopyAllToClipboard(CTechAnalysisObj::kCopyAllCommand, 0), 1);
    rows = Lines(testsupport::ClipboardText());
    ASSERT_EQ(rows.size(), 62u);
    EXPECT_EQ(rows[0], Gbk(" 时  间  \t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t"));
    const KLineRecord& last = region->GetMainBlock()->working[59];
    // Prices are the stored integers, so 10250 would appear as 10250 and not as 10.25. The volume
    // is spelled out as a literal, which a signed conversion would turn negative.
    EXPECT_EQ(rows[60], std::to_string(last.time) + "\t" + std::to_string(last.open) + "\t" + std::to_string(last.high) +
                            "\t" + std::to_string(last.low) + "\t" + std::to_string(last.close) +
                            "\t3000000000\t" + std::to_string(last.amount) + "\t");
}

}  // namespace
}  // namespace klinetest
