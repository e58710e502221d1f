/*
 * Converts between the icon group inside a program image and a standalone icon file. Export
 * prefers the group found in the module file and otherwise builds a one-image file from the loaded
 * icon resource. The change runs the other way: it reads both files, checks the icon file against
 * the group, patches a copy of the image in memory and only then writes to the open program file.
 * The byte helpers do no bounds checks, so the directory checks must come before the loops that
 * read entries.
 */
#include "foundation/ProgramIcon.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/IconResourceImage.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageResources.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/PathApi.h"

namespace programicon {

// A group entry and a file entry share their first 12 bytes; then the group has a 2-byte icon id
// (14 in all) where the file has a 4-byte offset (16 in all).
constexpr std::size_t kDirectoryHeader = 6;
constexpr std::size_t kGroupEntrySize = 14;
constexpr std::size_t kFileEntrySize = 16;
constexpr std::size_t kSharedEntryBytes = 12;
constexpr std::size_t kEntrySizeOffset = 8;
constexpr std::size_t kGroupIdOffset = 12;
constexpr std::size_t kShapeBytes = 4;

template <class T>
T ValueAt(const std::string& bytes, std::size_t offset) {
    // Copied because an entry's fields need not be aligned for T; the caller must know that offset
    // plus the size of T lies within bytes.
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

template <class T>
void Append(std::string& bytes, T value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The group's directory; nullopt when its entries do not fit it.
std::optional<std::string> GroupDirectory(const std::string& image, const ImageSpan& span) {
    // The header must be there before the count at offset 4 is read. Three entries then need 6 + 3
    // * 14 = 48 bytes.
    if (span.size < kDirectoryHeader) return std::nullopt;
    std::string group = image.substr(span.position, span.size);
    const std::size_t count = ValueAt<std::uint16_t>(group, 4);
    if (group.size() < kDirectoryHeader + count * kGroupEntrySize) return std::nullopt;
    return group;
}

// The icon file of the group of an image; nullopt when it cannot be made.
std::optional<std::string> IconFileOfImage(const std::string& image) {
    const IconResourceImage walk(image, kProgramIconGroup);
    if (walk.Result() != IconResourceImage::Fault::None) return std::nullopt;
    const auto group = GroupDirectory(image, walk.Group());
    if (!group) return std::nullopt;
    const std::uint16_t count = ValueAt<std::uint16_t>(*group, 4);
    std::string file = group->substr(0, kDirectoryHeader);
    std::string images;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kDirectoryHeader + i * kGroupEntrySize;
        const std::uint32_t size = ValueAt<std::uint32_t>(*group, entry + kEntrySizeOffset);
        const ImageSpan* icon = walk.Icon(ValueAt<std::uint16_t>(*group, entry + kGroupIdOffset));
        // The entry's size decides how much is copied, so the icon's span must hold at least that
        // many bytes.
        if (icon == nullptr || icon->size < size) return std::nullopt;
        file.append(*group, entry, kSharedEntryBytes);
        // Offsets count from the start of the file, past the whole directory: with two images, the
        // first of 1000 bytes, they are 6 + 32 = 38 and 1038.
        Append<std::uint32_t>(file, static_cast<std::uint32_t>(kDirectoryHeader + kFileEntrySize * count + images.size()));
        images.append(image, icon->position, size);
    }
    return file + images;
}

// The rows of a bitmap as a bottom-up DIB of the depth.
std::optional<std::string> DibRows(HBITMAP bitmap, WORD bitCount) {
    // Two colours of room follow the header because a 1-bit DIB comes with a colour table of two
    // entries.
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD));
    auto* header = reinterpret_cast<BITMAPINFO*>(info.data());
    header->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With a bit count of 0 and no buffer, GetDIBits only fills in the bitmap's dimensions; the
    // real format is set afterwards for the second call.
    if (!GetDIBits(HDC(), bitmap, 0, 0, nullptr, header, DIB_RGB_COLORS)) return std::nullopt;
    header->bmiHeader.biBitCount = bitCount;
    header->bmiHeader.biCompression = BI_RGB;
    const LONG width = header->bmiHeader.biWidth;
    const LONG height = header->bmiHeader.biHeight < 0 ? -header->bmiHeader.biHeight : header->bmiHeader.biHeight;
    // A positive height asks for bottom-up rows, the order an icon image uses.
    header->bmiHeader.biHeight = height;
    // Rows are padded to 4 bytes: 48 pixels at 1 bit take (48 + 31) / 32 * 4 = 8 bytes.
    std::string rows(static_cast<std::size_t>((width * bitCount + 31) / 32 * 4 * height), '\0');
    if (GetDIBits(HDC(), bitmap, 0, static_cast<UINT>(height), rows.data(), header, DIB_RGB_COLORS) != height) {
        return std::nullopt;
    }
    return rows;
}

