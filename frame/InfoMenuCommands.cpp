/*
 * Carries out the commands of the information menu and keeps its items up to date. The message map
 * sends ids to Run, which handles the fixed commands itself and passes the rest to RunItem; there
 * ItemOfCommand finds the entry behind the id and InfoTreeItems executes it. Update runs as a menu
 * opens and swaps placeholder items for lists read from the ini files, so the ids given out there
 * must match the ranges that ItemOfCommand decodes. The chat library's loader is shared by all
 * instances and lives until an error or ReleaseChatLibrary.
 */
#include "frame/InfoMenuCommands.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "disk/info/InfoFavoritesApi.h"
#include "disk/info/InfoFolders.h"
#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/IniFile.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "frame/InfoTreeItems.h"
#include "frame/TreeIniApi.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CControlBar.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/WinStyles.h"
#include "shell/CChatLib.h"
#include "shell/CKxControlApp.h"
#include "shell/FrameBarHost.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/InfoTreeBar.h"
#include "shell/PageTypeApi.h"
#include "shell/RuntimeMenuApi.h"
#include "widgets/CZelMenu.h"

namespace {

enum InfoMenuId : UINT {
    kBrowser = 28490,
    kForum = 28497,
    kOrderBar = 28500,
    kProvider = 28502,
    kChat = 28503,
    kLastChat = 28505,
    kSearch = 28509,
    kFavourites = 28510,
    kCommentary = 28512,
    kFirstTreeItem = 28514,
    kLinkPlaceholder = 28574,
    kFirstLink = 28575,
    kLastLink = 28578,
    kSingleUrl2 = 28579,
    kOrderPlaceholder = 28580,
    kFirstOrderLink = 28581,
    kLastOrderLink = 28584,
    kExternalSettings = 28585,
    kSingleUrl = 28586,
    kInfoEntry = 28694,
    kStockInfoMenu = 28696,
};

constexpr UINT kOrderBarId = 4103;
constexpr int kExternalProgramsPage = 10020;
constexpr int kFavouritesKind = 45;
constexpr char kTreeFile[] = "InfoTree.ini";
constexpr char kProgramIni[] = "JolenStar.ini";
constexpr char kLinkSection[] = "外部超连接设置";
constexpr char kOrderSection[] = "外部委托设置";
constexpr char kSingleItemSection[] = "单独菜单项连接";
constexpr char kSeparatorKey[] = "菜单分割条";
constexpr char kChatLibrary[] = "zevur.dll";
// The key names of the named items -76 to -71.
constexpr std::array<const char*, 6> kNamedItems{"紧急公告", "财经信息", "券商信息2", "券商信息1", "深证信息", "上证信息"};

CString AppProfileString(LPCTSTR section, LPCTSTR key) {
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->GetProfileString(section, key, "") : CString();
}

// The profile switch counts as on when it is absent; only a stored 0 turns the chat off. After
// that the library file must exist in the program folder.
bool IsChatAvailable() {
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->GetProfileInt("system", "聊天精灵", 1) == 0) return false;
    return plat::PathExists((GetAppFolder() + kChatLibrary).str());
}

// One loader for the whole program, held in a function static so that OpenChat and
// ReleaseChatLibrary reach the same pointer. It is returned by reference because both of them
// replace or reset it.
std::unique_ptr<CChatLib>& ChatLoader() {
    static std::unique_ptr<CChatLib> loader;
    return loader;
}

HWND MainWindow() {
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->m_hWnd : HWND();
}

