#pragma once
// The program's icons in the desktop's notification area (display thread),
// as GTK status icons: they show in a system tray of the XEmbed kind, and
// their mouse buttons come back as the mouse messages of
// plat::DeliverTrayMouse.

#include <map>
#include <string>
#include <utility>

#include "platform/base/Handle.h"
#include "platform/gtk/detail/CursorImage.h"

typedef struct _GtkStatusIcon GtkStatusIcon;

namespace plat::detail {

class TrayIcons {
public:
    TrayIcons() = default;
    TrayIcons(const TrayIcons&) = delete;
    TrayIcons& operator=(const TrayIcons&) = delete;
    ~TrayIcons();

    // Adds or changes the icon of (hwnd, id); tip in UTF-8.
    void Show(HWND hwnd, UINT id, const CursorImage& picture, const std::string& tip);
    void Remove(HWND hwnd, UINT id);

private:
    using Key = std::pair<HWND, UINT>;

    static GtkStatusIcon* Make(const Key& key);
    static void Destroy(GtkStatusIcon* icon);

    std::map<Key, GtkStatusIcon*> icons_;
};

}  // namespace plat::detail
