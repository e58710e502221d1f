#include "shell/RuntimeMenuApi.h"

#include <climits>
#include <cstring>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/ExternalProgramProfileApi.h"
#include "foundation/IniFile.h"
#include "foundation/TextSplit.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/CString.h"
#include "widgets/CXPMenu.h"
#include "widgets/CZelMenu.h"

namespace {

constexpr char kDirectInfoSection[] = "添加资料子菜单";
constexpr char kMainMenuSectionPrefix[] = "添加主菜单";
constexpr char kMenuSeparatorKey[] = "菜单分割条";
constexpr char kServiceRefusedText[] = "请登陆!用户功能限制";
constexpr UINT kNewWindowCommand = 57648;
constexpr UINT kNewAnalysisWindowCommand = 57613;
constexpr int kMaxColourSchemes = 9;
constexpr int kMaxFontSchemes = 10;

CString InfoSettingsFile(LPCTSTR name) { return GetAppPath(kPathSetting) + name; }

bool HasPrefix(const CString& text, LPCTSTR prefix) {
    return std::strncmp(text.GetString(), prefix, std::strlen(prefix)) == 0;
}

// The sections of the information placeholder leave out the main menu's
// and the system's.
bool IsInfoSection(const CString& name) {
    return !HasPrefix(name, kMainMenuSectionPrefix) && !HasPrefix(name, "_系统信息_") && !HasPrefix(name, "$$$$$$");
}

// The position of the item with the text (regardless of case), or -1.
int FindMenuItemByText(CMenu* menu, const CString& text) {
    for (UINT position = 0; position < menu->GetMenuItemCount(); ++position) {
        if (CXPMenu::GetItemText(menu, position).CompareNoCase(text) == 0) return static_cast<int>(position);
    }
    return -1;
}

void DeleteItemsFrom(CMenu* menu, UINT position) {
    while (menu->GetMenuItemCount() > position) menu->DeleteMenu(position, MF_BYPOSITION);
}

// The walk of the update goes on behind the last item of the menu.
void ContinueBehindMenu(CCmdUI* pCmdUI) {
    pCmdUI->m_nIndexMax = pCmdUI->m_pMenu->GetMenuItemCount();
    pCmdUI->m_nIndex = pCmdUI->m_nIndexMax - 1;
}

// Builds the items of "InfoTree.ini" sections into the placeholder's
// menu, giving out ids in order; new submenus of the top level go in at
// the insert position, which moves on behind them.
class InfoMenuBuilder {
public:
    InfoMenuBuilder(CMenu* menu, UINT insertAt, UINT firstId)
        : menu_(menu), insertAt_(insertAt), nextId_(firstId), file_(InfoSettingsFile("InfoTree.ini")) {}

    // The section's items into the submenu its path names (parts from
    // firstPart on); no parts: into the placeholder's menu.
    void Build(const CString& section, int firstPart) {
        std::vector<CString> keys;
        IniReadSectionKeys(section, keys, file_);
        if (keys.empty()) return;
        std::vector<CString> parts;
        SplitString(section, "-", parts);
        CMenu* target = menu_;
        for (std::size_t i = static_cast<std::size_t>(firstPart); i < parts.size(); ++i) {
            target = EnterSubmenu(target, parts[i]);
        }
        for (const CString& key : keys) AppendItem(target, section, key);
    }

    UINT InsertPosition() const { return insertAt_; }

private:
    CMenu* EnterSubmenu(CMenu* parent, const CString& title) {
        const int found = FindMenuItemByText(parent, title);
        if (CMenu* existing = found >= 0 ? parent->GetSubMenu(found) : nullptr) return existing;
        CZelMenu popup;
        popup.CreatePopupMenu();
        const HMENU handle = popup.Detach();
        if (parent == menu_) {
            menu_->InsertMenu(insertAt_++, MF_BYPOSITION | MF_POPUP, static_cast<UINT_PTR>(handle.value), title);
        } else {
            parent->AppendMenu(MF_POPUP, static_cast<UINT_PTR>(handle.value), title);
        }
        return CMenu::FromHandle(handle);
    }

    void AppendItem(CMenu* target, const CString& section, const CString& key) {
        if (key.CompareNoCase(kMenuSeparatorKey) == 0) {
            target->AppendMenu(MF_SEPARATOR);
            return;
        }
        const UINT id = nextId_++;
        target->AppendMenu(MF_STRING, id, key);
        CString value;
        if (IniReadString(section, key, value, file_)) CZelMenu::SetItemRecord(id, {section, key, value});
    }

