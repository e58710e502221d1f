/*
 * Reads a user block file whole and copies its codes into a global block. The holder is cleared
 * before anything can fail, so an early return does not leave the codes of the previously loaded
 * block behind.
 */
#include "disk/BlockCodes.h"

#include <cstring>

#include "comm/StockCode.h"
#include "foundation/AppPath.h"
#include "foundation/RunLog.h"
#include "platform/base/ByteReader.h"
#include "platform/sys/FileSystem.h"

namespace blockcodes {

constexpr std::int32_t kBlockFileMagic = 888;

}  // namespace blockcodes

int LoadBlockCodes(GlobalBlockHolder& holder, const CString& name) {
    FreeGlobalBlock(holder);
    CString trimmed = name;
    trimmed.Trim();
    if (trimmed.IsEmpty()) return 0;
    const auto bytes = plat::ReadFileContents((GetAppPath(kPathBlock) + trimmed + ".blk").str());
    if (!bytes) return 0;
    plat::ByteReader reader(*bytes);
    if (reader.I32() != blockcodes::kBlockFileMagic || !reader.Ok()) return 0;
    // The division drops a code cut short at the end: 20 bytes after the magic give 20 / 8 = 2
    // codes, and the last 4 bytes are ignored.
    const std::size_t count = reader.Remaining() / sizeof(StockCode);
    if (count == 0) return 0;
    void* codes = AllocGlobalBlock(holder, static_cast<LONG_PTR>(count * sizeof(StockCode)));
    if (codes == nullptr) {
        WriteErrorLine(kLogModuleFoundation, ".\\VeDoded", __LINE__, "memeroy out");
        return 0;
    }
    std::memcpy(codes, bytes->data() + sizeof(std::int32_t), count * sizeof(StockCode));
    return static_cast<int>(count);
}
