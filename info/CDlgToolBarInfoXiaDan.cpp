/*
 * Docks a window made by a separate library and carries data between it and the program. Its
 * requests arrive as records in OnBusinessRecord, which opens the code finder, shows a trend page
 * or takes over a list of stocks. A taken list is sent back as stock records and its quotes are
 * requested under a fresh index; OnAnswer then passes on pushes and those answers that match this
 * index. What goes to the window leaves through SendRecords, apart from the focus and key of a
 * dropped stock. The last operation and the request index are the state that ties an answer to its
 * request.
 */
#include "info/CDlgToolBarInfoXiaDan.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "chart/core/PushPacketApi.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/core/StockRequestPacket.h"
#include "comm/CommAnswerEntries.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockFiles.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "formula/DragDataRecord.h"
#include "formula/KeyboardSpiritInput.h"
#include "frame/KeyboardSpiritApi.h"
#include "frame/PageViewCommands.h"
#include "frame/PushReceivers.h"
#include "frame/SystemCommandIds.h"
#include "grid/CKxGridTable.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CommandIds.h"
#include "platform/base/ByteWriter.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/CBizContnrLib.h"
#include "shell/CMainFrame.h"
#include "shell/FrameBarTable.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

namespace {

using RecordHead = CDlgToolBarInfoXiaDan::BusinessRecordHead;
using StockOperation = CDlgToolBarInfoXiaDan::BusinessStockOperation;
// Offsets from the start of the record, made of the place of the stock in it and of the field in
// the stock, so single fields can be copied out of the raw bytes.
constexpr std::size_t kFinderMarketOffset = offsetof(StockOperation, stock) + offsetof(StockCode, marketType);
constexpr std::size_t kFinderCodeOffset = offsetof(StockOperation, stock) + offsetof(StockCode, code);
constexpr std::uint8_t kBusinessFinderFlags = 9;
constexpr int kBusinessGradeCommand = 108;
// DropStock sends this as a character to whatever holds the focus after the business window was
// given it. That may be a child window, which is why it asks for the focus again instead of using
// the business window's handle.
constexpr BYTE kEnterChar = 13;

template <class T>
T RecordField(const BYTE* record, std::size_t offset) {  // the business window's record, not a packet
    // Copied rather than read through a cast pointer, because the record need not be aligned for
    // T. The caller answers for the field lying inside the record.
    T value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

CString RecordCodeText(const BYTE* record, std::size_t offset) {  // not a packet
    // Only the code characters are taken from the record; the market in this local stays as
    // constructed and plays no part in the text.
    StockCode code;
    std::memcpy(code.code, record + offset, StockCode::kCodeLength);
    return code.GetCode();
}

// A page frame is not a CWnd by its type, so this is a cross cast. It gives null for a null frame
// and for one that is no window.
CWnd* FrameWindowOf(PageFrame* frame) { return dynamic_cast<CWnd*>(frame); }

}  // namespace

IMPLEMENT_DYNAMIC(CDlgToolBarInfoXiaDan, CExtControlBarZel)

BEGIN_MESSAGE_MAP(CDlgToolBarInfoXiaDan, CExtControlBarZel)
    ON_WM_DESTROY()
    ON_COMM_ANSWER(&CDlgToolBarInfoXiaDan::OnAnswer)
    ON_REGISTERED_MESSAGE(g_msgVormtek, &CDlgToolBarInfoXiaDan::OnBusinessRecord)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgToolBarInfoXiaDan::OnDragData)
END_MESSAGE_MAP()

CDlgToolBarInfoXiaDan::CDlgToolBarInfoXiaDan() {
    // The bar deletes itself with its window, as MFC control bars with this flag do, so it lives
    // on the heap.
    m_bAutoDelete = TRUE;
    m_sizeDockedH = m_sizeDockedV = kDefaultDockedSize;
}

CDlgToolBarInfoXiaDan::~CDlgToolBarInfoXiaDan() = default;

