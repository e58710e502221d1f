#include "widgets/DialogHelpKey.h"

#include "platform/sys/PathApi.h"

namespace {

// The name part of the program file's path, found once. Files here have
// no short names apart from their own.
const CString& ProgramFileName() {
    static const CString name = [] {
        char path[MAX_PATH] = {};
        GetModuleFileName(HMODULE(), path, MAX_PATH);
        const CString full(path);
        return full.Mid(full.ReverseFind('\\') + 1);
    }();
    return name;
}

}  // namespace

CString GetDialogHelpKey(UINT nIDHelp) {
    CString key;
    key.Format("%s-%i", ProgramFileName().GetString(), static_cast<int>(nIDHelp));
    return key;
}
