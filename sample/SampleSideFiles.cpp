/*
 * Writes the data that goes beside the sample's quotes: finance records, ex-rights events, dual
 * listings, Hong Kong static data, blocks, name tables and F10 pages. The methods turn the model's
 * universe into text, ini entries or packed bytes and report failure through a bool, in many cases
 * going on with the remaining files after one fails. RecordOf is the common source of a share's
 * figures, so the finance data and the F10 page agree when given the same closing quote. The
 * quotes and events of a whole-market call are indexed by security number over the entire
 * universe, not by share.
 */
#include "sample/SampleSideFiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "comm/BlockStockFile.h"
#include "comm/ExRightsData.h"
#include "comm/FinanceData.h"
#include "comm/FieldIds.h"
#include "comm/FormerNameTable.h"
#include "comm/HkStaticTable.h"
#include "comm/MainIndexCodeApi.h"
#include "comm/MarketType.h"
#include "comm/MarketValueTexts.h"
#include "comm/PinyinInitials.h"
#include "comm/ServerDataFiles.h"
#include "comm/ShippedPinyinTable.h"
#include "comm/ValueTextIndex.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoIndexApi.h"
#include "disk/install/ReceivedFiles.h"
#include "foundation/AppPath.h"
#include "foundation/BlockFolder.h"
#include "foundation/IniFile.h"
#include "platform/base/ByteWriter.h"
#include "sample/SampleFinanceReports.h"
#include "sample/SampleMarketTables.h"
#include "sample/SampleCalendar.h"
#include "sample/SampleModel.h"
#include "sample/SampleRandom.h"
#include "sample/SampleVocabulary.h"

