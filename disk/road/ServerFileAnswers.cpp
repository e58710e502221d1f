/*
 * Turns server answers into files on disk and entries of the finance and ex-rights tables. Each
 * handler takes a PacketReader and checks the claimed length or record count against the answer
 * before it touches a file or a table; DataAt does this for blocks of bytes, and
 * LogMalformedAnswer reports a misfit. Names sent by the server go through BareName before they
 * join a folder path, and an empty result ends the handler. Where a handler unpacks or stamps a
 * saved file, it does so only once the save has succeeded. Nothing is kept here between answers:
 * the results live in the files, the tables and the stamps.
 */
#include "disk/road/ServerFileAnswers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "comm/BlockQuoteTable.h"
#include "comm/ExRightsData.h"
#include "comm/FinanceData.h"
#include "comm/InfoPacketLayout.h"
#include "comm/PacketLayouts.h"
#include "comm/RequestHeader.h"
#include "comm/SelectionPacket.h"
#include "comm/ServerFilePacket.h"
#include "comm/ServerDataFiles.h"
#include "comm/StockCode.h"
#include "disk/files/ExRightsGroups.h"
#include "disk/jobs/ImportSources.h"
#include "disk/info/InfoFolders.h"
#include "disk/install/ReceivedFiles.h"
#include "disk/files/UnpackToFolder.h"
#include "foundation/AppPath.h"
#include "foundation/BlockFolder.h"
#include "foundation/RunLog.h"
#include "platform/base/ByteReader.h"
#include "platform/sys/FileApi.h"

namespace serverfileanswers {


constexpr std::size_t kBlockNameOffset = kAfterCodeAt;
constexpr std::size_t kBlockNameSize = selectionpacket::kNameBytes;
constexpr std::size_t kBlockLengthOffset = selectionpacket::kBlockLengthAt;
// The data starts right behind its own 4-byte length field, so moving the length moves the data
// with it.
constexpr std::size_t kBlockDataOffset = kBlockLengthOffset + sizeof(std::uint32_t);

constexpr std::size_t kExternNameOffset = serverfilelayout::kNameAt;
constexpr std::size_t kExternNameSize = serverfilelayout::kNameSize;
constexpr std::size_t kExternLengthOffset = serverfilelayout::kLengthAt;
constexpr std::size_t kExternDataOffset = serverfilelayout::kDataAt;
// The answer's head that the split container carries, and where in it a
// longer data's text goes.
constexpr std::size_t kExternHeadSize = serverfilelayout::kContainerHeadSize;
// A longer data's text can fill the head from here to its end: 285 - 32 = 253 bytes at most.
constexpr std::size_t kExternHeadText = 32;
constexpr std::size_t kExternTextData = 256;

constexpr std::size_t kFinanceRecordsOffset = kPayloadAt;
// A stock's code, then its finance report.
constexpr std::size_t kFinanceRecordSize = sizeof(StockCode) + sizeof(FinanceReportRecord);
constexpr std::size_t kFinanceValuesOffset = sizeof(StockCode) + offsetof(FinanceReportRecord, values);
constexpr std::size_t kExRightsLengthOffset = kWideCountAt;
constexpr std::size_t kExRightsOffset = kPayloadAt;

// These names are the keys of the stamps. The finance name is also a file in the settings folder
// and "sysblock" the name its data is saved under, while the ex-rights table uses "default.PWR" as
// its file.
constexpr char kFinanceFile[] = "curfinance.fin";
constexpr char kExRightsFile[] = "exright.dat";
constexpr char kSystemBlocks[] = "sysblock";

// The data of size length at offset; nullopt (logged) when it lies outside.
std::optional<std::string_view> DataAt(const PacketReader& answer, std::size_t offset, std::int64_t length) {
    // The 64-bit length takes both the signed and the unsigned 32-bit fields of the answers
    // without wrapping. A negative one must be turned away before the cast, which would make it a
    // huge size.
    if (length < 0 || !answer.Holds(offset, static_cast<std::size_t>(length))) {
        LogMalformedAnswer(answer.Type(), answer.Length());
        return std::nullopt;
    }
    return answer.Bytes(offset, static_cast<std::size_t>(length));
}

// A server's name for a file as a bare name; empty (logged) when nothing
// of it can name a file.
CString BareName(std::string_view name) {
    CString bare = InfoFileName(CString(name));
    if (bare.IsEmpty()) LogInstallError(__LINE__, "文件名错误:" + CString(name));
    return bare;
}

// The split container of an external program's data.
std::string SplitContainer(const PacketReader& answer, std::string_view data) {
    std::string head(answer.Bytes(0, kExternHeadSize));
    // Keeps the head at its full size, padded with zeros, should the answer give fewer bytes: with
    // empty data it ends at 284, one short of 285. The parts behind the head would otherwise
    // shift.
    head.resize(kExternHeadSize, '\0');
    std::string block = head;
    if (data.size() > kExternTextData) {
        // The text ends at the first zero byte or after 253 bytes, whichever comes first; without
        // a zero byte find gives npos and the minimum picks 253.
        const std::string_view text = data.substr(0, std::min(data.find('\0'), kExternHeadSize - kExternHeadText));
        // Clears the rest of the head first, so that no bytes of the answer remain behind a short
        // text.
        std::fill(block.begin() + kExternHeadText, block.end(), '\0');
        std::copy(text.begin(), text.end(), block.begin() + kExternHeadText);
    }
    // An odd byte goes to the second half: 7 bytes split into 3 and 4. Data of one byte leaves the
    // first half empty, with a length of 0.
    const std::uint32_t first = static_cast<std::uint32_t>(data.size() / 2);
    const std::uint32_t second = static_cast<std::uint32_t>(data.size()) - first;
    std::string container;
    container.append(reinterpret_cast<const char*>(&first), sizeof first);
    container.append(data.substr(0, first));
    container.append(block);
    container.append(reinterpret_cast<const char*>(&second), sizeof second);
    container.append(data.substr(first));
    // The unchanged head, not the block with the text written into it.
    container.append(head);
    return container;
}

}  // namespace serverfileanswers

