/*
 * Block stock files are read and written here, with one decoder and one encoder. ParseBlockCodes
 * turns bytes into codes for both ReadBlockCodes and AppendBlockCodes, while NewEntries produces
 * the bytes for both appending and rewriting. AppendBlockCodes changes the file in place and
 * undoes a failed write itself; WriteBlockCodeList replaces the whole file and needs no undo.
 */
#include "comm/BlockStockFile.h"

#include <algorithm>
#include <string>

#include "comm/CStockInfo.h"
#include "foundation/BlockFolder.h"
#include "foundation/RunLog.h"
#include "platform/base/ByteReader.h"
#include "platform/base/ByteWriter.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr std::size_t kMagicSize = sizeof kBlockFileMagic;
// Entries are copied to and from the file as raw StockCode bytes, so changing that struct's size
// or layout changes the file format.
constexpr std::size_t kEntrySize = sizeof(StockCode);

bool Holds(const std::vector<StockCode>& codes, const StockCode& code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::string ReadWhole(CFile& file) {
    std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
    // Shrinks the buffer to what Read delivered, so that a short read leaves no zero bytes to be
    // parsed as codes.
    bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    return bytes;
}

// The bytes to write at the file's whole length: the magic for a block
// without one, then the codes not held yet.
std::string NewEntries(std::vector<StockCode>& held, bool withMagic, const std::vector<StockCode>& codes) {
    plat::ByteWriter writer;
    if (withMagic) writer.I32(kBlockFileMagic);
    for (const StockCode& code : codes) {
        if (Holds(held, code)) continue;
        // Recording each written code also catches repeats within the request: with A held, the
        // codes A, B, B write B once.
        held.push_back(code);
        writer.Bytes(&code, kEntrySize);
    }
    return writer.Take();
}

}  // namespace

std::vector<StockCode> BlockCodesOf(const std::vector<const CStockInfo*>& stocks) {
    std::vector<StockCode> codes;
    for (const CStockInfo* stock : stocks) {
        if (stock != nullptr) codes.push_back(stock->code);
    }
    return codes;
}

std::optional<std::vector<StockCode>> ParseBlockCodes(std::string_view bytes) {
    std::vector<StockCode> codes;
    if (bytes.size() < kMagicSize) return codes;
    plat::ByteReader reader(bytes);
    if (reader.I32() != kBlockFileMagic) return std::nullopt;
    // The division drops a partial entry: 25 bytes leave 21 after the magic, which gives 2 codes
    // and 5 unread bytes.
    codes.resize(reader.Remaining() / kEntrySize);
    reader.Bytes(codes.data(), codes.size() * kEntrySize);
    return codes;
}

std::optional<std::vector<StockCode>> ReadBlockCodes(const CString& name) {
    const std::optional<std::string> bytes = plat::ReadFileContents(GetBlockStockFilePath(name).str());
    return bytes ? ParseBlockCodes(*bytes) : std::nullopt;
}

BlockAppendResult AppendBlockCodes(const CString& path, const std::vector<const CStockInfo*>& stocks, bool create) {
    constexpr UINT kOpenFlags = CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary;
    CFile file;
    // The plain open comes first because modeCreate truncates a file that exists.
    if (!file.Open(path, kOpenFlags) && !(create && file.Open(path, kOpenFlags | CFile::modeCreate))) {
        return BlockAppendResult::Missing;
    }
    // The length the file held before the append, once known.
    std::optional<std::size_t> before;
    try {
        const std::string bytes = ReadWhole(file);
        std::optional<std::vector<StockCode>> codes = ParseBlockCodes(bytes);
        // Returns before the first change, so a foreign file keeps its bytes.
        if (!codes) return BlockAppendResult::Foreign;
        const bool withMagic = bytes.size() < kMagicSize;
        // For 25 bytes holding 2 codes this is 4 + 2 * 8 = 20, so the last 5 are cut; a 3-byte
        // file is cut to 0 and gets the magic anew.
        const std::size_t whole = withMagic ? 0 : kMagicSize + codes->size() * kEntrySize;
        if (whole != bytes.size()) file.SetLength(whole);
        // Set only after the cut succeeded; if reading or cutting throws, there is no append to
        // undo.
        before = whole;
        const std::string entries = NewEntries(*codes, withMagic, BlockCodesOf(stocks));
        // Reading stopped at the old end, which may lie beyond the cut; new entries must directly
        // follow the last whole one.
        file.SeekToEnd();
        file.Write(entries.data(), static_cast<UINT>(entries.size()));
        file.Close();
        return BlockAppendResult::Appended;
    } catch (CFileException* error) {
        WriteErrorLine(kLogModuleChart, ".\\PublicData", __LINE__, DescribeFileException(*error));
        // The exception arrives as a pointer, so each handler has to release it.
        error->Delete();
    }
    // What part of the entries reached the file goes again: the block holds
    // what it held.
    if (before) {
        try {
            file.SetLength(*before);
        } catch (CFileException* error) {
            error->Delete();
        }
    }
    return BlockAppendResult::Failed;
}

bool WriteBlockCodeList(const CString& path, const std::vector<StockCode>& codes) {
    std::vector<StockCode> held;
    // Starting with nothing held, an empty list still writes the four magic bytes, which read back
    // as a block without stocks.
    if (plat::ReplaceFileContents(path.str(), NewEntries(held, true, codes))) return true;
    WriteErrorLine(kLogModuleChart, ".\\PublicData", __LINE__, "Open file : " + path + " fail...");
    return false;
}
