// The menus of the strip's page, order and settings buttons, and the tab
// settings through which the user edits a report container's tabs.
#include <string_view>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "frame/CKxChildFrame.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/CRect.h"
#include "platform/sys/ProfileApi.h"
#include "shell/PageFrameApi.h"
#include "views/BlockWizardApi.h"
#include "views/CQorTabManageSet.h"
#include "views/CZelCoolTab.h"
#include "views/CZelCoolTabButton.h"
#include "views/CoolTabParent.h"
#include "views/ReportTabFilesApi.h"
#include "widgets/CZelMenu.h"

namespace {

constexpr UINT kPageMenu = 10192;
constexpr UINT kSettingsMenu = 10281;
constexpr UINT kNewPageCommand = 40502;
constexpr UINT kOpenPageCommand = 40506;
constexpr char kOrderSection[] = "外部委托设置";
// The settings menu's market sections and its "设置" entry; the block
// wizard's command follows.
constexpr UINT kFirstSectionCommand = 27870;
constexpr UINT kLastSectionCommand = 27880;
constexpr UINT kCommonTabsCommand = 27881;
constexpr UINT kBlockWizardCommand = 27882;
constexpr char kOwnBlocksTab[] = "自选板块";
constexpr UINT kReturnChoice = TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN;

CKxChildFrame* ActiveFrame() { return dynamic_cast<CKxChildFrame*>(GetActiveChildFrame()); }

// The line's name is the text before its first "=", at least one byte.
bool NamesBlock(const CString& line, const CString& name) {
    const int equals = line.Find('=');
    return equals > 0 && line.Left(equals).CompareNoCase(name) == 0;
}

}  // namespace

// With a page frame its own menu, which it updates and runs; without one
// only "新建" does something.
void CZelCoolTab::ShowPageMenu() {
    const CRect place = ButtonRect(CZelCoolTabButton::kPageButton);
    if (CKxChildFrame* frame = ActiveFrame()) {
        CMenu menu;
        if (!menu.LoadMenu(kPageMenu)) return;
        if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN, place.left, place.top, frame);
        return;
    }
    CZelMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kNewPageCommand, "新建");
    menu.AppendMenu(MF_STRING, kOpenPageCommand, "打开");
    if (menu.TrackPopupMenu(kReturnChoice, place.left, place.top, this) != kNewPageCommand) return;
    if (auto* own = dynamic_cast<CKxChildFrame*>(GetParentFrame())) own->NewPage();
}

// The external order programs of "外部委托设置"; the frame runs the one
// chosen.
void CZelCoolTab::ShowOrderMenu() {
    CKxChildFrame* frame = ActiveFrame();
    if (frame == nullptr) return;
    const CString file = GetApplicationIniName();
    std::vector<CString> keys;
    IniReadSectionKeys(kOrderSection, keys, file);
    CZelMenu menu;
    menu.CreatePopupMenu();
    std::vector<CString> values;
    for (const CString& key : keys) {
        char value[1024] = {};
        if (GetPrivateProfileString(kOrderSection, key, "", value, sizeof value, file) == 0) continue;
        values.emplace_back(value);
        menu.AppendMenu(MF_STRING, values.size(), key);
    }
    const CRect place = ButtonRect(CZelCoolTabButton::kOrderButton);
    const UINT chosen = menu.TrackPopupMenu(kReturnChoice, place.left, place.bottom, this);
    if (chosen == 0 || chosen > values.size()) return;
    frame->ExecuteInfoTreeItem(values[chosen - 1], kOrderSection, CString());
}

