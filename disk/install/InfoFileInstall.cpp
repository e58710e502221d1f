#include "disk/install/InfoFileInstall.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "comm/InfoPacketLayout.h"
#include "comm/PacketTypes.h"
#include "disk/install/FinanceInstall.h"
#include "disk/jobs/ImportSources.h"
#include "disk/info/InfoFolders.h"
#include "disk/install/ReceivedFiles.h"
#include "foundation/AppPath.h"
#include "foundation/DownloadStamps.h"

namespace infoinstall {

// The answer's item block: the file's download stamp in its first bytes.
PacketReader ItemBlock(const PacketReader& packet) {
    return packet.Slice(infolayout::kAnswerBlockOffset, infolayout::kItemBlockSize);
}

CString PathOf(const PacketReader& packet) {
    return CString(ItemBlock(packet).TextAt(infolayout::kBlockPath, infolayout::kPathSize));
}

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
    return GetInfoFolder(&code, SplitInfoPath(CString(ItemBlock(packet).TextAt(infolayout::kBlockPathEntry, infolayout::kPathEntrySize))), folder);
}

// The folder and name of the file; false when it is not to be written.
bool Target(const PacketReader& packet, CString& folder, CString& name) {
    const CString path = PathOf(packet);
    switch (packet.Type()) {
        case kPacketInfoPrivateIndex:
        case kPacketInfoIndex:
            name = InfoFileName(path);
            return StockInfoFolder(packet, folder);
        case kPacketInfoContent:
            name = InfoStoredFileName(CString(ItemBlock(packet).TextAt(infolayout::kBlockTitle, infolayout::kTitleSize)), path);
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
    const std::int32_t length = packet.Get<std::int32_t>(infolayout::kAnswerDataLength);
    if (length < 0 || !packet.Holds(infolayout::kAnswerData, static_cast<std::size_t>(length))) {
        packet.LogMalformed();
        return;
    }
    CString folder;
    CString name;
    if (!infoinstall::Target(packet, folder, name)) return;
    if (name.IsEmpty()) {
        const CString path = infoinstall::PathOf(packet);
        LogInstallError(__LINE__, "没有文件名:" + path);
        return;
    }
    const BYTE* data = packet.Slice(infolayout::kAnswerData, static_cast<std::size_t>(length)).Data();
    if (packet.Type() == kPacketFileTransfer && IsFinanceOrExRightsFile(name)) {
        InstallFinanceOrExRights(data, length, name);
        return;
    }
    WriteDownloadStamp(infoinstall::ItemBlock(packet).Slice(0, kDownloadStampSize).Data(), folder, name, "DownLoadCfg.cfg");
    if (!WriteReceivedFile(folder + name, std::string_view(reinterpret_cast<const char*>(data), length))) return;
    if (packet.Type() == kPacketFileTransfer) HandleReceivedInfoFile(packet);
}