namespace {

using Kind = SampleSecurity::Kind;

// The first shares' former names, the last share's two; 重 reads chong
// and zhong.
constexpr const char* kFormerNames[] = {"钢铁老厂", "重型机械厂", "长江电业局,城市信用社"};
constexpr char kFinanceFile[] = "curfinance.fin";
constexpr char kExRightsFile[] = "default.PWR";
constexpr char kHongKongStaticFile[] = "hkstatic.dat";
constexpr char kDualListingFile[] = "UniteAnalyseStock.ini";
constexpr char kAHPairFile[] = "HACompare.txt";
constexpr char kFuturesKindsFile[] = "FuturesCalc.ini";
// The value texts: a market's field section, the name column's title, the
// separator of a field's items and the mark a share under special
// treatment shows.
constexpr char kValueTextSection[] = "[INFO]\r\n";
constexpr char kNameField[] = "名称";
constexpr char kValueTextSeparator = '\x02';
constexpr char kWarningMark[] = "(警示)";
// The static file: a 16-byte head (magic, 8 bytes, entry count), 16-byte
// index entries (code, offset, length), then the records: a 40-byte note
// at 80, the board lot at 124, a warrant's strike price (double) at 128
// and from 144 the counts of related stocks, calls and puts, their codes
// from 152.
constexpr std::int32_t kHongKongStaticMagic = HkStaticTable::kMagic;
constexpr std::size_t kHongKongHeadSize = 16;
constexpr std::size_t kHongKongEntrySize = 16;
constexpr std::size_t kHongKongNoteAt = HkStaticTable::kNoteOffset;
constexpr std::size_t kHongKongNoteSize = HkStaticTable::kNoteLength;
constexpr std::size_t kHongKongStaticLotAt = HkStaticTable::kLotSizeOffset;
constexpr std::size_t kHongKongCountsAt = HkStaticTable::kRelatedCountsOffset;
constexpr std::size_t kHongKongCodesAt = HkStaticTable::kRelatedCodesOffset;
// Limits the stocks of the same industry in a stock's record; its calls and puts are not limited.
constexpr std::size_t kMostRelated = 12;
constexpr char kInfoProvider[] = "样本资讯";
// Used to build the keys and also handed to GetInfoFolder, so that the keys written and the keys
// looked up stay the same.
constexpr char kF10KeyFormat[] = "%sF10资讯路径";
constexpr char kInfoPathFile[] = "infopath.ini";
// The index and content templates of an F10 item and the content's kind.
constexpr char kF10PathValue[] = "f10\\$code.idx;%s;txt";
// The markets whose shares have F10 pages, and the names their keys begin with.
constexpr std::pair<WORD, const char*> kF10Markets[] = {{kMarketShanghai, "上证"}, {kMarketShenzhen, "深证"}};
// Separate salts give the finance figures and the quarterly reports their own random streams for
// the same security. Changing one changes the figures drawn from an unchanged seed.
constexpr std::uint64_t kFinanceSalt = 400;
constexpr std::uint64_t kFinanceReportsSalt = 401;
// A block table linked to a table of block indexes looks the block up by
// the first eight bytes of the chosen index's name.
constexpr std::size_t kLinkedBlockNameBytes = 8;

CString F10PathKey(const char* market) {
    CString key;
    key.Format(kF10KeyFormat, market);
    return key;
}

const char* CategoryName(SampleBlock::Category category) {
    switch (category) {
        case SampleBlock::Category::kIndustry: return "行业板块";
        case SampleBlock::Category::kRegion: return "地区板块";
        default: return "概念板块";
    }
}

bool IsShare(const SampleSecurity& security) { return security.kind == Kind::kShare; }

// Values of the finance record's slots by field id.
void SetField(FinanceRecord& record, int field, double value) {
    // Two runs of ids map to two runs of slots: kFieldTotalShares goes to slot 3 and the ids after
    // it to 4, 5 and on, while kFieldTotalAssets goes to 12 and its followers to 13 and on. The
    // comparison needs the asset ids to lie above the share ids.
    const int slot = field >= kFieldTotalAssets ? field - kFieldTotalAssets + 12 : field - kFieldTotalShares + 3;
    record.values[slot] = static_cast<float>(value);
}

// The figures behind a share's finance record and its F10 page.
struct ShareFigures {
    double price = 0;
    double totalShares = 0;
    double earnings = 0;   // per share
    double netAssets = 0;  // per share
    double assets = 0;     // in thousands
};

// Draws from its own copy of the generator, so the same seed and security give the same figures
// again. The order of the draws matters: moving or adding one changes the figures drawn after it.
ShareFigures FiguresOf(const SampleSecurity& security, const SampleQuote& closing, double unit, SampleRandom random) {
    ShareFigures figures;
    figures.price = closing.last / unit;
    figures.totalShares = security.totalShares;
    const double priceEarnings = random.Between(8, 60);
    // A share under special treatment shows a loss of 0.05 to 0.6 a share. For the others the
    // price and the drawn ratio fix the earnings: a price of 12 at a ratio of 24 gives 0.5.
    figures.earnings = security.specialTreatment ? -random.Between(0.05, 0.6) : figures.price / priceEarnings;
    figures.netAssets = figures.price / random.Between(0.8, 6);
    const double equity = figures.netAssets * figures.totalShares / 1000;
    // The multiple of equity is above 1 in both cases, which keeps the debt FinanceOf derives,
    // assets less equity, positive. Industry 0 gets the far higher multiple.
    figures.assets = equity * (security.industry == 0 ? random.Between(10, 16) : random.Between(1.5, 4));
    return figures;
}

// The shares a company has in the other markets, for its A share's record.
struct OtherListedShares {
    double b = 0;
    double h = 0;
};

// Per-share figures stay as they are while the company's amounts grow with the shares of the other
// markets: 100 million shares here and 50 million H shares make the total 150 million and the
// assets 1.5 times the figure passed in. The security's own total must not be zero, as it divides.
FinanceRecord FinanceOf(const SampleSecurity& security, const ShareFigures& figures, const OtherListedShares& other) {
    FinanceRecord record;
    record.SetHead(1);
    const double total = figures.totalShares + other.b + other.h;
    const double equity = figures.netAssets * total / 1000;
    const double profit = figures.earnings * total / 1000;
    // The company's assets back the shares of every market it is listed in.
    const double assets = figures.assets * total / figures.totalShares;
    const double debt = assets - equity;
    // A B share's record puts its own shares in the B field and 0 in the circulating A field; an A
    // share's record takes the B count from the dual listing.
    const bool bShare = SubMarketOf(security.code.marketType) == kSubMarketBShares;
    SetField(record, kFieldTotalShares, total / 10000);
    SetField(record, kFieldTotalShares + 1, total * 0.25 / 10000);
    SetField(record, kFieldTotalShares + 2, total * 0.1 / 10000);
    SetField(record, kFieldBShares, (bShare ? security.shares : other.b) / 10000);
    SetField(record, kFieldHShares, other.h / 10000);
    SetField(record, kFieldCirculatingAShares, bShare ? 0 : security.shares / 10000);
    // The position in this list decides the field: entry 0 is kFieldTotalAssets in slot 12, entry
    // 23, the earnings per share, lands in slot 35. Inserting or removing an entry moves all later
    // ones, and ReportsText reads these slots by number.
    const double values[] = {
        assets, assets * 0.5, assets * 0.3, assets * 0.03, assets * 0.05,
        debt * 0.4, debt * 0.6, equity * 0.3, equity * 0.3 * 1000 / total, equity,
        profit * 9, profit * 2.2, profit * 0.05, profit * 1.3, profit * 0.05,
        profit * 0.01, 0, 0, profit * 1.25, profit,
        profit, equity * 0.4, equity * 0.4 * 1000 / total, figures.earnings, figures.netAssets,
        figures.netAssets * 0.98, equity / assets * 100, figures.earnings / figures.netAssets * 100,
    };
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) SetField(record, kFieldTotalAssets + i, values[i]);
    // The first value, receivables, has no field of its own.
    record.values[1] = static_cast<float>(assets * 0.08);
    return record;
}

