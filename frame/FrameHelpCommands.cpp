/*
 * Carries out a page frame's help commands: the help file and its download, the online help and
 * service pages, context help and the version file. The message map leads each command to its
 * handler. Web addresses come from a tree file, with built-in ones behind them, and the online
 * help's menu text and its second lookup use the same name from the settings file. The download's
 * progress window sits in one static slot that all frames share.
 */
#include "frame/FrameHelpCommands.h"

#include <cstdint>
#include <string>

#include "comm/RequestIndexApi.h"
#include "disk/info/InfoRequestApi.h"
#include "foundation/AppPath.h"
#include "foundation/ChartFlagBits.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "frame/CKxChildFrame.h"
#include "frame/CommRequestApi.h"
#include "frame/PageViewCommands.h"
#include "frame/TreeIniApi.h"
#include "frame/VersionFileApi.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CPoint.h"
#include "platform/sys/FileApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/ShellApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "widgets/CDlgProgress.h"

namespace {

constexpr UINT kHelpTopicsCommand = 30448;
constexpr UINT kOnlineHelpCommand = 30449;
constexpr UINT kServiceCentreCommand = 30450;
constexpr UINT kContextHelpCommand = 57669;
constexpr UINT kVersionFileCommand = 26106;

constexpr char kHelpFile[] = "help.chm";
constexpr char kHelpTreeFile[] = "InfoTree.ini";
constexpr char kOnlineHelpKey[] = "网上帮助";
constexpr char kOnlineHelpSection[] = "system";
constexpr char kServiceSiteKey[] = "枫渚论坛";
// The maker's pages when no setting names one.
constexpr char kDefaultOnlineHelp[] = "http://www.jolenstar.com/help/index.htm;URL";
constexpr char kDefaultServiceSite[] = "http://www.jolenstar.com/service/";

// The help download's progress window, one for the process.
CDlgProgress*& HelpDownloadProgress() {
    // Returned by reference, so a caller can replace the pointer in the slot itself and not just a
    // copy of it.
    static CDlgProgress* progress = nullptr;
    return progress;
}

// The online help's display name in the program's settings file.
CString OnlineHelpName() {
    CString name;
    IniReadString(kOnlineHelpSection, kOnlineHelpKey, name, GetApplicationIniName());
    return name;
}

}  // namespace

BEGIN_MESSAGE_MAP(FrameHelpCommands, CCmdTarget)
    ON_COMMAND(kHelpTopicsCommand, &FrameHelpCommands::OnHelpTopics)
    ON_COMMAND(kOnlineHelpCommand, &FrameHelpCommands::OnOnlineHelp)
    ON_UPDATE_COMMAND_UI(kOnlineHelpCommand, &FrameHelpCommands::OnUpdateOnlineHelp)
    ON_COMMAND(kServiceCentreCommand, &FrameHelpCommands::OnServiceCentre)
    ON_COMMAND(kContextHelpCommand, &FrameHelpCommands::OnContextHelp)
    ON_COMMAND(kVersionFileCommand, &FrameHelpCommands::OnBuildVersionFile)
END_MESSAGE_MAP()

