/*
 * Moves the user's external programs between item objects, the application profile and a menu. A
 * menu command number doubles as the profile key, so what UpdateExternalProgramMenu appends can be
 * looked up again with LoadExternalProgramByCommand. Saving numbers the entries afresh, so a key
 * is no lasting name for a program and a menu built earlier may no longer match.
 */
#include "foundation/ExternalProgramProfileApi.h"

#include <cstdlib>

#include "foundation/ApplicationProfile.h"
#include "foundation/ExternalProgramItem.h"
#include "foundation/IniFile.h"
#include "foundation/TextSplit.h"
#include "platform/afx/CMenu.h"
#include "platform/sys/AppProfile.h"
#include "platform/core/StringTable.h"

namespace {

constexpr UINT kProgramSectionString = 30560;
constexpr char kOrderLinkSection[] = "外部委托设置";
constexpr char kOrderLinkMarker[] = "xiadan";
// Tested against an item's kind: the default 48 has this bit clear and is shown, while 50 is left
// out.
constexpr DWORD kOutOfMenuBit = 2;

CString ProgramSection() {
    CString section;
    plat::StringTable::Load(kProgramSectionString, section);
    return section;
}

CString CommandKey(UINT command) {
    CString key;
    key.Format("%u", command);
    return key;
}

}  // namespace

std::vector<CString> ExternalProgramKeys() {
    std::vector<CString> keys;
    if (const plat::AppProfile* profile = GetApplicationProfile()) IniReadSectionKeys(ProgramSection(), keys, profile->Path());
    return keys;
}

CString LoadExternalPrograms(const CString& key, ExternalProgramItem* item) {
    std::vector<CString> fields;
    SplitString(GetAppProfileString(kProgramSectionString, key, ""), ";", fields);
    if (fields.size() < 2) return CString();
    // Without an item the call serves as a plain title lookup.
    if (item == nullptr) return fields[0];
    item->title = fields[0];
    item->commandLine = fields[1];
    // Fields missing from a shorter value leave the item's members as they were, so callers
    // wanting defaults must pass a fresh item.
    if (fields.size() > 2) item->parameters = fields[2];
    if (fields.size() > 3) item->tag = fields[3];
    if (fields.size() > 4) item->startDirectory = fields[4];
    if (fields.size() > 5) item->kind = static_cast<DWORD>(std::atoi(fields[5]));
    return item->title;
}

CString LoadExternalProgramByCommand(UINT command, ExternalProgramItem& item) {
    if (command < kFirstExternalProgramCommand || command > kLastExternalProgramCommand) return CString();
    return LoadExternalPrograms(CommandKey(command), &item);
}

int UpdateExternalProgramMenu(CMenu* menu) {
    if (menu == nullptr) return 0;
    int added = 0;
    for (UINT command = kFirstExternalProgramCommand; command <= kLastExternalProgramCommand; ++command) {
        // Made anew on each pass, so that a short entry doesn't inherit fields from the one
        // before.
        ExternalProgramItem item;
        const CString title = LoadExternalProgramByCommand(command, item);
        // An unused number is skipped and does not end the loop, so gaps between the keys are
        // allowed.
        if (title.IsEmpty() || (item.kind & kOutOfMenuBit) != 0) continue;
        menu->AppendMenu(MF_STRING, command, title);
        ++added;
    }
    return added;
}

bool SaveExternalPrograms(std::vector<ExternalProgramItem>& items) {
    const plat::AppProfile* profile = GetApplicationProfile();
    if (profile == nullptr) return false;
    std::vector<std::pair<CString, CString>> programs;
    std::vector<std::pair<CString, CString>> orderLinks;
    UINT command = kFirstExternalProgramCommand;
    for (ExternalProgramItem& item : items) {
        // Changes the caller's items in place, including those that are then left out.
        item.Normalise();
        if (!item.IsValid() || command > kLastExternalProgramCommand) continue;
        // The number advances only for entries that are kept: if the second of three is invalid,
        // the first gets 28902 and the third 28903. Valid entries beyond 28912 are dropped.
        const CString key = CommandKey(command++);
        CString value;
        // The field order must match the indexes read in LoadExternalPrograms.
        value.Format("%s;%s;%s;%s;%s;%d", static_cast<LPCTSTR>(item.title), static_cast<LPCTSTR>(item.commandLine),
                     static_cast<LPCTSTR>(item.parameters), static_cast<LPCTSTR>(item.tag),
                     static_cast<LPCTSTR>(item.startDirectory), static_cast<int>(item.kind));
        programs.emplace_back(key, value);
        value.Format("%s;%s;%s;%s;%s;%s;%d", static_cast<LPCTSTR>(item.title), kOrderLinkMarker,
                     static_cast<LPCTSTR>(item.commandLine), static_cast<LPCTSTR>(item.parameters),
                     static_cast<LPCTSTR>(item.tag), static_cast<LPCTSTR>(item.startDirectory), static_cast<int>(item.kind));
        orderLinks.emplace_back(key, value);
    }
    const CString& file = profile->Path();
    const CString section = ProgramSection();
    // Deleting both sections first removes the keys of a longer, earlier list, which would
    // otherwise come back as menu entries.
    IniWriteString(section, nullptr, nullptr, file);
    IniWriteString(kOrderLinkSection, nullptr, nullptr, file);
    return IniWriteSectionValues(section, programs, file) && IniWriteSectionValues(kOrderLinkSection, orderLinks, file);
}