CDlgToolBarInfoXiaDan* CDlgToolBarInfoXiaDan::CreateOnFrame(CFrameWnd* frame) {
    if (!frame) return nullptr;
    auto* bar = new CDlgToolBarInfoXiaDan;
    CRect client;
    frame->GetClientRect(&client);
    // The sizes must be set before CreateDocked, which makes the bar. For a client area of 1000 by
    // 800 the docked size is 200 by 300 and the floating one 500 by 400. The division comes first,
    // so a height of 805 also gives 100 * 3 = 300.
    bar->m_sizeDockedH = bar->m_sizeDockedV = CSize(200, client.Height() / 8 * 3);
    bar->m_sizeFloat = CSize(client.Width() / 2, client.Height() / 2);
    return bar->CreateDocked(frame, kBarId, kBarStyle, kDockingSides, AFX_IDW_DOCKBAR_BOTTOM) ? bar : nullptr;
}

CDlgToolBarInfoXiaDan* CDlgToolBarInfoXiaDan::MainFrameBar() {
    // Both casts may fail, with no main window or with one that keeps no bar table, and the caller
    // then gets null.
    auto* host = dynamic_cast<FrameBarHost*>(AfxGetMainWnd());
    return host ? dynamic_cast<CDlgToolBarInfoXiaDan*>(host->GetBarTable().FindDockingBar(kBarId)) : nullptr;
}

StockRecordList CDlgToolBarInfoXiaDan::ShownStocks() {
    const CDlgToolBarInfoXiaDan* bar = MainFrameBar();
    // A hidden bar counts as one without stocks. The caller gets its own copy of the list, but the
    // stock pointers in it are shared.
    return bar && bar->IsWindowVisible() ? bar->m_firstList : StockRecordList();
}

// --- Creation and layout ----------------------------------------------------------

int CDlgToolBarInfoXiaDan::OnCreateHook(LPCREATESTRUCT lpCreateStruct) {
    if (CExtControlBarZel::OnCreateHook(lpCreateStruct) == -1) return -1;
    CBizContnrLib& library = GetBizContnrLib();
    // When the module does not load, the bar still comes up, without a business window; the layout
    // tests for that.
    if (library.Load(kBizContnrModule)) m_businessWindow = library.CreateBizWindow(m_hWnd);
    RegisterPushReceiver(this);
    m_firstList.clear();
    m_secondList.clear();
    return 0;
}

void CDlgToolBarInfoXiaDan::OnLayoutHook() {
    // The window belongs to the library and can vanish without notice to the bar, so the handle is
    // checked with Windows and not just against null.
    if (::IsWindow(m_businessWindow)) {
        const CRect& area = ContentRect();
        ::MoveWindow(m_businessWindow, area.left, area.top, area.Width(), area.Height(), TRUE);
    }
    Invalidate();
}

void CDlgToolBarInfoXiaDan::OnDestroy() {
    // Unregistered first, so no push is forwarded while the bar is being taken down. Clearing the
    // lists drops pointers only; the stocks are not owned here.
    UnregisterPushReceiver(this);
    m_firstList.clear();
    m_secondList.clear();
    CExtControlBarZel::OnDestroy();
}

// --- Answers and pushes -----------------------------------------------------------

int CDlgToolBarInfoXiaDan::OnAnswer(const PacketReader& answer) {
    const auto wideCount = answer.Get<std::int32_t>(kWideCountAt);
    // Code lists and depth pushes arrive without being asked for and are passed on whatever their
    // key. The other three types are answers, so they must carry this bar's window handle and
    // current request index. The plain quotes take their count from Count(), the rest from the
    // wide count.
    switch (answer.Type()) {
    case kPacketCodeList:
        // Large-trade pushes share the type; their records are no quotes.
        if (!IsLargeOrderPush(answer)) ForwardRecords(kPushedQuotes, answer, wideCount, kQuoteRecordSize);
        break;
    case kPacketDepthPush:
        ForwardRecords(kDepthRecords, answer, wideCount, kDepthRecordSize);
        break;
    case kPacketQuotes:
        // Kind 2 or 4 as the list the quotes were asked for.
        if (IsOwnAnswer(answer)) ForwardRecords(m_lastOperation, answer, answer.Count(), kQuoteRecordSize);
        break;
    case kPacketPriceLimits:
        if (IsOwnAnswer(answer)) ForwardRecords(kPriceLimitRecords, answer, wideCount, kPriceLimitRecordSize);
        break;
    case kPacketMarketCodeList:
        if (IsOwnAnswer(answer)) ForwardRecords(kDepthRecords, answer, wideCount, kDepthRecordSize);
        break;
    default: break;
    }
    return 0;
}