// The format must take exactly one double. Text beyond 63 characters is cut off.
std::string Number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A finance record's value of item n, in its file's units (shares in ten
// thousands, amounts in thousands).
double Item(const FinanceRecord& record, int item) { return record.values[item]; }

std::string ShareText(const FinanceRecord& record) {
    // Slot numbers as SetField lays them out. The record already holds ten thousands of shares, so
    // the values go out without conversion.
    constexpr std::pair<int, const char*> kLines[] = {{3, "总股本"},  {4, "国家股"}, {5, "发起人法人股"},
                                                      {6, "法人股"},  {7, "B股"},    {8, "H股"},
                                                      {9, "流通A股"}};
    std::string text;
    for (const auto& [item, name] : kLines) text += std::string(name) + ": " + Number("%.2f", Item(record, item)) + "万股\r\n";
    return text;
}

// The last reports, the latest first, a line each.
std::string ReportsText(const std::vector<SampleFinanceReports::Report>& reports) {
    constexpr std::size_t kShown = 8;
    std::string text = "报告期        每股收益  每股净资产  主营收入(万元)  净利润(万元)  净资产收益率\r\n";
    // Walks back from the end, so the reports must come in with the oldest first; after eight
    // lines the rest is left out.
    for (auto report = reports.rbegin(); report != reports.rend() && report - reports.rbegin() < static_cast<long>(kShown);
         ++report) {
        const FinanceRecord& values = report->values;
        // Amounts are stored in thousands and shown in ten thousands, hence the division by 10:
        // 125000 becomes 12500. The per-share values and the percentage are printed as stored.
        text += SampleCalendar::DateText(report->date) + "  " + Number("%8.3f", Item(values, 35)) + "  " + Number("%10.2f", Item(values, 36)) +
                "  " + Number("%14.0f", Item(values, 22) / 10) + "  " + Number("%12.0f", Item(values, 32) / 10) + "  " +
                Number("%11.2f", Item(values, 39)) + "%\r\n";
    }
    // The balance line comes from the latest report alone. With no reports the text is just the
    // heading.
    if (!reports.empty()) {
        const FinanceRecord& last = reports.back().values;
        text += "总资产: " + Number("%.0f", Item(last, 12) / 10) + "万元    股东权益: " + Number("%.0f", Item(last, 21) / 10) +
                "万元    股东权益比: " + Number("%.2f", Item(last, 38)) + "%\r\n";
    }
    return text;
}

// Amounts are held per share and shown per ten shares: a bonus of 0.3 and a dividend of 0.25 read
// as 3 shares and 2.50 yuan. A zero bonus is left out, while the dividend is printed even at 0.00.
std::string EventText(const SampleExRights& event) {
    std::string text = SampleCalendar::DateText(event.date) + "  每10股";
    if (event.bonus > 0) text += "送" + Number("%.0f", event.bonus * 10) + "股";
    return text + "派" + Number("%.2f", event.dividend * 10) + "元(含税)\r\n";
}

}  // namespace

bool SampleSideFiles::WritePinyinTable() {
    // As a server's: every character with all its readings.
    const CString file = GetAppPath(kPathSetting) + kPinyinTableFile;
    // The shipped letters go in first, then those of the sample's own vocabulary. The second call
    // stands before the &&, so it runs even when the first failed, and the table is reloaded in
    // either case.
    const bool shipped = AddPinyinLetters(file, PinyinLettersOf(ShippedPinyinTable()));
    const bool written = AddPinyinLetters(file, SampleVocabulary::PinyinLetters()) && shipped;
    LoadPinyinTable();
    return written;
}

