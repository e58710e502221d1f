/*
 * Runs whichever start schemes function the shared services hold when called.
 */
#include "shell/StartSchemesApi.h"

#include "shell/ShellServices.h"

void RunStartSchemesStep() { GetShellServices().applyStartSchemes(); }
