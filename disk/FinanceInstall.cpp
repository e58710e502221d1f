/*
 * Installs a received finance or ex-rights file into the in-memory tables. The file name picks the
 * parser, and each parser checks the whole layout before it empties its table, so a malformed file
 * is only logged and the old data stays. Once the received records are in, the matching file of
 * the settings folder is loaded as well. A successful install then records the trade date of one
 * market in the ini file.
 */
#include "disk/FinanceInstall.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "comm/ExRightsData.h"
#include "comm/FinanceData.h"
#include "comm/MarketTables.h"
#include "comm/ServerDataFiles.h"
#include "comm/StockCode.h"
#include "disk/ReceivedFiles.h"
#include "foundation/IniFile.h"
#include "platform/base/ByteReader.h"

namespace financeinstall {

constexpr const char kFinanceFile[] = "curfinance.fin";
constexpr const char kExRightsFile[] = "exright.dat";
constexpr std::size_t kFinanceHeadSize = 16;
constexpr std::size_t kFinanceRecordSize = 168;
constexpr std::size_t kFinanceCodeGap = 4;
constexpr std::size_t kGroupHeadSize = 16;
constexpr std::size_t kExRightsEntrySize = 20;
// It stands where a packed date or a group head would start. Unpacked as a date it would have
// month 15, so it cannot be mistaken for a real one.
constexpr std::int32_t kEndMark = -1;
constexpr WORD kStampMarket = 0x1100;

struct ExRightsEntry {
    std::int32_t date;
    float bonus;
    float rights;
    float rightsPrice;
    float dividend;
};

struct ExRightsGroup {
    StockCode code;
    std::vector<ExRightsEntry> entries;
};

void LogMalformed(const CString& name) {
    LogInstallError(__LINE__, "文件格式错误:" + name);
}

// yyyymmdd of a date packed as year in bits 20-31, month in 16-19 and day in 11-15.
std::int32_t UnpackDate(std::uint32_t packed) {
    // The low 11 bits are ignored. Year 2024, month 5 and day 17 give 20240000 + 500 + 17 =
    // 20240517.
    return static_cast<std::int32_t>((packed >> 20) * 10000 + ((packed >> 16) & 0xF) * 100 + ((packed >> 11) & 0x1F));
}

// The reader is taken by value, so this only peeks and the caller's position stays. With fewer
// than 4 bytes left there is no mark, and the caller's size checks then decide.
bool AtEndMark(plat::ByteReader in) { return in.Has(4) && in.I32() == kEndMark; }

// The groups up to the end mark (or the end of the data after a whole
// group); nullopt when a group or an entry is cut short.
std::optional<std::vector<ExRightsGroup>> ReadExRightsGroups(plat::ByteReader in) {
    std::vector<ExRightsGroup> groups;
    // Empty data or a mark at the very start gives zero groups. That counts as well formed, so the
    // install goes on and empties the table.
    while (in.Remaining() > 0 && !AtEndMark(in)) {
        if (!in.Has(kGroupHeadSize)) return std::nullopt;
        ExRightsGroup group;
        in.Bytes(&group.code, sizeof group.code);
        in.Skip(kGroupHeadSize - sizeof group.code);
        while (!AtEndMark(in)) {
            // Each group needs its own closing mark: data that ends after a whole entry fails here
            // too.
            if (!in.Has(kExRightsEntrySize)) return std::nullopt;
            const std::int32_t date = UnpackDate(in.U32());
            const float bonus = in.F32();
            const float rights = in.F32();
            const float rightsPrice = in.F32();
            group.entries.push_back({date, bonus, rights, rightsPrice, in.F32()});
        }
        in.Skip(4);
        groups.push_back(std::move(group));
    }
    return groups;
}

bool InstallExRights(const BYTE* data, int length) {
    const auto groups =
        ReadExRightsGroups(plat::ByteReader(std::string_view(reinterpret_cast<const char*>(data), length)));
    if (!groups) return false;
    EmptyExRightsData();
    std::set<std::string> taken;
    for (const ExRightsGroup& group : *groups) {
        // A code met twice keeps its first list.
        if (!taken.insert(std::string(group.code.CodeView())).second) continue;
        ExRightsRecords* records = GetOrCreateExRights(&group.code);
        for (const ExRightsEntry& entry : group.entries) {
            records->push_back(std::make_unique<ExRightsRecord>(
                MakeExRightsRecord(entry.date, entry.bonus, entry.rights, entry.rightsPrice, entry.dividend)));
        }
    }
    // This has to follow EmptyExRightsData, which would otherwise discard what it loads.
    LoadExRightsData(GetSettingsFilePath("default.PWR"));
    return true;
}

bool InstallFinance(const BYTE* data, int length) {
    const auto size = static_cast<std::size_t>(length);
    // Only a head plus whole records passes: 352 = 16 + 2 * 168 does, 360 leaves 8 bytes over and
    // is refused. A head alone passes with no records.
    if (size < kFinanceHeadSize || (size - kFinanceHeadSize) % kFinanceRecordSize != 0) return false;
    plat::ByteReader in(std::string_view(reinterpret_cast<const char*>(data), size));
    in.Skip(kFinanceHeadSize);
    EmptyFinanceData();
    while (in.Remaining() > 0) {
        StockCode code;
        in.Bytes(&code, sizeof code);
        in.Skip(kFinanceCodeGap);
        FinanceRecord record;
        record.SetHead(1);
        // Index 0 is not read from the file. After the 8-byte code and the gap, the loop must use
        // up the remaining 156 bytes, or the next record would be read from the wrong place.
        for (int value = 1; value < kFinanceValueCount; ++value) record.values[value] = in.F32();
        AddFinanceRecord(code, record);
    }
    LoadFinanceData(GetSettingsFilePath(kFinanceFile));
    return true;
}

void StampTradeDate(const CString& name) {
    // Held to the end of the method, as the table pointer is used until the date is written.
    const MarketTableLock lock = LockMarketTables();
    const CMarketTable* table = GetMarketTable(kStampMarket);
    // Without a table or a trade date the ini entry keeps its earlier value.
    if (table == nullptr || table->marketImage.header.tradeDate == 0) return;
    IniWriteInt("LastUpdated", name, table->marketImage.header.tradeDate, GetSettingsFilePath("JolenStar.ini"));
}

}  // namespace financeinstall

bool IsFinanceOrExRightsFile(const CString& name) {
    return name.CompareNoCase(financeinstall::kFinanceFile) == 0 ||
           name.CompareNoCase(financeinstall::kExRightsFile) == 0;
}

// Any name other than the finance file's goes to the ex-rights parser, so callers check with
// IsFinanceOrExRightsFile first.
void InstallFinanceOrExRights(const BYTE* data, int length, const CString& name) {
    const bool finance = name.CompareNoCase(financeinstall::kFinanceFile) == 0;
    const bool installed = finance ? financeinstall::InstallFinance(data, length)
                                   : financeinstall::InstallExRights(data, length);
    if (!installed) {
        financeinstall::LogMalformed(name);
        return;
    }
    // The constant is passed instead of the received name, so the ini key is spelled the same
    // whatever the case of that name.
    financeinstall::StampTradeDate(finance ? financeinstall::kFinanceFile : financeinstall::kExRightsFile);
}
