#pragma once
// One attachment of an information item as the attachment lists keep it:
// one block of 119 + n bytes. The data size (offset 0), the attachment's
// stamp (4), its number (8: bit 7 set while the data is still on the
// server, bits 0-6 its 1-based position in the item, 0 for a local file),
// zeros, the file name (38, 80 bytes, zero-padded), then the n data bytes
// and one zero byte. An entry is replaced, never grown: WithData makes the
// entry that takes its place once the bytes arrive.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class InfoAttachItem {
public:
    static constexpr std::size_t kSizeOffset = 0;
    static constexpr std::size_t kStampOffset = 4;
    static constexpr std::size_t kNumberOffset = 8;
    static constexpr std::size_t kNameOffset = 38;
    static constexpr std::size_t kNameSize = 80;
    static constexpr std::size_t kDataOffset = 118;
    static constexpr BYTE kOnServer = 0x80;

    // An entry without data; the name is cut to whole characters within
    // its field.
    InfoAttachItem(DWORD stamp, BYTE number, std::string_view name);

    // The entry with the data, its number's server bit cleared.
    std::unique_ptr<InfoAttachItem> WithData(const BYTE* data, DWORD length) const;

    DWORD Size() const;
    DWORD Stamp() const;
    BYTE Number() const { return block_[kNumberOffset]; }
    BOOL IsOnServer() const { return (Number() & kOnServer) != 0; }
    CString Name() const;
    // Size() bytes, then a zero byte.
    const BYTE* Data() const { return block_.data() + kDataOffset; }
    // The whole block.
    const BYTE* Bytes() const { return block_.data(); }
    std::size_t BlockSize() const { return block_.size(); }

private:
    InfoAttachItem() = default;

    std::vector<BYTE> block_;
};

// An item's attachments in order; the list owns them.
using InfoAttachList = std::vector<std::unique_ptr<InfoAttachItem>>;
