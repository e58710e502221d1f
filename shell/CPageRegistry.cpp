/*
 * Keeps the settings of pages as sections of an ini file and finds, installs, renames and deletes
 * pages by them. ReadEntry reads one section afresh, while ReadAllEntries parses the whole file
 * and keeps the list until the file's time changes. Both fill entries through FillEntry and test
 * them with IsValid, and a section that fails is removed by DeletePage, so even a read can change
 * the disk. Writes go to the file and not to the kept list, which picks them up on its next call.
 */
#include "shell/CPageRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "comm/CStockInfo.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "foundation/PageStyleInfo.h"
#include "foundation/RunLog.h"
#include "foundation/TextSplit.h"
#include "formula/CompManRequest.h"
#include "outside/compman/PageKeyRecord.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileApi.h"
#include "platform/sys/ProfileText.h"
#include "shell/CCompManLib.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTabGroups.h"
#include "shell/PageTypeApi.h"

namespace {

// Page names are section names: none of these.
constexpr char kCharactersNotInPageNames[] = "\\/:*\"<>|";
// The market-type fields an open type matches one by one (0: any).
constexpr std::int32_t kMarketTypeFields[] = {0xF000, 0x0F00, 0x00FF};

// A field that is zero in the pattern accepts anything. Pattern 0x1100 matches market type 0x1105,
// because only the upper two fields are compared; 0x1205 does not, since 0x0200 differs from
// 0x0100. Pattern 0 matches every market type.
bool MatchesOpenType(std::int32_t pattern, WORD marketType) {
    for (const std::int32_t field : kMarketTypeFields) {
        if ((pattern & field) != 0 && (pattern & field) != (marketType & field)) return false;
    }
    return true;
}

bool MatchesOpenTypes(const std::vector<std::int32_t>& patterns, WORD marketType) {
    // A page that names no open types takes any stock, so its place in the file matters to
    // FindPageForStock.
    if (patterns.empty()) return true;
    for (const std::int32_t pattern : patterns) {
        if (MatchesOpenType(pattern, marketType)) return true;
    }
    return false;
}

std::vector<std::int32_t> ParseOpenTypes(const CString& text) {
    std::vector<std::int32_t> types;
    if (text.IsEmpty()) return types;
    std::vector<CString> pieces;
    SplitString(text, ",", pieces);
    // The numbers are decimal, so 4096 stands for 0x1000. A piece that is no number becomes 0 and
    // then matches every market type.
    for (const CString& piece : pieces) types.push_back(std::atoi(piece));
    return types;
}

// Two writes this close may leave a file's size and time as they were.
constexpr std::chrono::seconds kRacyWriteWindow{2};

// The name a page's section is read under once it is copied out.
constexpr char kOneSection[] = "page";

// The section's lines, each ended by a zero, the whole by a second zero.
std::string SectionLines(LPCTSTR section, LPCTSTR file) {
    std::string lines(4096, '\0');
    for (;;) {
        const DWORD length = GetPrivateProfileSection(section, lines.data(), static_cast<DWORD>(lines.size()), file);
        // A section that does not fit is reported as the buffer size less 2, so 4094 from a buffer
        // of 4096 means it was cut and the buffer is doubled. A length of 100 fits, and 101
        // characters are kept to include the closing zero.
        if (length + 2 < lines.size()) return lines.substr(0, length + 1);
        lines.assign(lines.size() * 2, '\0');
    }
}

// The result may point into the active page frame's own entry, so use it at once and do not keep
// it. It is null when no entry is given and no page is active.
const PageEntry* EntryOrActivePage(const PageEntry* entry) {
    if (entry) return entry;
    PageFrame* active = GetActiveChildFrame();
    return active ? &active->GetPageEntry() : nullptr;
}

}  // namespace

CPageRegistry::CPageRegistry(LPCTSTR path) : m_path(path) {}

CString CPageRegistry::GetIniPath() {
    // The folder is made again when it went missing.
    return m_path.IsEmpty() ? GetAppPath(kPathSelfDir) + kPageSettingsFile : m_path;
}

// Returns 1 for a page of the file, -1 for a system page and 0 when there is no valid page. A
// caller that only tests for nonzero accepts system pages too.
int CPageRegistry::ReadEntry(LPCTSTR name, PageEntry* entry) {
    if (!entry) return 0;
    int result = 1;
    // A system page's name is enough: the file is not read, and only three fields are set, so the
    // others keep what the caller's entry held.
    if (const int systemType = PageTypeIdFromName(name)) {
        entry->name = name;
        entry->pageType = systemType;
        entry->showInMainMenu = 0;
        result = -1;
    } else {
        ReadSection(name, *entry);
    }
    if (IsValid(*entry)) return result;
    // A page that is not there leaves its documents alone: only a section
    // that exists and is wrong is purged.
    if (SectionExists(entry->name)) DeletePage(entry);
    return 0;
}

