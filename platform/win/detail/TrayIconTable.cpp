/*
 * Keeps one record per tray icon, keyed by window and id, and mirrors it on the desktop. Adding
 * and modifying merge the caller's data into the record and then show the result; mouse events go
 * the other way, from Deliver into the window's message queue. The map is touched under lock_,
 * which is released before the desktop or the queue is called.
 */
#include "platform/win/detail/TrayIconTable.h"

#include <cstring>
#include <vector>

#include "platform/win/Desktop.h"
#include "platform/win/MessageApi.h"

namespace plat::detail {

TrayIconTable& TrayIconTable::Instance() {
    // Never destroyed: windows of ending threads still leave it.
    static auto* table = new TrayIconTable;
    return *table;
}

void TrayIconTable::Apply(const NOTIFYICONDATA& data, Icon& icon) {
    // A field whose flag is missing keeps its old value, so a Modify with NIF_TIP alone leaves the
    // icon and the callback message.
    if (data.uFlags & NIF_MESSAGE) icon.callbackMessage = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON) icon.icon = data.hIcon;
    if (data.uFlags & NIF_TIP) icon.tip.assign(data.szTip, strnlen(data.szTip, sizeof data.szTip - 1));
}

bool TrayIconTable::Show(const Key& key, const Icon& icon) {
    return Desktop::Current()->ShowTrayIcon(key.first, key.second, icon.icon, icon.tip);
}

bool TrayIconTable::Add(const NOTIFYICONDATA& data) {
    const Key key{data.hWnd, data.uID};
    Icon icon;
    Apply(data, icon);
    {
        std::lock_guard guard(lock_);
        // The key is claimed before the desktop is asked, so a duplicate fails without touching
        // the icon already there; a refused show takes the record out again.
        if (!icons_.emplace(key, icon).second) return false;
    }
    if (Show(key, icon)) return true;
    std::lock_guard guard(lock_);
    icons_.erase(key);
    return false;
}

bool TrayIconTable::Modify(const NOTIFYICONDATA& data) {
    const Key key{data.hWnd, data.uID};
    Icon icon;
    {
        std::lock_guard guard(lock_);
        auto it = icons_.find(key);
        if (it == icons_.end()) return false;
        Apply(data, it->second);
        icon = it->second;
    }
    return Show(key, icon);
}

bool TrayIconTable::Delete(HWND hwnd, UINT id) {
    {
        std::lock_guard guard(lock_);
        if (!icons_.erase({hwnd, id})) return false;
    }
    Desktop::Current()->RemoveTrayIcon(hwnd, id);
    return true;
}

bool TrayIconTable::Deliver(HWND hwnd, UINT id, UINT mouseMessage) {
    UINT message = 0;
    {
        std::lock_guard guard(lock_);
        auto it = icons_.find({hwnd, id});
        if (it != icons_.end()) message = it->second.callbackMessage;
    }
    // Zero covers an unknown icon and one without a callback message: nothing is posted.
    return message && PostMessage(hwnd, message, id, static_cast<LPARAM>(mouseMessage));
}

void TrayIconTable::WindowDestroyed(HWND hwnd) {
    std::vector<UINT> ids;
    {
        std::lock_guard guard(lock_);
        // Keys sort by window first, so a window's icons form one run.
        for (auto it = icons_.lower_bound({hwnd, 0}); it != icons_.end() && it->first.first == hwnd;) {
            ids.push_back(it->first.second);
            it = icons_.erase(it);
        }
    }
    for (UINT id : ids) Desktop::Current()->RemoveTrayIcon(hwnd, id);
}

}  // namespace plat::detail
