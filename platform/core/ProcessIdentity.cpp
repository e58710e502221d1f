/*
 * Builds the folder and the log text that tell one running copy from another, out of what /proc
 * holds for a process. The folder comes from running a process's own environment through
 * ProgramFolder's lookup. Both descriptions go through Describe, which adds the target of the exe
 * link and the folder's identity.
 */
#include "platform/core/ProcessIdentity.h"

#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <system_error>

#include "platform/sys/ProgramFolder.h"

namespace plat {
namespace {

std::filesystem::path ReadProcLink(const std::string& link) {
    std::error_code error;
    return std::filesystem::read_symlink(link, error);
}

std::string ProcFolder(DWORD id) { return "/proc/" + std::to_string(id); }

// "process 1234 (/usr/bin/x) on " and the folder's identity.
std::string Describe(DWORD id, const std::filesystem::path& folder) {
    const std::filesystem::path program = ReadProcLink(ProcFolder(id) + "/exe");
    return "process " + std::to_string(id) + " (" + (program.empty() ? "gone or not ours" : program.string()) +
           ") on " + ProgramFolder::Identity(folder);
}

}  // namespace

std::filesystem::path ProgramFolderOfProcess(DWORD id) {
    const std::string proc = ProcFolder(id);
    std::ifstream in(proc + "/environ", std::ios::binary);
    std::map<std::string, std::string> variables;
    for (std::string entry; std::getline(in, entry, '\0');) {
        const std::size_t equals = entry.find('=');
        // Only the first "=" splits, so "A=b=c" gives A the value "b=c"; of a repeated name the
        // first entry stays.
        if (equals != std::string::npos) variables.emplace(entry.substr(0, equals), entry.substr(equals + 1));
    }
    // The lookup hands out pointers into variables, so the map has to outlive this call.
    const std::filesystem::path folder = ProgramFolder::FolderNamedBy([&variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    });
    if (folder.empty() || folder.is_absolute()) return folder;
    const std::filesystem::path working = ReadProcLink(proc + "/cwd");
    // With working folder /home/u, "data" becomes /home/u/data; an unreadable link gives an empty
    // path, never one relative to our own folder.
    return working.empty() ? std::filesystem::path() : working / folder;
}


std::string DescribeProcess(DWORD id) { return Describe(id, ProgramFolderOfProcess(id)); }

std::string DescribeThisProcess() {
    return "this " + Describe(static_cast<DWORD>(getpid()), ProgramFolder::HostFolder());
}

}  // namespace plat
