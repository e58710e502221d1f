/*
 * Executes the entries of the information tree and the service tree, texts of fields parted by ";"
 * whose second field tells what to do with the first. Depending on that field an entry starts a
 * program, sends a link to a page frame, runs a formula, shows saved commentary or asks the server
 * for a page. Links travel as a DragDataRecord in a registered message, and page requests go
 * through RequestItemPage. Most paths depend on the active child frame or its current stock, so
 * they must be read before another page is activated. The service menu's commands end in the same
 * helpers.
 */
#include "frame/InfoTreeItems.h"

#include <utility>

#include "comm/CStockInfo.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "disk/install/CommentaryInstall.h"
#include "disk/info/InfoFavoritesApi.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoRequestApi.h"
#include "formula/CompManRequest.h"
#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ExternalProgramItem.h"
#include "foundation/PageWord.h"
#include "foundation/TextSplit.h"
#include "frame/CKxChildFrame.h"
#include "frame/CommRequestApi.h"
#include "frame/CompileDataState.h"
#include "frame/ExternalProgramApi.h"
#include "frame/FrameServices.h"
#include "frame/LinkKindApi.h"
#include "frame/PageViewCommands.h"
#include "frame/SystemCommandIds.h"
#include "frame/TreeIniApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/sys/PathApi.h"
#include "platform/win/WinStyles.h"
#include "shell/CCompManLib.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"

namespace {

constexpr char kItemKeyFormat[] = "%s特色资讯路径";
constexpr char kInfoTreeFile[] = "InfoTree.ini";
constexpr char kServiceTreeFile[] = "ServiceTree.ini";
constexpr char kCommentaryFolder[] = "实时解盘";
constexpr UINT kPlainSendFlags = 1;
constexpr char kNoServiceRightsText[] = "请登陆!用户功能限制";
constexpr int kCommentaryKind = 45;
constexpr std::uint32_t kCompManSelectRequest = 0x0900;

CKxChildFrame* ActiveKxFrame() { return dynamic_cast<CKxChildFrame*>(GetActiveChildFrame()); }

PageViewCommands* ActivePageView(CKxChildFrame& frame) {
    return dynamic_cast<PageViewCommands*>(frame.GetActiveContentView());
}

// Null at any missing step: no active frame of this kind, content that is not a page view, or a
// view without a stock.
CStockInfo* ActiveStock() {
    CKxChildFrame* active = ActiveKxFrame();
    PageViewCommands* view = active != nullptr ? ActivePageView(*active) : nullptr;
    return view != nullptr ? view->GetCurrentStockInfo() : nullptr;
}

// Replaces the first token, found without regard to case, by the text.
void ReplaceToken(CString& text, LPCTSTR token, const CString& by) {
    // The search runs on an upper-case copy while the cuts are made in the original, so the rest
    // of the text keeps its case. The token must therefore be given in capitals. With "a=%%user&b"
    // the token is found at 2, and Left(2) and Mid(8) enclose the replacement.
    CString upper = text;
    upper.MakeUpper();
    const int at = upper.Find(token);
    if (at >= 0) text = text.Left(at) + by + text.Mid(at + CString(token).GetLength());
}

void SendDragData(CWnd* target, WPARAM code, DragDataRecord& record) {
    // The record usually lives on the caller's stack. SendMessage returns only after the receiver
    // has handled it, so the pointer holds for that long; a posted message would outlive the
    // record.
    if (target != nullptr) target->SendMessage(g_msgCompileDragData, code, reinterpret_cast<LPARAM>(&record));
}

// The folder of the path (without a leading "\") and its file name; the
// drive is dropped.
std::pair<CString, CString> SplitBelowDrive(const CString& path) {
    char drive[_MAX_DRIVE];
    char folder[_MAX_DIR];
    char name[_MAX_FNAME];
    char extension[_MAX_EXT];
    _splitpath(path, drive, folder, name, extension);
    // The folder part keeps its closing backslash, so callers can append the file name directly:
    // "C:\Tools\a.exe" gives "Tools\" and "a.exe".
    CString relative = folder;
    if (relative.Left(1) == "\\") relative = relative.Mid(1);
    return {relative, CString(name) + extension};
}

// A path without a drive, or with no "\", lies below the program folder.
void PlaceBelowProgramFolder(ExternalProgramItem& item) {
    // "C:\Tools\a.exe" stays as it is, together with its own start directory. "Tools\a.exe" moves
    // below the program folder, and so does "C:a.exe", which has a drive but no backslash; for
    // these the start directory is overwritten as well.
    if (item.commandLine.GetLength() >= 2 && item.commandLine[1] == ':' && item.commandLine.Find('\\') >= 0) return;
    const auto [folder, file] = SplitBelowDrive(item.commandLine);
    item.startDirectory = GetAppFolder() + folder;
    item.commandLine = item.startDirectory + file;
}

// The path's folder and file name below the program folder.
CString BelowProgramFolder(const CString& path) {
    // Unlike PlaceBelowProgramFolder this moves full paths too: "D:\Tools\a.exe" becomes
    // "Tools\a.exe" below the program folder.
    const auto [folder, file] = SplitBelowDrive(path);
    return GetAppFolder() + folder + file;
}

}  // namespace

