#pragma once
// The program's guard against faults: from now on a fault (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP) writes the crash report
// (CrashReport.h) on an alternate stack of this thread, so an overflowed
// stack is reported too, and then ends the process with the signal. A
// second thread that faults while the report is written waits for the
// end. Called once from main with the place the report names.

void InstallCrashGuard(const char* place);
