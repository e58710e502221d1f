#pragma once
// The run log: "runlog.dat" in the settings folder, one time-stamped
// record per call, shared by the main thread and the workers. Nothing in
// the program reads it back. The file is emptied when it has grown beyond
// 10 MiB.
//
// Failures are logged as error lines naming the component, the reporting
// source file and line, and a description; they span two lines of the log.

#include "platform/base/CString.h"
#include "platform/sys/CFileException.h"

// Component names of error lines.
inline constexpr const char kLogModuleMain[] = "Oriel";
inline constexpr const char kLogModuleFoundation[] = "VeDoded";
inline constexpr const char kLogModuleDisk[] = "KxDiskLib";
inline constexpr const char kLogModuleChart[] = "VadoRodiZur";
inline constexpr const char kLogModuleFormula[] = "RudududOzaza";

inline constexpr ULONGLONG kRunLogSizeLimit = 0xA00000;  // 10 MiB

// Appends "YYYY-MM-DD hh:mm:ss<TAB>text<CR><LF>"; failures are silent.
void WriteRunLog(LPCTSTR text);

// Logs "模块：module  文件：source 行：line \r\n\t\t\t描述：description".
void WriteErrorLine(LPCTSTR module, LPCTSTR source, int line, LPCTSTR description);

// The description of a caught file exception: "File:%s, cause:%d, Oserror:%d".
CString DescribeFileException(const CFileException& error);
// The description of a caught memory exception.
inline constexpr const char kMemoryExceptionText[] = "MemoryException";
