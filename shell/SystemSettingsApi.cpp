/*
 * Passes parent and start page unchanged to the current ShellServices runner.
 */
#include "shell/SystemSettingsApi.h"

#include "shell/ShellServices.h"

INT_PTR RunSystemSettings(CWnd* pParent, int nStart) { return GetShellServices().runSystemSettings(pParent, nStart); }
