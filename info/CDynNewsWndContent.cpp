// The ticker's content: its items from the custom lines, the block's
// quotes and the announcements, the answers that keep them current, and
// what it tells the main window.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "comm/CStockInfo.h"
#include "comm/FixedText.h"
#include "comm/InfoPacketLayout.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "disk/files/NowDataEnd.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "foundation/ValueText.h"
#include "info/CDynNewsWnd.h"
#include "info/DynNewsAnnouncements.h"
#include "info/DynNewsApi.h"
#include "info/DynNewsSettings.h"
#include "messages/RegisteredMessages.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr char kCustomFile[] = "dynnews.ini";
constexpr DWORD kAnnouncementKey = 0x502;
constexpr std::size_t kQuoteHeadSize = sizeof(QuoteRecordHead);
constexpr std::size_t kQuoteBodyRead = sizeof(StockQuoteBody);
// "Compile Data" to the ticker.
constexpr WPARAM kOpenMenu = 1;
constexpr WPARAM kBlockChosen = 2;
constexpr WPARAM kPushRequest = 3;
constexpr WPARAM kCollectCodes = 7;
// "Compile Data" to the main window.
constexpr WPARAM kFillBlock = 80;
constexpr WPARAM kPriceUnit = 0x10002;
constexpr WPARAM kPriceDecimals = 0x10003;

CString CustomFilePath() { return GetAppPath(kPathSetting) + kCustomFile; }

// The fields of a quote record, by the offsets of the record.
struct TickerQuote {
    // Offsets count from the start of the record, head included, so the reader handed in must
    // begin at the stock code.
    explicit TickerQuote(const PacketReader& r)
        : current(r.Get<std::int32_t>(12)),
          outer(r.Get<std::int32_t>(16)),
          inner(r.Get<std::int32_t>(20)),
          open(r.Get<std::int32_t>(32)),
          high(r.Get<std::int32_t>(36)),
          low(r.Get<std::int32_t>(40)),
          last(r.Get<std::int32_t>(44)),
          total(r.Get<std::uint32_t>(48)),
          amount(r.Get<float>(52)),
          bidPrice(r.Get<std::int32_t>(56)),
          bidVolume(r.Get<std::int32_t>(60)),
          askPrice(r.Get<std::int32_t>(96)),
          askVolume(r.Get<std::int32_t>(100)),
          unit(r.Get<std::int32_t>(136)) {
        // Volumes stand 8 bytes apart: bids at 60, 68, 76, 84 and 92, asks at 100, 108, 116, 124
        // and 132, the last ending where the unit begins at 136. The 64-bit sums hold five 32-bit
        // volumes without overflow.
        for (std::size_t level = 0; level < 5; ++level) {
            bids += r.Get<std::int32_t>(60 + level * 8);
            asks += r.Get<std::int32_t>(100 + level * 8);
        }
        // Volumes are formatted with this unit, so a record without one falls back to 100 instead
        // of passing on zero.
        if (unit == 0) unit = 100;
    }

    std::int32_t current, outer, inner, open, high, low, last;
    std::uint32_t total;
    float amount;
    std::int32_t bidPrice, bidVolume, askPrice, askVolume, unit;
    std::int64_t bids = 0;
    std::int64_t asks = 0;
};

int Truncated(std::int64_t value) { return static_cast<int>(value); }

