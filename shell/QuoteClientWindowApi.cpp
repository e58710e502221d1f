/*
 * Writes the main window's handle, the program's path and the caption as text values under a key
 * of the current user. The application publishes its main window before the key is opened, so that
 * step happens even when the registry cannot be written.
 */
#include "shell/QuoteClientWindowApi.h"

#include "foundation/AppPath.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"
#include "shell/COrielApp.h"

namespace {

constexpr char kClientKey[] = "Software\\KxInfo\\Mirabel\\";
constexpr char kMakerKey[] = "Software\\KxInfo\\";
constexpr char kFallbackKey[] = "HqClient";

// The value without its terminating zero, as the client reads it.
void WriteText(HKEY key, LPCTSTR name, const CString& text) {
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(text)),
                  static_cast<DWORD>(text.GetLength()));
}

// The caller owns the returned key and must close it. The fallback is created only below a maker
// key that already exists; otherwise the result is a null key.
HKEY OpenClientKey() {
    HKEY key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kClientKey, 0, KEY_WRITE, &key) == ERROR_SUCCESS) return key;
    HKEY maker;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kMakerKey, 0, KEY_WRITE, &maker) != ERROR_SUCCESS) return HKEY();
    const LONG created = RegCreateKeyEx(maker, kFallbackKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                                        &key, nullptr);
    // The parent key is closed before the result is looked at, so neither outcome leaves it open.
    RegCloseKey(maker);
    return created == ERROR_SUCCESS ? key : HKEY();
}

}  // namespace

bool RegisterQuoteClientWindow(const CString& title) {
    auto* app = dynamic_cast<COrielApp*>(AfxGetApp());
    if (app != nullptr) app->PublishMainWindow();
    const HKEY key = OpenClientKey();
    if (!key) return false;
    CString handle;
    // Without an application or a main window the text is "0".
    handle.Format("%d", app && app->m_pMainWnd ? static_cast<int>(app->m_pMainWnd->m_hWnd.value) : 0);
    WriteText(key, "Handle", handle);
    WriteText(key, "Name", GetProgramFilePath());
    // An empty title leaves an earlier "Title" value as it was. The function then returns false
    // although "Handle" and "Name" were written.
    if (!title.IsEmpty()) WriteText(key, "Title", title);
    RegCloseKey(key);
    return !title.IsEmpty();
}
