#pragma once
// The program's tray icons: what each shows and where its mouse events go.

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/win/NotifyIconApi.h"

namespace plat::detail {

class TrayIconTable {
public:
    static TrayIconTable& Instance();

    bool Add(const NOTIFYICONDATA& data);
    bool Modify(const NOTIFYICONDATA& data);
    bool Delete(HWND hwnd, UINT id);
    bool Deliver(HWND hwnd, UINT id, UINT mouseMessage);
    void WindowDestroyed(HWND hwnd);

private:
    using Key = std::pair<HWND, UINT>;
    struct Icon {
        UINT callbackMessage = 0;
        HICON icon;
        std::string tip;
    };

    static void Apply(const NOTIFYICONDATA& data, Icon& icon);
    // Asks the desktop to show the icon as it now is.
    static bool Show(const Key& key, const Icon& icon);

    std::mutex lock_;
    std::map<Key, Icon> icons_;
};

}  // namespace plat::detail