void FrameHelpCommands::OnHelpTopics() {
    const CString help = GetAppPath(kPathSetting) + kHelpFile;
    // Used as a test for existence: the call fails when the file is not there, and only then is
    // the download offered.
    if (::GetFileAttributes(help) != INVALID_FILE_ATTRIBUTES) {
        ShellExecute(m_frame.GetSafeHwnd(), "open", help, nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    if (::MessageBox(m_frame.GetSafeHwnd(), "帮助文件不存在，是否下载？", "提示", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // Checked after the user agreed but before the request is built, so without a connection
    // nothing is sent and no progress window appears.
    if (GetCommStatus() <= 0) {
        ::MessageBox(m_frame.GetSafeHwnd(), "由于没有连接服务器，无法完成此功能。\n请在保持连接的情况下使用此功能！", "提示",
                     MB_OK | MB_ICONWARNING);
        return;
    }
    int length = 0;
    const std::string request = BuildInfoFileRequest(help, NextRequestIndex(1), &length, FALSE, 0);
    if (length > 0) SendRequest(request.data(), length, 1, 0);
    // The slot may hold the window of an earlier download, perhaps one started from another frame,
    // so the handle is tested before that window is closed.
    CDlgProgress*& progress = HelpDownloadProgress();
    // A new download starts a new window.
    if (progress != nullptr && ::IsWindow(progress->m_hWnd)) progress->DestroyWindow();
    CDlgProgress::ShowInSlot(progress, "正在下载帮助，正常情况下请别退出...");
}

void FrameHelpCommands::OnUpdateOnlineHelp(CCmdUI* pCmdUI) {
    // The menu pointer is null when the update is for something other than a menu item, such as a
    // tool bar button, whose text must stay as it is.
    if (pCmdUI->m_pMenu == nullptr) return;
    const CString name = OnlineHelpName();
    if (name.IsEmpty()) return;
    // A double-byte name lines up with two spaces, a plain one with three.
    const bool wide = static_cast<unsigned char>(name[0]) >= 0x80;
    pCmdUI->SetText((wide ? "  " : "   ") + name);
}

void FrameHelpCommands::OnOnlineHelp() {
    TreeIniItem item = FindTreeIniItem(kHelpTreeFile, -1, kOnlineHelpKey);
    // The fixed key has precedence; the name from the settings, which the menu shows, is tried
    // only when that key found nothing.
    if (const CString name = OnlineHelpName(); item.IsEmpty() && !name.IsEmpty()) {
        item = FindTreeIniItem(kHelpTreeFile, -1, name);
    }
    if (item.IsEmpty()) item.value = kDefaultOnlineHelp;
    m_frame.ExecuteInfoTreeItem(item.value, item.section, item.key);
}

void FrameHelpCommands::OnServiceCentre() {
    // String 30450 is the command's prompt in the program's one string
    // table, so the site's own default stands in for it.
    CString address = FindTreeIniItem(kHelpTreeFile, -1, kServiceSiteKey).value;
    if (address.IsEmpty()) address = kDefaultServiceSite;
    // A null verb makes the shell use the default action for the address.
    ShellExecute(m_frame.GetSafeHwnd(), nullptr, address, nullptr, nullptr, SW_SHOWNORMAL);
}

void FrameHelpCommands::OnContextHelp() {
    // A reference into the shared settings, so the toggle below changes the stored flag and not a
    // local copy.
    std::uint32_t& flags = GetPublicData()->ChartFlags()[0];
    flags ^= chartflag::kContextHelp;
    // The mode has been toggled by now, with or without Shift. The rest runs only when Shift is
    // held and this call switched the mode on; switching it off ends here.
    if (GetKeyState(VK_SHIFT) >= 0 || (flags & chartflag::kContextHelp) == 0) return;
    CWnd* view = m_frame.GetActivePageView();
    if (view == nullptr) return;
    // A page that shows a table answers with its grid's help.
    auto* page = dynamic_cast<PageViewCommands*>(view);
    CWnd* grid = page != nullptr ? page->GetActiveTableGrid() : nullptr;
    // The grid object can exist without a live window, so its handle is tested and the view stands
    // in for it.
    CWnd* target = grid != nullptr && ::IsWindow(grid->m_hWnd) ? grid : view;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The release is where the cursor is, in the target's own coordinates.
    target->ScreenToClient(&cursor);
    // The target gets a release without a press before it. The cursor may lie outside the target,
    // and then a coordinate can be negative: MAKELPARAM keeps 16 bits of each, so -5 travels as
    // 0xFFFB and must be read back as signed.
    target->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cursor.x, cursor.y));
}

void FrameHelpCommands::OnBuildVersionFile() { BuildVersionFile(TRUE); }
