/*
 * Finds a running copy of a program in the process list and brings its window forward, or starts
 * the program when that fails. StartOrActivateProgram first calls ActivateRunningProgram, which
 * lists the processes, tests each name with IsProgram and passes the first match's id to
 * ActivateProcess. The error texts serve ShowError through FormatSystemMessage and take no part in
 * that path.
 */
#include "foundation/CProcessActivator.h"

#include "foundation/CProcessEnumerator.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/ProcessApi.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/win/ProcessWindowApi.h"

namespace processactivator {

struct ErrorText {
    DWORD error;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {ERROR_SUCCESS, "操作成功完成。"},
    {ERROR_FILE_NOT_FOUND, "找不到指定的文件。"},
    {ERROR_PATH_NOT_FOUND, "找不到指定的路径。"},
    {ERROR_TOO_MANY_OPEN_FILES, "打开的文件太多。"},
    {ERROR_ACCESS_DENIED, "拒绝访问。"},
    {ERROR_INVALID_HANDLE, "句柄无效。"},
    {ERROR_NOT_ENOUGH_MEMORY, "内存不足，无法完成操作。"},
    {ERROR_BAD_FORMAT, "程序格式不正确。"},
    {ERROR_INVALID_PARAMETER, "参数错误。"},
    {ERROR_DISK_FULL, "磁盘空间不足。"},
    {ERROR_INVALID_NAME, "文件名、目录名或卷标语法不正确。"},
    {ERROR_ALREADY_EXISTS, "文件已存在，无法再创建。"},
};

// Whether the process's executable (a program path, or a bare name) is
// the program, given in lower case.
bool IsProgram(CString executable, const CString& program) {
    executable.MakeLower();
    if (executable == program) return true;
    // A bare name must match the whole last part of the path, so the character before it has to be
    // a backslash. With "c:\app\tool.exe" (15 characters) and "tool.exe" (8), at is 7 and
    // program[6] is the backslash; "ool.exe" fails there. An executable longer than the program
    // gives a negative at and no match.
    const int at = program.GetLength() - executable.GetLength();
    return at > 0 && program[at - 1] == '\\' && program.Right(executable.GetLength()) == executable;
}

}  // namespace processactivator

bool CProcessActivator::ActivateProcess(DWORD processId) { return plat::ActivateProcessWindow(processId); }

void CProcessActivator::ShowError(DWORD error, const CString& text) {
    CString message;
    // FormatSystemMessage leaves message untouched for a code outside its table, so the fallback
    // text is set here.
    if (!FormatSystemMessage(error, message)) message = "Unknown error.";
    AfxMessageBox(text + "\r\n" + message, MB_ICONERROR);
}

bool FormatSystemMessage(DWORD error, CString& message) {
    for (const processactivator::ErrorText& entry : processactivator::kErrorTexts) {
        if (entry.error != error) continue;
        message = entry.text;
        return true;
    }
    return false;
}

bool ActivateRunningProgram(const CString& programPath) {
    CString program = programPath;
    program.MakeLower();
    const auto enumerator = CreateProcessEnumerator();
    if (!enumerator->Enumerate()) return false;
    while (const CProcessEntry* entry = enumerator->Next()) {
        // The first match ends the search: if its window can't be activated, later processes
        // aren't tried and StartOrActivateProgram goes on to start the program.
        if (processactivator::IsProgram(entry->name, program)) return CProcessActivator().ActivateProcess(entry->id);
    }
    return false;
}

bool StartOrActivateProgram(const CString& programPath, const std::vector<std::string>& arguments,
                            const CString& folder) {
    if (ActivateRunningProgram(programPath)) return true;
    return plat::StartProgram(programPath.str(), arguments, folder.str()).has_value();
}
