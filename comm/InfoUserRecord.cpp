/*
 * Parses the login text and overwrites the one shared record field by field; a key missing from
 * the section resets its field, while a missing section leaves the record as it was.
 */
#include "comm/InfoUserRecord.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sys/ProfileText.h"

InfoUserRecord& GetInfoUserRecord() {
    static InfoUserRecord record;
    return record;
}

void TakeInfoUserSection(std::string_view configurationText) {
    const plat::ProfileText text{std::string(configurationText)};
    const std::vector<std::string> keys = text.KeyNames(kInfoUserSection);
    if (keys.empty()) return;
    InfoUserRecord& user = GetInfoUserRecord();
    // Base 0 accepts both decimal and "0x" text, and the unsigned conversion keeps the top bit.
    user.flags = static_cast<DWORD>(std::strtoul(text.Value(kInfoUserSection, "权限").c_str(), nullptr, 0));
    user.department = text.Int(kInfoUserSection, "营业部", 0);
    user.publisher = text.Int(kInfoUserSection, "发布者", 0);
    user.displayName = CString(text.Value(kInfoUserSection, "名称"));
    user.starLevelsShown = static_cast<BYTE>(text.Int(kInfoUserSection, "星级", 0) != 0);
}