void LogMalformedAnswer(WORD type, std::size_t length) {
    CString line;
    // The casts match the arguments to %X and %d; a size_t passed through the variable arguments
    // would not fit %d on a 64-bit build.
    line.Format("应答包长度错误:类型%04X,长度%d", static_cast<unsigned>(type), static_cast<int>(length));
    WriteRunLog(line);
}

std::optional<std::string_view> FileDataOf(const PacketReader& answer) {
    return serverfileanswers::DataAt(answer, infolayout::kAnswerData,
                                     answer.Get<std::uint32_t>(infolayout::kAnswerDataLength));
}

CString SaveBlockAnswer(const PacketReader& answer) {
    namespace sfa = serverfileanswers;
    // This check also covers the name, which lies in front of the length and the data.
    const auto data = sfa::DataAt(answer, sfa::kBlockDataOffset, answer.Get<std::uint32_t>(sfa::kBlockLengthOffset));
    if (!data) return CString();
    const CString name = sfa::BareName(answer.TextAt(sfa::kBlockNameOffset, sfa::kBlockNameSize));
    if (name.IsEmpty()) return CString();
    CString path;
    path.Format("%s%s.BLK", GetBlockFolder().GetString(), name.GetString());
    // The name goes back only after a successful write, so the caller can take a non-empty result
    // as a stored block file.
    return WriteReceivedFile(path, *data) ? name : CString();
}

void SaveExternFileAnswer(const PacketReader& answer, const std::function<void(const CString&)>& importFormula) {
    namespace sfa = serverfileanswers;
    const auto data = sfa::DataAt(answer, sfa::kExternDataOffset, answer.Get<std::int32_t>(sfa::kExternLengthOffset));
    if (!data) return;
    const CString name = sfa::BareName(answer.TextAt(sfa::kExternNameOffset, sfa::kExternNameSize));
    if (name.IsEmpty()) return;
    const CString path = GetAppPath(kPathExternDll) + name;
    if (!HasExtension(name, "fun")) {
        WriteReceivedFile(path, sfa::SplitContainer(answer, *data));
        return;
    }
    // A formula file is only a carrier for the import: importFormula must have finished with it
    // when it returns, because the file is deleted right after. If the write fails, nothing is
    // imported.
    if (!WriteReceivedFile(path, *data)) return;
    importFormula(path);
    DeleteFile(path);
}