void CPageRegistry::ReadSection(const CString& name, PageEntry& entry) {
    // One read of the file for the whole section.
    std::string lines = SectionLines(name, GetIniPath());
    // Turns the zero-separated lines into ordinary ini text, which can then be parsed from memory
    // under a fixed heading.
    std::replace(lines.begin(), lines.end(), '\0', '\n');
    // Appended rather than "[" + name: GCC 12 warns of a bound it cannot
    // see for a literal put before a temporary string.
    std::string text(1, '[');
    text.append(kOneSection).append("]\n").append(lines);
    FillEntry(plat::ProfileText(text), kOneSection, entry);
    entry.name = name;
}

// Missing keys get their defaults here, and some of these decide later steps. A page type of 0
// makes the entry invalid, and a group of 0 keeps the page out of FindPageForStock, which looks
// for groups from 1 up. Missing styles set all sixteen low bits.
void CPageRegistry::FillEntry(const plat::ProfileText& file, const std::string& section, PageEntry& entry) {
    const auto text = [&](const char* key) { return CString(file.Value(section, key).c_str()); };
    const auto number = [&](const char* key, int missing) { return static_cast<int>(file.Int(section, key, missing)); };
    entry.name = section.c_str();
    entry.keyboardCode = text("快键");
    entry.description = text("描述");
    entry.pageType = number("页面ID", 0);
    entry.menuId = number("菜单ID", 0);
    entry.mainMenuId = number("主菜单ID", 0);
    entry.toolbarId = number("工具条ID", 0);
    entry.showInMainMenu = number("在主菜单里显示", 1);
    entry.openTypes = ParseOpenTypes(text("打开类型"));
    entry.openCode = text("打开代码");
    entry.noSplitResizing = number("不允许改变窗口大小", 0);
    entry.group = number("所属组别", 0);
    entry.notOverwritable = number("不可覆盖", 0);
    entry.fixedTabName = text("固定分类页签名称");
    entry.styles = number("适用风格", 0xFFFF);
    entry.autoZoom = number("自动缩放", 1);
    entry.minWidth = number("最小宽度", 600);
    entry.minHeight = number("最小高度", 400);
}

// The returned reference points into the kept list, which a later call may replace. Do not call
// this again while still walking through the result.
const std::vector<PageEntry>& CPageRegistry::ReadAllEntries() {
    // Checking the file's time is all a list in the menu costs: the file
    // is looked up on disk only when the program folder changed.
    std::string under = m_path.IsEmpty() ? GetAppFolder().str() : m_path.str();
    if (!m_read || m_read->under != under) {
        m_read.emplace();
        m_read->under = std::move(under);
        m_read->path = GetIniPath().str();
        m_read->host = plat::HostPath(m_read->path);
    }
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(m_read->host, error);
    // The list is reused only if the file was last written more than two seconds before it was
    // read. Written at second 10 and read at 11, it is read again next time; read at 13, it is
    // reused while the time stays the same.
    if (!error && m_read->read && m_read->modified == modified && modified < m_read->readAt - kRacyWriteWindow) {
        return m_read->pages;
    }
    // The time was taken before the file is read, so a write that happens during the reading shows
    // up as a change at the next call.
    m_read->modified = error ? std::filesystem::file_time_type() : modified;
    m_read->readAt = std::filesystem::file_time_type::clock::now();
    // Purging an invalid section changes the file: the next call reads it.
    m_read->pages = ReadPagesOf(m_read->path);
    m_read->read = true;
    // A file that could not be looked at is looked up and read every time.
    if (error) m_read->under.clear();
    return m_read->pages;
}

std::vector<PageEntry> CPageRegistry::ReadPagesOf(const std::string& path) {
    std::vector<PageEntry> pages;
    const std::optional<std::string> text = plat::ReadFileContents(path);
    if (!text) return pages;
    const plat::ProfileText file(*text);
    for (const std::string& section : file.SectionNames()) {
        // Sections named like a system page are passed over, so they are neither listed nor
        // purged.
        if (PageTypeIdFromName(section.c_str()) != 0) continue;
        PageEntry entry;
        FillEntry(file, section, entry);
        if (IsValid(entry)) {
            pages.push_back(std::move(entry));
        } else {
            // The loop walks the text already in memory, so removing the section from the file
            // does not disturb it.
            DeletePage(&entry);
        }
    }
    return pages;
}

BOOL CPageRegistry::IsValid(const PageEntry& entry) {
    // A split page is described by its page file and is invalid without it. For the other types
    // any nonzero type is enough.
    if (entry.pageType == kPageTypeSplit) return GetFileAttributes(GetPageFilePath(entry)) != INVALID_FILE_ATTRIBUTES;
    return entry.pageType != 0;
}