// The item an id of the information menu names.
TreeIniItem ItemOfCommand(int id) {
    // A negative id indexes the name table without a range check, so it must lie between -76 and
    // -71: -76 gives entry 0 and -71 gives entry 5.
    if (id < 0) return FindTreeIniItem(kTreeFile, -1, kNamedItems[static_cast<std::size_t>(id - InfoMenuCommands::kFirstNamedItem)]);
    const UINT command = static_cast<UINT>(id);
    // The single addresses and both link lists have ids above the first tree item, so they must be
    // settled before the position lookup at the end. Otherwise 28576 would be taken for tree
    // position 62 instead of the second link.
    if (command == kSingleUrl || command == kSingleUrl2) {
        return {AppProfileString(kSingleItemSection, command == kSingleUrl ? "Url" : "Url2"), {}, {}};
    }
    if (command >= kFirstLink && command <= kLastLink) {
        // The offset from the first id is the position in the section: 28575 reads entry 0 and
        // 28578 entry 3.
        return {ReadIniSectionItem(kProgramIni, kLinkSection, static_cast<int>(command - kFirstLink), nullptr).value, {}, {}};
    }
    if (command >= kFirstOrderLink && command <= kLastOrderLink) {
        return {ReadIniSectionItem(kProgramIni, kOrderSection, static_cast<int>(command - kFirstOrderLink), nullptr).value,
                {},
                {}};
    }
    // The menus built from the tree carry their item.
    if (const MenuItemRecord* record = CZelMenu::FindItemRecord(command)) return {record->value, record->key, record->section};
    // For an id without a menu record the distance from 28514 is the position in the tree file, so
    // 28520 means 6.
    return FindTreeIniItem(kTreeFile, id - static_cast<int>(kFirstTreeItem), nullptr);
}

}  // namespace

BEGIN_MESSAGE_MAP(InfoMenuCommands, CCmdTarget)
    ON_COMMAND_RANGE(kFirstCommand, kLastCommand, &InfoMenuCommands::RunCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstCommand, kLastCommand, &InfoMenuCommands::Update)
    ON_COMMAND_RANGE(kFirstPopupCommand, kLastPopupCommand, &InfoMenuCommands::RunPopup)
END_MESSAGE_MAP()

void InfoMenuCommands::Run(int id) {
    // The commands from forum to commentary need a live page view as the frame's content and are
    // dropped without one. The ids are cast to int because a negative code compared as unsigned
    // would turn into a huge number.
    if (id >= static_cast<int>(kForum) && id <= static_cast<int>(kCommentary) &&
        !CKxChildFrame::IsLiveWindowOfRole(m_frame.GetActiveContentView(), ClassRole::kPageView)) {
        return;
    }
    switch (id) {
    case kBrowser: OpenBrowserPage(); return;
    case kForum: OpenForumPage(); return;
    case kOrderBar: ToggleOrderBar(); return;
    case kProvider: GetFrameServices().showInfoProviderSettings(&m_frame); return;
    case kSearch: GetFrameServices().openInfoSearch(&m_frame); return;
    case kFavourites: ShowFavourites(); return;
    case kCommentary:
        InfoTreeItems::ShowSavedCommentary("实时解盘", "没有发现任何实时解盘数据!");
        return;
    case kExternalSettings: m_frame.ShowSystemSettings(kExternalProgramsPage); return;
    case InfoTreeBar::kToggleCommand: ToggleInfoTreeBar(); return;
    default: break;
    }
    // The remaining ids are the chat range, 28503 to 28505, and the item commands. The last id of
    // the range, 28691, is excluded and does nothing here.
    if (id >= static_cast<int>(kChat) && id <= static_cast<int>(kLastChat)) {
        OpenChat();
    } else if (id < 0 || (id > static_cast<int>(kInfoMenuPlaceholder) && id < static_cast<int>(kLastCommand))) {
        RunItem(id);
    }
}

void InfoMenuCommands::RunItem(int id) {
    const TreeIniItem item = ItemOfCommand(id);
    if (item.IsEmpty()) {
        // Only the named items report a missing entry; a menu id without one is ignored silently.
        if (id < 0) ::MessageBox(m_frame.m_hWnd, InfoTreeItems::kNoItem, InfoTreeItems::kPromptCaption, MB_ICONEXCLAMATION);
        return;
    }
    InfoTreeItems::ExecuteInfoTreeItem(item.value, item.section, item.key);
}

