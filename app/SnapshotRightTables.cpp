/*
 * Shows the quote panel's tables for a share in the left column and for an index in the right, fed
 * by an offline provider instead of a server. The constructor loads the sample market, places the
 * tables from top to bottom and then sends their requests. Answers come back as window messages to
 * Procedure, which passes them to the two panel data objects that the tables read. Painting
 * happens later, on WM_PAINT. The window procedure is static and reaches the object through
 * g_snapshot, so one instance can be active at a time.
 */
#include "app/SnapshotRightTables.h"

#include "app/SnapshotWindowApi.h"
#include "chart/core/CKxView.h"
#include "chart/right/CDrawRIndexInfo.h"
#include "chart/right/CDrawRNameCode.h"
#include "chart/right/CDrawRStockInfo.h"
#include "chart/right/CDrawRTickDetail.h"
#include "comm/AnswerReceiptApi.h"
#include "comm/ExRightsData.h"
#include "comm/FinanceData.h"
#include "comm/MarketTables.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockFiles.h"
#include "comm/StockLookup.h"
#include "disk/offline/CLocalCommProvider.h"
#include "disk/files/MarketRecordFiles.h"
#include "disk/offline/OfflineProviderTarget.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "platform/gdi/CDC.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "sample/SampleMarket.h"

namespace {

constexpr char kRightTablesClass[] = "JolenStarRightTables";
constexpr int kColumnWidth = 250;
constexpr int kGap = 8;
constexpr int kNameHeight = 24;
constexpr int kTableHeight = 400;
constexpr int kListHeight = 260;
// A list takes one more row when that row lacks at most 10 pixels.
constexpr int kListSlack = 10;
constexpr int kIndexTableHeight = 250;
// Two columns with a gap beside and between them: 2 * 250 + 3 * 8 = 524.
constexpr int kWindowWidth = 2 * kColumnWidth + 3 * kGap;
constexpr int kWindowHeight = kNameHeight + kTableHeight + kListHeight + 4 * kGap;
// The Shanghai composite among the special indexes.
constexpr int kShanghaiCompositeKind = 17;

// Set once the window exists and cleared before it is destroyed. Messages that arrive outside that
// span get the default handling.
SnapshotRightTables* g_snapshot = nullptr;

// The view the tables draw on: the snapshot's window.
class SnapshotChartView : public CKxView {
public:
    explicit SnapshotChartView(HWND window) : window_(window) {}
    HWND GetSafeHwnd() override { return window_; }
    void GetViewRect(RECT* rect) override { ::GetClientRect(window_, rect); }
    // Only marks the area as out of date: the object's update rectangle, or the whole window for
    // null. The drawing follows with the next WM_PAINT.
    int RepaintObject(CKxBase* object) override {
        const CRect update = object != nullptr ? object->GetUpdateRect() : CRect();
        ::InvalidateRect(window_, object != nullptr ? &update : nullptr, FALSE);
        return 1;
    }

private:
    HWND window_;
};

// The first share of the Shanghai A shares with a name.
const CStockInfo* SampleShare() {
    const CMarketTable* table = GetMarketTable(0x1100);
    if (table == nullptr) return nullptr;
    for (int i = 0; i < table->GetStockCount(); ++i) {
        const CStockInfo* stock = table->GetStock(i);
        if (stock != nullptr && stock->code.marketType == 0x1101 && !stock->NameView().empty()) return stock;
    }
    return nullptr;
}

// The program folder holds a small sample market, read as the program
// reads it at start-up.
void LoadSampleMarket() {
    // The order matters: the files must be generated before they can be read, and the record index
    // is saved from the markets just read.
    SampleOptions options;
    options.size = SampleSize::kSmall;
    SampleMarket::Generate(options, nullptr);
    ReadAllStockFiles(CString());
    // The quotes are read through each market's record index.
    SaveAllMarketCodeTables();
    LoadFinanceData(CString());
    LoadExRightsData(CString());
}

}  // namespace