// Writes the display texts under their field ids, overwriting those of an earlier quote. Prices go
// in with the reference price as base and the unit and decimals the main window gave; volumes and
// differences pass 0 as base.
void FillQuoteFields(std::map<UINT, CString>& fields, const TickerQuote& q, const CStockInfo& stock, int u,
                     short d) {
    const int p = stock.referencePrice;
    const auto price = [&](int value) { return FormatIntText(value, p, u, d, 0); };
    const auto volume = [&](std::uint32_t value) { return FormatUIntText(value, 0, q.unit, 0, 0); };
    const int change = q.last != 0 ? q.last - p : 0;
    const std::int64_t bidAsk = q.bids - q.asks;
    fields[10048] = price(q.open);
    fields[10049] = price(q.last);
    fields[10050] = FormatIntText(change, 0, u, d, 0);
    fields[10051] = volume(q.total);
    fields[10052] = volume(static_cast<std::uint32_t>(q.current));
    fields[10053] = price(q.high);
    fields[10054] = price(q.low);
    fields[10055] = price(q.bidPrice);
    fields[10056] = price(q.askPrice);
    // The difference times 100 over the reference price is a percentage: last 1050 on a reference
    // of 1000 passes 5000 with unit 1000, so 5. With no last price it is 0.
    fields[10057] = FormatIntText(q.last != 0 ? Truncated(std::int64_t{q.last - p} * 100) : 0, 0, p, d, 0);
    fields[10059] = price(p);
    // Without a positive extraValue there is nothing to divide by, and the field keeps its former
    // text.
    if (stock.extraValue > 0) {
        const std::int64_t minutes = GetTradingMinuteCount(stock.code.marketType);
        const std::int64_t units = GetVolumeUnitOfType(stock.code.marketType);
        // The product needs 64 bits: a total of 4,000,000 with 240 minutes and the factor 100
        // makes 96,000,000,000. The unit 100 in the formatting matches that factor.
        const std::int64_t ratio = std::int64_t{q.total} * minutes * 100 / ((units + 1) * stock.extraValue);
        fields[10060] = FormatIntText(Truncated(ratio), 0, 100, 2, 0);
    }
    fields[10062] = volume(static_cast<std::uint32_t>(q.bidVolume));
    fields[10061] = price(q.bidPrice);
    fields[10063] = price(q.askPrice);
    fields[10064] = volume(static_cast<std::uint32_t>(q.askVolume));
    fields[10065] = volume(static_cast<std::uint32_t>(q.inner));
    fields[10066] = volume(static_cast<std::uint32_t>(q.outer));
    fields[10067] = FormatDoubleText(static_cast<double>(q.amount) * 100, 0, 10000, 2, 0);
    // Amount over total, scaled by the price unit, is the average price: 525,000 over 50,000 is
    // 10.5, and a unit of 100 makes it 1050. A total of zero gives 0 and is not divided by.
    fields[10069] = price(q.total != 0 ? Truncated(static_cast<std::int64_t>(q.amount * u / q.total)) : 0);
    fields[10070] = FormatIntText(Truncated(std::int64_t{q.high - q.low} * 100), 0, p, 2, 0);
    const std::int64_t sum = q.bids + q.asks;
    // The bid surplus as a share of both sides, in hundredths of a per cent: bids of 3000 and asks
    // of 1000 give 2000 * 10000 / 4000 = 5000, so 50 per cent. More asks than bids make it
    // negative; two empty sides give 0 without a division.
    fields[10071] = FormatIntText(sum != 0 && bidAsk != 0 ? Truncated(bidAsk * 10000 / sum) : 0, 0, 100, 2, 0);
    fields[10072] = FormatIntText(Truncated(bidAsk), 0, q.unit, 2, 0);
}

}  // namespace

// Changes the list alone: the strip still shows the old items until the caller runs Relayout.
// Custom lines come first in the list, then quotes, then announcements.
void CDynNewsWnd::RebuildItems() {
    m_items.clear();
    const DynNewsSettings& settings = GetDynNewsSettings();
    if (settings.Shows(DynNewsSettings::kShowCustom)) LoadCustomItems();
    if (settings.Shows(DynNewsSettings::kShowBlock)) {
        LoadBlockItems();
    } else {
        // An emptied query keeps the push request and the code collection from naming stocks that
        // are no longer shown.
        m_blockQuery = NewsTickerBlockQuery();
    }
    if (!settings.Shows(DynNewsSettings::kShowAnnouncements)) return;
    if (!m_pendingLoaded) m_pending = LoadDynNewsAnnouncements();
    m_pendingLoaded = true;
    for (const InfoFavRecord& record : m_pending) {
        auto item = std::make_unique<DynNewsItem>();
        item->text = CString(FixedTextView(reinterpret_cast<const char*>(record.record.bytes) +
                                               InfoIndexRecord::kTitleOffset,
                                           InfoIndexRecord::kTitleSize));
        item->image = DynNewsItem::kAnnouncementImage;
        item->kind = DynNewsItem::kAnnouncementKind;
        // The item points into m_pending, so a change to that vector must be followed by a rebuild
        // before the items are used again.
        item->announcement = &record;
        m_items.push_back(std::move(item));
    }
}

