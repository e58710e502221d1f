#include "frame/InfoDllLibApi.h"

#include <cstring>
#include <utility>

#include "comm/PacketReader.h"
#include "comm/RequestIndexApi.h"
#include "disk/info/CInfoPluginLib.h"
#include "disk/info/InfoOutData.h"

namespace {

// The type digits of the answers the plug-in reads, and its operation
// that turns one into dated items.
constexpr WORD kPluginTypeDigits = 0x0F0F;
constexpr WORD kPluginInfoType = 0x0103;  // type digits, not a packet type
constexpr int kPluginReadDates = 257;

}  // namespace

CInfoPluginLib* GetInfoDllLib() {
    static CInfoPluginLib library;
    // A library that is not there yet is looked for again next time.
    return library.Load("infoDll.dll") ? &library : nullptr;
}

bool ReadInfoPluginDates(const PacketReader& packet, InfoDateGroupList* groups) {
    if (groups == nullptr || packet.RequestIndex() != InfoRequestSequence ||
        (packet.Type() & kPluginTypeDigits) != kPluginInfoType) {
        return false;
    }
    CInfoPluginLib* plugin = GetInfoDllLib();
    InfoOutData input;
    if (plugin == nullptr || !input.Alloc(static_cast<int>(packet.Length()))) return false;
    std::memcpy(input.data, packet.Data(), packet.Length());
    InfoDateGroupList dated;
    InfoOutData output(FALSE);
    output.data = &dated;
    if (plugin->GetOutData(&output, &input, kPluginReadDates) == 0) return false;
    *groups = std::move(dated);
    return true;
}