// For request index 300 the byte compared is 300 - 256 = 44. An answer to an earlier list normally
// has a different byte and is dropped.
bool CDlgToolBarInfoXiaDan::IsOwnAnswer(const PacketReader& packet) const {
    // The sequence byte is the low byte of the request index.
    return packet.Key() == m_hWnd.value && packet.RequestIndex() == static_cast<BYTE>(m_requestIndex);
}

void CDlgToolBarInfoXiaDan::ForwardRecords(std::int32_t kind, const PacketReader& packet, std::int64_t count,
                                           std::size_t recordSize) {
    // Catches zero and negative counts before they are used in a size.
    if (count < 1) return;
    // A count the packet does not hold is cut to the records it does.
    const std::size_t held = (packet.Length() - kRequestHeaderSize) / recordSize;
    // Compared in 64 bits so that neither the signed count nor the unsigned number of held records
    // is cut short. A count of 10 in a packet with room for 5 records forwards 5.
    const auto records = static_cast<std::int32_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(held)));
    if (records < 1) return;
    SendRecords(kind, packet.Slice(kRequestHeaderSize, records * recordSize).Data(), records, recordSize);
}

void CDlgToolBarInfoXiaDan::SendRecords(std::int32_t kind, const BYTE* records, std::int32_t count,
                                        std::size_t recordSize) {
    // The message is the head followed directly by the records, and its full size goes along in
    // wParam.
    const std::size_t size = sizeof(RecordHead) + static_cast<std::size_t>(count) * recordSize;
    // The buffer need not be zeroed, as the two copies below fill every byte. It can be freed on
    // return because SendMessage comes back only after the window has handled the record, so the
    // receiver must copy what it wants to keep.
    const auto buffer = std::make_unique_for_overwrite<BYTE[]>(size);
    const RecordHead head{kind, count};
    std::memcpy(buffer.get(), &head, sizeof head);
    std::memcpy(buffer.get() + sizeof head, records, size - sizeof head);  // the business record, not a packet
    ::SendMessage(m_businessWindow, g_msgVormtek, size, reinterpret_cast<LPARAM>(buffer.get()));
}

void CDlgToolBarInfoXiaDan::SendStockRecords(std::int32_t kind, const StockRecordList& stocks) {
    plat::ByteWriter records;  // the business window's records, not a packet
    // Each stock has to come out as exactly kStockRecordSize bytes, because SendRecords works out
    // the size to copy from the count and not from the bytes written.
    for (const CStockInfo* stock : stocks) WriteStockRecord(records, *stock, false);
    SendRecords(kind, reinterpret_cast<const BYTE*>(records.Data().data()), static_cast<std::int32_t>(stocks.size()),
                kStockRecordSize);
}

// --- Records of the business window -----------------------------------------------

LRESULT CDlgToolBarInfoXiaDan::OnBusinessRecord(WPARAM wParam, LPARAM lParam) {
    const auto* record = reinterpret_cast<const BYTE*>(lParam);
    if (!record) return 0;
    // Kept beyond this call, since OnAnswer sends the quotes back under this kind.
    m_lastOperation = RecordField<std::int32_t>(record, offsetof(RecordHead, kind));
    // The operations act on the main frame's pages, so under another main window the record counts
    // as not handled and gives 0.
    if (!dynamic_cast<CMainFrame*>(AfxGetMainWnd())) return 0;
    switch (m_lastOperation) {
    case kOpenCodeFinder: OpenCodeFinder(record); return 1;
    case kFirstStockList: TakeStockList(m_firstList, record, wParam); return 1;
    case kSecondStockList: TakeStockList(m_secondList, record, wParam); return 1;
    case kShowTrendPage: ShowTrendPage(record); return 1;
    case kUpgradeGrade:
        if (CWnd* frame = FrameWindowOf(GetActiveChildFrame())) {
            // Posted, not sent, so the library's call returns before the command runs.
            frame->PostMessage(g_msgGetZelMain, SubCommand(g_msgGetZelMain, kBusinessGradeCommand), kUpgradeGrade);
        }
        return 1;
    default: return 0;
    }
}