// Rebuilds the record from the seed, the security number and the closing quote instead of storing
// it. WriteFinance and WriteInformation both call it, so they must be given the same quote to show
// the same figures.
FinanceRecord SampleSideFiles::RecordOf(std::size_t security, const SampleQuote& closing) const {
    const SampleUniverse& universe = model_.Universe();
    const SampleSecurity& spec = universe.Securities()[security];
    OtherListedShares other;
    for (const SampleDualListing& listing : universe.DualListings()) {
        // Only the A share of a listing takes on the other markets' shares; for a B share both
        // counts stay 0. A negative b means the company has no B share, while h is used as an
        // index without a test.
        if (static_cast<std::size_t>(listing.a) != security) continue;
        if (listing.b >= 0) other.b = universe.Securities()[static_cast<std::size_t>(listing.b)].totalShares;
        other.h = universe.Securities()[static_cast<std::size_t>(listing.h)].totalShares;
    }
    const SampleRandom random = SampleRandom(model_.Seed()).Fork(kFinanceSalt, security);
    return FinanceOf(spec, FiguresOf(spec, closing, universe.BoardOf(spec).priceUnit, random), other);
}

bool SampleSideFiles::WriteFinance(const std::vector<SampleQuote>& closing) const {
    const SampleUniverse& universe = model_.Universe();
    // Clears the records held from before, so that only this sample's shares are in the data when
    // the file is handled at the end.
    EmptyFinanceData();
    for (std::size_t i = 0; i < universe.Securities().size(); ++i) {
        const SampleSecurity& security = universe.Securities()[i];
        if (!IsShare(security)) continue;
        // The quotes are looked up by security number, so closing needs an entry for indexes and
        // other non-shares as well, although these get no record.
        AddFinanceRecord(security.code, RecordOf(i, closing[i]));
    }
    return LoadFinanceData(GetSettingsFilePath(kFinanceFile)) == 0;
}

std::vector<SampleFinanceReports::Report> SampleSideFiles::Reports(const FinanceRecord& record, std::size_t security) const {
    // Counts the calendar years touched, not full years: a first date of 20230601 and a last of
    // 20250310 give 3.
    const int years = model_.LastDate() / 10000 - model_.Dates().front() / 10000 + 1;
    return SampleFinanceReports::Quarters(record, model_.LastDate(), years,
                                          SampleRandom(model_.Seed()).Fork(kFinanceReportsSalt, security));
}

bool SampleSideFiles::WriteExRights(const std::vector<std::vector<SampleExRights>>& events) const {
    const SampleUniverse& universe = model_.Universe();
    EmptyExRightsData();
    for (std::size_t i = 0; i < universe.Securities().size(); ++i) {
        // Testing for an empty list first avoids creating an ex-rights entry for a security that
        // has no events.
        if (events[i].empty()) continue;
        ExRightsRecords* records = GetOrCreateExRights(&universe.Securities()[i].code);
        // Gives up before the file step, so a record that could not be created fails the whole
        // call.
        if (records == nullptr) return false;
        for (const SampleExRights& event : events[i]) {
            records->push_back(std::make_unique<ExRightsRecord>(MakeExRightsRecord(
                event.date, static_cast<float>(event.bonus), 0, 0, static_cast<float>(event.dividend))));
        }
    }
    return LoadExRightsData(GetSettingsFilePath(kExRightsFile)) == 0;
}

