#pragma once
// The key that names a dialog in "HelpID.cfg" and "DialogTip.cfg": the
// program file's name, "-" and the dialog's template id
// ("JolenStar.exe-10096").

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

CString GetDialogHelpKey(UINT nIDHelp);