void CZelCoolTab::ShowSettingsMenu() {
    const CRect place = ButtonRect(CZelCoolTabButton::kSettingsButton);
    auto* owner = dynamic_cast<CoolTabParent*>(GetParent());
    if (owner != nullptr && owner->IsReportContainer() && owner->AllowsTabSettings()) {
        CZelMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, 1, "设置Tab标签");
        menu.AppendMenu(MF_STRING, 2, "设置商品分类");
        const UINT chosen = menu.TrackPopupMenu(kReturnChoice, place.left, place.top, this);
        if (chosen != 0) OnTabCommand(kCommonTabsCommand - 1 + chosen);
        return;
    }
    CMenu menu;
    if (!menu.LoadMenu(kSettingsMenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) return;
    const std::vector<UINT> sections = AppendMarketSections(*popup);
    if (owner != nullptr && owner->IsReportContainer()) {
        const CString current = ReportTabCategoryName(owner->CurrentTabCaptionKey());
        for (const UINT id : sections) {
            if (m_commandTexts[id] != current) continue;
            popup->CheckMenuRadioItem(sections.front(), sections.back(), id, MF_BYCOMMAND);
            break;
        }
    }
    popup->TrackPopupMenu(TPM_LEFTALIGN, place.left, place.top, this);
}

// One entry per section of the user's report tabs by its category name;
// the hidden section keeps its command, unused. The commands appended.
std::vector<UINT> CZelCoolTab::AppendMarketSections(CMenu& menu) {
    std::vector<UINT> appended;
    UINT id = kFirstSectionCommand;
    for (const CString& section : ReadUserReportTabSections()) {
        if (id > kLastSectionCommand) break;
        const UINT command = id++;
        if (section == kHiddenReportTabSection) continue;
        const CString name = ReportTabCategoryName(section);
        m_commandTexts.try_emplace(command, name);
        menu.AppendMenu(MF_STRING, command, name);
        appended.push_back(command);
    }
    return appended;
}

void CZelCoolTab::OnTabCommand(UINT nID) {
    auto* owner = dynamic_cast<CoolTabParent*>(GetParent());
    const bool container = owner != nullptr && owner->IsReportContainer();
    if (nID == kCommonTabsCommand) {
        EditCommonTabs(owner);
    } else if (nID == kBlockWizardCommand) {
        if (container && owner->AllowsTabSettings()) AddWizardBlock(*owner);
    } else if (nID >= kFirstSectionCommand && nID <= kLastSectionCommand) {
        const auto text = m_commandTexts.find(nID);
        if (text != m_commandTexts.end() && container) {
            owner->ReloadTabs(1, ReportTabCategoryKey(text->second), nullptr, -1);
        }
    }
}

// A container whose page allows it edits its own lines; else the user's
// section of the current tab's category, which the container then shows.
void CZelCoolTab::EditCommonTabs(CoolTabParent* owner) {
    const bool container = owner != nullptr && owner->IsReportContainer();
    CQorTabManageSet dialog;
    if (container && owner->AllowsTabSettings()) {
        dialog.m_nMode = CQorTabManageSet::kContainerMode;
        dialog.m_definitionLines = owner->TabDefinitionLines();
        if (dialog.DoModal() == IDOK) owner->ReloadTabs(2, CString(), &dialog.m_definitionLines, -1);
        return;
    }
    if (owner != nullptr) dialog.m_strCategory = ReportTabCategoryName(owner->CurrentTabCaptionKey());
    if (dialog.DoModal() != IDOK || !container) return;
    // The category edited, which need not be the one of the page's market.
    owner->ReloadTabs(1, ReportTabCategoryKey(dialog.m_strCategory), nullptr, -1);
}

// The chosen block becomes the last tab unless a line has its name; the
// container reloads either way and shows the last tab.
void CZelCoolTab::AddWizardBlock(CoolTabParent& owner) {
    const CString name = RunBlockWizard(this);
    if (name.IsEmpty()) return;
    std::vector<CString> lines = owner.TabDefinitionLines();
    bool present = false;
    for (const CString& line : lines) present = present || NamesBlock(line, name);
    if (!present) {
        const char* pageTag = name == kOwnBlocksTab ? "300;" : "200;";
        lines.push_back(name + "=82;" + pageTag + "1101;" + name);
    }
    owner.ReloadTabs(2, CString(), &lines, lines.empty() ? -1 : static_cast<int>(lines.size()) - 1);
}
