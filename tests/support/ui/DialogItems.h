#pragma once
// What dialog tests read of the active dialog while its modal loop runs:
// its items, their texts and the rows of its lists. Header-only, so the
// fixture library needs no control classes.

#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowDataApi.h"

namespace testsupport {

// The item of the active window.
inline HWND ActiveDialogItem(int id) { return GetDlgItem(GetActiveWindow(), id); }

inline CString ActiveDialogItemText(int id) {
    char text[256] = {};
    GetWindowText(ActiveDialogItem(id), text, sizeof text);
    return text;
}

namespace detail {

// The rows of a list through its count, length and text messages.
inline std::vector<std::string> ListRowsBy(HWND list, UINT countMessage, UINT lengthMessage, UINT textMessage) {
    std::vector<std::string> rows;
    const auto count = static_cast<int>(::SendMessage(list, countMessage, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto length = ::SendMessage(list, lengthMessage, static_cast<WPARAM>(i), 0);
        std::vector<char> text(static_cast<std::size_t>(length < 0 ? 0 : length) + 1);
        ::SendMessage(list, textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        rows.emplace_back(text.data());
    }
    return rows;
}

}  // namespace detail

// The rows of a list box, or of a combo box's list, of the active window.
inline std::vector<std::string> ActiveDialogListBoxRows(int id) {
    return detail::ListRowsBy(ActiveDialogItem(id), LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
}
inline std::vector<std::string> ActiveDialogComboRows(int id) {
    return detail::ListRowsBy(ActiveDialogItem(id), CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

}  // namespace testsupport
