#pragma once
// Who a process is, for the run log's lines on why one copy of the program
// ends another: its id, its program file and the program folder its
// environment names, with the folder's identity on disk.

#include <filesystem>
#include <string>

#include "platform/base/WinTypes.h"

namespace plat {

// The program folder a process was started on, by the environment it was
// started with; a relative one lies in the process's working folder, not
// in ours. Empty when the environment names none or the process is gone.
std::filesystem::path ProgramFolderOfProcess(DWORD id);

// "process 1234 (/usr/bin/x) on /home/u/data (device 64769, inode 12)".
std::string DescribeProcess(DWORD id);
// "this process 99 on ..." with this program's own folder.
std::string DescribeThisProcess();

}  // namespace plat