BEGIN_MESSAGE_MAP(InfoTreeItems, CCmdTarget)
    ON_COMMAND_RANGE(kFirstServiceCommand + 1, kLastServiceCommand, &InfoTreeItems::OnServiceTreeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstServiceCommand + 1, kLastServiceCommand, &InfoTreeItems::OnUpdateServiceTreeCommand)
END_MESSAGE_MAP()

CString InfoTreeItems::PrepareLinkTarget(const CString& target) {
    CString text = target;
    CString user;
    GetLoginUser(user, nullptr);
    // The tokens are replaced before the text is used as a format, because Format would reduce
    // "%%" to "%" and the token would no longer be found.
    ReplaceToken(text, "%%USER", user);
    CString password;
    GetLoginPassword(password, nullptr);
    ReplaceToken(text, "%%PASSWORD", password);
    if (text.Find("%s") < 0) return text;
    const CStockInfo* stock = ActiveStock();
    // Without a current stock the text is returned with its "%s" still in place.
    if (stock == nullptr) return text;
    CString formatted;
    formatted.Format(text, static_cast<LPCTSTR>(StockInfo::GetCodeText(*stock)));
    return formatted;
}

// Entries with fewer than two fields, or with a second field that names no link kind, end in the
// page request at the bottom. The two program words are compared first, without regard to case.
void InfoTreeItems::ExecuteInfoTreeItem(const CString& item, const CString& section, const CString& key) {
    CKxChildFrame* active = ActiveKxFrame();
    if (active == nullptr) return;
    std::vector<CString> fields;
    SplitString(item, ";", fields);
    if (fields.size() >= 2) {
        if (fields[1].CompareNoCase("EXE") == 0) {
            // Here the path is appended to the program folder unchanged, whereas "Extern" below
            // first drops a drive and the leading backslash.
            LaunchExternalProgram(GetAppFolder() + fields[0], "", "", "");
            return;
        }
        if (fields[1].CompareNoCase("Extern") == 0) {
            LaunchExternalProgram(BelowProgramFolder(fields[0]), "", "", "");
            return;
        }
        const int kind = ParseLinkKind(fields[1]);
        if (kind == kLinkOrder) {
            RunOrderEntry(fields);
            return;
        }
        if (kind == kLinkUrl) {
            // This kind does two things: the frame gets the first field as it stands, without
            // token replacement, and the page is requested too. The request is keyed by the
            // information index instead of the frame's handle used at the bottom.
            DragDataRecord record;
            record.type = kLinkUrl;
            record.SetName(fields[0]);
            SendDragData(active, kOpenLinkCode, record);
            RequestItemPage(*active, section, key, kInfoTreeFile, kPacketInfoIndex);
            return;
        }
        if (kind != kLinkNone) {
            OpenLink(*active, kind, PrepareLinkTarget(fields[0]), section);
            return;
        }
    }
    RequestItemPage(*active, section, key, kInfoTreeFile, static_cast<DWORD>(active->m_hWnd.value));
}

