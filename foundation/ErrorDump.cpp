/*
 * Appends a time-stamped record to a dump file in the program folder, creating the file when it
 * can't be opened as it is. Failures end silently, so a caller can't tell whether the record was
 * written.
 */
#include "foundation/ErrorDump.h"

#include "foundation/AppPath.h"
#include "platform/core/CTime.h"
#include "platform/sys/CFileException.h"
#include "platform/sys/CStdioFile.h"

void AppendErrorDump(const void* bytes, int count) {
    if (count < 1) return;
    const CString path = GetAppFolder() + "error.dat";
    CStdioFile file;
    constexpr UINT kMode = CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeText;
    // The first try leaves out modeCreate because that flag empties an existing file.
    if (!file.Open(path, kMode) && !file.Open(path, kMode | CFile::modeCreate)) return;
    const CTime now = CTime::GetCurrentTime();
    CString header;
    // The 5th at 09:03:07 gives "***05090307***".
    header.Format("***%02d%02d%02d%02d***", now.GetDay(), now.GetHour(), now.GetMinute(), now.GetSecond());
    try {
        file.SeekToEnd();
        file.Write(header.GetString(), static_cast<UINT>(header.GetLength()));
        file.Write(bytes, static_cast<UINT>(count));
        file.Write("\\r\\n", 4);
        file.Close();
    } catch (CFileException* error) {
        error->Delete();
        // Abort closes the file without throwing, unlike Close.
        file.Abort();
    }
}
