#pragma once
// The icons of a program image (the portable executable format): its
// resource section, found as the first ".rsrc" section header, and under
// the section's root directory the icon groups (type 14) and the icon
// images (type 3), each resource's data at the data entry of its first
// language. Every offset is checked against the image before it is used.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

// Where a resource's data lies in the image.
struct ImageSpan {
    std::size_t position = 0;
    std::size_t size = 0;
};

class IconResourceImage {
public:
    // What the walk found missing, as the icon calls report it.
    enum class Fault { None = 0, NoResourceSection = -3, NoGroupDirectory = -4, NoIconDirectory = -6, NoGroup = -7 };

    // Walks the image for the group of the id and every icon image.
    IconResourceImage(std::string_view image, std::uint16_t groupId);

    Fault Result() const { return fault_; }
    // The group's directory: reserved, type, count, then 14-byte entries.
    const ImageSpan& Group() const { return group_; }
    // The icon image of an id; null when there is none.
    const ImageSpan* Icon(std::uint16_t id) const;

private:
    bool ReadSection();
    // Where a directory's entries start and how many it has.
    bool Entries(std::uint32_t directory, std::size_t& first, std::size_t& count) const;
    // The offset field of the entry with the id in a directory (given by
    // its offset in the section); false when there is none or it lies
    // outside the image.
    bool FindEntry(std::uint32_t directory, std::uint32_t id, std::uint32_t& target) const;
    // The subdirectory of the entry with the id.
    bool FindDirectory(std::uint32_t directory, std::uint32_t id, std::uint32_t& subdirectory) const;
    // The data of a resource's directory: its first language's data entry.
    bool DataOf(std::uint32_t directory, ImageSpan& span) const;
    bool ReadIcons(std::uint32_t directory);
    template <class T>
    bool Read(std::size_t position, T& value) const;

    std::string_view image_;
    Fault fault_ = Fault::None;
    std::size_t sectionStart_ = 0;
    std::uint32_t sectionAddress_ = 0;
    ImageSpan group_;
    std::map<std::uint16_t, ImageSpan> icons_;
};
