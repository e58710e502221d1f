#include "comm/ForcedServerConfig.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "comm/CSiteSettingsBase.h"
#include "comm/FixedText.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "foundation/IniText.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileBatch.h"

namespace {

constexpr char kVersionKey[] = "当前版本号";
constexpr char kForceKey[] = "强制使用服务器配置";

// The settings file the server names: its file name in the settings
// folder, empty unless that is a bare ".ini" name.
CString TargetFile(const ForcedConfigHead& head) {
    const CString path(FixedTextView(head.path, sizeof head.path));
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
    if (answer == nullptr) return 0;
    const PacketReader packet(answer, length);
    if (!packet.Holds(kPayloadAt, sizeof(ForcedConfigHead))) return 0;
    const auto head = packet.Get<ForcedConfigHead>(kPayloadAt);
    if (head.textLength < 0 || !packet.Holds(forcedconfiglayout::kTextAt, static_cast<std::size_t>(head.textLength))) {
        return 0;
    }
    const CString file = TargetFile(head);
    if (file.IsEmpty()) return 0;

    const std::string text(packet.TextAt(forcedconfiglayout::kTextAt, static_cast<std::size_t>(head.textLength)));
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
