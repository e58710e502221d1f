/*
 * Builds time-stamped records and appends them to the log, opening and closing the file for each
 * one. WriteErrorLine goes through WriteRunLog, which holds one lock across the opening, the size
 * check and the write. A static initialiser hands WriteRunLog to the platform layer before main
 * starts its work.
 */
#include "foundation/RunLog.h"

#include <ctime>
#include <mutex>

#include "foundation/AppPath.h"
#include "platform/sys/CFile.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProjectLock.h"
#include "platform/sys/RunLogApi.h"

namespace {

CString FormatRunLogRecord(LPCTSTR text) {
    const std::tm now = plat::Clock::LocalTime();
    CString record;
    // tm counts years from 1900 and months from 0.
    record.Format("%04d-%02d-%02d %02d:%02d:%02d\t%s\r\n", now.tm_year + 1900, now.tm_mon + 1,
                  now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec, text != nullptr ? text : "");
    return record;
}

void AppendRunLogRecord(CFile& file, const CString& record) {
    // The size is tested before the write, so the file may pass the limit by one record; the next
    // call then empties it.
    if (file.GetLength() > kRunLogSizeLimit) file.SetLength(0);
    file.SeekToEnd();
    file.Write(record.GetString(), static_cast<UINT>(record.GetLength()));
}

// The platform layer logs its failures (HTTP transfers) here too.
const bool kRunLogForPlatform = (plat::SetRunLogWriter(&WriteRunLog), true);

}  // namespace

void WriteRunLog(LPCTSTR text) {
    // Workers log too; one record at a time keeps every line whole.
    static plat::Mutex lock;
    const std::lock_guard guard(lock);
    const CString path = GetAppPath(kPathSetting) + "runlog.dat";
    CFile file;
    // modeNoTruncate keeps the contents of an existing file, which modeCreate alone would discard.
    const UINT mode = CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate |
                      CFile::shareDenyNone | CFile::typeBinary;
    if (!file.Open(path, mode)) return;
    try {
        AppendRunLogRecord(file, FormatRunLogRecord(text));
        file.Close();
    } catch (CFileException* error) {
        // The exception ends here, so logging never disturbs the caller with a file error.
        error->Delete();
        file.Abort();
    }
}

void WriteErrorLine(LPCTSTR module, LPCTSTR source, int line, LPCTSTR description) {
    CString text;
    text.Format("模块：%s  文件：%s 行：%d \r\n\t\t\t描述：%s", module, source, line, description);
    WriteRunLog(text);
}

CString DescribeFileException(const CFileException& error) {
    CString text;
    text.Format("File:%s, cause:%d, Oserror:%d", error.m_strFileName, error.m_cause,
                static_cast<int>(error.m_lOsError));
    return text;
}
