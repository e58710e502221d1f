#include "server/ValueTextFiles.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "comm/InfoPacketLayout.h"
#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"
#include "comm/ServerDataFiles.h"
#include "foundation/IniFile.h"
#include "platform/base/CString.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr char kIndexFile[] = "NegativeIndex.ini";
constexpr char kIndexSection[] = "SHOWVALUE";

// The index, or a file it names: a key's value, or the key and ".ini"
// when the value is empty.
bool IsValueTextFile(const CString& name) {
    if (name.CompareNoCase(kIndexFile) == 0) return true;
    const CString index = GetSettingsFilePath(kIndexFile);
    std::vector<CString> keys;
    IniReadSectionKeys(kIndexSection, keys, index);
    for (const CString& key : keys) {
        CString file;
        IniReadString(kIndexSection, key, file, index);
        if (file.IsEmpty()) file = key + ".ini";
        if (file.CompareNoCase(name) == 0) return true;
    }
    return false;
}

}  // namespace

std::string ValueTextFiles::Answer(const PacketReader& request) {
    using namespace infolayout;
    if (request.Type() != kPacketFileTransfer || !request.Holds(kRequestBlockOffset, kItemBlockSize)) return {};
    const CString name(request.TextAt(kRequestBlockOffset + kBlockPath, kPathSize));
    if (name.IsEmpty() || !IsValueTextFile(name)) return {};
    const std::optional<std::string> content = plat::ReadFileContents(GetSettingsFilePath(name).str());
    if (!content) return {};
    PacketWriter out;
    out.Bytes(request.Bytes(0, kAnswerBlockOffset));
    out.Bytes(request.Bytes(kRequestBlockOffset, kItemBlockSize));
    out.Put(static_cast<std::int32_t>(content->size()));
    out.Bytes(*content);
    return out.Take();
}