void InfoMenuCommands::OpenBrowserPage() {
    auto* page = dynamic_cast<CWnd*>(FindOpenPageView(kPageTypeBrowser, TRUE));
    if (page == nullptr) return;
    // Without an address of its own the browser opens its start page, with
    // the address bar to go on from there.
    const CString address = AppProfileString("默认浏览器地址", "地址");
    GetFrameServices().showInfoAddress(page->GetWindow(GW_CHILD), address, address.IsEmpty() ? 1 : 0);
}

void InfoMenuCommands::OpenForumPage() {
    // The forum's command id also serves as its page type in this lookup.
    auto* page = dynamic_cast<CWnd*>(FindOpenPageView(kForum, TRUE));
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (page != nullptr && main != nullptr) main->MDIActivate(page);
}

void InfoMenuCommands::ToggleOrderBar() {
    auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    // A cross cast: the main window must be a frame and a bar host at once. A null main window
    // gives a null host, so the one test below covers both pointers.
    auto* host = dynamic_cast<FrameBarHost*>(main);
    if (host == nullptr) return;
    if (CControlBar* bar = host->GetBarTable().FindDockingBar(kOrderBarId)) {
        // An existing bar is flipped by its current visibility, while a bar made just now is shown
        // at once.
        main->ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    } else if (CControlBar* made = CreateFrameDockingBar(host->GetBarTable(), main, kOrderBarId)) {
        main->ShowControlBar(made, TRUE, FALSE);
    }
}

void InfoMenuCommands::OpenChat() {
    if (!IsChatAvailable()) return;
    std::unique_ptr<CChatLib>& loader = ChatLoader();
    // The loader is made on first use and kept after a start without an error, so later calls work
    // with the same object.
    if (!loader) loader = std::make_unique<CChatLib>();
    if (loader->Load()) loader->AutoLogin();
    if (loader->m_strError.IsEmpty()) return;
    // The text is copied before the reset, which destroys the object that owns it. With the loader
    // gone, the next call starts afresh.
    const CString error = loader->m_strError;
    loader.reset();
    ::MessageBox(MainWindow(), error, "错误", MB_ICONEXCLAMATION);
}

void InfoMenuCommands::ReleaseChatLibrary() { ChatLoader().reset(); }

void InfoMenuCommands::ShowFavourites() {
    const CString file = GetFavoritesFolder(nullptr) + "最近收藏.fav";
    if (!plat::PathExists(file.str())) {
        AfxMessageBox("资讯收藏夹是空的,不能打开。");
        return;
    }
    int count = 0;
    const std::vector<InfoFavRecord> records = ReadWholeRecordFile(&count, file);
    CString title = InfoPathLastComponent(file);
    // The caption is the file name without its extension: "最近收藏.fav" becomes "最近收藏".
    title = title.Left(title.ReverseFind('.'));
    GetFrameServices().showInfoRecords(records, kFavouritesKind, title, file);
}

void InfoMenuCommands::Update(CCmdUI* pCmdUI) {
    switch (pCmdUI->m_nID) {
    case InfoTreeBar::kToggleCommand:
        // A state of -1 leaves the check mark as it is.
        if (const int state = InfoTreeBarState(); state != -1) pCmdUI->SetCheck(state);
        return;
    case kInfoMenuPlaceholder: BuildInfoMenu(pCmdUI); return;
    case kMainMenuAdditionsPlaceholder: BuildMainMenuAdditions(pCmdUI); return;
    case kLinkPlaceholder: FillLinkList(pCmdUI, kLinkSection, kFirstLink); return;
    case kOrderPlaceholder: FillLinkList(pCmdUI, kOrderSection, kFirstOrderLink); return;
    case kChat:
        if (!IsChatAvailable()) RemoveChatItem(pCmdUI);
        return;
    case kProvider: {
        std::vector<CString> sections;
        // A null section asks for the names of the sections. The item is enabled from two sections
        // upwards, so a missing or single provider leaves it grey.
        IniReadSectionKeys(nullptr, sections, GetAppPath(kPathSetting) + "infopath.ini");
        pCmdUI->Enable(sections.size() > 1);
        return;
    }
    default: return;
    }
}