// Writes the same listings in two forms: numbered sections, counted from 0, with a type and a code
// for each letter, and plain lines of the A code and the H code. The second file is attempted even
// if the first fails.
bool SampleSideFiles::WriteDualListings() const {
    const SampleUniverse& universe = model_.Universe();
    std::string companies;
    std::string pairs;
    for (std::size_t n = 0; n < universe.DualListings().size(); ++n) {
        const SampleDualListing& listing = universe.DualListings()[n];
        companies += "[" + std::to_string(n) + "]\r\n";
        for (const auto& [letter, member] : {std::pair{"A", listing.a}, std::pair{"B", listing.b}, std::pair{"H", listing.h}}) {
            // A company without a share in a market gets no keys for that letter, rather than
            // empty ones.
            if (member < 0) continue;
            const StockCode& code = universe.Securities()[static_cast<std::size_t>(member)].code;
            companies += std::string(letter) + "-Type=" + std::to_string(code.marketType) + "\r\n";
            companies += std::string(letter) + "-Code=" + std::string(code.CodeView()) + "\r\n";
        }
        pairs += std::string(universe.Securities()[static_cast<std::size_t>(listing.a)].code.CodeView()) + "," +
                 std::string(universe.Securities()[static_cast<std::size_t>(listing.h)].code.CodeView()) + "\r\n";
    }
    const bool written = WriteReceivedFile(GetSettingsFilePath(kDualListingFile), companies);
    return WriteReceivedFile(GetSettingsFilePath(kAHPairFile), pairs) && written;
}

bool SampleSideFiles::WriteHongKongStatic() const {
    const SampleUniverse& universe = model_.Universe();
    std::vector<int> members;
    for (std::size_t i = 0; i < universe.Securities().size(); ++i) {
        if (universe.Securities()[i].kind == SampleSecurity::Kind::kHongKong) members.push_back(static_cast<int>(i));
    }
    std::vector<std::string> records;
    // The records are built before anything is put out, because the index ahead of them needs
    // their lengths. They stand in the order of members, and the loops below rely on record k
    // belonging to members[k].
    for (int member : members) records.push_back(HongKongStaticRecord(member, members));
    plat::ByteWriter out;
    out.I32(kHongKongStaticMagic);
    out.Zeros(8);
    out.I32(static_cast<std::int32_t>(records.size()));
    // Offsets count from the start of the file, so the first record follows the head and the whole
    // index: three records put it at 16 + 3 * 16 = 64, and if it is 200 bytes long the next starts
    // at 264.
    std::size_t offset = kHongKongHeadSize + kHongKongEntrySize * records.size();
    for (std::size_t k = 0; k < records.size(); ++k) {
        out.Bytes(&universe.Securities()[members[k]].code, sizeof(StockCode));
        out.I32(static_cast<std::int32_t>(offset));
        out.I32(static_cast<std::int32_t>(records[k].size()));
        offset += records[k].size();
    }
    for (const std::string& record : records) out.Bytes(record);
    return WriteReceivedFile(GetSettingsFilePath(kHongKongStaticFile), out.Take());
}

bool SampleSideFiles::WriteValueTexts() const {
    // Items "code=text" by market key.
    std::map<std::string, std::string> markets;
    for (const SampleSecurity& security : model_.Universe().Securities()) {
        if (!security.specialTreatment) continue;
        // The entry comes into being with its market's first marked share, so a market in the map
        // has at least one item and no file is written with an empty list.
        std::string& items = markets[GetValueTextMarketKey(security.code.marketType).str()];
        if (!items.empty()) items += kValueTextSeparator;
        items += std::string(security.code.CodeView()) + "=" + security.name + kWarningMark;
    }
    // No such share: no list, as a server with no texts sends none.
    if (markets.empty()) return true;
    // Each market's file is the one an empty value names.
    std::string index = "[" + std::string(ValueTextIndex::kSection) + "]\r\n";
    bool written = true;
    for (const auto& [key, items] : markets) {
        index += key + "=\r\n";
        const std::string text = kValueTextSection + std::string(kNameField) + "=" + items + "\r\n";
        // The write stands before the && so that one market's failure does not keep the others
        // from being written; the index below is also written regardless.
        written = WriteReceivedFile(GetSettingsFilePath(ValueTextIndex::DefaultFile(key.c_str())), text) && written;
    }
    return WriteReceivedFile(GetSettingsFilePath(ValueTextIndex::kFileName), index) && written;
}

