/*
 * Keeps an attachment entry in one flat byte block and copies its wider fields in and out at fixed
 * offsets. The public constructor makes an entry without data; WithData builds a second block from
 * that entry's header, so the old entry and pointers into it stay unchanged.
 */
#include "info/InfoAttachItem.h"

#include <cstring>

#include "comm/FixedText.h"

namespace {

// Copied bytewise because a byte block promises no alignment for T. The offset is not checked: the
// block must hold offset + sizeof(T) bytes.
template <class T>
T ReadAttachField(const std::vector<BYTE>& block, std::size_t offset) {
    T value{};
    std::memcpy(&value, block.data() + offset, sizeof value);
    return value;
}

template <class T>
void WriteAttachField(std::vector<BYTE>& block, std::size_t offset, T value) {
    std::memcpy(block.data() + offset, &value, sizeof value);
}

}  // namespace

InfoAttachItem::InfoAttachItem(DWORD stamp, BYTE number, std::string_view name) : block_(kDataOffset + 1, 0) {
    WriteAttachField(block_, kStampOffset, stamp);
    block_[kNumberOffset] = number;
    const std::string_view text = FixedTextView(name.data(), name.size());
    CopyFixedText(reinterpret_cast<char*>(block_.data() + kNameOffset), kNameSize, text);
}

std::unique_ptr<InfoAttachItem> InfoAttachItem::WithData(const BYTE* data, DWORD length) const {
    std::unique_ptr<InfoAttachItem> item(new InfoAttachItem);
    item->block_.assign(kDataOffset + length + 1, 0);
    std::memcpy(item->block_.data(), block_.data(), kDataOffset);
    if (length > 0) std::memcpy(item->block_.data() + kDataOffset, data, length);
    // Must follow the header copy, which brings the old entry's size along.
    WriteAttachField(item->block_, kSizeOffset, length);
    // Number 0x83 becomes 0x03: the position stays.
    item->block_[kNumberOffset] &= static_cast<BYTE>(~kOnServer);
    return item;
}

DWORD InfoAttachItem::Size() const { return ReadAttachField<DWORD>(block_, kSizeOffset); }

DWORD InfoAttachItem::Stamp() const { return ReadAttachField<DWORD>(block_, kStampOffset); }

CString InfoAttachItem::Name() const {
    return CString(FixedTextView(reinterpret_cast<const char*>(block_.data() + kNameOffset), kNameSize));
}