// Force overrides the page's own write protection but not an empty name. Not all keys that
// FillEntry reads are written: the open types, the group and the minimum size, for example, stay
// as the section has them.
int CPageRegistry::WriteEntry(const PageEntry* entry, BOOL force) {
    if (!entry || entry->name.IsEmpty() || (!force && entry->notOverwritable)) return 0;
    const CString& name = entry->name;
    WriteInt(name, "页面ID", entry->pageType);
    WriteString(name, "快键", entry->keyboardCode);
    WriteString(name, "描述", entry->description);
    WriteInt(name, "不允许改变窗口大小", entry->noSplitResizing);
    WriteInt(name, "不可覆盖", entry->notOverwritable);
    WriteString(name, "固定分类页签名称", entry->fixedTabName);
    return 1;
}

// Removes the page file, the tab and the settings section, but refuses system pages. Callers pass
// entries that failed IsValid, so the page file may well be missing, and the rest is removed all
// the same.
int CPageRegistry::DeletePage(const PageEntry* entry) {
    if (!entry || entry->IsSystemPage()) return 0;
    CString description;
    description.Format("删除页面:%s", static_cast<LPCTSTR>(entry->name));
    WriteErrorLine("Oriel", ".\\ZelDlgNewPage", __LINE__, description);
    DeleteFile(GetPageFilePath(*entry));
    RemovePageFromCurrentTabGroup(entry->name);
    // A null key stands for the whole section, not for a single value.
    return WriteString(entry->name, nullptr, nullptr);
}

int CPageRegistry::DeletePageByName(LPCTSTR name) {
    if (!name || !*name) return 0;
    PageEntry entry;
    // A section that ReadEntry finds invalid is purged during that call, and the result here is
    // still 0.
    return ReadEntry(name, &entry) ? DeletePage(&entry) : 0;
}

int CPageRegistry::RenamePage(LPCTSTR oldName, LPCTSTR newName) {
    const CString target(newName);
    // Section names are compared without regard to case, so a new name that differs only in case
    // counts as the same page and is refused.
    if (target.IsEmpty() || target.CompareNoCase(oldName) == 0) return 0;
    if (target.FindOneOf(kCharactersNotInPageNames) >= 0) {
        AfxMessageBox("页面名称不能包含下列任何字符之一:\r\\/:*\"<>|");
        return 0;
    }
    PageEntry old;
    if (!ReadEntry(oldName, &old)) return 0;
    PageEntry renamed;
    // ReadEntry also returns nonzero for system page names, so a page cannot take one of those
    // either.
    if (ReadEntry(target, &renamed)) {
        CString message;
        message.Format("页面 [%s] 已经存在,请换个名称。", static_cast<LPCTSTR>(target));
        AfxMessageBox(message);
        return 0;
    }
    renamed = old;
    renamed.name = target;
    // The file moves before any setting is touched, so a failure here leaves the page under its
    // old name. MoveFile also fails when the new file already exists.
    if (!MoveFile(GetPageFilePath(old), GetPageFilePath(renamed))) return 0;
    // The whole section moves: the keys the page views and the settings
    // keep there go with the page.
    const std::string lines = SectionLines(old.name, GetIniPath());
    // The new section is written before the old one is removed, so the settings are in the file
    // under at least one name while the change is made.
    WritePrivateProfileSection(target, lines.c_str(), GetIniPath());
    // Forced, because a page marked as not overwritable must still be renamed completely.
    WriteEntry(&renamed, TRUE);
    WriteString(old.name, nullptr, nullptr);
    return 1;
}

// Gives -1 for a system page and 1 for a section in the file, the same signs as ReadEntry, but
// does not check whether the section is valid.
int CPageRegistry::PageExists(const PageEntry* entry) {
    if (!entry) return 0;
    if (IsSystemPageName(*entry)) return -1;
    return SectionExists(entry->name) ? 1 : 0;
}

BOOL CPageRegistry::SectionExists(const CString& name) {
    std::vector<CString> sections;
    // A null section asks for the names of all sections instead of the keys of one.
    IniReadSectionKeys(nullptr, sections, GetIniPath());
    for (const CString& section : sections) {
        if (section.CompareNoCase(name) == 0) return TRUE;
    }
    return FALSE;
}

