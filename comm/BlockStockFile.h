#pragma once
// The block stock file of a block ("Block\<name>.blk"): the 32-bit magic
// 888, then one 8-byte StockCode per stock, in the order they were added,
// each at most once. Bytes after the last whole entry are ignored. A file
// of fewer than four bytes holds no entries; one whose first four bytes
// are not 888 is of a foreign format (the former format among them) and
// holds nothing here.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "comm/StockCode.h"
#include "platform/base/CString.h"

class CStockInfo;

inline constexpr std::int32_t kBlockFileMagic = 888;

// The codes of the stocks, null entries skipped.
std::vector<StockCode> BlockCodesOf(const std::vector<const CStockInfo*>& stocks);
// The entries of a file's bytes; nullopt for a foreign format.
std::optional<std::vector<StockCode>> ParseBlockCodes(std::string_view bytes);
// The entries of the block's file; nullopt when it is missing or foreign.
std::optional<std::vector<StockCode>> ReadBlockCodes(const CString& name);

enum class BlockAppendResult { Appended, Missing, Foreign, Failed };

// Appends the codes of the stocks (null entries skipped) that the file does
// not hold yet. A missing file is created when create is set, else left
// missing; a foreign file is never extended. A file too short to hold the
// magic starts again with it, and one ending in part of an entry is cut
// back to its last whole entry, so that what is appended can be read. A
// write that fails (a full disk) is logged and cut off again: Failed, and
// the file holds the entries it held.
BlockAppendResult AppendBlockCodes(const CString& path, const std::vector<const CStockInfo*>& stocks, bool create);

// Writes the file anew through safe replace: the magic, then the codes,
// each once. False (logged) when it cannot be written; the former file
// then stays as it was.
bool WriteBlockCodeList(const CString& path, const std::vector<StockCode>& codes);
