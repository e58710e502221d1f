/*
 * Replaces the in-memory finance or ex-rights table with the records of a received file.
 * InstallFinanceOrExRights picks the parser by name; the parser checks the data first, then
 * empties the table, fills it and calls the table's load function with a path in the settings
 * folder. The date is stamped only after the parser reports success.
 */
#include "disk/install/FinanceInstall.h"

#include <set>
#include <string>
#include <string_view>

#include "comm/ExRightsData.h"
#include "comm/FinanceData.h"
#include "comm/ServerDataFiles.h"
#include "comm/StockCode.h"
#include "disk/files/ExRightsGroups.h"
#include "disk/install/ReceivedFiles.h"
#include "platform/base/ByteReader.h"

namespace financeinstall {

constexpr const char kFinanceFile[] = "curfinance.fin";
constexpr const char kExRightsFile[] = "exright.dat";
constexpr std::size_t kFinanceHeadSize = 16;
// Must equal the code, the gap and the values read for a record: InstallFinance walks by its reads
// and uses this size just for the length check.
constexpr std::size_t kFinanceRecordSize = 168;
constexpr std::size_t kFinanceCodeGap = 4;

void LogMalformed(const CString& name) {
    LogInstallError(__LINE__, "文件格式错误:" + name);
}

bool InstallExRights(const BYTE* data, int length) {
    const auto groups =
        ReadExRightsGroups(plat::ByteReader(std::string_view(reinterpret_cast<const char*>(data), length)),
                           ExRightsDates::Packed);
    if (!groups) return false;
    EmptyExRightsData();
    std::set<std::string> taken;
    for (const ExRightsGroup& group : *groups) {
        // A code met twice keeps its first list.
        if (!taken.insert(std::string(group.code.CodeView())).second) continue;
        ExRightsRecords* records = GetOrCreateExRights(&group.code);
        for (const ExRightsRecord& record : group.records) records->push_back(std::make_unique<ExRightsRecord>(record));
    }
    LoadExRightsData(GetSettingsFilePath("default.PWR"));
    return true;
}

bool InstallFinance(const BYTE* data, int length) {
    const auto size = static_cast<std::size_t>(length);
    // Two records make 16 + 2 * 168 = 352 bytes; a file of 353 is refused. The head alone passes
    // and adds no records to the emptied table.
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
        // values[0] is not in the file, so reading starts at 1.
        for (int value = 1; value < kFinanceValueCount; ++value) record.values[value] = in.F32();
        AddFinanceRecord(code, record);
    }
    LoadFinanceData(GetSettingsFilePath(kFinanceFile));
    return true;
}

}  // namespace financeinstall

bool IsFinanceOrExRightsFile(const CString& name) {
    return name.CompareNoCase(financeinstall::kFinanceFile) == 0 ||
           name.CompareNoCase(financeinstall::kExRightsFile) == 0;
}

void InstallFinanceOrExRights(const BYTE* data, int length, const CString& name) {
    // Any name but the finance one is read as ex-rights, so the caller has to ask
    // IsFinanceOrExRightsFile first.
    const bool finance = name.CompareNoCase(financeinstall::kFinanceFile) == 0;
    const bool installed = finance ? financeinstall::InstallFinance(data, length)
                                   : financeinstall::InstallExRights(data, length);
    if (!installed) {
        financeinstall::LogMalformed(name);
        return;
    }
    // The constant is stamped, not the received name, whose case may differ.
    StampWithMarketDate(finance ? financeinstall::kFinanceFile : financeinstall::kExRightsFile);
}