// Packs one security's record at fixed offsets, with the related codes at the end, so the length
// varies with the number of codes. An underlying code that is not empty is what makes a security a
// warrant. Since members is walked in order, the codes come out in that order too.
std::string SampleSideFiles::HongKongStaticRecord(int member, const std::vector<int>& members) const {
    const SampleUniverse& universe = model_.Universe();
    const SampleSecurity& security = universe.Securities()[member];
    const bool warrant = !(security.underlying == StockCode{});
    // A stock lists the stocks of its industry and its warrants; a warrant
    // its stock and the stock's warrants.
    const StockCode& stock = warrant ? security.underlying : security.code;
    std::vector<const StockCode*> related;
    std::vector<const StockCode*> calls;
    std::vector<const StockCode*> puts;
    std::string note;
    for (int other : members) {
        const SampleSecurity& peer = universe.Securities()[other];
        // The note is the stock's name with the warrant's kind. It stays empty if the stock is not
        // among the members.
        if (warrant && peer.code == stock) note = peer.name + (security.put ? " 认沽证" : " 认购证");
        // Tested first, so a warrant on this stock goes to the calls or puts and never to the
        // related stocks. In a warrant's own record the warrant itself is among them, as its
        // underlying matches too.
        if (peer.underlying == stock) {
            (peer.put ? puts : calls).push_back(&peer.code);
        } else if (warrant ? peer.code == stock
                           : other != member && peer.underlying == StockCode{} && peer.industry == security.industry &&
                                 related.size() < kMostRelated) {
            related.push_back(&peer.code);
        }
    }
    // A negative industry stands for none and leaves the note empty; testing it also keeps it from
    // being used as an index.
    if (!warrant && security.industry >= 0) note = SampleVocabulary::Industries()[security.industry].block.text;
    plat::ByteWriter out;
    out.Zeros(kHongKongNoteAt);
    out.FixedString(note.c_str(), kHongKongNoteSize);
    // Each gap is filled up to the next fixed offset from the bytes already out. The fields must
    // therefore be written in rising offset order: the subtraction is unsigned and would wrap to a
    // huge count if a field ran past the next offset.
    out.Zeros(kHongKongStaticLotAt - out.Size());
    out.I32(universe.BoardOf(security).lot);
    out.F64(security.strike);
    out.Zeros(kHongKongCountsAt - out.Size());
    // The counts say where one list ends and the next begins in the joined codes, so this loop and
    // the one below must name the lists in the same order. With counts of 2, 1 and 1, the third
    // code is a call and the fourth a put.
    for (const auto* list : {&related, &calls, &puts}) out.I16(static_cast<std::int16_t>(list->size()));
    out.Zeros(kHongKongCodesAt - out.Size());
    for (const auto* list : {&related, &calls, &puts}) {
        for (const StockCode* code : *list) out.Bytes(code, sizeof(StockCode));
    }
    return out.Take();
}

bool SampleSideFiles::WriteBlockFile(const CString& name, const std::vector<int>& members) const {
    std::vector<const CStockInfo*> stocks;
    for (int member : members) stocks.push_back(tables_.Stock(member));
    // Any result other than Appended counts as a failure.
    return AppendBlockCodes(GetBlockStockFilePath(name), stocks, true) == BlockAppendResult::Appended;
}

bool SampleSideFiles::WriteBlocks() const {
    const SampleUniverse& universe = model_.Universe();
    // Indexed by the category's enum value, so the categories must be 0, 1 and 2. A fourth would
    // need a larger array, a higher bound in the loop below and a name in CategoryName.
    std::vector<std::pair<CString, CString>> categories[3];
    bool written = true;
    for (const SampleBlock& block : universe.Blocks()) {
        const CString name = block.name.c_str();
        written = WriteBlockFile(name, block.members) && written;
        categories[static_cast<int>(block.category)].emplace_back(name, CString());
        if (block.index >= 0) {
            // Also under the name its index leads to: the start of the
            // index's name.
            const SampleSecurity& entry = universe.Securities()[universe.Indexes()[block.index].security];
            const CString linked = entry.name.substr(0, kLinkedBlockNameBytes).c_str();
            // A block whose name already equals the shortened index name has its file, and is not
            // written to it a second time. The cut counts bytes, not characters.
            if (linked != name) written = WriteBlockFile(linked, block.members) && written;
        }
    }
    const CString definitions = GetBlockFolderFile(kSystemBlockDefinitions);
    for (int c = 0; c < 3; ++c) {
        // A category without blocks gets no section in the definitions file.
        if (categories[c].empty()) continue;
        written = IniWriteSectionValues(CategoryName(static_cast<SampleBlock::Category>(c)), categories[c], definitions) &&
                  written;
    }
    return WriteBlockFile(kSelfBlockName, universe.SelfSelected()) && written;
}

