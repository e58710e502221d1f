#pragma once
// The crash report: when a fault ends the program, the report
// "ERRORLOG.TXT" (what faulted, where, the system, the registers, the code
// and the stack at the fault, the loaded modules) and a dump "CRASH.DMP"
// (the context, the stack's bytes and the memory map) are written into the
// current directory, and the reporting program "Reporter.exe" of the
// program folder is started with the program's file name. All of it runs
// in a signal handler of a broken process (CrashGuard.h): fixed buffers,
// system calls and our own formatting only; memory is read through the
// kernel, so an unreadable address is reported, never faulted on.

#include <cstddef>
#include <cstdint>

#include "platform/base/WinTypes.h"

class ReportWriter;

// A fault as the report sees it: the exception code the signal stands for,
// the faulting instruction, up to two parameters (an access violation's:
// 1 for a write, and the address) and the signal's context.
struct CrashException {
    DWORD code = 0;
    std::uintptr_t address = 0;
    int parameterCount = 0;
    std::uintptr_t parameters[2] = {};
    // The ucontext_t of the signal; null without one.
    const void* context = nullptr;
};

// Takes what the report needs and cannot ask for in a signal handler: the
// program's path, the user, the processors, the time zone, the version and
// where the reporter is. Called once before any fault, again to refresh.
void PrepareCrashReport();

// Writes both files and starts the reporter: result when everything up to
// the reporter's start worked, 0 when the report cannot be created or the
// reporter cannot start. Without startReporter the result once the files
// are written.
LONG WriteCrashReport(const CrashException* exception, const char* place, BOOL startReporter, LONG result);

// The report's name of an exception code ("an Unknown exception type"
// for codes it does not know).
const char* GetExceptionName(DWORD code);
// The character after the last backslash or slash, the whole path without one.
const char* FindFileNamePart(const char* path);
// "month/day/year hh:mm:ss" of a time in local time, the seconds even.
void FormatFileTime(char* out, std::size_t size, std::int64_t seconds);
// The words of the stack from start up to end, at most 3072 (12 KiB), four
// to a line with their characters; false (after "dump error ") when they
// cannot be read.
bool WriteStackDump(ReportWriter& writer, std::uintptr_t start, std::uintptr_t end);
