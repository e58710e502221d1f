/*
 * Builds the user's left information page from the columns of a service-list answer. The position
 * code in vc_service_site shapes the tree: a one-character code is a group, a longer one is an
 * item of the group named by its first character. BuildInfoServicePages lets ReadGroups collect
 * the groups, then ReadItems make the item lines, and BuildGroupHtml pour each group into the
 * templates of the setting folder. On the way the shared user rights and "InfoTree.ini" are filled
 * from the same rows, so page, rights and file describe one list.
 */
#include "disk/road/InfoServicePages.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include "comm/CUserRights.h"
#include "disk/info/InfoFolders.h"
#include "disk/install/ReceivedFiles.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "foundation/TextSplit.h"
#include "platform/base/GbkText.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileSystem.h"

namespace infoservicepages {

constexpr char kPageSuffix[] = "leftinfo.htm";
constexpr char kSection[] = "_系统信息_";
constexpr char kNoGradeText[] = "您没有申请任何松溪等级，无法浏览资讯内容。";
constexpr char kUnchanged[] = "-1";
constexpr int kItemFields = 7;
constexpr const char* kRequiredColumns[] = {"l_service_no", "vc_service_name", "l_color", "l_title", "vc_service_site"};
constexpr const char* kOptionalColumns[] = {"c_view_type", "vc_link", "l_reservation_no"};

// A group: its services (name and number) in the order listed.
struct ServiceGroup {
    std::vector<std::pair<CString, CString>> services;
};

// The row of a column, when the column has it.
std::optional<CString> Row(const TextAnswerMap& columns, const char* column, std::size_t row) {
    const auto found = columns.find(column);
    if (found == columns.end() || row >= found->second.size()) return std::nullopt;
    return found->second[row];
}

CString RowOr(const TextAnswerMap& columns, const char* column, std::size_t row, const char* fallback) {
    const std::optional<CString> value = Row(columns, column, row);
    return value && !value->IsEmpty() ? *value : CString(fallback);
}

// The number of characters of a position code, a double-byte one counting once.
int CharacterCount(const CString& text) {
    int count = 0;
    for (int at = 0; at < text.GetLength(); ++count) {
        // A lead byte at the very end has no partner and counts as one character, which keeps the
        // index inside the text. A double-byte character followed by "1" is three bytes but counts
        // 2.
        at += plat::IsGbkLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.GetLength() ? 2 : 1;
    }
    return count;
}

CString FirstCharacter(const CString& text) {
    return text.Left(!text.IsEmpty() && plat::IsGbkLeadByte(static_cast<unsigned char>(text[0])) ? 2 : 1);
}

// A decimal COLORREF (0x00BBGGRR) as "#RRGGBB".
CString HtmlColour(const CString& value) {
    CString digits;
    // The mask keeps the text at six digits, also for negative values. 33023 is 0x0080FF, printed
    // "0080FF" and turned round into "#FF8000"; text that is no number gives "#000000".
    digits.Format("%06X", static_cast<unsigned>(std::strtoll(value, nullptr, 10) & 0xFFFFFF));
    return "#" + digits.Right(2) + digits.Mid(2, 2) + digits.Left(2);
}

// The number means different things by map: in groupMap it is the service number, in listMap 0 or
// a running position.
UserRightsEntry ServiceRecord(std::int32_t number, std::int32_t reservation, const CString& link) {
    UserRightsEntry record;
    record.value = number;
    record.field = reservation;
    record.text2 = link;
    return record;
}

void WritePage(const CString& page, const CString& text) {
    plat::ReplaceFileContents(page.str(), text.str());
}

CString ProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR fallback) {
    const plat::AppProfile* profile = GetApplicationProfile();
    return profile != nullptr ? profile->GetProfileString(section, key, fallback) : CString(fallback);
}

// The services of the one-character position codes, by code.
std::map<CString, ServiceGroup> ReadGroups(const TextAnswerMap& columns, CUserRights& rights) {
    std::map<CString, ServiceGroup> groups;
    const std::vector<CString>& sites = columns.at("vc_service_site");
    for (std::size_t row = 0; row < sites.size(); ++row) {
        const std::optional<CString> name = Row(columns, "vc_service_name", row);
        const std::optional<CString> number = Row(columns, "l_service_no", row);
        // Rows with a longer code are items and are left to ReadItems; a group row also needs a
        // name and a number.
        if (CharacterCount(sites[row]) != 1 || !name || name->IsEmpty() || !number) continue;
        groups[sites[row]].services.emplace_back(*name, *number);
        // try_emplace keeps the first entry when two groups share a name. The value 0 stays until
        // ReadItems meets an item of the same name.
        rights.listMap.try_emplace(name->str(), ServiceRecord(0, 0, CString()));
    }
    return groups;
}