void CDynNewsWnd::LoadCustomItems() {
    const CString file = CustomFilePath();
    std::vector<CString> sections;
    if (!IniReadSectionKeys(nullptr, sections, file)) return;
    // A section makes one item: its first two values form the text and a third, if present, the
    // command. A section with fewer than two values is skipped.
    for (const CString& section : sections) {
        std::vector<CString> values;
        IniReadSectionValues(section, values, file);
        if (values.size() < 2) continue;
        auto item = std::make_unique<DynNewsItem>();
        item->text = values[0] + " " + values[1];
        if (values.size() > 2) item->command = values[2];
        item->image = DynNewsItem::kCustomImage;
        m_items.push_back(std::move(item));
    }
}

void CDynNewsWnd::LoadBlockItems() {
    CWnd* main = GetDynNewsShared().mainWindow;
    if (main == nullptr) return;
    const DynNewsSettings& settings = GetDynNewsSettings();
    m_blockQuery.name = CString(FixedTextView(settings.blockName, DynNewsSettings::kBlockNameSize));
    m_blockQuery.stocks.clear();
    // SendMessage returns once the main window has handled the message, so the stocks it put into
    // the query are ready for the loop below.
    main->SendMessage(g_msgCompileData, kFillBlock, reinterpret_cast<LPARAM>(&m_blockQuery));
    for (const CStockInfo* stock : m_blockQuery.stocks) {
        if (stock == nullptr) continue;
        auto item = std::make_unique<DynNewsItem>();
        item->text = stock->GetName();
        for (UINT id : GetDynNewsFieldIds()) item->fields[id] = DynNewsItem::kNoValue;
        item->stock = stock;
        item->image = DynNewsItem::kQuoteImage;
        m_items.push_back(std::move(item));
    }
}

// Custom files and announcements are dropped while their source is switched off. Quotes need no
// such test, since UpdateQuote ignores a stock without an item.
int CDynNewsWnd::OnAnswer(const PacketReader& answer) {
    const DynNewsSettings& settings = GetDynNewsSettings();
    switch (answer.Type()) {
    case kPacketQuotes:
    case kPacketTickerPush: OnQuoteAnswer(answer); break;
    case kPacketFileTransfer:
        if (settings.Shows(DynNewsSettings::kShowCustom)) OnCustomFileAnswer(answer);
        break;
    case kPacketInfoIndex:
        if (settings.Shows(DynNewsSettings::kShowAnnouncements) && answer.Key() == kAnnouncementKey) {
            OnAnnouncementAnswer(answer);
        }
        break;
    default: break;
    }
    return 0;
}

void CDynNewsWnd::OnQuoteAnswer(const PacketReader& answer) {
    const auto count = answer.Get<WORD>(16);
    std::size_t offset = kRequestHeaderSize;
    for (WORD i = 0; i < count && answer.Holds(offset, kQuoteHeadSize); ++i) {
        const StockCode code = answer.CodeAt(offset);
        // The body length depends on the code, so it is asked for record by record. The clamp
        // below keeps a negative result from becoming a huge unsigned length.
        const int body = GetNowDataEnd(&code);
        // A record of an unknown market, or one the answer does not
        // hold whole, ends the walk.
        const std::size_t recordLength = kQuoteHeadSize + static_cast<std::size_t>(std::max(body, 0));
        if (body <= 0 || !answer.Holds(offset, recordLength)) break;
        // What lies past the part read reads as zero.
        UpdateQuote(answer.Slice(offset, std::min(recordLength, kQuoteHeadSize + kQuoteBodyRead)));
        // Steps by the full length, not by the part handed to UpdateQuote, or the next code would
        // be read from inside this body.
        offset += recordLength;
    }
    // The new values are in the strip bitmap; with the scroll timer stopped, this repaint is what
    // brings them to the window.
    if (m_nTimer == 0) Invalidate(FALSE);
}

void CDynNewsWnd::UpdateQuote(const PacketReader& record) {
    const StockCode code = record.CodeAt(0);
    const auto found = std::find_if(m_items.rbegin(), m_items.rend(), [&code](const auto& item) {
        return item->stock != nullptr && item->stock->code == code;
    });
    CWnd* main = GetDynNewsShared().mainWindow;
    if (found == m_items.rend() || main == nullptr) return;
    DynNewsItem& item = **found;
    const auto codeAddress = reinterpret_cast<LPARAM>(&item.stock->code);
    const int unit = static_cast<int>(main->SendMessage(g_msgCompileData, kPriceUnit, codeAddress));
    const auto decimals = static_cast<short>(main->SendMessage(g_msgCompileData, kPriceDecimals, codeAddress));
    FillQuoteFields(item.fields, TickerQuote(record), *item.stock, unit, decimals);
    DrawItemInStrip(item);
}

