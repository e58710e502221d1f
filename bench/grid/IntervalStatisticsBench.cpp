// The intraday form of the interval statistics ("区间统计") on the headless
// screen over a day of 20000 ticks. "StatisticsRepaints": the day's
// answer taken (one computation) and the dialog repainting itself 100
// times, against the same answer and computation and 100 plain repaints
// of the same controls: the background, the eighteen value texts, the pie
// with its labels and the legend drawn straight from the figures, and
// the large trades put into their list once.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/grid/BenchScreen.h"
#include "comm/CStockInfo.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/TickRecord.h"
#include "comm/TradingMinutes.h"
#include "grid/CAreaStatisticsDlg.h"
#include "grid/ColumnDefApi.h"
#include "grid/FormatScaledNumber.h"
#include "platform/afx/CListCtrl.h"
#include "platform/afx/CClientDC.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WindowApi.h"
#include "tests/support/AlternatingRatio.h"
#include "widgets/WindowFont.h"

namespace statsbench {
namespace {

constexpr int kTicks = 20000;
constexpr int kRepaints = 100;
constexpr std::int32_t kReference = 10000;
constexpr double kRadiansPerPercent = 0.06285714285714286;
constexpr COLORREF kSliceColours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00};
constexpr const char* kSliceNames[] = {"主买大单", "主买小单", "主卖大单", "主卖小单", "不明成交"};

const CStockInfo& Share() {
    static const CStockInfo* share = gridbench::BenchShare("600011", kReference);
    return *share;
}

// The day's ticks as the server answers them: 24-byte records of the
// minute, price, cumulative shares and bid; every 97th trade large.
std::string DayAnswer(DWORD key) {
    RequestHeader header;
    header.type = kPacketTicks;
    header.key = key;
    PacketWriter out(header);
    out.Put(trendlayout::kTickListCountAt, std::int32_t{kTicks});
    std::uint32_t shares = 0;
    for (int i = 0; i < kTicks; ++i) {
        const std::int32_t price = kReference + (i * 37) % 300 - 150;
        shares += i % 97 == 0 ? 80000 : 100 * static_cast<std::uint32_t>(1 + i % 13);
        TickRecord tick;
        tick.minuteIndex = static_cast<WORD>(i * 240 / kTicks);
        tick.price = price;
        tick.volume = shares;
        tick.bid = i % 3 == 0 ? price : price - 10;
        out.Put(tick);
    }
    return out.Take();
}

class StatisticsDay {
public:
    StatisticsDay() {
        static const bool columns = [] {
            BuildColumnDefTable();
            return true;
        }();
        (void)columns;
        dialog_ = std::make_unique<CAreaStatisticsDlg>(&Share(), FALSE, nullptr);
        dialog_->Create(CAreaStatisticsDlg::kTrendDialog, gridbench::MakeScreenWindow());
        dialog_->ShowWindow(SW_SHOW);
        std::string request = dialog_->BuildTickRequest(0);
        answer_ = DayAnswer(PacketReader(request.data(), static_cast<int>(request.size())).Key());
    }
    // Gone before the program ends: a top-level window left would be
    // activated, and painted, while the program's text caches are freed.
    ~StatisticsDay() { dialog_->DestroyWindow(); }

    // The answer taken, then the dialog painted over and over.
    void Repaints() {
        const std::string& answer = answer_;
        dialog_->OnAnswer(PacketReader(answer.data(), static_cast<int>(answer.size())));
        // The dialog's own paint: its controls paint themselves.
        for (int i = 0; i < kRepaints; ++i) {
            dialog_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW);
        }
    }
    // The same answer and computation, then the figures drawn straight
    // from them.
    void PlainRepaints() {
        const std::string& answer = answer_;
        dialog_->OnAnswer(PacketReader(answer.data(), static_cast<int>(answer.size())));
        dialog_->ValidateRect(nullptr);
        PlainList();
        for (int i = 0; i < kRepaints; ++i) PlainPaint();
    }

private:
    CRect Place(UINT id) const {
        CRect rect;
        dialog_->GetDlgItem(id)->GetWindowRect(&rect);
        dialog_->ScreenToClient(&rect);
        return rect;
    }

