/*
 * Puts received bytes on disk, notes when a received file was last updated, finds the stock of a
 * pushed answer, and reacts to a few file names. SaveAnswerFile picks the target and leaves
 * writing and logging to WriteReceivedFile. HandleReceivedInfoFile looks at the answer's type and
 * file name alone, and the block conversion gets paths, not bytes, so a block file has to be on
 * disk before it is reported here. The two arrival flags are the state kept between calls.
 */
#include "disk/install/ReceivedFiles.h"

#include <algorithm>
#include <string_view>

#include "comm/InfoPacketLayout.h"
#include "comm/MarketTables.h"
#include "comm/PacketTypes.h"
#include "comm/StockLookup.h"
#include "disk/install/BlockConvert.h"
#include "disk/jobs/ImportSources.h"
#include "disk/info/InfoFolders.h"
#include "foundation/AppPath.h"
#include "foundation/BlockFolder.h"
#include "foundation/IniFile.h"
#include "foundation/RunLog.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"

namespace receivedfiles {

constexpr WPARAM kNewClientVersion = 9;
constexpr WORD kStampMarket = 0x1100;

// Which halves of the system block pair have arrived; main thread only.
struct BlockFilePair {
    bool ini = false;
    bool data = false;
};

BlockFilePair& Pair() {
    static BlockFilePair pair;
    return pair;
}

HWND MainWindow() {
    const CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->m_hWnd : HWND();
}

BOOL StartConversion() {
    BlockConvertParams params;
    params.iniPath = GetAppPath(kPathSetting) + "sysblock.ini";
    params.datPath = GetAppPath(kPathSetting) + "sysblock.dat";
    params.blockFolder = GetBlockFolder();
    params.window = MainWindow();
    params.message = g_msgDownloadKx;
    return StartBlockConvert(params);
}

BOOL MarkBlockFile(bool ini) {
    BlockFilePair& pair = Pair();
    (ini ? pair.ini : pair.data) = true;
    if (!pair.ini || !pair.data) return FALSE;
    // Cleared before the start, whatever its result, so the next conversion needs both halves
    // anew: ini, ini, dat gives FALSE, FALSE, then a start.
    pair = BlockFilePair();
    return StartConversion();
}

}  // namespace receivedfiles

void LogInstallError(int line, const CString& description) {
    WriteErrorLine(kLogModuleDisk, ".\\KxDiskWriteData", line, description);
}

bool WriteReceivedFile(const CString& path, std::string_view bytes, LPCTSTR failure) {
    if (plat::ReplaceFileContents(path.str(), bytes)) return true;
    // The logged line number is the same for every caller, so the description or the path has to
    // tell failures apart.
    LogInstallError(__LINE__, failure != nullptr ? CString(failure) : path);
    return false;
}

CString SaveAnswerFile(const BYTE* data, int length, const CString& path) {
    if (data == nullptr || length <= 0) return CString();
    const CString target = path.IsEmpty() ? GetAppPath(kPathSetting) + "temp.txt" : path;
    const std::string_view bytes(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return WriteReceivedFile(target, bytes) ? target : CString();
}

void StampReceivedFile(const CString& name, int stamp) {
    IniWriteInt("LastUpdated", name, stamp, GetApplicationIniName());
}

void StampWithMarketDate(const CString& name) {
    // Held until the function ends, because table points into the shared market tables while its
    // date is read.
    const MarketTableLock lock = LockMarketTables();
    const CMarketTable* table = GetMarketTable(receivedfiles::kStampMarket);
    if (table != nullptr && table->marketImage.header.tradeDate != 0) {
        StampReceivedFile(name, table->marketImage.header.tradeDate);
    }
}

CStockInfo* FindPushedStock(const PacketReader* answer) {
    if (answer == nullptr || answer->Length() == 0) {
        WriteRunLog("实时数据保存:数据头错误");
        return nullptr;
    }
    const StockCode code = answer->CodeAt(8);
    if (code == StockCode()) return nullptr;
    return FindStockByCode(&code, FALSE);
}

BOOL HandleReceivedInfoFile(const PacketReader& answer) {
    if (answer.Type() != kPacketFileTransfer) return FALSE;
    const CString name = InfoFileName(CString(answer.TextAt(infolayout::kAnswerPath, infolayout::kPathSize)));
    const int dot = name.ReverseFind('.');
    const CString title = dot < 0 ? name : name.Left(dot);
    // The title is the name up to its last dot, compared without case, so "SysBlock.INI" matches;
    // an extension other than ini marks the data half.
    if (title.CompareNoCase("sysblock") == 0) return receivedfiles::MarkBlockFile(HasExtension(name, "ini") != 0);
    if (name.CompareNoCase("clientversion.ini") != 0) return FALSE;
    if (const HWND main = receivedfiles::MainWindow()) {
        // Posting does not wait for the window to handle the message. Without a main window
        // nothing is posted, yet the result is still TRUE.
        PostMessage(main, g_msgDownloadData, receivedfiles::kNewClientVersion, 0);
    }
    return TRUE;
}

// A half that came earlier no longer counts: ini, forget, dat starts nothing.
void ForgetReceivedBlockFiles() { receivedfiles::Pair() = receivedfiles::BlockFilePair(); }
