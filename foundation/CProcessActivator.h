#pragma once
// Brings another running program to the front instead of starting it a
// second time: the launcher of external programs walks the process list
// for the program's executable and activates the process's main window.

#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CProcessActivator {
public:
    CProcessActivator() = default;
    virtual ~CProcessActivator() = default;

    // Restores, brings to the front and focuses the first top-level window
    // of the process that is unowned, visible and titled; false when it
    // has none.
    bool ActivateProcess(DWORD processId);
    // A message box with the text and the description of the error code.
    virtual void ShowError(DWORD error, const CString& text);
};

// The description of an error code of the platform's calls; false when
// there is none.
bool FormatSystemMessage(DWORD error, CString& message);

// Activates the first running process whose executable is the program
// (compared without regard to case: the whole program path, or its file
// name for a process whose file cannot be read); false when none runs or
// it has no window to show.
bool ActivateRunningProgram(const CString& programPath);
// Activates the program when it runs, else starts it with the arguments
// in the folder (empty: ours). False when it could do neither.
bool StartOrActivateProgram(const CString& programPath, const std::vector<std::string>& arguments,
                            const CString& folder);