void InfoTreeItems::RunOrderEntry(const std::vector<CString>& fields) {
    ExternalProgramItem program;
    program.title = fields[0];
    // Field 1 is the kind that led here, so the command line starts at field 2. Fields missing at
    // the end leave their members at the defaults.
    if (fields.size() > 2) program.commandLine = fields[2];
    if (fields.size() > 3) program.parameters = fields[3];
    if (fields.size() > 4) program.tag = fields[4];
    if (fields.size() > 5) program.startDirectory = fields[5];
    if (fields.size() > 6) program.kind = static_cast<DWORD>(atoi(fields[6]));
    // Must follow the reading of the fields, since it may replace both the command line and the
    // start directory given there.
    PlaceBelowProgramFolder(program);
    if (!program.IsValid()) return;
    LaunchExternalProgram(program.commandLine, ExternalProgramItem::Given(program.parameters),
                          ExternalProgramItem::Given(program.startDirectory), ExternalProgramItem::Given(program.tag));
}

void InfoTreeItems::OpenLink(CKxChildFrame& active, int kind, const CString& target, const CString& section) {
    DragDataRecord record;
    record.type = kind;
    record.SetName(target);
    // The code tells the receiver whether the link opens with or without the bar; the section then
    // decides which window receives it.
    const WPARAM code = kind == kLinkNoBar ? kOpenLinkCode : kOpenBarLinkCode;
    if (section.Find(kStockInfoSection) >= 0) {
        OpenStockInfoLink(active, record, code);
    } else {
        SendDragData(&active, code, record);
    }
}

void InfoTreeItems::OpenStockInfoLink(CKxChildFrame& active, DragDataRecord& record, WPARAM code) {
    // Taken first because ActiveStock follows the active frame, which changes once the information
    // page is activated below.
    const CStockInfo* stock = ActiveStock();
    auto* page = dynamic_cast<CKxChildFrame*>(FindOpenPageView(kPageTypeInfo, TRUE));
    if (page == nullptr) return;
    CWnd* view = page->GetActivePageView();
    // When the information page is already active its stock is left alone. Otherwise the page is
    // brought to the front and set to the stock of the frame the user came from, before the link
    // is sent to its view.
    if (page != &active) {
        if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd())) main->MDIActivate(page);
        if (auto* pageView = dynamic_cast<PageViewCommands*>(view); pageView != nullptr && stock != nullptr) {
            ViewParamBlock block;
            block.pageWord = pageword::kCompanyInfo;
            block.secondWord = pageword::kInfoF10;
            block.stockCode = stock->code;
            pageView->OpenPageRecord(block);
        }
    }
    SendDragData(view, code, record);
}

void InfoTreeItems::RequestItemPage(CKxChildFrame& frame, const CString& section, const CString& key,
                                    LPCTSTR treeFile, DWORD requestKey) {
    int length = 0;
    const std::string request = BuildInfoRequest(nullptr, NextRequestIndex(1), &length, kPacketInfoIndex,
                                                 kItemKeyFormat, requestKey, nullptr, section, key, treeFile);
    // The packet is sent only when the builder returned data and a positive length; otherwise
    // nothing happens and the user sees no message.
    if (!request.empty() && length > 0) frame.SendCommRequest(request.data(), length, kPlainSendFlags, 0);
}

void InfoTreeItems::ExecuteServiceTreeItem(const CString& item, const CString& key, const CString& title) {
    std::vector<CString> fields;
    SplitString(item, ";", fields);
    // Unlike in the information tree, an entry without a second field is ignored here instead of
    // leading to a page request.
    if (fields.size() < 2) return;
    if (const int kind = ParseLinkKind(fields[1]); kind != kLinkNone) {
        DragDataRecord record;
        record.type = kind;
        record.SetName(PrepareLinkTarget(fields[0]));
        SendDragData(ActiveKxFrame(), kOpenLinkCode, record);
        return;
    }
    if (fields[1].CompareNoCase("express") == 0) {
        RunFormulaItem(fields);
        return;
    }
    if (fields[1].CompareNoCase("info") == 0) {
        ShowSavedCommentary(fields[0], "没有发现任何<" + title + ">数据!");
        return;
    }
    // The tree key takes the place of the section and the menu title that of the key. This request
    // goes out through the object's own frame, whereas links above go to the active one.
    RequestItemPage(m_frame, key, title, kServiceTreeFile, static_cast<DWORD>(m_frame.m_hWnd.value));
}

