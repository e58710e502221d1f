/*
 * Checks exporting the icon of a program file to an icon file and putting another icon into a
 * program file. The helpers build both kinds of file byte by byte: ProgramImage lays out a small
 * executable with a resource section, and IconFile packs the same images the way an icon file
 * does. Tests write these bytes to the application folder, run ExportProgramIcon or
 * ChangeProgramIcon and compare the resulting bytes or the return code. The layout is fixed, so
 * tests find the parts to damage or inspect by counting from the ends of the image.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/ProgramIcon.h"
#include "platform/sys/FileSystem.h"

namespace foundationtest {
namespace {

// The value's bytes as they lie in memory, which is the little-endian order of both file formats
// only on a little-endian machine. The width comes from T, so callers name the type where the
// argument's own would be too wide.
template <class T>
std::string Le(T value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Copies the bytes out because the offset need not be aligned for T. The caller must make sure
// that offset plus the size of T lies within the string.
template <class T>
T At(const std::string& bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The width serves as the height too. The id goes into a program image only; an icon file has no
// place for it.
struct IconImage {
    std::uint16_t id;
    std::uint8_t width;
    std::string bytes;
};

// A resource directory of numbered entries, each (id, offset field).
std::string Directory(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& entries) {
    // The header is 16 bytes: 12 zero bytes, no named entries, then the count of numbered ones.
    // Each entry adds 8 bytes.
    std::string directory = std::string(12, '\0') + Le<std::uint16_t>(0) + Le<std::uint16_t>(entries.size());
    for (const auto& [id, target] : entries) directory += Le(id) + Le(target);
    return directory;
}

// What a program image holds in its resource section.
struct ImageSpec {
    // Tests fill these fields by position, so their order matters. The two flags leave out a root
    // entry, while the directory behind it stays in the section.
    std::vector<IconImage> icons;
    std::uint16_t groupId = kProgramIconGroup;
    bool groupType = true;
    bool iconType = true;
};

constexpr std::uint32_t kSectionAddress = 0x3000;
constexpr std::uint32_t kSectionData = 0x200;
// The high bit of an entry's offset field says that it leads to another directory; without it the
// offset leads to a data entry.
constexpr std::uint32_t kSubdirectory = 0x80000000;

// A program image: DOS and PE headers, the ".rsrc" section header and the
// section: the root, the icon and group directories, a language directory
// and a data entry per resource, the icon images and the group directory.
std::string ProgramImage(const ImageSpec& spec) {
    const std::size_t n = spec.icons.size();
    // The group directory is a 6-byte header and 14 bytes per image. An icon file's entry has the
    // same first 12 bytes but ends in a 4-byte file offset instead of the 2-byte id.
    std::string group = Le<std::uint16_t>(0) + Le<std::uint16_t>(1) + Le<std::uint16_t>(n);
    for (const IconImage& icon : spec.icons) {
        group += std::string{static_cast<char>(icon.width), static_cast<char>(icon.width), 0, 0} + Le<std::uint16_t>(1) +
                 Le<std::uint16_t>(32) + Le<std::uint32_t>(icon.bytes.size()) + Le(icon.id);
    }
    // Offsets from the start of the section. With two icons: icon directory 32, group directory
    // 64, language directories from 88 at 24 bytes each, data entries from 160 at 16 bytes each,
    // and the data from 208.
    const std::uint32_t iconDirectory = 16 + 2 * 8;
    const std::uint32_t groupDirectory = iconDirectory + 16 + 8 * static_cast<std::uint32_t>(n);
    const std::uint32_t languages = groupDirectory + 16 + 8;
    const std::uint32_t entries = languages + (static_cast<std::uint32_t>(n) + 1) * 24;
    std::uint32_t data = entries + (static_cast<std::uint32_t>(n) + 1) * 16;

    std::vector<std::pair<std::uint32_t, std::uint32_t>> rootEntries;
    if (spec.iconType) rootEntries.emplace_back(3, kSubdirectory | iconDirectory);
    if (spec.groupType) rootEntries.emplace_back(14, kSubdirectory | groupDirectory);
    std::string section = Directory(rootEntries);
    // A root with one entry is 8 bytes shorter. Padding it to the full 32 bytes keeps the offsets
    // computed above right.
    section.resize(iconDirectory, '\0');
    std::vector<std::pair<std::uint32_t, std::uint32_t>> iconEntries;
    for (std::size_t i = 0; i < n; ++i) {
        iconEntries.emplace_back(spec.icons[i].id, kSubdirectory | (languages + 24 * static_cast<std::uint32_t>(i)));
    }
    section += Directory(iconEntries);
    section += Directory({{spec.groupId, kSubdirectory | (languages + 24 * static_cast<std::uint32_t>(n))}});
    // One round per icon and a last one, i == n, for the group. The same order holds for the data
    // entries and the data below.
    for (std::size_t i = 0; i <= n; ++i) section += Directory({{2052, entries + 16 * static_cast<std::uint32_t>(i)}});
    std::string blobs;
    for (std::size_t i = 0; i <= n; ++i) {
        const std::string& blob = i < n ? spec.icons[i].bytes : group;
        // Directories are addressed from the start of the section, but a data entry holds an
        // address in the loaded image. With two icons the first is at 0x3000 + 208 = 0x30D0, which
        // is 0x2D0 in the file.
        section += Le(kSectionAddress + data) + Le<std::uint32_t>(blob.size()) + std::string(8, '\0');
        data += static_cast<std::uint32_t>(blob.size());
        blobs += blob;
    }
    section += blobs;

    // Just the fields set here are filled in. The rest of the headers stays zero, the section
    // count included, so a reader going by that count would find no section.
    std::string image(kSectionData, '\0');
    image.replace(0, 2, "MZ");
    image.replace(60, 4, Le<std::uint32_t>(0x80));
    image.replace(0x80, 4, std::string("PE\0\0", 4));
    image.replace(0x180, 8, std::string(".rsrc\0\0\0", 8));
    image.replace(0x180 + 12, 4, Le(kSectionAddress));
    image.replace(0x180 + 20, 4, Le(kSectionData));
    // The four bytes after the section show whether a change disturbs what follows it. Tests that
    // count from the end subtract them first.
    return image + section + "tail";
}

// An icon file of the images, each entry's shape given by its width.
std::string IconFile(const std::vector<IconImage>& images, std::uint16_t type = 1) {
    std::string file = Le<std::uint16_t>(0) + Le(type) + Le<std::uint16_t>(images.size());
    // The images follow the table directly: with two entries the first starts at 6 + 32 = 38 and,
    // being 40 bytes long, puts the second at 78.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (const IconImage& image : images) {
        file += std::string{static_cast<char>(image.width), static_cast<char>(image.width), 0, 0} +
                Le<std::uint16_t>(1) + Le<std::uint16_t>(32) + Le<std::uint32_t>(image.bytes.size()) + Le(offset);
        offset += static_cast<std::uint32_t>(image.bytes.size());
    }
    for (const IconImage& image : images) file += image.bytes;
    return file;
}

const std::vector<IconImage> kIcons = {{1, 16, std::string(40, 'a')}, {2, 32, std::string(60, 'b')}};

class ProgramIconTest : public ::testing::Test {
protected:
    static CString Program() { return GetAppFolder() + "JolenStar.exe"; }
    static CString File(const char* name) { return GetAppFolder() + name; }
    static void Write(const CString& path, const std::string& bytes) { plat::ReplaceFileContents(path.str(), bytes); }
    static std::string Read(const CString& path) { return plat::ReadFileContents(path.str()).value_or("<missing>"); }
};

TEST_F(ProgramIconTest, ExportingAndChangingBackLeavesTheProgramAsItWas) {
    const std::string image = ProgramImage({kIcons});
    Write(Program(), image);
    // The test creates neither of the two folders in this path before the export.
    const CString target = GetAppFolder() + "导出\\图标\\程序.ico";
    ASSERT_EQ(ExportProgramIcon(target), 1);
    EXPECT_EQ(Read(target), IconFile(kIcons));
    EXPECT_EQ(ChangeProgramIcon(Program(), target), 1);
    EXPECT_EQ(Read(Program()), image);
}

TEST_F(ProgramIconTest, ChangingCopiesTheShapesSizesAndImagesIntoTheGroup) {
    const std::string image = ProgramImage({kIcons});
    Write(Program(), image);
    // The first image is 30 bytes where the program has room for 40; the second fills its 60
    // exactly. The ids of 9 do not get into the icon file.
    Write(File("new.ico"), IconFile({{9, 24, std::string(30, 'x')}, {9, 48, std::string(60, 'y')}}));
    ASSERT_EQ(ChangeProgramIcon(Program(), File("new.ico")), 1);
    const std::string changed = Read(Program());
    ASSERT_EQ(changed.size(), image.size());
    const std::size_t first = image.find(std::string(40, 'a'));
    // The shorter image overwrites the first 30 bytes and the old last 10 stay. The true size is
    // then given by the group entry, checked below as 30.
    EXPECT_EQ(changed.substr(first, 40), std::string(30, 'x') + std::string(10, 'a'));
    EXPECT_EQ(changed.substr(first + 40, 60), std::string(60, 'y'));
    // The group directory is the last thing in the section, before the 4 bytes of "tail". Its
    // second entry starts 14 bytes after the first.
    const std::size_t group = image.size() - 4 - (6 + 2 * 14);
    EXPECT_EQ(At<std::uint8_t>(changed, group + 6), 24);
    EXPECT_EQ(At<std::uint32_t>(changed, group + 6 + 8), 30u);
    EXPECT_EQ(At<std::uint16_t>(changed, group + 6 + 12), 1);  // the icon ids stay
    EXPECT_EQ(At<std::uint8_t>(changed, group + 6 + 14), 48);
}

TEST_F(ProgramIconTest, RefusedChangesLeaveTheProgramFileAlone) {
    std::string farSection = ProgramImage({kIcons});
    farSection.replace(0x180 + 20, 4, Le<std::uint32_t>(0x7FFFFFF0));
    std::string farGroup = ProgramImage({kIcons});
    // Steps back over the tail, the group data and both images to the last 16-byte data entry, the
    // group's. Its first field is the data address, replaced next.
    const std::size_t groupEntry = farGroup.size() - 4 - (6 + 28) - 40 - 60 - 16;
    farGroup.replace(groupEntry, 4, Le<std::uint32_t>(0x7FFF0000));
    const std::string good = IconFile(kIcons);
    struct Case {
        const char* name;
        std::string program;
        std::string icons;
        int code;
    };
    // From top to bottom the codes follow the search: section, group directory, icon directory,
    // group, match with the icon file, room for the images. In the last case the first image fits
    // and the second is one byte too long, so sizes must be checked before anything is written.
    const std::vector<Case> cases = {
        {"no resource section", std::string(600, 'z'), good, -3},
        {"section outside the file", farSection, good, -3},
        {"no group directory", ProgramImage({kIcons, kProgramIconGroup, false}), good, -4},
        {"no icon directory", ProgramImage({kIcons, kProgramIconGroup, true, false}), good, -6},
        {"no group 10111", ProgramImage({kIcons, 999}), good, -7},
        {"group data outside the file", farGroup, good, -7},
        {"one image more", ProgramImage({kIcons}), IconFile({kIcons[0], kIcons[1], kIcons[1]}), -8},
        {"another type", ProgramImage({kIcons}), IconFile(kIcons, 2), -8},
        {"images cut short", ProgramImage({kIcons}), good.substr(0, good.size() - 1), -8},
        {"second image larger", ProgramImage({kIcons}), IconFile({kIcons[0], {2, 32, std::string(61, 'c')}}), -9},
    };
    for (const Case& c : cases) {
        Write(Program(), c.program);
        Write(File("icons.ico"), c.icons);
        EXPECT_EQ(ChangeProgramIcon(Program(), File("icons.ico")), c.code) << c.name;
        EXPECT_EQ(Read(Program()), c.program) << c.name;
    }
    EXPECT_EQ(ChangeProgramIcon(File("absent.exe"), File("icons.ico")), -1);
    EXPECT_EQ(ChangeProgramIcon(Program(), File("absent.ico")), -2);
    EXPECT_EQ(ExportProgramIcon(""), 0);
}

TEST_F(ProgramIconTest, WithoutResourcesInTheModuleFileTheIconResourceIsExported) {
    Write(Program(), "a module file without resources");
    ASSERT_EQ(ExportProgramIcon(File("app.ico")), 1);
    const std::string icon = Read(File("app.ico"));
    // File header, one entry, a 40-byte bitmap header, 32 x 32 pixels of 4 bytes, and a mask of 32
    // rows with one bit per pixel, thus 4 bytes a row: 4286 bytes.
    ASSERT_EQ(icon.size(), 6 + 16 + 40 + 32 * 32 * 4 + 32 * 4u);
    EXPECT_EQ(At<std::uint16_t>(icon, 2), 1);
    EXPECT_EQ(At<std::uint16_t>(icon, 4), 1);
    EXPECT_EQ(At<std::uint8_t>(icon, 6), 32);
    EXPECT_EQ(At<std::uint16_t>(icon, 6 + 6), 32);
    EXPECT_EQ(At<std::uint32_t>(icon, 6 + 12), 22u);
    EXPECT_EQ(At<std::int32_t>(icon, 22 + 8), 64);  // the colour rows and the mask
}

}  // namespace
}  // namespace foundationtest
