/*
 * Opens an external tool in one of three ways: a DLL is called as an information plug-in, a
 * program already running is brought to the front, and anything else goes to ShellExecute. Loaded
 * plug-ins stay in a static map until ReleaseInfoPluginLibs.
 */
#include "frame/ExternalProgramApi.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "disk/info/CInfoPluginLib.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoOutData.h"
#include "foundation/CProcessActivator.h"
#include "foundation/CProcessEnumerator.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"
#include "platform/win/ShellApi.h"
#include "platform/win/WinStyles.h"

namespace {

// ShellExecute reports success with values above 32, so 33 reads as success to a caller that tests
// for that.
constexpr int kAlreadyRunning = 33;

bool IsPluginLibrary(const CString& file) {
    const int dot = file.ReverseFind('.');
    // The case is ignored, so "info.DLL" counts. Without a dot ReverseFind gives -1, and the whole
    // name is compared.
    return file.Mid(dot + 1).CompareNoCase("dll") == 0;
}

std::map<CString, std::unique_ptr<CInfoPluginLib>>& PluginLibraries() {
    static std::map<CString, std::unique_ptr<CInfoPluginLib>> libraries;
    return libraries;
}

int CallPlugin(const CString& file, const CString& parameters, const CString& extra) {
    CInfoPluginLib* library = GetInfoPluginLib(file);
    if (library == nullptr || parameters.IsEmpty() || extra.IsEmpty()) return 0;
    InfoOutData buffer;
    buffer.SetText(parameters);
    std::int32_t out = 0;
    return library->GetOutData(&buffer, &out, std::atoi(extra));
}

// Whether a running copy's window came to the front. A short process name
// ("sh") is part of many paths: only the whole executable names count. A
// copy without a window to show does not keep the program from starting.
bool ActivateRunningCopy(const CString& file) {
    const CString target = InfoPathLastComponent(file);
    const auto processes = CreateProcessEnumerator();
    if (!processes->Enumerate()) return false;
    while (const CProcessEntry* process = processes->Next()) {
        if (InfoPathLastComponent(process->name).CompareNoCase(target) == 0) {
            // The first process with the same name settles the answer; false lets the caller start
            // a new copy.
            return CProcessActivator().ActivateProcess(process->id);
        }
    }
    return false;
}

}  // namespace

int LaunchExternalProgram(const CString& file, const CString& parameters, const CString& directory,
                          const CString& extra) {
    CString name = file;
    name.TrimLeft();
    if (name.IsEmpty()) return 0;
    // Tested first, since a library is loaded into this process and has no running copy to find.
    if (IsPluginLibrary(name)) return CallPlugin(name, parameters, extra);
    if (ActivateRunningCopy(name)) return kAlreadyRunning;
    CWnd* owner = AfxGetMainWnd();
    const HINSTANCE result = ShellExecute(owner != nullptr ? owner->m_hWnd : HWND(), "open", name,
                                          parameters.IsEmpty() ? nullptr : static_cast<LPCSTR>(parameters),
                                          directory.IsEmpty() ? nullptr : static_cast<LPCSTR>(directory), SW_SHOWNORMAL);
    return static_cast<int>(result.value);
}

CInfoPluginLib* GetInfoPluginLib(const CString& fileName) {
    std::unique_ptr<CInfoPluginLib>& library = PluginLibraries()[fileName];
    if (!library) library = std::make_unique<CInfoPluginLib>();
    // The object stays in the map when loading fails, so the next call with the same name tries
    // again. The map owns it; callers only borrow the pointer.
    return library->Load(fileName) ? library.get() : nullptr;
}

// Destroys the library objects, so pointers from GetInfoPluginLib must not be used afterwards.
void ReleaseInfoPluginLibs() { PluginLibraries().clear(); }