bool SampleSideFiles::WriteFormerNames() const {
    std::vector<std::pair<CString, CString>> names;
    for (const SampleSecurity& security : model_.Universe().Securities()) {
        // The size of the list is both the number of shares handled and the place of the next
        // former name, so the first share takes the first name and so on. With fewer shares than
        // names the remaining names go unused.
        if (names.size() == std::size(kFormerNames)) break;
        if (IsShare(security)) names.emplace_back(security.code.GetCode(), kFormerNames[names.size()]);
    }
    return IniWriteSectionValues(kShareFormerNames, names, GetAppPath(kPathSetting) + kFormerNameFile);
}

bool SampleSideFiles::WriteFuturesKinds() const {
    std::vector<std::pair<CString, CString>> kinds;
    for (const SampleCommodity& commodity : SampleVocabulary::Commodities()) {
        // Looks for at least one future whose code begins with the commodity's code, so that no
        // terms are listed for a commodity the universe does not trade.
        const bool traded = std::any_of(model_.Universe().Securities().begin(), model_.Universe().Securities().end(),
                                        [&commodity](const SampleSecurity& security) {
                                            return security.kind == Kind::kFutures &&
                                                   security.code.CodeView().starts_with(commodity.code);
                                        });
        if (!traded) continue;
        // "margin%;fee;units per lot;fee kind;T+0 fee;T+0 fee kind", kind 1 a lot, 0 per thousand.
        const std::string fee = Number("%g", commodity.fee) + ";" + (commodity.feePerLot ? "1" : "0");
        // The T+0 fee and its kind repeat the ordinary ones: a margin of 8, a fee of 3 a lot and
        // 10 units give "8;3;10;1;3;1".
        const std::string terms = Number("%g", commodity.margin) + ";" + Number("%g", commodity.fee) + ";" +
                                  std::to_string(commodity.units) + ";" + (commodity.feePerLot ? "1" : "0") + ";" + fee;
        kinds.emplace_back(commodity.name.text, terms.c_str());
    }
    return IniWriteSectionValues("futures", kinds, GetAppPath(kPathSetting) + kFuturesKindsFile);
}

// Returns as text the same keys and values that WriteInformationPaths puts into the ini file,
// under a section name of its own. A change to the markets or the key format reaches both, as they
// share the constants.
std::string SampleSideFiles::InformationPathsSection() {
    std::string text = std::string("[资讯路径-") + kInfoProvider + "]\r\n";
    for (const auto& entry : kF10Markets) text += (F10PathKey(entry.second) + "=" + kF10PathValue + "\r\n").str();
    return text;
}

bool SampleSideFiles::WriteInformationPaths() const {
    const CString pathFile = GetAppPath(kPathSetting) + kInfoPathFile;
    const InfoPathFields fields{kF10KeyFormat, kInfoProvider, CString(), kInfoPathFile};
    bool written = true;
    for (const auto& [market, name] : kF10Markets) {
        // The path is stored before GetInfoFolder is called, whose fields name the same file,
        // provider and key format.
        written = IniWriteString(kInfoProvider, F10PathKey(name), kF10PathValue, pathFile) && written;
        StockCode code;
        code.marketType = market;
        CString folder;
        // A code with nothing but its market set is enough here. The folder found is not used
        // further; what counts is that the lookup succeeds for the market.
        written = GetInfoFolder(&code, fields, folder) && written;
    }
    // The sample server's real-time commentary comes from source 1.
    return IniWriteString("实时解盘-263", "1", "盘中解盘", GetAppPath(kPathSetting) + "serversetting.ini") && written;
}

