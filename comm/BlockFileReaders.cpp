/*
 * Turns a block name into codes or stock records by reading the block's stock file. The three
 * public functions trim the name and return 0 for a blank one. LoadBlockStocks goes through
 * ReadCurrentBlockFile, which may rewrite a former file on disk; the other two take the codes from
 * ReadBlockCodes. LoadBlockCodes keeps codes that no market knows, whereas the record lists built
 * by AppendKnownStocks leave them out.
 */
#include "comm/BlockFileReaders.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "comm/BlockStockFile.h"
#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "foundation/BlockFolder.h"
#include "foundation/RunLog.h"
#include "platform/base/ByteReader.h"
#include "platform/base/ByteWriter.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr std::uint16_t kFormerBlockMagic = 165;
constexpr std::size_t kFormerRecordSize = 12;
constexpr std::size_t kFormerCodeOffset = 2;

bool IsFormerFormat(std::string_view bytes) {
    // Asks for the full size of the magic although two bytes are compared, so that
    // ConvertFormerFile can skip the whole of it.
    return bytes.size() >= sizeof kBlockFileMagic && plat::ByteReader(bytes).U16() == kFormerBlockMagic;
}

// The current form of a former file: each code a market knows, by its
// code characters in any market.
std::string ConvertFormerFile(std::string_view bytes) {
    plat::ByteReader reader(bytes);
    reader.Skip(sizeof kBlockFileMagic);
    plat::ByteWriter writer;
    writer.I32(kBlockFileMagic);
    // A tail shorter than a record is ignored: 30 bytes after the magic give two records and leave
    // 6 bytes unread.
    while (reader.Has(kFormerRecordSize)) {
        const std::string_view record = reader.View(kFormerRecordSize);
        StockCode code;
        code.SetCode(FixedTextView(record.data() + kFormerCodeOffset, StockCode::kCodeLength));
        // Writes the code of the stock found, not the one built above, which had its characters
        // set but no market type.
        if (const CStockInfo* stock = FindStockByCode(&code, FALSE)) writer.Bytes(&stock->code, sizeof(StockCode));
    }
    return writer.Take();
}

// The block file's bytes in the current format, converting a former one
// on disk; nullopt for a missing, empty or unconvertible file.
std::optional<std::string> ReadCurrentBlockFile(const CString& path) {
    std::optional<std::string> bytes = plat::ReadFileContents(path.str());
    if (!bytes || bytes->empty() || !IsFormerFormat(*bytes)) return bytes;
    std::string converted = ConvertFormerFile(*bytes);
    // Converted bytes are handed on after they have reached the disk; if the replacement fails,
    // LoadBlockStocks gets nothing and returns 0.
    if (!plat::ReplaceFileContents(path.str(), converted)) return std::nullopt;
    return converted;
}

// Appends the records (and names) of the codes a market knows; their count.
int AppendKnownStocks(const std::vector<StockCode>& codes, std::vector<CStockInfo*>* stocks,
                      std::vector<CString>* names) {
    // Counted apart from the lists, since both may be null and the caller then wants just the
    // number.
    int count = 0;
    for (const StockCode& code : codes) {
        CStockInfo* stock = FindStockByCode(&code, FALSE);
        if (stock == nullptr) continue;
        ++count;
        if (stocks != nullptr) stocks->push_back(stock);
        if (names != nullptr) names->push_back(stock->GetName());
    }
    return count;
}

}  // namespace

int LoadBlockCodes(GlobalBlockHolder& holder, const CString& name) {
    // Freed before the name is checked, so a blank name or an unreadable file does not leave the
    // codes of the previous block in the holder.
    FreeGlobalBlock(holder);
    CString trimmed = name;
    if (trimmed.Trim().IsEmpty()) return 0;
    const std::optional<std::vector<StockCode>> codes = ReadBlockCodes(trimmed);
    if (!codes || codes->empty()) return 0;
    // The size is in bytes but the result is in codes: 5 codes take 40 bytes and return 5.
    const std::size_t size = codes->size() * sizeof(StockCode);
    void* block = AllocGlobalBlock(holder, static_cast<LONG_PTR>(size));
    if (block == nullptr) {
        WriteErrorLine(kLogModuleFoundation, ".\\VeDoded", __LINE__, "memeroy out");
        return 0;
    }
    std::memcpy(block, codes->data(), size);
    return static_cast<int>(codes->size());
}

int LoadBlockStocks(std::vector<CStockInfo*>* stocks, const CString& name) {
    CString trimmed = name;
    if (trimmed.Trim().IsEmpty()) return 0;
    const std::optional<std::string> bytes = ReadCurrentBlockFile(GetBlockStockFilePath(trimmed));
    const std::optional<std::vector<StockCode>> codes = bytes ? ParseBlockCodes(*bytes) : std::nullopt;
    return codes ? AppendKnownStocks(*codes, stocks, nullptr) : 0;
}

int ReadBlockFile(std::vector<CStockInfo*>* stocks, LPCTSTR blockName, BOOL test, const StockCode* code,
                  std::vector<CString>* names) {
    if (blockName == nullptr) return 0;
    CString name = blockName;
    if (name.Trim().IsEmpty()) return 0;
    const std::optional<std::vector<StockCode>> codes = ReadBlockCodes(name);
    if (!codes) return 0;
    // Returns before the lists are touched, and the null test must precede the search, which
    // dereferences code.
    if (test) return code != nullptr && std::find(codes->begin(), codes->end(), *code) != codes->end() ? 1 : 0;
    return AppendKnownStocks(*codes, stocks, names);
}
