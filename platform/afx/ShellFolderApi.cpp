/*
 * Supplies a folder tree with its paths and its pictures. Paths come from FolderListing, and each
 * subfolder path ends in a backslash, so it can be passed back in to go one level deeper. The two
 * icons are drawn pixel by pixel, then collected once into an image list shared by all callers.
 */
#include "platform/afx/ShellFolderApi.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/afx/detail/FolderListing.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/ImageListApi.h"

namespace {

constexpr int kShellIconSize = 16;
// Pixels here are 0xRRGGBB, while RGB() puts red in the low byte. This colour has equal red and
// blue, so it matches the RGB(255, 0, 255) mask in either order.
constexpr std::uint32_t kShellIconMask = 0xFF00FF;
constexpr std::uint32_t kFolderEdge = 0xA07800;
constexpr std::uint32_t kFolderFace = 0xFFD060;
constexpr std::uint32_t kOpenFolderInside = 0xFFF0AA;

// A folder with its tab; an open one shows its light inside under the
// front edge.
HBITMAP ShellFolderPicture(bool open) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kShellIconSize;
    // A negative height makes the rows run top-down, so y = 0 is the top row and the tab lands
    // above the body.
    info.bmiHeader.biHeight = -kShellIconSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(HDC(), &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    if (!bitmap || !bits) return bitmap;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < kShellIconSize; ++y) {
        for (int x = 0; x < kShellIconSize; ++x) {
            const bool tab = y >= 2 && y < 4 && x >= 1 && x <= 6;
            const bool body = y >= 4 && y <= 13 && x >= 1 && x <= 14;
            // With x = 5, row 7 of an open folder is an edge line and row 8 is the light inside;
            // in a closed folder both rows are plain face.
            const bool edge = body && (y == 4 || y == 13 || x == 1 || x == 14 || (open && y == 7));
            std::uint32_t colour = kShellIconMask;
            if (tab || edge) {
                colour = kFolderEdge;
            } else if (body) {
                colour = open && y > 7 ? kOpenFolderInside : kFolderFace;
            }
            pixels[y * kShellIconSize + x] = colour;
        }
    }
    return bitmap;
}

}  // namespace

namespace plat {

std::vector<CString> ShellRootFolders() {
    std::vector<CString> roots;
    for (const std::string& root : detail::FolderListing::Roots()) roots.emplace_back(root.c_str());
    return roots;
}

std::vector<CString> ShellSubfolders(const CString& folder) {
    const std::string parent = detail::FolderListing::AsFolder(folder.GetString());
    const detail::FolderListing listing(parent, "");
    std::vector<CString> folders;
    for (const auto& entry : listing.Entries()) {
        if (entry.folder) folders.emplace_back((parent + entry.name + "\\").c_str());
    }
    return folders;
}

HIMAGELIST ShellSmallIcons() {
    // The static initialiser runs once, on the first call, even when several threads arrive
    // together.
    static const HIMAGELIST icons = [] {
        const HIMAGELIST list = ImageList_Create(kShellIconSize, kShellIconSize, ILC_COLOR | ILC_MASK, 2, 0);
        // The order fixes the indices: closed goes in first as kShellFolderIcon (0), then open as
        // kShellOpenFolderIcon (1).
        for (const bool open : {false, true}) {
            const HBITMAP picture = ShellFolderPicture(open);
            ImageList_AddMasked(list, picture, RGB(255, 0, 255));
            // The image list holds its own copy of the pixels, so the bitmap can go.
            DeleteObject(picture);
        }
        return list;
    }();
    return icons;
}

}  // namespace plat