void InfoTreeItems::RunFormulaItem(const std::vector<CString>& fields) {
    CKxChildFrame* active = ActiveKxFrame();
    if (active == nullptr) return;
    CWnd* content = active->GetActiveContentView();
    auto* view = dynamic_cast<PageViewCommands*>(content);
    if (view == nullptr || !CKxChildFrame::IsLiveWindowOfRole(content, ClassRole::kPageView)) return;
    const CStockInfo* stock = view->GetCurrentStockInfo();
    // The code "000001" with an empty name is treated as no stock at all.
    if (stock == nullptr || (StockInfo::GetCodeText(*stock) == "000001" && stock->GetName().IsEmpty())) return;
    const int kind = view->GetPageKind();
    if (kind != viewkind::kStockKLine && kind != viewkind::kIndexKLine) {
        // The formula needs a K-line page. The command is sent, not posted, so its handler has run
        // before the formula is delivered below.
        content->SendMessage(WM_COMMAND, syscmd::kTechnicalPage, 0);
    }
    // Two fields name no target for the formula, so only the compile window is opened.
    if (fields.size() < 3) {
        GetCompManLib()->OpenCompile(active->m_hWnd, 0, 0);
        return;
    }
    // Field 0 is the formula's name and field 2 its use. "Tech" looks the formula up and sends its
    // pointer to the active frame; an unknown name does nothing.
    if (fields[2].CompareNoCase("Tech") == 0) {
        if (CExpression* expression = GetCompManLib()->FindExpression(fields[0])) {
            active->SendMessage(g_msgCompileDragData, kExpressionCode, reinterpret_cast<LPARAM>(expression));
        }
    } else if (fields[2].CompareNoCase("Select") == 0) {
        CompManRequest request(kCompManSelectRequest);
        // Points into the text of the field, so the fields must stay alive and unchanged during
        // the call.
        request.first = const_cast<char*>(static_cast<LPCSTR>(fields[0]));
        // The window writes its handle into the frames' screening slot,
        // through which its result grid is made and its results reached.
        request.second = &GetCompileDataState().screeningWindow;
        GetCompManLib()->OpenExpress(0, &request);
    }
}

// Joins the records of one ".fav" file per configured source, in the order of the sources. The
// message appears only when all of them together hold no record, so a single empty source goes
// unnoticed. The window's title is the same for every folder.
void InfoTreeItems::ShowSavedCommentary(const CString& folder, const CString& missingText) {
    std::vector<CString> sources;
    ReadServerSettingSections(-1, &sources, nullptr);
    std::vector<InfoFavRecord> records;
    const CString path = GetFavoritesFolder(folder);
    for (const CString& source : sources) {
        int count = 0;
        const std::vector<InfoFavRecord> read = ReadWholeRecordFile(&count, path + InfoFileName(source) + ".fav");
        records.insert(records.end(), read.begin(), read.end());
    }
    if (records.empty()) {
        ::MessageBox(AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->m_hWnd : HWND(), missingText, kPromptCaption,
                     MB_ICONEXCLAMATION);
        return;
    }
    GetFrameServices().showInfoRecords(records, kCommentaryKind, kCommentaryFolder, path);
}

void InfoTreeItems::OnServiceTreeCommand(UINT id) {
    // The first id belongs to the notice that OnUpdateServiceTreeCommand inserts and stands for no
    // entry, so tree positions start at 1 with the id after it.
    if (id == kFirstServiceCommand) return;
    CString text;
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetMenu() != nullptr) {
        // The item's menu text becomes the title, which later serves as the key of a page request
        // or as part of the missing-data message.
        main->GetMenu()->GetMenuString(id, text, MF_BYCOMMAND);
    }
    const TreeIniItem item = FindTreeIniItem(kServiceTreeFile, static_cast<int>(id - kFirstServiceCommand), nullptr);
    if (item.IsEmpty()) {
        ::MessageBox(m_frame.m_hWnd, kNoItem, kPromptCaption, MB_ICONEXCLAMATION);
        return;
    }
    ExecuteServiceTreeItem(item.value, item.key, text);
}

void InfoTreeItems::OnUpdateServiceTreeCommand(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    if (menu == nullptr) return;
    while (menu->GetMenuItemCount() > 0) menu->DeleteMenu(0, MF_BYPOSITION);
    // The emptied menu gets this notice as its only item. Its id lies just below the mapped range,
    // so choosing it does not reach OnServiceTreeCommand.
    menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, kFirstServiceCommand, kNoServiceRightsText);
    // Matches the framework's walk to the rebuilt menu: with index 0 and a limit of 1 the next
    // step ends it, instead of going on to positions that no longer exist.
    pCmdUI->m_nIndexMax = 1;
    pCmdUI->m_nIndex = 0;
}