void UpdateFinanceRecords(const PacketReader& answer) {
    namespace sfa = serverfileanswers;
    const int count = answer.Count();
    // All records are checked before the first one is applied, so an answer that is too short
    // cannot leave the table half updated.
    if (!answer.HoldsEntries(sfa::kFinanceRecordsOffset, count, sfa::kFinanceRecordSize)) {
        LogMalformedAnswer(answer.Type(), answer.Length());
        return;
    }
    for (int i = 0; i < count; ++i) {
        const std::size_t offset = sfa::kFinanceRecordsOffset + static_cast<std::size_t>(i) * sfa::kFinanceRecordSize;
        const StockCode code = answer.CodeAt(offset);
        FinanceRecord values;
        values.SetHead(answer.Get<std::int32_t>(offset + sizeof(StockCode)));
        for (int value = 1; value < kFinanceValueCount; ++value) {
            // Slot 0 belongs to the head set above, so the packet's floats fill the slots from 1:
            // the first float goes to values[1], the second to values[2].
            values.values[value] = answer.Get<float>(offset + sfa::kFinanceValuesOffset + (value - 1) * sizeof(float));
        }
        // A known code has its whole record replaced, not merged field by field; an unknown one is
        // added.
        if (FinanceRecord* record = FindFinanceRecord(&code)) {
            *record = values;
        } else {
            AddFinanceRecord(code, values);
        }
    }
    StampWithMarketDate(sfa::kFinanceFile);
    LoadFinanceData(GetSettingsFilePath(sfa::kFinanceFile));
}

void AppendExRightsRecords(const PacketReader& answer) {
    namespace sfa = serverfileanswers;
    const auto data = sfa::DataAt(answer, sfa::kExRightsOffset, answer.Get<std::uint32_t>(sfa::kExRightsLengthOffset));
    if (!data) return;
    // All groups are parsed before the table is touched, so a sequence that breaks off in the
    // middle adds none of its records.
    const auto groups = ReadExRightsGroups(plat::ByteReader(*data), ExRightsDates::Plain);
    if (!groups) {
        LogMalformedAnswer(answer.Type(), answer.Length());
        return;
    }
    for (const ExRightsGroup& group : *groups) {
        // Skipping an empty group here keeps GetOrCreateExRights from making an entry for a code
        // without records.
        if (group.records.empty()) continue;
        ExRightsRecords* records = GetOrCreateExRights(&group.code);
        if (records == nullptr) continue;
        for (const ExRightsRecord& record : group.records) records->push_back(std::make_unique<ExRightsRecord>(record));
    }
    StampWithMarketDate(sfa::kExRightsFile);
    LoadExRightsData(GetSettingsFilePath("default.PWR"));
}

void SaveSystemBlocks(const PacketReader& answer) {
    namespace sfa = serverfileanswers;
    const auto data = FileDataOf(answer);
    if (!data) return;
    const CString saved = SaveAnswerFile(reinterpret_cast<const BYTE*>(data->data()), static_cast<int>(data->size()),
                                         GetAppPath(kPathSetting) + sfa::kSystemBlocks);
    // On a failed save or unpack the loaded definitions and the old stamp stay as they are.
    if (saved.IsEmpty() || !UnpackToFolder(GetBlockFolder(), saved)) return;
    LoadBlockDefinitions(true);
    StampWithMarketDate(sfa::kSystemBlocks);
}

void SaveNamedFile(const PacketReader& answer) {
    namespace sfa = serverfileanswers;
    const auto data = FileDataOf(answer);
    if (!data) return;
    // The successful FileDataOf shows that the answer reaches the data, so the name, the path type
    // and the stamp in front of it can be read. Blanks around the name are trimmed before it is
    // reduced to a bare name.
    CString name(answer.TextAt(infolayout::kAnswerPath, infolayout::kPathSize));
    name = sfa::BareName(name.Trim().str());
    if (name.IsEmpty()) return;
    const CString saved = SaveAnswerFile(reinterpret_cast<const BYTE*>(data->data()), static_cast<int>(data->size()),
                                         GetAppPath(kPathSetting) + name);
    const int pathType = answer.Get<std::int32_t>(infolayout::kAnswerBlockOffset + infolayout::kBlockPathType);
    if (saved.IsEmpty() || !UnpackToFolder(GetAppPath(pathType), saved)) return;
    StampReceivedFile(name, answer.Get<std::int32_t>(infolayout::kAnswerBlockOffset));
}

void InstallWholeDataFile(const PacketReader& answer, bool finance) {
    namespace sfa = serverfileanswers;
    const auto data = FileDataOf(answer);
    if (!data) return;
    const CString saved = SaveAnswerFile(reinterpret_cast<const BYTE*>(data->data()), static_cast<int>(data->size()),
                                         CString());
    if (saved.IsEmpty()) return;
    // The table is read from the saved copy, and a count of 0 or less leaves the old stamp in
    // place.
    const int count = finance ? LoadFinanceData(saved) : LoadExRightsData(saved);
    if (count > 0) StampWithMarketDate(finance ? sfa::kFinanceFile : sfa::kExRightsFile);
}
