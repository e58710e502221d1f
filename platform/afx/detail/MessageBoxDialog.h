#pragma once
// The message box as a dialog built at run time (MessageBoxApi.h): its
// template laid out around the measured text, and its dialog procedure.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

namespace plat::detail {

class MessageBoxDialog {
public:
    MessageBoxDialog(HWND owner, const CString& text, const CString& caption, UINT type);

    // The button chosen.
    int Run();

    // The buttons of a box type, in order, without Help.
    static std::vector<int> Buttons(UINT type);
    // The default button of a box type (the first when the one asked for
    // is not there).
    static int DefaultButton(UINT type);

private:
    static INT_PTR Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInit(HWND dialog) const;
    void OnCommand(HWND dialog, int id) const;
    bool HasButton(int id) const;
    std::vector<HWND> DisableThreadWindows() const;

    HWND owner_;
    CString text_;
    CString caption_;
    UINT type_;
};

}  // namespace plat::detail