    CMenu* menu_;
    UINT insertAt_;
    UINT nextId_;
    CString file_;
};

std::vector<CString> InfoTreeSections() {
    std::vector<CString> sections;
    IniReadSectionKeys(nullptr, sections, InfoSettingsFile("InfoTree.ini"));
    return sections;
}

// The scheme names as items from the first id on, the current one checked.
void AppendSchemes(CMenu* menu, const std::vector<CString>& names, int limit, UINT firstId, const CString& current) {
    for (int i = 0; i < limit && i < static_cast<int>(names.size()); ++i) {
        const UINT check = names[i].CompareNoCase(current) == 0 ? MF_CHECKED : MF_UNCHECKED;
        menu->AppendMenu(MF_STRING | check, firstId + static_cast<UINT>(i), names[i]);
    }
}

// The schemes of the placeholder's kind in place of the menu's items
// from the position on; false when there are none, and then the menu
// keeps its items.
bool FillSchemeMenu(CMenu* menu, UINT position, UINT nID) {
    const bool colours = nID == kColourSchemePlaceholder;
    const std::vector<CString> names = ReadSchemeNames(colours);
    if (names.empty()) return false;
    DeleteItemsFrom(menu, position);
    CString colour;
    CString font;
    CString hotKeys;
    GetPublicData()->ReadStyleTemplates(colour, font, hotKeys);
    if (colours) {
        menu->AppendMenu(MF_SEPARATOR);
        AppendSchemes(menu, names, kMaxColourSchemes, kFirstColourScheme, colour);
    } else {
        AppendSchemes(menu, names, kMaxFontSchemes, kFirstFontScheme, font);
    }
    return true;
}

}  // namespace

std::vector<CString> ReadSchemeNames(bool colours) {
    std::vector<CString> names;
    IniReadSectionKeys(nullptr, names, InfoSettingsFile(colours ? "ColorTempl.cfg" : "FontTempl.cfg"));
    return names;
}

void BuildInfoMenu(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    if (!menu) return;
    const std::vector<CString> sections = InfoTreeSections();
    menu->DeleteMenu(kInfoMenuPlaceholder, MF_BYCOMMAND);
    DeleteItemsFrom(menu, pCmdUI->m_nIndex);
    UINT insertAt = pCmdUI->m_nIndex;
    if (!sections.empty()) {
        menu->AppendMenu(MF_SEPARATOR);
        ++insertAt;
    }
    InfoMenuBuilder builder(menu, insertAt, kInfoMenuPlaceholder + 1);
    for (const CString& section : sections) {
        if (!IsInfoSection(section)) continue;
        builder.Build(section, section == kDirectInfoSection ? INT_MAX : 0);
    }
    ContinueBehindMenu(pCmdUI);
}

void BuildMainMenuAdditions(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    if (!menu) return;
    std::vector<CString> sections;
    for (CString section : InfoTreeSections()) {
        if (HasPrefix(section.TrimLeft(), kMainMenuSectionPrefix)) sections.push_back(section);
    }
    if (sections.empty()) return;
    menu->DeleteMenu(kMainMenuAdditionsPlaceholder, MF_BYCOMMAND);
    InfoMenuBuilder builder(menu, pCmdUI->m_nIndex, kMainMenuAdditionsPlaceholder + 1);
    for (const CString& section : sections) builder.Build(section, 1);
    ContinueBehindMenu(pCmdUI);
}

void BuildSchemeMenu(CCmdUI* pCmdUI, UINT nID) {
    // Asked for the popup item as its parent menu opens: the list goes
    // into the popup, and the parent's walk goes on over its own items.
    if (CMenu* popup = pCmdUI->m_pSubMenu) {
        FillSchemeMenu(popup, 0, nID);
        return;
    }
    CMenu* menu = pCmdUI->m_pMenu;
    if (!menu) return;
    if (FillSchemeMenu(menu, pCmdUI->m_nIndex, nID)) {
        ContinueBehindMenu(pCmdUI);
    } else {
        // The placeholder stays, grey, until there is a scheme to list.
        pCmdUI->Enable(FALSE);
    }
}

void BuildServicePlaceholder(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    if (!menu) return;
    menu->DeleteMenu(kServicePlaceholder, MF_BYCOMMAND);
    menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, kServicePlaceholder, kServiceRefusedText);
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
}

void BuildExternalProgramMenu(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    if (!menu) return;
    // Rebuilt every time the menu opens, so the list shows what the
    // settings page saved last.
    for (UINT id = kFirstExternalProgramCommand; id <= kLastExternalProgramCommand; ++id) {
        menu->DeleteMenu(id, MF_BYCOMMAND);
    }
    const UINT separator = pCmdUI->m_nIndex + 1;
    if (separator < menu->GetMenuItemCount() && (menu->GetMenuState(separator, MF_BYPOSITION) & MF_SEPARATOR)) {
        menu->DeleteMenu(separator, MF_BYPOSITION);
    }
    menu->AppendMenu(MF_SEPARATOR);
    if (UpdateExternalProgramMenu(menu) == 0) menu->DeleteMenu(menu->GetMenuItemCount() - 1, MF_BYPOSITION);
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
}

void TrimWindowMenu(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    if (!menu) return;
    // By command: the popup stays loaded, and opened again it would lose
    // the next two items each time.
    for (const UINT item : {kNewWindowCommand, kNewAnalysisWindowCommand}) menu->DeleteMenu(item, MF_BYCOMMAND);
}
