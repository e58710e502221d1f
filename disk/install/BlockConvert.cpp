/*
 * Splits one downloaded pair of files, a list of blocks and a flat array of member codes, into one
 * stock file per block. The start routine hands a record to a thread, which copies it, signals,
 * and runs the conversion. That copies the list to block.def, loads all codes once, and then cuts
 * each block's range out of them. The received list is only read; corrections to names go into
 * block.def, so the copy has to exist before the first block is handled. Exceptions are caught and
 * logged at the conversion's outer edge, and the window hears only of success.
 */
#include "disk/install/BlockConvert.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "comm/BlockStockFile.h"
#include "comm/StockCode.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "foundation/RunLog.h"
#include "foundation/TextSplit.h"
#include "platform/sys/CException.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"

namespace blockconvert {

constexpr const char kModule[] = "VEDODED";
constexpr const char kSource[] = ".\\BlockConvert";
constexpr std::size_t kMemberRecordSize = 12;
constexpr DWORD kStartPollMs = 200;
constexpr WPARAM kConversionDone = 2;

void Log(int line, const CString& description) { WriteErrorLine(kModule, kSource, line, description); }

bool Exists(const CString& path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

// The codes of the member records; nullopt (logged) for a file that cannot
// be read or is not made of whole records.
std::optional<std::vector<StockCode>> ReadMembers(const CString& datPath) {
    const std::optional<std::string> bytes = plat::ReadFileContents(datPath.str());
    if (!bytes) {
        Log(__LINE__, "Open File : " + datPath + " Fail ...");
        return std::nullopt;
    }
    // 36 bytes make three records, 40 are refused. An empty file passes and gives an empty list.
    if (bytes->size() % kMemberRecordSize != 0) {
        Log(__LINE__, "Block data file read fail...");
        return std::nullopt;
    }
    std::vector<StockCode> codes(bytes->size() / kMemberRecordSize);
    // Takes the StockCode at the start of each 12-byte record. It is copied because the buffer
    // promises no alignment for the type.
    for (std::size_t i = 0; i < codes.size(); ++i) std::memcpy(&codes[i], bytes->data() + i * kMemberRecordSize, sizeof(StockCode));
    return codes;
}

// The block's file: 888 and the codes of records first .. first+count-1
// that exist, for a value "first,count"; empty for any other value.
std::string BlockFileBytes(const CString& value, const std::vector<StockCode>& codes) {
    std::vector<CString> parts;
    // An empty result still makes a file, one without even the leading number.
    if (SplitString(value, ",", parts) != 2) return std::string();
    // The server's numbers may be anything: the count is bounded by the
    // file before it is added, so the end cannot overflow.
    const long long size = static_cast<long long>(codes.size());
    // Text that is not a number reads as 0, and a negative count becomes 0 as well.
    const long long first = std::strtoll(parts[0], nullptr, 10);
    const long long count = std::max(std::strtoll(parts[1], nullptr, 10), 0LL);
    // With 10 codes, "8,5" gives end 13, which the loop cuts to 10, so records 8 and 9 are taken.
    // "-2,5" gives end 3 and takes records 0 to 2. A first of 10 or more takes none.
    const long long end = first >= size ? first : first < 0 ? first + count : first + std::min(count, size);
    std::string bytes(reinterpret_cast<const char*>(&kBlockFileMagic), sizeof kBlockFileMagic);
    for (long long i = std::max(first, 0LL); i < std::min(end, size); ++i) {
        bytes.append(reinterpret_cast<const char*>(&codes[static_cast<std::size_t>(i)]), sizeof(StockCode));
    }
    return bytes;
}

// The block's name as a file name: double quotes become single quotes and
// characters no file name may hold "-"; empty for "." and "..".
CString BlockFileName(const CString& key) {
    CString name = key;
    // Done before the general replacement, which would otherwise turn the quotes into "-": A"B/C
    // becomes A'B-C.
    name.Replace('"', '\'');
    MakeValidFileName(name, '-');
    return name == "." || name == ".." ? CString() : name;
}

void ConvertBlock(const CString& section, const CString& key, const CString& iniPath, const CString& definitions,
                  const CString& blockFolder, const std::vector<StockCode>& codes) {
    CString value;
    const CString name = BlockFileName(key);
    if (!IniReadString(section, key, value, iniPath) || name.IsEmpty()) {
        // The server's raw name must not stay listed: it may name no file
        // of the block folder.
        IniWriteString(section, key, nullptr, definitions);
        Log(__LINE__, "Read blocks " + key + " fail...");
        return;
    }
    // The entry is moved to the cleaned name so that block.def and the .blk file agree.
    if (name != key) {
        IniWriteString(section, key, nullptr, definitions);
        IniWriteString(section, name, value, definitions);
    }
    const CString path = blockFolder + name + ".blk";
    if (!plat::ReplaceFileContents(path.str(), BlockFileBytes(value, codes))) Log(__LINE__, "Open file : " + path + " fail...");
}

bool Convert(const CString& iniPath, const CString& datPath, const CString& blockFolder) {
    if (!Exists(iniPath) || !Exists(datPath)) return false;
    CreateFolderPath(blockFolder, TRUE);
    std::vector<CString> sections;
    // With a null section the call lists the section names, which are the categories.
    if (!IniReadSectionKeys(nullptr, sections, iniPath) || sections.empty()) return false;
    const CString definitions = blockFolder + "block.def";
    // FALSE lets the copy replace the block.def of an earlier conversion.
    if (!CopyFile(iniPath, definitions, FALSE)) {
        Log(__LINE__, "Copy File : " + iniPath + " to " + definitions + " Fail...");
        return false;
    }
    const std::optional<std::vector<StockCode>> codes = ReadMembers(datPath);
    if (!codes) return false;
    for (const CString& section : sections) {
        std::vector<CString> keys;
        IniReadSectionKeys(section, keys, iniPath);
        for (const CString& key : keys) ConvertBlock(section, key, iniPath, definitions, blockFolder, *codes);
    }
    return true;
}

}  // namespace blockconvert

BOOL ConvertSystemBlocks(const CString& iniPath, const CString& datPath, const CString& blockFolder, HWND window,
                         UINT message) {
    try {
        if (!blockconvert::Convert(iniPath, datPath, blockFolder)) return FALSE;
    } catch (CException* error) {
        error->Delete();
        blockconvert::Log(__LINE__, "Block data file read fail...");
        return FALSE;
    } catch (const std::exception&) {
        blockconvert::Log(__LINE__, "Block data file read fail...");
        return FALSE;
    }
    // SendMessage returns only after the window has handled the message, so the converting thread
    // waits here for the window's thread.
    if (window) SendMessage(window, message, blockconvert::kConversionDone, 0);
    return TRUE;
}

DWORD BlockConvertThread(LPVOID parameter) {
    auto* params = static_cast<BlockConvertParams*>(parameter);
    // These are copies, not references into the record, and all of them must be made before
    // started is set.
    const CString iniPath = params->iniPath;
    const CString datPath = params->datPath;
    const CString blockFolder = params->blockFolder;
    const HWND window = params->window;
    const UINT message = params->message;
    // The starter may free the record from here on.
    params->started.store(1);
    return ConvertSystemBlocks(iniPath, datPath, blockFolder, window, message);
}

// The record must come in with started at 0; a used one still at 1 would end the wait before the
// thread has copied anything.
BOOL StartBlockConvert(BlockConvertParams& params) {
    const HANDLE thread = CreateThread(nullptr, 0, &BlockConvertThread, &params, 0, nullptr);
    if (!thread) return FALSE;
    DWORD exitCode = STILL_ACTIVE;
    // The exit code is checked too, so a thread that ends without setting started cannot keep the
    // caller here forever.
    while (params.started.load() == 0 && GetExitCodeThread(thread, &exitCode) && exitCode == STILL_ACTIVE) {
        Sleep(blockconvert::kStartPollMs);
    }
    // Closing the handle does not stop the thread, which goes on converting by itself.
    CloseHandle(thread);
    return TRUE;
}
