/*
 * Calls through the services table, so callers need not know the information layer.
 */
#include "shell/PromptListApi.h"

#include "shell/ShellServices.h"

void RunPromptList(CWnd* pParent) { GetShellServices().runPromptList(pParent); }
