#pragma once
// The external programs as the application profile keeps them: section
// "外部程序" (string 30560) holds one entry per menu command, keyed by the
// command's number "28902".."28912" in the order of the user's list, with
// the value "title;command line;parameters;tag;start directory;kind";
// section "外部委托设置" holds the same entries as order-entry links, with
// "xiadan" after the title.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CMenu;
struct ExternalProgramItem;

inline constexpr UINT kFirstExternalProgramCommand = 28902;
inline constexpr UINT kLastExternalProgramCommand = 28912;
inline constexpr int kMaxExternalPrograms = static_cast<int>(kLastExternalProgramCommand - kFirstExternalProgramCommand) + 1;

// The keys of section "外部程序" in file order.
std::vector<CString> ExternalProgramKeys();
// The entry of the key, filled into item (when given) field by field; its
// title, empty for a missing key or a value of fewer than two fields.
CString LoadExternalPrograms(const CString& key, ExternalProgramItem* item);
// The entry of a command 28902-28912; empty for other commands.
CString LoadExternalProgramByCommand(UINT command, ExternalProgramItem& item);
// Appends a command for each stored entry with a title that is not kept
// out of the menu (kind bit 1), in command order; the number added.
int UpdateExternalProgramMenu(CMenu* menu);
// Rewrites both sections whole: each valid entry, normalised, under the
// next command number. False when the profile could not be written.
bool SaveExternalPrograms(std::vector<ExternalProgramItem>& items);