void CDlgToolBarInfoXiaDan::OpenCodeFinder(const BYTE* record) {
    KeyboardSpiritInput input;
    CRect business;
    ::GetWindowRect(m_businessWindow, &business);
    input.popup.left = RecordField<std::int32_t>(record, offsetof(StockOperation, x));
    // The rectangle has no height: it marks the line where the finder opens, from the record's x
    // to the right edge of the business window. With x 300, y 500 and a right edge of 700 it is
    // (300, 500, 700, 500). The right edge is in screen coordinates, so x and y have to be as
    // well.
    input.popup.top = input.popup.bottom = RecordField<std::int32_t>(record, offsetof(StockOperation, y));
    input.popup.right = business.right;
    input.flags = kBusinessFinderFlags;
    // Only the class of the stock's market is offered.
    const auto marketClass = static_cast<std::uint16_t>(RecordField<WORD>(record, kFinderMarketOffset) & 0xF000);
    // The mask keeps the top four bits, so a market of 0x1234 has the class 0x1000. Only the slot
    // with that class is filled; for a class not in the table no slot is.
    for (std::size_t i = 0; i < std::size(KeyboardSpiritInput::kFilterClasses); ++i) {
        if (KeyboardSpiritInput::kFilterClasses[i] == marketClass) input.classFilter[i] = marketClass;
    }
    std::memcpy(input.code, record + kFinderCodeOffset, StockCode::kCodeLength);
    // The finder is started through a key message, so one is made up for the business window. Its
    // wParam stays zero and names no key.
    MSG key{};
    key.hwnd = m_businessWindow;
    key.message = WM_KEYDOWN;
    TriggerKeyboardSpiritFor(this, &key, &input);
}

// Replaces the list with the known stocks of the record, returns them to the window and asks for
// their quotes. Without an active page the old list and its request index stay as they were.
void CDlgToolBarInfoXiaDan::TakeStockList(StockRecordList& list, const BYTE* record, WPARAM size) {
    if (!GetActiveChildFrame()) return;
    list.clear();
    // Renewed before the codes are read, so late answers to the old list stop matching even when
    // the new one turns out empty.
    m_requestIndex = NextRequestIndex(1);
    // The library's count is cut to what a request can list and, when it
    // gives the record's size, to the codes the record holds.
    std::int32_t count = std::min(RecordField<std::int32_t>(record, offsetof(RecordHead, count)), kMaxListedCodes);
    if (size >= sizeof(RecordHead)) {
        // A count of 5 in a record with room for 3 codes reads 3. A negative count simply leaves
        // the loop without a pass.
        count = std::min(count, static_cast<std::int32_t>((size - sizeof(RecordHead)) / sizeof(StockCode)));
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const auto code = RecordField<StockCode>(record, sizeof(RecordHead) + sizeof(StockCode) * static_cast<std::size_t>(i));
        // Codes the program does not know are left out, so the list can be shorter than the
        // record.
        if (CStockInfo* stock = FindStockByCode(&code, FALSE)) list.push_back(stock);
    }
    if (list.empty()) return;
    // The stock records must go out before the request: they are delivered synchronously, so the
    // window has the stocks before any quotes for them are asked for.
    SendStockRecords(kStockRecords, list);
    RequestQuotes(list);
}