    // The large trades into the list once, as the first paint puts them.
    void PlainList() {
        auto* list = dynamic_cast<CListCtrl*>(dialog_->GetDlgItem(CAreaStatisticsDlg::kLargeList));
        list->DeleteAllItems();
        int row = 0;
        for (const CAreaStatisticsDlg::LargeTrade& trade : dialog_->GetLargeTrades()) {
            const int item = list->InsertItem(row++, trade.direction);
            CString price;
            price.Format("%.2f", static_cast<double>(trade.price) / trade.priceUnit);
            CString volume;
            FormatScaledNumber(trade.volume, 1, ScaledMode::Volume, volume);
            list->SetItemText(item, 1, price);
            list->SetItemText(item, 2, volume);
            list->SetItemText(item, 3, trade.date);
            list->SetItemText(item, 4, trade.time);
        }
    }

    void PlainPaint() {
        CClientDC dc(dialog_.get());
        CRect client;
        dialog_->GetClientRect(&client);
        dc.FillSolidRect(client, ::GetSysColor(COLOR_3DFACE));
        CFont* old = dc.SelectObject(WindowFont(dialog_.get()));
        dc.SetBkMode(TRANSPARENT);
        const auto& texts = dialog_->GetValueTexts();
        for (int i = 0; i < CAreaStatisticsDlg::kTrendValues; ++i) {
            CRect rect = Place(CAreaStatisticsDlg::kFirstValue + static_cast<UINT>(i));
            dc.DrawText(texts[static_cast<std::size_t>(i)], &rect, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
        }
        PlainPie(dc);
        PlainLegend(dc);
        dc.SelectObject(old);
    }

    void PlainPie(CDC& dc) {
        CRect box = Place(CAreaStatisticsDlg::kPie);
        box.left = box.right - box.Height();
        const int radius = box.Width() / 2;
        const CPoint centre = box.CenterPoint();
        CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* oldPen = dc.SelectObject(&pen);
        int sum = 0;
        CPoint from(box.right, centre.y);
        for (int i = 0; i < CAreaStatisticsDlg::kSlices; ++i) {
            const int percent = dialog_->GetPiePercents()[static_cast<std::size_t>(i)];
            if (percent <= 0) continue;
            const double start = sum * kRadiansPerPercent;
            sum += percent;
            const double angle = sum * kRadiansPerPercent;
            const CPoint to(centre.x + static_cast<int>(radius * std::cos(angle)),
                            centre.y - static_cast<int>(radius * std::sin(angle)));
            CBrush brush(kSliceColours[i]);
            CBrush* oldBrush = dc.SelectObject(&brush);
            dc.Pie(&box, from, to);
            dc.SelectObject(oldBrush);
            CString label;
            label.Format("%d%%", percent);
            const CSize size = dc.GetTextExtent(label);
            const double middle = (start + angle) / 2;
            dc.TextOut(centre.x + static_cast<int>(radius / 2.0 * std::cos(middle)) - size.cx / 2,
                       centre.y - static_cast<int>(radius / 2.0 * std::sin(middle)) - size.cy / 2, label);
            from = to;
        }
        dc.SelectObject(oldPen);
    }

    void PlainLegend(CDC& dc) {
        const CRect box = Place(CAreaStatisticsDlg::kLegend);
        const CSize line = dc.GetTextExtent("主买大单");
        const int percentWidth = dc.GetTextExtent("188%").cx;
        int y = box.top;
        for (int i = 0; i < CAreaStatisticsDlg::kSlices; ++i) {
            dc.TextOut(box.left, y, kSliceNames[i]);
            CString percent;
            percent.Format("%d%%", dialog_->GetPiePercents()[static_cast<std::size_t>(i)]);
            CRect value(box.left + line.cx + 4, y, box.left + line.cx + 4 + percentWidth, y + line.cy);
            dc.DrawText(percent, &value, DT_RIGHT | DT_SINGLELINE);
            dc.FillSolidRect(value.right + 4, y, 9, 9, RGB(255, 255, 255));
            dc.FillSolidRect(value.right + 5, y + 1, 7, 7, kSliceColours[i]);
            y += line.cy + 1;
        }
    }

    std::unique_ptr<CAreaStatisticsDlg> dialog_;
    std::string answer_;
};

void StatisticsRepaints(benchmark::State& state) {
    StatisticsDay day;
    for (auto _ : state) day.Repaints();
}

void StatisticsRepaintsOverPlainRepaints(benchmark::State& state) {
    StatisticsDay day;
    auto dialog = [&day] { day.Repaints(); };
    auto plain = [&day] { day.PlainRepaints(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(dialog, plain);
    state.counters["ratio"] = ratio.Median();
}

BENCHMARK(StatisticsRepaints)->Unit(benchmark::kMillisecond);
BENCHMARK(StatisticsRepaintsOverPlainRepaints)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace statsbench
