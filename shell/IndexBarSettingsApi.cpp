/*
 * Hands the settings request to the runner entry held in ShellServices.
 */
#include "shell/IndexBarSettingsApi.h"

#include "shell/ShellServices.h"

INT_PTR RunIndexBarSettings(CWnd* pParent, IndexBarSettingsRequest& request) {
    return GetShellServices().runIndexBarSettings(pParent, request);
}