// The icon file of the program's icon resource: one 32-bit image.
std::optional<std::string> IconFileOfResource() {
    ICONINFO info;
    const HICON icon = plat::ImageResources::Icon(kProgramIconGroup);
    if (!icon || !GetIconInfo(icon, &info)) return std::nullopt;
    BITMAP bitmap{};
    GetObject(info.hbmColor, sizeof bitmap, &bitmap);
    const auto colour = DibRows(info.hbmColor, 32);
    const auto mask = DibRows(info.hbmMask, 1);
    // GetIconInfo creates both bitmaps for the caller, so they are released before a failed
    // conversion can return.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    if (!colour || !mask) return std::nullopt;
    BITMAPINFOHEADER header;
    header.biSize = sizeof header;
    header.biWidth = bitmap.bmWidth;
    // The height of an icon image covers the colour rows and the mask rows below them: 64 for a
    // 32-pixel icon.
    header.biHeight = 2 * bitmap.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = 32;
    std::string image(reinterpret_cast<const char*>(&header), sizeof header);
    image += *colour + *mask;
    std::string file;
    Append<std::uint16_t>(file, 0);
    Append<std::uint16_t>(file, 1);
    Append<std::uint16_t>(file, 1);
    // The directory has one byte for each side; 256 wraps to 0, which the icon format reads as
    // 256.
    Append<std::uint8_t>(file, static_cast<std::uint8_t>(bitmap.bmWidth));
    Append<std::uint8_t>(file, static_cast<std::uint8_t>(bitmap.bmHeight));
    Append<std::uint16_t>(file, 0);
    Append<std::uint16_t>(file, 1);
    Append<std::uint16_t>(file, 32);
    Append<std::uint32_t>(file, static_cast<std::uint32_t>(image.size()));
    Append<std::uint32_t>(file, static_cast<std::uint32_t>(kDirectoryHeader + kFileEntrySize));
    return file + image;
}

// Every folder on the path up to each backslash; failures are ignored.
void CreatePathFolders(const CString& target) {
    for (int at = target.Find('\\'); at >= 0; at = target.Find('\\', at + 1)) {
        // For "C:\a\b.ico" the root is skipped and "C:\a\" is created; the part after the last
        // backslash is the file name and is left alone.
        if (at == 0 || target[at - 1] == ':') continue;
        CreateFolderPath(target.Left(at + 1), FALSE);
    }
}

// The shape of the icon file checked against the group: 0, or the code
// that refuses the change.
int CheckIconFile(const std::string& group, const std::string& icons) {
    const std::uint16_t count = ValueAt<std::uint16_t>(group, 4);
    // The length test stands first so that the type and count are read only when the header is
    // there.
    if (icons.size() < kDirectoryHeader || ValueAt<std::uint16_t>(icons, 2) != ValueAt<std::uint16_t>(group, 2) ||
        ValueAt<std::uint16_t>(icons, 4) != count || icons.size() < kDirectoryHeader + count * kFileEntrySize) {
        return -8;
    }
    std::size_t total = kDirectoryHeader + count * kFileEntrySize;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t size = ValueAt<std::uint32_t>(icons, kDirectoryHeader + i * kFileEntrySize + kEntrySizeOffset);
        // Compares the sizes the two directories state; PatchImage checks again against the icon's
        // actual span.
        if (size > ValueAt<std::uint32_t>(group, kDirectoryHeader + i * kGroupEntrySize + kEntrySizeOffset)) return -9;
        total += size;
    }
    return total > icons.size() ? -8 : 0;
}

