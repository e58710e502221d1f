#pragma once
// The request record of "Info Module Operate Message" (lParam; wParam 0),
// which the information windows send to the active page frame: find the
// page that shows information content, or store a favourite and refresh
// the left information bar. It lives only for the call.

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

// A favourites or search file as an entry of the left information bar:
// its group ("我的收藏", "我的检索"), its title, the bar's item kind and
// its path.
struct InfoTreeItem {
    CString folder;
    CString title;
    BYTE kind = 0;
    CString path;
    int flag = 1;
};

struct InfoModuleOperation {
    // Kinds.
    static constexpr std::uint32_t kFavouritesKind = 1;
    static constexpr std::uint32_t kPageRequestKind = 8;
    // Operations: the information page, then the three favourites steps.
    static constexpr std::uint32_t kInfoPage = 30786;
    static constexpr std::uint32_t kFavouritesAdd = 30756;
    static constexpr std::uint32_t kFavouritesStore = 30757;
    static constexpr std::uint32_t kFavouritesShow = 30758;
    // Data kinds: none, a 520-byte InfoFavRecord, an InfoTreeItem.
    static constexpr std::uint32_t kNoData = 0;
    static constexpr std::uint32_t kFavouriteData = 1;
    static constexpr std::uint32_t kTreeItemData = 2;
    // The information page's request codes (argument of kInfoPage): show
    // a title, after a deletion, a double click without a title.
    static constexpr std::uint32_t kShowTitleRequest = 1;
    static constexpr std::uint32_t kDeletedRequest = 3;
    static constexpr std::uint32_t kNoTitleRequest = 4;

    HWND sender;
    std::uint32_t kind = 0;
    std::uint32_t operation = 0;
    std::uint32_t argument = 0;
    UINT message = 0;
    std::uint32_t dataKind = kNoData;
    const void* data = nullptr;
};