// The item lines of the groups in the order of their first item, each
// item also written into "InfoTree.ini" and the user's rights.
std::vector<std::pair<CString, std::vector<CString>>> ReadItems(const TextAnswerMap& columns,
                                                                const std::map<CString, ServiceGroup>& groups,
                                                                CUserRights& rights) {
    std::vector<std::pair<CString, std::vector<CString>>> items;
    const CString infoTree = GetAppPath(kPathSetting) + "InfoTree.ini";
    const std::vector<CString>& sites = columns.at("vc_service_site");
    int replaced = 0;
    for (std::size_t row = 0; row < sites.size(); ++row) {
        const std::optional<CString> name = Row(columns, "vc_service_name", row);
        const std::optional<CString> colour = Row(columns, "l_color", row);
        const std::optional<CString> number = Row(columns, "l_service_no", row);
        if (CharacterCount(sites[row]) < 2 || !name || name->IsEmpty() || !colour || !number) continue;
        // The group is looked up in the finished map, so an item may stand before its group in the
        // answer. An item whose group is not listed is dropped.
        const auto group = groups.find(FirstCharacter(sites[row]));
        if (group == groups.end()) continue;
        // A code listed for several services takes the name of the first. Lists are matched by
        // that name, so two codes with the same group name share one list.
        const CString& groupName = group->second.services.front().first;
        auto list = std::find_if(items.begin(), items.end(), [&](const auto& entry) { return entry.first == groupName; });
        if (list == items.end()) list = items.insert(items.end(), {groupName, {}});

        const CString showType = RowOr(columns, "c_view_type", row, "1");
        const CString reservation = RowOr(columns, "l_reservation_no", row, "0");
        const CString link = RowOr(columns, "vc_link", row, "about:blank");
        const CString title = RowOr(columns, "l_title", row, "1");
        // The order of these seven fields is shared with BuildGroupHtml, which splits the line at
        // "|" and reads them by index; change both together.
        list->second.push_back(*name + "|" + *number + "|" + HtmlColour(*colour) + "|" + showType + "|" + reservation +
                               "|" + link + "|" + title);
        // The "%s" is written as it stands, since the line is joined and not formatted: number 12
        // is stored as 12\12;12\%s.
        IniWriteString(kSection, *name, *number + "\\" + *number + ";" + *number + "\\%s", infoTree);
        // Without a title row the item still has its page line and ini entry, but gets no entry in
        // the rights.
        if (!Row(columns, "l_title", row)) continue;
        const std::int32_t serviceNumber = std::atoi(*number);
        rights.groupMap[name->str()] =
            ServiceRecord(serviceNumber, std::atoi(Row(columns, "l_reservation_no", row).value_or("0")),
                          Row(columns, "vc_link", row).value_or(CString()));
        rights.infoMap[static_cast<DWORD>(serviceNumber)] = std::atoi(title);
        rights.nameMap[number->str()] = *name;
        const auto listed = rights.listMap.find(name->str());
        // Counts the items whose name is also a group service's name: the first match gets 1, the
        // next 2.
        if (listed != rights.listMap.end()) listed->second = ServiceRecord(++replaced, 0, CString());
    }
    return items;
}

}  // namespace infoservicepages

CString LeftInfoPageName() {
    const CString name = GetUserRights().text1 + infoservicepages::kPageSuffix;
    // The name is accepted only when InfoFileName returns it unchanged; otherwise the caller gets
    // an empty name and must not write a page.
    if (InfoFileName(name) == name) return name;
    LogInstallError(__LINE__, "文件名错误:" + name);
    return CString();
}

// True means that the full page was written, and the caller reloads its trees only then. False
// covers an unchanged list as well as the cases that write a help text or an empty page instead.
bool BuildInfoServicePages(const TextAnswerMap& columns) {
    namespace isp = infoservicepages;
    const CString name = LeftInfoPageName();
    if (name.IsEmpty()) return false;
    const CString folder = GetAppPath(kPathSetting);
    const CString page = folder + name;
    if (GetUserRights().text1.IsEmpty()) {
        // The built-in text steps in twice: as the fallback for a missing entry, and below for an
        // entry that is present but empty.
        const CString text = isp::ProfileString("Jbr_ZXINFO_HELP", "NO_ZIXUN_INFO", isp::kNoGradeText);
        isp::WritePage(page, text.IsEmpty() ? CString(isp::kNoGradeText) : text);
        return false;
    }
    if (columns.size() < 2) {
        isp::WritePage(page, CString());
        return false;
    }
    // A copy is needed because operator[] below adds columns that the answer lacks, and the
    // caller's map is const.
    TextAnswerMap table = columns;
    const std::vector<CString>& check = table["l_crc_zx"];
    if (!check.empty()) {
        // "-1" means the list has not changed since the stamp that was sent; page, rights and
        // stamp all stay as they are.
        if (check.front() == isp::kUnchanged) return false;
        if (const plat::AppProfile* profile = GetApplicationProfile()) {
            profile->WriteProfileString("LastUpdated", name, check.front());
        }
    }
    CUserRights& rights = GetUserRights();
    rights.Clear();
    // Adds a missing optional column as an empty one; its rows then read as absent and take their
    // defaults.
    for (const char* column : isp::kOptionalColumns) table[column];
    for (const char* column : isp::kRequiredColumns) {
        if (table.find(column) == table.end()) return false;
    }
    // The required columns are known to exist here, so at() does not throw, here or in the two
    // readers.
    if (table.at("vc_service_site").empty()) return false;

    // ReadGroups must run first: ReadItems needs its map for the group names and its listMap
    // entries to renumber.
    const auto groups = isp::ReadGroups(table, rights);
    CString body;
    int groupIndex = 0;
    for (const auto& [groupName, items] : isp::ReadItems(table, groups, rights)) {
        body += BuildGroupHtml(groupName, items, folder, groupIndex++) + "\r\n";
    }
    isp::WritePage(page, LoadFileAndReplace("@@@Body@@@", body, folder + "Main.txt"));
    return true;
}