// The placeholder stays when the section has no keys. Otherwise it is deleted and the keys are
// appended at the end of the menu, the first with firstId, the next with firstId + 1. That order
// is what ItemOfCommand relies on to find the entry again.
void InfoMenuCommands::FillLinkList(CCmdUI* pCmdUI, LPCTSTR section, UINT firstId) {
    // Asked for the popup item that holds the list: filled when it opens.
    CMenu* menu = pCmdUI->m_pSubMenu == nullptr ? pCmdUI->m_pMenu : nullptr;
    if (menu == nullptr) return;
    std::vector<CString> keys;
    IniReadSectionKeys(section, keys, GetApplicationIniName());
    if (keys.empty()) return;
    menu->DeleteMenu(pCmdUI->m_nID, MF_BYCOMMAND);
    // Steps back for the deleted placeholder, then forward once per added item: from index 2 with
    // three keys it goes to 1 and ends at 4. The framework's walk over the menu continues from
    // there, with the new item count as its limit.
    --pCmdUI->m_nIndex;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        menu->AppendMenu(MF_STRING | MF_BYPOSITION, firstId + static_cast<UINT>(i), keys[i]);
        ++pCmdUI->m_nIndex;
    }
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
}

void InfoMenuCommands::RemoveChatItem(CCmdUI* pCmdUI) {
    if (pCmdUI->m_pMenu == nullptr) return;
    pCmdUI->m_pMenu->DeleteMenu(pCmdUI->m_nID, MF_BYCOMMAND);
    // Everything behind the deleted item has moved up one place. Without the step back the walk
    // would pass over the next item, and without the lower limit it would run beyond the last one.
    --pCmdUI->m_nIndex;
    --pCmdUI->m_nIndexMax;
    // The item is gone: the update must not enable the one now before it.
    pCmdUI->m_bEnableChanged = TRUE;
}

void InfoMenuCommands::RunPopup(UINT id) {
    if (id == kInfoEntry) {
        GetFrameServices().openInfoEntry(AfxGetMainWnd());
    } else if (id == kStockInfoMenu) {
        ShowStockInfoMenu();
    }
}

void InfoMenuCommands::ShowStockInfoMenu() {
    const CString file = GetAppPath(kPathSetting) + kTreeFile;
    std::vector<CString> sections;
    IniReadSectionKeys(nullptr, sections, file);
    CMenu menu;
    menu.CreatePopupMenu();
    std::vector<std::pair<CString, CString>> entries;
    for (const CString& section : sections) {
        // A partial match, so every section whose name contains the stock information name adds
        // its keys to the one menu.
        if (section.Find(InfoTreeItems::kStockInfoSection) < 0) continue;
        std::vector<CString> keys;
        IniReadSectionKeys(section, keys, file);
        for (const CString& key : keys) {
            if (key == kSeparatorKey) {
                menu.AppendMenu(MF_SEPARATOR);
                continue;
            }
            const CString value = IniReadLongString(section, key, "", file);
            if (value.IsEmpty()) continue;
            entries.emplace_back(value, key);
            // The size after the insertion is the id, so ids start at 1 and 0 is left to mean a
            // dismissed menu. Separators and empty values take no number: keys A, separator, B get
            // ids 1 and 2, and choosing B reads entries[1].
            menu.AppendMenu(MF_STRING, entries.size(), key);
        }
    }
    if (entries.empty()) return;
    POINT cursor{};
    GetCursorPos(&cursor);
    // The choice comes back as the return value and no command is sent, which matters because
    // these small ids have no handler in the message map.
    const int chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, cursor.x, cursor.y, &m_frame);
    if (chosen < 1 || chosen > static_cast<int>(entries.size())) return;
    const auto& [value, key] = entries[static_cast<std::size_t>(chosen - 1)];
    // The fixed section name is passed instead of the one the key came from; OpenLink recognises
    // it and directs the link to the stock information page.
    InfoTreeItems::ExecuteInfoTreeItem(value, InfoTreeItems::kStockInfoSection, key);
}
