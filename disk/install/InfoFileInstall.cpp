#include "disk/install/InfoFileInstall.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "comm/PacketTypes.h"
#include "disk/install/FinanceInstall.h"
#include "disk/jobs/ImportSources.h"
#include "disk/info/InfoFolders.h"
#include "disk/install/ReceivedFiles.h"
#include "foundation/AppPath.h"
#include "foundation/DownloadStamps.h"

namespace infoinstall {

constexpr std::size_t kStampOffset = 16;
constexpr std::size_t kEntryOffset = 32;
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kNamePartOffset = 160;
constexpr std::size_t kNamePartSize = 64;
constexpr std::size_t kPathOffset = 224;
constexpr std::size_t kPathSize = 192;
constexpr std::size_t kLengthOffset = 416;
constexpr std::size_t kDataOffset = 420;

// Where a file the server sends for the program goes: configuration files,
// pages, the system block files and the Hong Kong table into the settings
// folder, the rest into the download folder.
CString ServerFileFolder(const CString& name) {
    const CString title = name.Left(name.ReverseFind('.') < 0 ? name.GetLength() : name.ReverseFind('.'));
    const bool settings = HasExtension(name, "cfg") || HasExtension(name, "htm") || HasExtension(name, "ini") ||
                          HasExtension(name, "chm") || title.CompareNoCase("sysblock") == 0 ||
                          name.CompareNoCase("hkstatic.dat") == 0;
    return GetAppPath(settings ? kPathSetting : kPathDownloadTemp);
}

// The folder of an item of a stock's information; false for an unknown stock.
bool StockInfoFolder(const PacketReader& packet, CString& folder) {
    const CStockInfo* stock = FindPushedStock(&packet);
    if (stock == nullptr) return false;
    const StockCode code = packet.CodeAt(8);
    return GetInfoFolder(&code, SplitInfoPath(CString(packet.TextAt(kEntryOffset, kEntrySize))), folder);
}

// The folder and name of the file; false when it is not to be written.
bool Target(const PacketReader& packet, CString& folder, CString& name) {
    const CString path(packet.TextAt(kPathOffset, kPathSize));
    switch (packet.Type()) {
        case kPacketInfoPrivateIndex:
        case kPacketInfoIndex:
            name = InfoFileName(path);
            return StockInfoFolder(packet, folder);
        case kPacketInfoContent:
            name = InfoStoredFileName(CString(packet.TextAt(kNamePartOffset, kNamePartSize)), path);
            return StockInfoFolder(packet, folder);
        case kPacketInfoUserDefined:
            name = InfoFileName(path);
            folder = GetUserDefInfoFolder();
            return true;
        default:
            name = InfoFileName(path);
            folder = ServerFileFolder(name);
            return name.CompareNoCase("welcome.htm") != 0;
    }
}

}  // namespace infoinstall

void InstallInfoFile(const PacketReader& packet) {
    const std::int32_t length = packet.Get<std::int32_t>(infoinstall::kLengthOffset);
    if (length < 0 || !packet.Holds(infoinstall::kDataOffset, static_cast<std::size_t>(length))) {
        packet.LogMalformed();
        return;
    }
    CString folder;
    CString name;
    if (!infoinstall::Target(packet, folder, name)) return;
    if (name.IsEmpty()) {
        const CString path(packet.TextAt(infoinstall::kPathOffset, infoinstall::kPathSize));
        LogInstallError(__LINE__, "没有文件名:" + path);
        return;
    }
    const BYTE* data = packet.Slice(infoinstall::kDataOffset, static_cast<std::size_t>(length)).Data();
    if (packet.Type() == kPacketFileTransfer && IsFinanceOrExRightsFile(name)) {
        InstallFinanceOrExRights(data, length, name);
        return;
    }
    WriteDownloadStamp(packet.Slice(infoinstall::kStampOffset, kDownloadStampSize).Data(), folder, name, "DownLoadCfg.cfg");
    if (!WriteReceivedFile(folder + name, std::string_view(reinterpret_cast<const char*>(data), length))) return;
    if (packet.Type() == kPacketFileTransfer) HandleReceivedInfoFile(packet);
}
