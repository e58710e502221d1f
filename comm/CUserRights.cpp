/*
 * Answers what the user may see from maps keyed by name or id, and takes the report server's
 * address out of a login answer. Most checks first ask whether the rights are in force and allow
 * everything when they are not. All callers share the one record that GetUserRights returns.
 */
#include "comm/CUserRights.h"

#include <algorithm>
#include <vector>

#include "platform/sys/ProfileText.h"

namespace {

const UserRightsEntry* FindEntry(const std::map<std::string, UserRightsEntry>& map, LPCTSTR name) {
    if (name == nullptr) return nullptr;
    const auto found = map.find(name);
    return found != map.end() ? &found->second : nullptr;
}

}  // namespace

// A listed value means a ban: an id with value 1 is hidden, while one with value 0 or not listed
// stays visible.
BOOL CUserRights::CanViewInfo(DWORD id) const {
    if (!IsEnabled()) return TRUE;
    const auto found = infoMap.find(id);
    return found == infoMap.end() || found->second == 0 ? TRUE : FALSE;
}

// Unlike the other lookups this one does not ask whether the rights are in force.
int CUserRights::LookupListValue(LPCTSTR name) const {
    const UserRightsEntry* entry = FindEntry(listMap, name);
    return entry != nullptr ? entry->value : 1;
}

// A missing list gives 1 before the group is looked at, so 0 for an unknown group comes only from
// a list that exists.
int CUserRights::LookupGroupValue(LPCTSTR listName, LPCTSTR groupName) const {
    if (FindEntry(listMap, listName) == nullptr || !IsEnabled()) return 1;
    const UserRightsEntry* group = FindEntry(groupMap, groupName);
    return group != nullptr ? group->value : 0;
}

BOOL CUserRights::CanViewGroup(LPCTSTR name) const {
    if (!IsEnabled()) return TRUE;
    const UserRightsEntry* group = FindEntry(groupMap, name);
    return group == nullptr || group->value == 0 ? TRUE : FALSE;
}

void CUserRights::Clear() {
    groupMap.clear();
    listMap.clear();
    nameMap.clear();
    infoMap.clear();
}

CUserRights& GetUserRights() {
    static CUserRights rights;
    return rights;
}

// Without the section the address taken earlier stays.
void TakeReportServerAddress(std::string_view configurationText) {
    const plat::ProfileText text{std::string(configurationText)};
    const std::vector<std::string> sections = text.SectionNames();
    if (std::find(sections.begin(), sections.end(), kUserRightsSection) == sections.end()) return;
    GetUserRights().text5 = CString(text.Value(kUserRightsSection, kReportServerKey));
}
