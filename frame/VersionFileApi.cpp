#include "frame/VersionFileApi.h"

#include <cstring>
#include <optional>
#include <string>

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/CTime.h"
#include "platform/core/StringTable.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CFileStatus.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr UINT kVersionHeaderString = 30667;
constexpr UINT kUpdateAddressString = 30662;
// The version record's text begins with three characters the list leaves out.
constexpr int kVersionPrefix = 3;

CString VersionFilePath() { return GetAppPath(kPathSetting) + "HqVersion.dat"; }

CString StringOf(UINT id) {
    CString text;
    plat::StringTable::Load(id, text);
    return text;
}

// The reference time of a file still current: "Setup.exe"'s modification
// time when both files can be read, else now. Nothing when the file is
// current already.
std::optional<std::int64_t> StaleReferenceTime(const CString& file) {
    std::int64_t reference = CTime::GetCurrentTime().GetTime();
    CFileStatus version;
    CFileStatus setup;
    const bool known = CFile::GetStatus(file, version) && CFile::GetStatus(GetAppFolder() + "Setup.exe", setup);
    if (known) reference = setup.m_mtime;
    if (known && version.m_size > 0 && version.m_ctime == reference) return std::nullopt;
    return reference;
}

// The header, then each program file's section: "version", "HTTP" and
// "TCP", executables before libraries.
std::string VersionListText() {
    std::string text = StringOf(kVersionHeaderString).str();
    std::vector<ModuleVersionItem> modules;
    FindModuleVersion(GetAppFolder() + "*.exe", &modules);
    FindModuleVersion(GetAppFolder() + "*.dll", &modules);
    CString base = StringOf(kUpdateAddressString);
    base = base.Left(base.ReverseFind('/') + 1);
    for (const ModuleVersionItem& module : modules) {
        const CString version(module.version, static_cast<int>(strnlen(module.version, sizeof module.version)));
        const std::string name = module.fileName.str();
        text += "[" + name + "]\r\nversion=" + version.Mid(kVersionPrefix).str() + "\r\nHTTP=" + (base + module.fileName).str() +
                "\r\nTCP=" + name + "\r\n";
    }
    return text;
}

// The list replaces the file whole, or leaves the one before.
bool WriteVersionList(const CString& file, std::optional<std::int64_t> creationTime) {
    if (!plat::ReplaceFileContents(file.str(), VersionListText())) return false;
    if (creationTime) plat::SetCreationTime(file.str(), *creationTime);
    return true;
}

std::vector<ModuleVersionItem> ReadVersionList(const CString& file) {
    std::vector<CString> sections;
    IniReadSectionKeys(nullptr, sections, file);
    std::vector<ModuleVersionItem> list;
    for (const CString& section : sections) {
        ModuleVersionItem entry{section, {}};
        const CString version = IniReadLongString(section, "version", "", file);
        std::strncpy(entry.version, version, sizeof entry.version - 1);
        list.push_back(entry);
    }
    return list;
}

}  // namespace

std::vector<ModuleVersionItem> BuildVersionFile(BOOL regenerate) {
    const CString file = VersionFilePath();
    std::optional<std::int64_t> reference;
    const bool rewrite = regenerate || (reference = StaleReferenceTime(file)).has_value();
    if (rewrite) {
        const bool written = WriteVersionList(file, regenerate ? std::nullopt : reference);
        if (regenerate) AfxMessageBox((written ? "文件产生成功: " : "文件产生失败: ") + file);
    }
    return ReadVersionList(file);
}