// The first page in file order that fits is copied to the result, so a page that takes any stock
// hides later ones of its group.
int CPageRegistry::FindPageForStock(const CStockInfo* stock, PageEntry* result, const PageEntry* reference) {
    if (!stock || !result) return 0;
    int group = reference && reference->group > 0 ? reference->group : 1;
    // Group 2 is looked up as group 1, and so is a missing reference or a group of 0. A reference
    // in group 3 searches group 3 only.
    if (group == 2) group = 1;
    const CString code = stock->code.GetCode();
    const WORD marketType = stock->code.marketType;
    for (const PageEntry& page : ReadAllEntries()) {
        if (page.group != group || GetPublicData()->TestDisplayFlags(page.styles) == 0) continue;
        // The stock's code need only occur somewhere in the page's open code, which can therefore
        // list several. A hit there makes the market type irrelevant.
        if (page.openCode.Find(code) >= 0 || MatchesOpenTypes(page.openTypes, marketType)) {
            *result = page;
            return 1;
        }
    }
    return 0;
}

// With an entry only that page's keyboard code is registered, without one those of the whole file.
// Pages without a code are skipped by RegisterPageKeyboardCode and do not change the result.
int CPageRegistry::LoadAll(const PageEntry* entry) {
    if (entry) {
        PageKeyRecord record{entry->keyboardCode, entry->name, 0};
        RegisterPageKeyboardCode(record, 0);
        return 1;
    }
    if (!plat::PathExists(GetIniPath().GetString())) return 0;
    for (const PageEntry& page : ReadAllEntries()) {
        PageKeyRecord record{page.keyboardCode, page.name, 0};
        RegisterPageKeyboardCode(record, 0);
    }
    return 1;
}

int CPageRegistry::ParsePageList(LPCTSTR key, std::vector<CString>& list, const PageEntry* entry) {
    // Cleared first, so the caller never sees old items when there is no page or no value.
    list.clear();
    const PageEntry* page = EntryOrActivePage(entry);
    if (!page) return 0;
    const CString value = ReadString(page->name, key);
    if (value.IsEmpty()) return 0;
    return SplitString(value, ",", list);
}

int CPageRegistry::WritePageValue(LPCTSTR key, LPCTSTR value, const PageEntry* entry) {
    const PageEntry* page = EntryOrActivePage(entry);
    return page ? WriteString(page->name, key, value) : 0;
}

CString CPageRegistry::GetPageFilePath(const PageEntry& entry, LPCTSTR extension) {
    // The page's name is used directly as the file name, which is why RenamePage refuses
    // characters that a path cannot hold.
    return GetAppPath(kPathSelfDir) + entry.name + extension;
}

// Returns 0 when the section is already there, which is then left untouched, 1 when it was written
// and -1 when writing failed.
int CPageRegistry::InstallSection(LPCTSTR name, std::string_view sectionLines) {
    if (SectionExists(name)) return 0;
    // The lines end in a second zero, as a section is written.
    const std::string lines = std::string(sectionLines) + '\0';
    return WritePrivateProfileSection(name, lines.c_str(), GetIniPath()) ? 1 : -1;
}

int CPageRegistry::InstallPage(LPCTSTR name, std::string_view sectionLines, std::string_view pageFile) {
    const int result = InstallSection(name, sectionLines);
    PageEntry entry;
    entry.name = name;
    const CString path = GetPageFilePath(entry);
    if (plat::PathExists(path.str())) return result;
    // The file is written even if the section failed, but the result is then -1. With an existing
    // section and a missing file the result is 1, so 0 means that both were there already.
    return plat::ReplaceFileContents(path.str(), pageFile) && result != -1 ? 1 : -1;
}

CPageRegistry* GetPageRegistry() {
    // Made on the first call and shared by the whole process, so callers must not delete it.
    static CPageRegistry registry;
    return &registry;
}

// Asks the profile first, then the current window style, and falls back to a fixed name. Only a
// missing profile gives an empty text.
CString GetDefaultPageName() {
    const plat::AppProfile* profile = GetApplicationProfile();
    if (!profile) return CString();
    CString name = profile->GetProfileString("页面", "缺省页面");
    if (!name.IsEmpty()) return name;
    name = GetStyleDefaultPageName();
    return name.IsEmpty() ? CString("报价") : name;
}

CString GetStyleDefaultPageName() {
    const CString styleFile = GetWindowStyleIniPath();
    const CString style = IniGetString(kPageStyleSection, "当前风格", "", styleFile);
    // The style's name is itself the section to read. With no current style the result is empty,
    // which lets GetDefaultPageName use its own fallback; a style without the key gives the fixed
    // page named here.
    return style.IsEmpty() ? CString() : IniGetString(style, "默认页面", "动态显示牌", styleFile);
}

int RegisterPageKeyboardCode(PageKeyRecord& record, int remove) {
    if (record.keyboardCode.IsEmpty()) return 0;
    std::int32_t removeWord = remove;
    CompManRequest request(kCompManKeyboardCodes);
    // The request holds addresses of a local variable and of the caller's record, so both must
    // stay in place until OpenExpress returns.
    request.first = &removeWord;
    request.second = &record;
    GetCompManLib()->OpenExpress(reinterpret_cast<LONG_PTR>(&record), &request);
    return 1;
}
