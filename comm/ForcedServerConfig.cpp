#include "comm/ForcedServerConfig.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "comm/CSiteSettingsBase.h"
#include "comm/FixedText.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "foundation/IniText.h"
#include "platform/base/ByteReader.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileBatch.h"

namespace {

constexpr std::size_t kPathOffset = 20;
constexpr std::size_t kPathWidth = 256;
constexpr std::size_t kTextOffset = 280;
constexpr char kVersionKey[] = "当前版本号";
constexpr char kForceKey[] = "强制使用服务器配置";

// The settings file the server names: its file name in the settings
// folder, empty unless that is a bare ".ini" name.
CString TargetFile(const BYTE* answer) {
    const CString path(FixedTextView(reinterpret_cast<const char*>(answer + kPathOffset), kPathWidth));
    const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    const CString name = path.Mid(cut + 1);
    if (name.IsEmpty() || name.Find(':') >= 0 || name.Right(4).CompareNoCase(".ini") != 0) return CString();
    return GetAppPath(kPathSetting) + name;
}

// Replaces the file by the text, keeping the former one as "<file>Bak".
// The file is never missing: the copy (which replaces a stale one of an
// earlier replacement) is made first, then the text replaces the file.
bool ReplaceWithText(const CString& file, std::string_view text) {
    if (GetFileAttributes(file) != INVALID_FILE_ATTRIBUTES && !CopyFile(file, file + "Bak", FALSE)) return false;
    return plat::ReplaceFileContents(file.str(), text);
}

// The merge is written at once: a process that dies leaves the former
// file or the merged one.
void MergeSections(const CString& file, const std::string& text, const CString& version) {
    const int length = static_cast<int>(text.size()) + 1;
    plat::ProfileBatch batch;
    IniWriteString(kSiteConfigSection, kVersionKey, version, file);
    std::vector<CString> pending;
    ParseIniText(nullptr, nullptr, nullptr, &pending, text.c_str(), length);
    std::vector<CString> existing;
    IniReadSectionKeys(nullptr, existing, file);
    for (const CString& section : existing) {
        if (section == kSiteConfigSection) continue;
        const auto found = std::find(pending.begin(), pending.end(), section);
        if (found == pending.end()) continue;
        MergeIniSection(section, file, text.c_str(), length);
        pending.erase(found);
    }
    for (const CString& section : pending) MergeIniSection(section, file, text.c_str(), length);
    batch.Commit();
}

}  // namespace

int ApplyForcedServerConfig(const BYTE* answer, int length) {
    if (answer == nullptr || length < static_cast<int>(kTextOffset)) return 0;
    plat::ByteReader in(answer, static_cast<std::size_t>(length));
    in.Seek(kTextOffset - 4);
    const std::int32_t textLength = in.I32();
    if (textLength < 0 || !in.Has(static_cast<std::size_t>(textLength))) return 0;
    const CString file = TargetFile(answer);
    if (file.IsEmpty()) return 0;

    const char* start = reinterpret_cast<const char*>(answer + kTextOffset);
    const std::string text(start, strnlen(start, static_cast<std::size_t>(textLength)));
    const int parsed = static_cast<int>(text.size()) + 1;
    CString version;
    ParseIniText(kSiteConfigSection, kVersionKey, &version, nullptr, text.c_str(), parsed);
    CString force;
    ParseIniText(kSiteConfigSection, kForceKey, &force, nullptr, text.c_str(), parsed);
    if (!force.IsEmpty() && std::atoi(force) != 0) return ReplaceWithText(file, text) ? 1 : 0;
    MergeSections(file, text, version);
    return 0;
}

void MergeIniSection(LPCTSTR section, LPCTSTR file, const char* text, int length) {
    std::vector<CString> keys;
    ParseIniText(section, nullptr, nullptr, &keys, text, length);
    for (const CString& key : keys) {
        CString value;
        ParseIniText(section, key, &value, nullptr, text, length);
        IniWriteString(section, key, value, file);
    }
}