CString BuildGroupHtml(const CString& groupName, const std::vector<CString>& items, const CString& folder,
                       int groupIndex) {
    const CString header = LoadFileAndReplace("@@@Item@@@", groupName, folder + "Item.txt");
    CString key;
    // The index follows the order in which the groups got their first item, giving "KeyId0",
    // "KeyId1" and so on, so the keys within one page differ.
    key.Format("KeyId%d", groupIndex);
    CString itemsText;
    for (const CString& item : items) {
        std::vector<CString> fields;
        // A line that splits into fewer than seven fields is left out, which keeps the indexes up
        // to 6 below valid.
        if (SplitString(item, "|", fields) < infoservicepages::kItemFields) continue;
        const auto orDefault = [](const CString& field, const char* fallback) {
            return field.IsEmpty() ? CString(fallback) : field;
        };
        const CString colour = fields[2].IsEmpty() || fields[2] == "0" ? CString("#000000") : fields[2];
        const CString showType = orDefault(fields[3], "1");
        const CString reservation = orDefault(fields[4], "0");
        const CString link = orDefault(fields[5], "about:blank");
        const CString title = orDefault(fields[6], "1");
        CString html = LoadFileAndReplace("@@@SubItem@@@", fields[0], folder + "SubItem.txt") + "\r\n";
        html.Replace("@@@Item@@@", groupName);
        html.Replace("@@@Key@@@", key);
        html.Replace("@@@SubItemID@@@", fields[1]);
        html.Replace("@@@FontColor@@@", colour);
        html.Replace("@@@ShowType@@@", showType);
        html.Replace("@@@Reservation@@@", reservation);
        html.Replace("@@@LinkURL@@@", link);
        html.Replace("@@@ShowTitle@@@", title);
        const CString config = groupName + "&" + fields[0] + "&" + fields[1] + "&" + showType + "&" + reservation + "&" +
                               link + "&" + title;
        // The joined settings go in as hex, so "&", quotes and double-byte names need no escaping
        // in the page: "A&" becomes "4126".
        html.Replace("@@@HEX_Herf_Config@@@", HexEncodeText(config));
        itemsText += html;
    }
    // The items go in first, their own item and key marks already filled. The header follows
    // before the key, so a key mark brought in by "Item.txt" is filled as well.
    CString block = LoadFileAndReplace("@@@SubItem@@@", itemsText, folder + "Body.txt");
    block.Replace("@@@Item@@@", header);
    block.Replace("@@@Key@@@", key);
    return block;
}

CString LoadFileAndReplace(LPCTSTR placeholder, const CString& replacement, const CString& file) {
    // A file that cannot be read counts as empty, so the result is empty too and the replacement
    // is lost without an error.
    CString text(plat::ReadFileContents(file.str()).value_or(std::string()));
    text.Replace(placeholder, replacement);
    return text;
}

CString HexEncodeText(const CString& text) {
    CString hex;
    // The cast keeps bytes from 0x80 up at two digits: 0xC4 gives "C4", where a sign-extended char
    // would give "FFFFFFC4".
    for (int at = 0; at < text.GetLength(); ++at) hex.AppendFormat("%02X", static_cast<unsigned char>(text[at]));
    return hex;
}

// Copies a 50-byte header and converts its number fields from host to network order. Source and
// destination must not overlap, and each must hold 50 bytes; the returned size lets the caller
// step past the header.
int HeaderToNetworkOrder(BYTE* destination, const BYTE* source) {
    constexpr int kHeaderSize = 50;
    constexpr int kShortFields[] = {0, 2, 8, 14, 20};
    // Together the two lists cover bytes 0 to 33 without a gap; the 16 bytes from 34 on are copied
    // unchanged.
    constexpr int kLongFields[] = {4, 10, 16, 22, 26, 30};
    std::memcpy(destination, source, kHeaderSize);
    for (int offset : kShortFields) {
        std::uint16_t value;
        // Some 4-byte fields start at offsets such as 10 or 22, so values are moved with memcpy
        // rather than through a cast pointer. On a little-endian machine the bytes 02 01 become 01
        // 02.
        std::memcpy(&value, source + offset, sizeof value);
        value = htons(value);
        std::memcpy(destination + offset, &value, sizeof value);
    }
    for (int offset : kLongFields) {
        std::uint32_t value;
        std::memcpy(&value, source + offset, sizeof value);
        value = htonl(value);
        std::memcpy(destination + offset, &value, sizeof value);
    }
    return kHeaderSize;
}
