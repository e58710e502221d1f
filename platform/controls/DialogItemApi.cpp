/*
 * Finds a dialog's control by id and then reads, writes or messages it through the ordinary window
 * calls. A missing control is not an error: the functions answer 0 or FALSE, or skip it. Numbers
 * travel as the control's text, formatted on the way in and parsed strictly on the way out.
 */
#include "platform/controls/DialogItemApi.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/controls/ButtonConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowDataApi.h"

namespace plat {
namespace {

// The extra character makes room for the terminating null, and the string is then cut to the
// length really copied.
std::string ItemText(HWND item) {
    std::string text(static_cast<std::size_t>(GetWindowTextLength(item)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(item, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A decimal number with blanks around it, within the range of the type.
bool ParseItemInt(const std::string& text, bool isSigned, long long& value) {
    std::size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin])) ++begin;
    std::size_t end = text.size();
    while (end > begin && IsBlank(text[end - 1])) --end;
    const std::string digits = text.substr(begin, end - begin);
    // An unsigned read refuses a minus sign outright, so even "-0" fails.
    if (digits.empty() || (!isSigned && digits[0] == '-')) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    char* stop = nullptr;
    value = std::strtoll(digits.c_str(), &stop, 10);
    // A character left over after the digits, as in "12a", makes the whole text invalid.
    if (errno || *stop) return false;
    // 3000000000 passes as unsigned but fails as signed.
    return isSigned ? value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
                    : value >= 0 && value <= std::numeric_limits<UINT>::max();
}

}  // namespace
}  // namespace plat

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    const HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int bufferSize) {
    const HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // Leaves the caller an empty string rather than whatever the buffer held.
        if (buffer && bufferSize > 0) buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowText(item, buffer, bufferSize));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest text, "-2147483648", takes 12 characters with its null.
    char text[16];
    std::snprintf(text, sizeof text, isSigned ? "%d" : "%u", isSigned ? static_cast<int>(value) : value);
    return SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    const HWND item = GetDlgItem(dialog, id);
    long long value = 0;
    const bool ok = item && plat::ParseItemInt(plat::ItemText(item), isSigned != FALSE, value);
    if (translated) *translated = ok;
    // A negative number comes back as its unsigned bit pattern, -1 as 0xFFFFFFFF, and the caller
    // casts it to int.
    return ok ? static_cast<UINT>(value) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    const HWND item = GetDlgItem(dialog, id);
    if (!item) return FALSE;
    SendMessage(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    // Goes through the ids by number, not by control order, so the group's ids should be
    // consecutive. Ids without a control are passed over.
    for (int id = firstId; id <= lastId; ++id) {
        if (const HWND item = GetDlgItem(dialog, id)) SendMessage(item, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}