// Writes the icon file's shapes, sizes and images into the image.
int PatchImage(std::string& image, const IconResourceImage& walk, const std::string& icons) {
    const std::size_t groupAt = walk.Group().position;
    const std::uint16_t count = ValueAt<std::uint16_t>(icons, 4);
    // The images are read one after another from behind the directory, in entry order.
    std::size_t next = kDirectoryHeader + count * kFileEntrySize;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t source = kDirectoryHeader + i * kFileEntrySize;
        const std::size_t entry = groupAt + kDirectoryHeader + i * kGroupEntrySize;
        const std::uint32_t size = ValueAt<std::uint32_t>(icons, source + kEntrySizeOffset);
        const ImageSpan* icon = walk.Icon(ValueAt<std::uint16_t>(image, entry + kGroupIdOffset));
        if (icon == nullptr) return -6;
        if (size > icon->size) return -9;
        // Every replacement has the length of what it replaces, so the image keeps its size and
        // the positions found by the walk stay valid. A smaller new image leaves old bytes behind
        // it, which the updated size field excludes.
        image.replace(entry, kShapeBytes, icons, source, kShapeBytes);
        image.replace(entry + kEntrySizeOffset, 4, icons, source + kEntrySizeOffset, 4);
        image.replace(icon->position, size, icons, next, size);
        next += size;
    }
    return 1;
}

bool WriteInPlace(int fd, const std::string& bytes) {
    std::size_t written = 0;
    // pwrite may take fewer bytes than asked, so the loop goes on from where it stopped.
    while (written < bytes.size()) {
        const ssize_t n = pwrite(fd, bytes.data() + written, bytes.size() - written, static_cast<off_t>(written));
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

int ChangeOpenProgram(int fd, const CString& programFile, const CString& iconFile) {
    std::optional<std::string> image = plat::ReadFileContents(programFile.str());
    if (!image) return -1;
    const std::optional<std::string> icons = plat::ReadFileContents(iconFile.str());
    if (!icons) return -2;
    const IconResourceImage walk(*image, kProgramIconGroup);
    // The walk's fault values serve directly as the caller's result codes.
    if (walk.Result() != IconResourceImage::Fault::None) return static_cast<int>(walk.Result());
    const auto group = GroupDirectory(*image, walk.Group());
    if (!group) return -7;
    if (const int refused = CheckIconFile(*group, *icons)) return refused;
    // PatchImage can fail after some entries are already replaced; working on a copy keeps such a
    // half-patched image from the file.
    std::string patched = *image;
    const int result = PatchImage(patched, walk, *icons);
    if (result != 1) return result;
    return WriteInPlace(fd, patched) ? 1 : -1;
}

}  // namespace programicon

int ExportProgramIcon(const CString& target) {
    namespace pi = programicon;
    if (target.IsEmpty()) return 0;
    pi::CreatePathFolders(target);
    char module[MAX_PATH] = {};
    GetModuleFileName(HMODULE(), module, sizeof module);
    const std::optional<std::string> image = plat::ReadFileContents(module);
    std::optional<std::string> file = image ? pi::IconFileOfImage(*image) : std::nullopt;
    // Reached both when the module file cannot be read and when no icon file can be made from it.
    if (!file) file = pi::IconFileOfResource();
    return file && plat::ReplaceFileContents(target.str(), *file) ? 1 : 0;
}

int ChangeProgramIcon(const CString& programFile, const CString& iconFile) {
    try {
        // Opened for writing before anything is read, so a program file that cannot be written
        // gives -1 whatever the icon file is like.
        const int fd = open(plat::HostPath(programFile.str()).c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return -1;
        const int result = programicon::ChangeOpenProgram(fd, programFile, iconFile);
        close(fd);
        return result;
    } catch (const std::bad_alloc&) {
        return -5;
    }
}