SnapshotRightTables::SnapshotRightTables() : main_(std::make_unique<CZelMainLink>()) {
    GetPublicData()->InitDefaultItems();
    LoadSampleMarket();
    window_ = CreateSnapshotWindow(kRightTablesClass, "右小图", WS_OVERLAPPEDWINDOW, kWindowWidth, kWindowHeight,
                                   kNoBackground, &SnapshotRightTables::Procedure);
    if (!window_) return;
    g_snapshot = this;
    view_ = std::make_unique<SnapshotChartView>(window_);
    view_->SetMainData(main_.get());
    provider_ = std::make_unique<OfflineProviderTarget>(window_);
    const CStockInfo* share = SampleShare();
    const CStockInfo* index = FindIndexStock(kShanghaiCompositeKind);
    // tables_ takes over the raw pointer, so callers may go on using it but must not delete it.
    // Without a stock the table is still added and drawn, but gets no SetStocks call.
    const auto add = [&](CDrawRTable* table, const CStockInfo* stock) {
        tables_.emplace_back(table);
        table->SetView(view_.get());
        if (stock != nullptr) table->SetStocks(stock, 1, view_.get());
        return table;
    };
    CRect client;
    ::GetClientRect(window_, &client);
    const int listBottom = client.bottom - kGap - kListSlack;
    // A client area 524 wide gives (524 - 24) / 2 = 250 for a column. Window borders make the
    // client area and so the columns narrower.
    const int width = (client.Width() - 3 * kGap) / 2;
    int left = kGap;
    int top = kGap;
    // The three tables of this column share one data object, so an answer stored there serves them
    // together.
    shareData_.SetStock(share);
    auto* name = new CDrawRNameCode(CRect(left, top, left + width, top + kNameHeight));
    name->BuildRows(view_.get());
    name->SetPanelData(&shareData_);
    add(name, share);
    top += kNameHeight;
    auto* quote = new CDrawRStockInfo(CRect(left, top, left + width, top + kTableHeight),
                                      CDrawRStockInfo::kLayoutStock);
    quote->BuildRows(view_.get());
    quote->SetPanelData(&shareData_);
    add(quote, share);
    // The list starts below the bottom the table reports after BuildRows, not at top +
    // kTableHeight, so the two stay 8 pixels apart even if the table's height has changed.
    top = quote->GetRect().bottom + kGap;
    auto* ticks = new CDrawRTickDetail(CRect(left, top, left + width, listBottom));
    ticks->BuildRows(view_.get(), CDrawRTickDetail::kLayoutStock);
    ticks->SetPanelData(&shareData_);
    add(ticks, share);

    left += width + kGap;
    top = kGap;
    indexData_.SetStock(index);
    auto* indexName = new CDrawRNameCode(CRect(left, top, left + width, top + kNameHeight));
    indexName->BuildRows(view_.get());
    indexName->SetPanelData(&indexData_);
    add(indexName, index);
    top += kNameHeight;
    auto* indexTable = new CDrawRIndexInfo(CRect(left, top, left + width, top + kIndexTableHeight));
    indexTable->BuildRows(view_.get());
    indexTable->SetPanelData(&indexData_);
    add(indexTable, index);
    top = indexTable->GetRect().bottom + kGap;
    auto* siblings = new CDrawRTickDetail(CRect(left, top, left + width, listBottom));
    siblings->BuildRows(view_.get(), CDrawRTickDetail::kLayoutIndexList);
    siblings->SetPanelData(&indexData_);
    add(siblings, index);

    // The view asks for all its objects under one request index, as a page
    // does, so that every answer is current.
    const BYTE requestIndex = NextRequestIndex(1);
    for (const auto& table : tables_) Ask(*table, requestIndex);
    // The tick list gets this extra request besides the one it built for itself in the loop.
    AskTicks(*ticks, requestIndex);
    ::InvalidateRect(window_, nullptr, TRUE);
}

// The provider goes first, so it is not left to answer for a panel being taken down. The tables go
// while the view they point to still exists. Clearing g_snapshot before DestroyWindow keeps late
// messages away from the half-destroyed object.
SnapshotRightTables::~SnapshotRightTables() {
    provider_.reset();
    tables_.clear();
    g_snapshot = nullptr;
    if (IsWindow(window_)) DestroyWindow(window_);
}

// A table with nothing to ask for returns an empty packet, and no request is made.
void SnapshotRightTables::Ask(CDrawRTable& table, BYTE requestIndex) {
    const std::string packet = table.BuildRequests(requestIndex, nullptr);
    if (!packet.empty()) provider_->AnswerRequest(packet.data(), static_cast<DWORD>(packet.size()), 1);
}

void SnapshotRightTables::AskTicks(CDrawRTable& list, BYTE requestIndex) {
    const CStockInfo* stock = list.GetStockInfo();
    if (stock == nullptr) return;
    // The stock in the header and as the one code listed.
    RequestHeader header;
    header.type = kPacketTicks;
    header.requestIndex = requestIndex;
    header.code = stock->code;
    // The count must match the number of codes put after the header, here one.
    header.count = 1;
    PacketWriter out(header);
    out.Put(stock->code);
    const std::string packet = out.Take();
    provider_->AnswerRequest(packet.data(), static_cast<DWORD>(packet.size()), 1);
}

void SnapshotRightTables::Paint() {
    PAINTSTRUCT paint{};
    CDC dc;
    dc.Attach(::BeginPaint(window_, &paint));
    CRect client;
    ::GetClientRect(window_, &client);
    // The window was created with kNoBackground, so the whole client area is filled here.
    dc.FillSolidRect(&client, CKxView::GetChartBackColor());
    // Each table draws within its own place, as the panel's regions clip it.
    for (const auto& table : tables_) table->Draw(&dc, table->GetRect());
    ::EndPaint(window_, &paint);
    // EndPaint has already released the device context. Detach keeps the CDC destructor from
    // deleting it again.
    dc.Detach();
}

LRESULT SnapshotRightTables::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_snapshot != nullptr && window == g_snapshot->window_) {
        if (message == WM_PAINT) {
            g_snapshot->Paint();
            return 0;
        }
        if (message == GetCommDataMessage()) {
            // lParam carries a pointer to the event. If no answer can be taken from it, the
            // message still counts as handled.
            const auto answer = ReceivedAnswer(reinterpret_cast<const CommEvent*>(lParam), false);
            if (!answer) return 0;
            // The answer is offered to the share's data and the index's data alike, and the view
            // goes with it so that they can have tables repainted.
            for (RightPanelData* data : {&g_snapshot->shareData_, &g_snapshot->indexData_}) {
                data->OnAnswer(*answer, g_snapshot->view_.get());
            }
            return 0;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}
