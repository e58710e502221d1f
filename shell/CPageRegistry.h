#pragma once
// The catalogue of the user's pages: one section per page in
// "页面设置.cfg" of the folder "SelfDir" (the section name is the page
// name, compared without case), and beside it the page document of the
// same name with the extension ".qte". The registry reads, writes,
// renames and deletes pages, finds the page that shows a stock, and
// registers every page's keyboard code with the keyboard spirit. Pages of
// groups 1 to 20 are never deleted. Main thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/CSiteSettingsBase.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "shell/PageEntry.h"

class CStockInfo;
struct PageKeyRecord;
namespace plat {
class ProfileText;
}

inline constexpr LPCTSTR kPageSettingsFile = "页面设置.cfg";
inline constexpr LPCTSTR kPageFileExtension = ".qte";

class CPageRegistry : public CSiteSettingsBase {
public:
    // An empty path: "页面设置.cfg" of the folder "SelfDir".
    explicit CPageRegistry(LPCTSTR path = "");

    CString GetIniPath() override;

    // 1: the entry read from the page's section; -1: a system page name
    // (only the name, the page type and a cleared main-menu flag are set);
    // 0: no valid page of that name. A page whose section exists but is
    // not valid (no page type, or a split page without its document) is
    // deleted then, unless its group is 1 to 20.
    int ReadEntry(LPCTSTR name, PageEntry* entry);
    // The pages whose entries read as 1, in file order, the file read
    // once (and again only once it changed); invalid sections are deleted
    // as ReadEntry deletes them. Valid until the next call.
    const std::vector<PageEntry>& ReadAllEntries();
    // Writes the entry's page type, keyboard code, description, split
    // resizing, overwrite flag and fixed tab name. 0 for no entry, an
    // empty name, or a page not to be overwritten unless forced; else 1.
    int WriteEntry(const PageEntry* entry, BOOL force);
    // Deletes the page's document and section (logged), unless its group
    // is 1 to 20 (0). The result of removing the section.
    int DeletePage(const PageEntry* entry);
    int DeletePageByName(LPCTSTR name);
    // Moves the page's document and whole section to the new name. 1 when
    // the page carries the new name afterwards; a name with a character
    // page names may not hold, or one already taken, is refused with a
    // message box.
    int RenamePage(LPCTSTR oldName, LPCTSTR newName);
    // -1 for a system page name, 1 when the page has a section, else 0.
    int PageExists(const PageEntry* entry);
    // The first page, in file order, of the reference page's group (1 for
    // none or group 2) and of the current display style whose open codes
    // hold the stock's code or whose open types match its market type. 1
    // with the result filled, else 0.
    int FindPageForStock(const CStockInfo* stock, PageEntry* result, const PageEntry* reference);
    // Registers the page's keyboard code with the keyboard spirit (1); with
    // no entry, the codes of every valid page (1, or 0 when the file's
    // sections cannot be listed).
    int LoadAll(const PageEntry* entry);
    // The key's comma-separated value of the page (no entry: the active
    // page's) split into the list; the number of items.
    int ParsePageList(LPCTSTR key, std::vector<CString>& list, const PageEntry* entry);
    // Writes the key into the page's section (no entry: the active page's);
    // 0 without a page.
    int WritePageValue(LPCTSTR key, LPCTSTR value, const PageEntry* entry);
    // "SelfDir", the page name and the extension.
    CString GetPageFilePath(const PageEntry& entry, LPCTSTR extension = kPageFileExtension);
    // A page the program ships: its section (the lines "key=value", each
    // ended by a zero) is written when the registry has no section of the
    // name, appended after the others, and its page file when the page
    // folder has none, so whatever the user keeps of the page stays. 1
    // when something was written, 0 when nothing was missing, -1 when a
    // write failed.
    int InstallPage(LPCTSTR name, std::string_view sectionLines, std::string_view pageFile);
    // The section alone, as InstallPage writes it.
    int InstallSection(LPCTSTR name, std::string_view sectionLines);

private:
    BOOL SectionExists(const CString& name);
    void ReadSection(const CString& name, PageEntry& entry);
    static void FillEntry(const plat::ProfileText& file, const std::string& section, PageEntry& entry);
    BOOL IsValid(const PageEntry& entry);
    std::vector<PageEntry> ReadPagesOf(const std::string& path);

    CString m_path;
    // The entries as the file last gave them, kept while the file's
    // modification time stays and lies well before the read (a write within
    // the same clock tick would keep it).
    struct ReadEntries {
        // The program folder (or the registry's own path) it was read
        // under, and the file on disk, looked up again when that changes.
        std::string under;
        std::filesystem::path host;
        std::string path;
        bool read = false;
        std::filesystem::file_time_type modified;
        std::filesystem::file_time_type readAt;
        std::vector<PageEntry> pages;
    };
    std::optional<ReadEntries> m_read;
};

// The program's registry, made on first use; never null.
CPageRegistry* GetPageRegistry();
// The page opened at start-up: the profile's "页面"/"缺省页面", else the
// default page of the current page style, else "报价"; empty before the
// application's profile exists.
CString GetDefaultPageName();
// The current page style's "默认页面" ("动态显示牌" when it names none);
// empty without a current style.
CString GetStyleDefaultPageName();
// Hands one page's keyboard code to the keyboard spirit, adding it
// (remove 0) or removing it (remove 1). 0 for an empty code, else 1.
int RegisterPageKeyboardCode(PageKeyRecord& record, int remove);