std::string CDlgToolBarInfoXiaDan::CodesRequest(WORD type, const StockRecordList& stocks) const {
    // A request for one stock also names it in the header; for several the header's code stays
    // blank and only the appended codes count.
    const StockCode single = stocks.size() == 1 ? stocks.front()->code : StockCode();
    std::string packet =
        StockRequestPacket(type, m_requestIndex, m_hWnd.value, single, static_cast<std::int16_t>(stocks.size()));
    // Brings the packet to exactly the header's length, cutting it or filling it with zeros, so
    // the codes start where the header ends. The count in the header and the codes appended both
    // come from the same list and so agree.
    packet.resize(kRequestHeaderSize);
    for (const CStockInfo* stock : stocks) packet.append(reinterpret_cast<const char*>(&stock->code), sizeof stock->code);
    return packet;
}

void CDlgToolBarInfoXiaDan::RequestQuotes(const StockRecordList& stocks) {
    RequestList request;
    request.requestIndex = m_requestIndex;
    request.codes = stocks;
    request.flags = 1;
    // The packets built in this class bear the same request index and window handle, the two
    // values IsOwnAnswer checks.
    request.packets.push_back(CKxGridTable::BuildQuoteRequest(stocks, m_requestIndex, m_hWnd.value, nullptr));
    request.packets.push_back(CodesRequest(kPacketPriceLimits, stocks));
    // Adds further packets to the same list under the same index, and is left out when there is no
    // main link.
    if (const CZelMainBase* main = GetZelMain()) main->BuildReportRequests(request.codes, m_requestIndex, &request.packets);
    const bool depth = std::any_of(stocks.begin(), stocks.end(),
                                   [](const CStockInfo* stock) { return stock->code.marketType == kDepthMarket; });
    // One stock of the depth market is enough for this request, which then lists all the stocks
    // and not only that one.
    if (depth) request.packets.push_back(CodesRequest(kPacketMarketCodeList, stocks));
    SendRequestPackets(request);
}

void CDlgToolBarInfoXiaDan::ShowTrendPage(const BYTE* record) {
    PageFrame* frame = GetActiveChildFrame();
    if (!frame) return;
    CStockInfo* stock = FindStock(RecordCodeText(record, kFinderCodeOffset), 0, kFindByCode, FALSE);
    // An unknown code leaves the view null, so the page does not change.
    CWnd* view = stock ? frame->GetActivePageView() : nullptr;
    if (!view) return;
    // The page is switched first and synchronously, so the trend page is up when the stock is set
    // on the view.
    view->SendMessage(WM_COMMAND, syscmd::kTrendPage, 0);
    if (auto* commands = dynamic_cast<PageViewCommands*>(view)) commands->ShowPageStock(stock);
}

// --- Dropped stocks ---------------------------------------------------------------

LRESULT CDlgToolBarInfoXiaDan::OnDragData(WPARAM wParam, LPARAM lParam) {
    if (!lParam) return 0;
    if (wParam == kDragBlockCode) {
        // A dragged block passes to the window unread as a single record; lParam must point to at
        // least kDragBlockSize bytes.
        SendRecords(kDragBlock, reinterpret_cast<const BYTE*>(lParam), 1, kDragBlockSize);
        return 1;
    }
    return CarriesDragRecord(wParam) ? DropStock(wParam, lParam) : 0;
}

LRESULT CDlgToolBarInfoXiaDan::DropStock(WPARAM wParam, LPARAM lParam) {
    PageFrame* frame = GetActiveChildFrame();
    const auto* drag = reinterpret_cast<const DragDataRecord*>(lParam);
    // The flow stops with 1 when no page or no stock is found: the drop still counts as handled.
    CStockInfo* stock = frame ? FindStockOrCurrent(&drag->stockCode, FALSE) : nullptr;
    if (!stock) return 1;
    // The active page's frame gets the same drop before the business window does.
    if (CWnd* frameWindow = FrameWindowOf(frame)) frameWindow->SendMessage(g_msgCompileDragData, wParam, lParam);
    // The dropped stock replaces the whole first list, so ShownStocks reports just this one from
    // now on.
    m_firstList.assign(1, stock);
    SendStockRecords(kDroppedStock, m_firstList);
    // Without a business window the focus stays where it is.
    if (::IsWindow(m_businessWindow)) {
        ::SetFocus(m_businessWindow);
        ::SendMessage(::GetFocus(), WM_CHAR, kEnterChar, 0);
    }
    return 1;
}
