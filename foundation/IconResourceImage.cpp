/*
 * Walks the resource tree of a program image in the constructor and records where the wanted icon
 * group and the icon images lie. The path runs from the section header to the root directory, on
 * to a type's directory, then to a resource's own directory and its data entry. ReadSection has to
 * come first, since the later steps add its section start to their offsets. The first step that
 * fails sets the fault and ends the walk.
 */
#include "foundation/IconResourceImage.h"

#include <cstring>

namespace iconresourceimage {

// Just the five letters; the zero bytes that pad the name field of a section header are not part
// of the search.
constexpr std::string_view kSectionName(".rsrc", 5);
// Counted from the start of the section header, where the name stands: the section's virtual
// address, then the file position of its data.
constexpr std::size_t kSectionAddressOffset = 12;
constexpr std::size_t kSectionDataOffset = 20;
constexpr std::size_t kNamedCountOffset = 12;
constexpr std::size_t kIdCountOffset = 14;
constexpr std::size_t kDirectoryHeaderSize = 16;
constexpr std::size_t kEntrySize = 8;
// In an entry's first field this bit marks a name instead of an id; in its second field it marks a
// subdirectory instead of a data entry.
constexpr std::uint32_t kHighBit = 0x80000000;
constexpr std::uint32_t kGroupIconType = 14;
constexpr std::uint32_t kIconType = 3;

}  // namespace iconresourceimage

IconResourceImage::IconResourceImage(std::string_view image, std::uint16_t groupId) : image_(image) {
    namespace iri = iconresourceimage;
    std::uint32_t groups = 0;
    std::uint32_t icons = 0;
    std::uint32_t group = 0;
    if (!ReadSection()) {
        fault_ = Fault::NoResourceSection;
    } else if (!FindDirectory(0, iri::kGroupIconType, groups)) {
        fault_ = Fault::NoGroupDirectory;
    } else if (!FindDirectory(0, iri::kIconType, icons)) {
        fault_ = Fault::NoIconDirectory;
    } else if (!FindDirectory(groups, groupId, group) || !DataOf(group, group_)) {
        fault_ = Fault::NoGroup;
    } else if (!ReadIcons(icons)) {
        // A single bad icon entry ends up here too; the group and the icons read before it stay
        // recorded.
        fault_ = Fault::NoIconDirectory;
    }
}

const ImageSpan* IconResourceImage::Icon(std::uint16_t id) const {
    const auto found = icons_.find(id);
    return found != icons_.end() ? &found->second : nullptr;
}

template <class T>
bool IconResourceImage::Read(std::size_t position, T& value) const {
    // Subtracting after the first test avoids the overflow that position + sizeof value could run
    // into.
    if (position > image_.size() || sizeof value > image_.size() - position) return false;
    // Copied because a field may lie at an address not aligned for T.
    std::memcpy(&value, image_.data() + position, sizeof value);
    return true;
}

bool IconResourceImage::ReadSection() {
    namespace iri = iconresourceimage;
    const std::size_t header = image_.find(iri::kSectionName);
    std::uint32_t dataPosition = 0;
    if (header == std::string_view::npos || !Read(header + iri::kSectionAddressOffset, sectionAddress_) ||
        !Read(header + iri::kSectionDataOffset, dataPosition)) {
        return false;
    }
    sectionStart_ = dataPosition;
    // The bytes are not used; the read only proves that the root directory's header fits in the
    // image.
    std::uint8_t root[iri::kDirectoryHeaderSize];
    return Read(sectionStart_, root);
}

bool IconResourceImage::Entries(std::uint32_t directory, std::size_t& first, std::size_t& count) const {
    namespace iri = iconresourceimage;
    const std::size_t at = sectionStart_ + directory;
    std::uint16_t named = 0;
    std::uint16_t numbered = 0;
    if (!Read(at + iri::kNamedCountOffset, named) || !Read(at + iri::kIdCountOffset, numbered)) return false;
    first = at + iri::kDirectoryHeaderSize;
    count = std::size_t{named} + numbered;
    return true;
}

bool IconResourceImage::FindEntry(std::uint32_t directory, std::uint32_t id, std::uint32_t& target) const {
    namespace iri = iconresourceimage;
    std::size_t first = 0;
    std::size_t count = 0;
    if (!Entries(directory, first, count)) return false;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t name = 0;
        const std::size_t entry = first + i * iri::kEntrySize;
        if (!Read(entry, name)) return false;
        if ((name & iri::kHighBit) == 0 && name == id) return Read(entry + 4, target);
    }
    return false;
}

bool IconResourceImage::FindDirectory(std::uint32_t directory, std::uint32_t id, std::uint32_t& subdirectory) const {
    std::uint32_t target = 0;
    // A target without the high bit is a data entry, so it counts as no directory.
    if (!FindEntry(directory, id, target) || (target & iconresourceimage::kHighBit) == 0) return false;
    subdirectory = target & ~iconresourceimage::kHighBit;
    return true;
}

bool IconResourceImage::DataOf(std::uint32_t directory, ImageSpan& span) const {
    namespace iri = iconresourceimage;
    std::size_t first = 0;
    std::size_t count = 0;
    std::uint32_t entry = 0;
    // Reads the second field of the first entry whatever its language id; here the high bit must
    // be clear, the reverse of FindDirectory.
    if (!Entries(directory, first, count) || count == 0 || !Read(first + 4, entry) || (entry & iri::kHighBit) != 0) {
        return false;
    }
    std::uint32_t address = 0;
    std::uint32_t size = 0;
    if (!Read(sectionStart_ + entry, address) || !Read(sectionStart_ + entry + 4, size) || address < sectionAddress_) {
        return false;
    }
    // Turns a virtual address into an image position: address 0x5100 in a section at 0x5000 whose
    // data starts at 0x3000 gives 0x3100. The test above keeps the subtraction from wrapping.
    const std::size_t position = address - sectionAddress_ + sectionStart_;
    if (position > image_.size() || size > image_.size() - position) return false;
    span = {position, size};
    return true;
}

bool IconResourceImage::ReadIcons(std::uint32_t directory) {
    namespace iri = iconresourceimage;
    std::size_t first = 0;
    std::size_t count = 0;
    if (!Entries(directory, first, count)) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = first + i * iri::kEntrySize;
        std::uint32_t name = 0;
        std::uint32_t target = 0;
        if (!Read(entry, name) || !Read(entry + 4, target)) return false;
        // Icons stored under a name are passed over, as a group refers to its images by number.
        if ((name & iri::kHighBit) != 0) continue;
        ImageSpan span;
        if ((target & iri::kHighBit) == 0 || !DataOf(target & ~iri::kHighBit, span)) return false;
        // Keeps the low 16 bits of the id; when two entries share them, the later span replaces
        // the earlier.
        icons_[static_cast<std::uint16_t>(name)] = span;
    }
    return true;
}