void CDynNewsWnd::OnCustomFileAnswer(const PacketReader& answer) {
    if (!answer.Holds(0, infolayout::kAnswerData)) return;
    const CString name(answer.TextAt(infolayout::kAnswerPath, infolayout::kPathSize));
    if (name.CompareNoCase(kCustomFile) != 0) return;
    const auto dataLength = answer.Get<DWORD>(infolayout::kAnswerDataLength);
    if (!answer.Holds(infolayout::kAnswerData, dataLength)) return;
    const CString path = CustomFilePath();
    const auto current = plat::ReadFileContents(path.str());
    if (!current) return;
    const std::string_view received = answer.BytesFrom(infolayout::kAnswerData).substr(0, dataLength);
    // An identical file is neither written again nor laid out anew, so the strip keeps its place.
    if (!current->empty() && *current == received) return;
    // RebuildItems reads the lines back from the file, so the new text must be on disk first; if
    // the write fails, the old items stay.
    if (!plat::ReplaceFileContents(path.str(), received)) return;
    RebuildItems();
    Relayout();
}

void CDynNewsWnd::OnAnnouncementAnswer(const PacketReader& answer) {
    // The call may change m_pending, into which the present items point, so the rebuild must
    // follow. The flag has to be set before it, or RebuildItems could replace the new list with
    // the one from disk.
    if (!TakeDynNewsAnnouncements(answer, m_pending)) return;
    m_pendingLoaded = true;
    RebuildItems();
    m_nPos = 0;
    Relayout();
}

LRESULT CDynNewsWnd::OnCompileData(WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
        case kOpenMenu: ShowMenu(); return 0;
        case kBlockChosen: {
            const auto* name = reinterpret_cast<const CString*>(lParam);
            if (name == nullptr) return 0;
            // The name goes into the shared settings before the rebuild, because LoadBlockItems
            // takes it from there.
            CopyFixedText(GetDynNewsSettings().blockName, DynNewsSettings::kBlockNameSize, name->str());
            RebuildItems();
            Relayout();
            return 0;
        }
        case kPushRequest: return BuildPushRequest(lParam);
        case kCollectCodes: {
            auto* codes = reinterpret_cast<std::vector<const StockCode*>*>(lParam);
            if (codes == nullptr) return 0;
            for (const CStockInfo* stock : m_blockQuery.stocks) {
                if (stock != nullptr) codes->push_back(&stock->code);
            }
            return static_cast<LRESULT>(m_blockQuery.stocks.size());
        }
        default: return 0;
    }
}

// Uses one WORD in both directions: on entry its low byte is the request index, so 0x0134 gives
// 0x34, and on return it holds the packet's size in bytes. A null pointer or a block without
// stocks gives 0 and leaves the WORD unchanged.
LRESULT CDynNewsWnd::BuildPushRequest(LPARAM lParam) const {
    auto* inOut = reinterpret_cast<WORD*>(lParam);
    std::vector<const StockCode*> codes;
    for (const CStockInfo* stock : m_blockQuery.stocks) {
        if (stock != nullptr) codes.push_back(&stock->code);
    }
    if (inOut == nullptr || codes.empty()) return 0;
    RequestHeader header;
    header.type = kPacketTickerPush;
    header.requestIndex = static_cast<BYTE>(*inOut & 0xFF);
    header.key = m_hWnd.value;
    header.count = static_cast<std::int16_t>(codes.size());
    PacketWriter request(header);
    for (const StockCode* code : codes) request.Put(*code);
    // A unit of zeros after the codes, as a code-list request has.
    request.Zeros(kRequestUnitSize);
    // The caller takes the packet's ownership.
    auto* packet = new BYTE[request.Size()];
    // The packet comes from new[], so its receiver has to release it with delete[].
    std::memcpy(packet, request.Data().data(), request.Size());
    *inOut = static_cast<WORD>(request.Size());
    return reinterpret_cast<LRESULT>(packet);
}