// Indexes go to their own page, and kinds other than shares return true with nothing written, so a
// caller can pass any security number. The events are those of this one security, oldest first, as
// the page lists them from the end.
bool SampleSideFiles::WriteInformation(int security, const SampleQuote& closing,
                                       const std::vector<SampleExRights>& events) const {
    const SampleUniverse& universe = model_.Universe();
    const SampleSecurity& spec = universe.Securities()[security];
    if (spec.kind == Kind::kIndex) return WriteIndexInformation(spec);
    if (!IsShare(spec)) return true;
    const auto& industries = SampleVocabulary::Industries();
    const auto& regions = SampleVocabulary::Regions();
    const std::size_t i = static_cast<std::size_t>(security);
    const std::string code(spec.code.CodeView());
    const FinanceRecord finance = RecordOf(i, closing);
    const std::vector<SampleFinanceReports::Report> reports = Reports(finance, i);
    // A share listed during the sample shows that day. For the others a date before the sample is
    // made up from the security number: number 14 with a first year of 2020 gives 2020 - 1 - 2 =
    // 2017, month 3, day 15. Days stop at 28, so the date exists in any month.
    const int listed = spec.listedFrom > 0 ? model_.Dates()[spec.listedFrom]
                                           : (model_.Dates().front() / 10000 - 1 - static_cast<int>(i % 12)) * 10000 +
                                                 (1 + static_cast<int>(i % 12)) * 100 + 1 + static_cast<int>(i % 28);
    std::string concepts;
    for (std::size_t c = 0; c < SampleVocabulary::Concepts().size(); ++c) {
        // Bit c of the mask stands for entry c of Concepts(), so that list can have at most 32
        // entries and its order must match the bits. The separator goes in front of all names but
        // the first.
        if (spec.concepts & (1u << c)) concepts += std::string(concepts.empty() ? "" : "、") + SampleVocabulary::Concepts()[c].text;
    }
    // Used as an index without a test, as is the region below: a share must have both set.
    const std::string industry = industries[spec.industry].block.text;
    std::string dividends;
    for (auto event = events.rbegin(); event != events.rend(); ++event) dividends += EventText(*event);
    const std::vector<F10Section> sections = {
        {"公司概况", "证券代码: " + code + "    证券简称: " + spec.name + "\r\n所属行业: " + industry +
                         "    所属地区: " + std::string(regions[spec.region].text, 4) +
                         "\r\n概念板块: " + (concepts.empty() ? "无" : concepts) + "\r\n上市日期: " + SampleCalendar::DateText(listed) +
                         "\r\n主营业务: " + industry + "相关产品与服务的研发、生产和销售。\r\n说明: 本资料属样本行情, 公司与数据均为虚构。\r\n"},
        {"股本结构", ShareText(finance)},
        {"财务摘要", ReportsText(reports)},
        {"分红送配", dividends.empty() ? "暂无分红送配记录。\r\n" : dividends},
    };
    // The reports are written only once the page has succeeded; a failed page ends the call there.
    return WriteF10Page(spec.code, code, sections) && SampleFinanceReports::Write(spec.code, reports);
}

bool SampleSideFiles::WriteIndexInformation(const SampleSecurity& spec) const {
    // The information servers file the main indexes under their exchange
    // codes; the other indexes have no F10 page.
    StockCode filed;
    // An index without a mapping is a normal case and counts as success.
    if (!MapIndexCode(&spec.code, &filed)) return true;
    const std::string code(filed.CodeView());
    const std::vector<F10Section> sections = {
        {"指数简介", "指数代码: " + code + "    指数简称: " + spec.name + "\r\n基日: " +
                         SampleCalendar::DateText(model_.Dates().front()) +
                         "\r\n说明: 本资料属样本行情, 指数与数据均为虚构。\r\n"},
    };
    // The page's files are named after the mapped code, while the folder is found by the index's
    // own code.
    return WriteF10Page(spec.code, code, sections);
}

// Joins the sections into one text file and describes them in an index file, so that a reader can
// take a section out by its byte range. Both files bear the code as their name, which fits the
// $code.idx template in kF10PathValue.
bool SampleSideFiles::WriteF10Page(const StockCode& market, const std::string& code,
                                   const std::vector<F10Section>& sections) const {
    std::string content;
    std::vector<InfoIndexRecord> records;
    for (const F10Section& section : sections) {
        const std::string text = "【" + section.title + "】\r\n" + section.text;
        InfoIndexRecord record;
        record.SetTitle(section.title);
        record.SetFileName(code + ".txt");
        record.SetDateTime(model_.LastDate(), 0);
        // Must be set before the text is appended, as the content's size so far is the section's
        // start. Texts of 120 and 80 bytes get the ranges 0 with 120 and 120 with 80. The length
        // includes the title line.
        record.SetContentRange(static_cast<DWORD>(content.size()), static_cast<DWORD>(text.size()));
        records.push_back(record);
        content += text;
    }
    CString folder;
    const InfoPathFields fields{kF10KeyFormat, kInfoProvider, CString(), kInfoPathFile};
    // Without a folder neither file is attempted.
    if (!GetInfoFolder(&market, fields, folder)) return false;
    const bool index = WriteReceivedFile(folder + (code + ".idx").c_str(), EncodeInfoIndexFile(records));
    // The text file is written even when the index failed, but the page counts as written only if
    // both were.
    return WriteReceivedFile(folder + (code + ".txt").c_str(), content) && index;
}
