#pragma once
// The key that names a dialog in "HelpID.cfg" and "DialogTip.cfg": the
// program file's name, "-" and the dialog's template id
// ("JolenStar.exe-10096"); and the help text a caption's help click
// shows.

#include "platform/base/CPoint.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

CString GetDialogHelpKey(UINT nIDHelp);

// The screen point lies in the band where dialogs and sheets paint their
// caption help button: 74 to 58 pixels left of the window's right edge,
// at any height.
bool IsInHelpBand(HWND hWnd, POINT point);

// The text of "[key]" in the settings folder's "HelpID.cfg" (added there
// when missing) in the data tip at the screen point, shown at once.
void ShowHelpText(POINT point, const CString& key, const CString& title);
