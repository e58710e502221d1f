/*
 * Carries out the page commands and keeps their menu items up to date. Save, save as and close act
 * on the active child frame, while new page, the unit commands and the styles act on the frame
 * this object was made for. A save has two halves that must stay in step: the registry takes the
 * page's entry, the document writes the page itself, and the registry is reloaded after both.
 */
#include "frame/PageCommands.h"

#include <vector>

#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "foundation/PageStyleInfo.h"
#include "foundation/RunLog.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "frame/OpenPages.h"
#include "frame/PageOpenApi.h"
#include "frame/PageViewCommands.h"
#include "frame/SplitContainer.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CView.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxDoc.h"
#include "shell/CPageRegistry.h"
#include "shell/CZelDlgNewPage.h"
#include "shell/PageContentView.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"

namespace {

constexpr char kStyleLogSource[] = "KxChildFrame";
constexpr int kStyleSwitchLogLine = 4840;
constexpr int kNoStylesLogLine = 4223;
constexpr char kUnknownError[] = "未知错误！";
// The layout commands a split page's unit takes, and the analysis units.
constexpr UINT kFirstUnitCommand = 40508;
constexpr UINT kLastUnitCommand = 40513;
constexpr UINT kFirstAnalysisUnit = 40531;
constexpr UINT kLastAnalysisUnit = 40611;
constexpr UINT kFirstLockCommand = 40510;
// The view flags shown by the lock and code-link items, in command order.
constexpr DWORD kLockMasks[] = {0x800, 0x2000, 0x4000, 0x8000};

CKxChildFrame* ActiveFrame() { return dynamic_cast<CKxChildFrame*>(GetActiveChildFrame()); }

// Null at any step carries through: no content view, a view that is not a CView or a document of
// another class all give null.
CKxDoc* PageDocument(CKxChildFrame& frame) {
    CWnd* view = frame.GetFirstContentView();
    auto* asView = dynamic_cast<CView*>(view);
    return asView != nullptr ? dynamic_cast<CKxDoc*>(asView->GetDocument()) : nullptr;
}

// Two separate ranges: 40513 and 40531 are unit commands, 40514 and 40530 are not.
bool IsUnitCommand(UINT id) {
    return (id >= kFirstUnitCommand && id <= kLastUnitCommand) || (id >= kFirstAnalysisUnit && id <= kLastAnalysisUnit);
}

void LogStyleFault(int line, LPCTSTR description) { WriteErrorLine(kLogModuleMain, kStyleLogSource, line, description); }

}  // namespace

BEGIN_MESSAGE_MAP(PageCommands, CCmdTarget)
    ON_COMMAND_RANGE(kFirstCommand, kLastCommand, &PageCommands::Run)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstCommand, kLastCommand, &PageCommands::Update)
END_MESSAGE_MAP()

void PageCommands::Run(UINT id) {
    // Null when the active child is not a CKxChildFrame; save, save as and close then do nothing.
    CKxChildFrame* active = ActiveFrame();
    switch (id) {
    case kNewPage:
        m_frame.NewPage();
        return;
    case kSave:
        if (active != nullptr) Save(*active);
        return;
    case kSaveAs:
        if (active != nullptr) SaveAs(*active);
        return;
    case kOpenOrDelete:
        OpenPageByName("", TRUE);
        return;
    case kClose:
        if (active != nullptr) Close(*active);
        return;
    default:
        break;
    }
    if (IsUnitCommand(id)) {
        if (SplitContainer* container = FindSplitContainer()) container->RunContainerCommand(id, 0, 0);
    } else if (id >= kFirstStyle && id <= kLastStyle) {
        // The first style id 40613 gives index 0. The range holds 21 ids however many styles
        // exist, so SwitchStyle checks the index against the list.
        SwitchStyle(id - kFirstStyle);
    }
}

void PageCommands::Update(CCmdUI* pCmdUI) {
    const UINT id = pCmdUI->m_nID;
    if (id == kSave) {
        pCmdUI->Enable(IsSystemPageName(m_frame.GetPageEntry()) == 0);
    } else if (id >= kFirstLockCommand && id <= kLastUnitCommand) {
        const SplitContainer* container = FindSplitContainer();
        if (container == nullptr) return;
        // The id is 40510 to 40513 here, so the index stays within the four masks: 40512 gives
        // index 2 and tests 0x4000.
        const DWORD mask = kLockMasks[id - kFirstLockCommand];
        pCmdUI->SetCheck((container->ContainerViewFlags() & mask) == mask ? 1 : 0);
    } else if (id == kStylePlaceholder) {
        FillStyleMenu(pCmdUI);
    }
}

SplitContainer* PageCommands::FindSplitContainer() {
    return dynamic_cast<SplitContainer*>(m_frame.GetActiveSplitViewBase());
}

// True means that a document was found and asked to save, not that the save succeeded.
bool PageCommands::SaveDocument(CKxChildFrame& frame, const PageEntry& entry, int mode, bool tellMissing) {
    CKxDoc* document = PageDocument(frame);
    if (document == nullptr) {
        if (tellMissing) AfxMessageBox(kUnknownError);
        return false;
    }
    document->SavePage(&entry, mode);
    return true;
}

void PageCommands::Save(CKxChildFrame& frame) {
    const PageEntry entry = frame.GetPageEntry();
    if (entry.name.IsEmpty()) return;
    CPageRegistry* registry = GetPageRegistry();
    registry->WriteEntry(&entry, FALSE);
    SaveDocument(frame, entry, CKxDoc::kSaveOverwritable, true);
    // Only now: the list drops a split page whose file is not written yet.
    registry->LoadAll(nullptr);
}

// The dialog edits a copy of the entry, and nothing is written until the name differs from the
// current one and any overwriting is agreed to. Then the frame takes the new entry, its document
// is written and closed, and the page is opened again by its new name.
void PageCommands::SaveAs(CKxChildFrame& frame) {
    if (frame.GetPageEntry().name.IsEmpty()) return;
    CZelDlgNewPage dialog(&frame);
    dialog.m_mode = CZelDlgNewPage::kSaveAs;
    dialog.m_title = "页面另保存为...";
    dialog.m_entry = frame.GetPageEntry();
    // A page showing another system page (F5 turned the intraday page into
    // a K-line) is described and keyed as the page it shows.
    auto* view = dynamic_cast<PageContentView*>(frame.GetActivePageView());
    const CString shown = view != nullptr ? view->GetShownPageName() : CString();
    // Only the description and the keyboard code are taken from the shown page, and only if the
    // registry can read its entry; the rest stays the frame's own.
    if (PageEntry shownEntry; !shown.IsEmpty() && shown.CompareNoCase(dialog.m_entry.name) != 0 &&
                              GetPageRegistry()->ReadEntry(shown, &shownEntry) == 1) {
        dialog.m_entry.description = shownEntry.description;
        dialog.m_entry.keyboardCode = shownEntry.keyboardCode;
    }
    if (dialog.DoModal() != IDOK) return;
    const PageEntry entry = dialog.m_entry;
    // Case does not count: a page "Trend" cannot be saved as "TREND".
    if (entry.name.CompareNoCase(frame.GetPageEntry().name) == 0) {
        AfxMessageBox("不能保存和当前相同的页面!");
        return;
    }
    CPageRegistry* registry = GetPageRegistry();
    if (registry->PageExists(&entry) != 0 && !AskOverwritePage(entry.name)) return;
    // An open page of the target name is saved and closed before anything new is written, so it
    // cannot later save its old content over the new page.
    if (auto* other = dynamic_cast<CKxChildFrame*>(FindOpenPageFrame(entry.name)); other != nullptr && other != &frame) {
        SaveDocument(*other, other->GetPageEntry(), CKxDoc::kSaveAndClose, true);
    }
    registry->WriteEntry(&entry, FALSE);
    frame.ApplyPageEntry(entry, TRUE);
    if (auto* view = dynamic_cast<PageViewCommands*>(frame.GetFirstContentView())) {
        view->SetPageViewFlags(viewflag::kNested, TRUE);
    }
    {
        // Closing saves the page again, as it was written a moment ago.
        const CKxDoc::SaveOnceScope once;
        const bool saved = SaveDocument(frame, entry, CKxDoc::kSaveAlways, true);
        // After the file, as Save does: the new split page keeps its entry.
        registry->LoadAll(nullptr);
        // Without a document there is nothing to close or reopen; the frame stays, already under
        // the new entry.
        if (!saved) return;
        SaveDocument(frame, entry, CKxDoc::kSaveAndClose, false);
    }
    // The frame may be gone after the close, so only the local entry is used from here on.
    OpenPageByName(entry.name, TRUE);
}

// Does nothing for the last open page unless the program is closing.
void PageCommands::Close(CKxChildFrame& frame) {
    if (!IsMultiPageClose()) return;
    SaveDocument(frame, frame.GetPageEntry(), CKxDoc::kSaveAndClose, false);
}

void PageCommands::SwitchStyle(UINT index) {
    CPublicData* settings = GetPublicData();
    const std::vector<CString>& styles = settings->GetPageStyleNames();
    if (index >= styles.size()) {
        LogStyleFault(kStyleSwitchLogLine, "风格切换出错了");
        return;
    }
    // LoadCurrentStyle takes no name: the choice reaches it through the ini file, so the write has
    // to come first.
    IniWriteString(kPageStyleSection, "当前风格", styles[index], GetWindowStyleIniPath());
    if (settings->LoadCurrentStyle()) m_frame.ApplyPageStyle();
}

void PageCommands::FillStyleMenu(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    // MFC also sends a popup's update with the id of its first item and m_pSubMenu set; filling
    // then would put the styles into the parent menu.
    if (menu == nullptr || pCmdUI->m_pSubMenu != nullptr) return;
    CPublicData* settings = GetPublicData();
    const std::vector<CString>& styles = settings->GetPageStyleNames();
    if (styles.empty()) {
        LogStyleFault(kNoStylesLogLine, "无界面风格设置");
        return;
    }
    const CString current = settings->GetStyleName();
    // Kept apart because m_nIndex moves in the loop. With the placeholder at 2 and three styles,
    // the items go in at 2, 3 and 4 and push the placeholder to 5; m_nIndex rises to 5 and drops
    // to 4 after the deletion. It then stands on the last style, and the caller's loop goes on
    // with the item after it.
    const UINT position = pCmdUI->m_nIndex;
    for (UINT i = 0; i < styles.size(); ++i) {
        CString text;
        text.Format("%u.%s", i + 1, styles[i].GetString());
        menu->InsertMenu(position + i, MF_BYPOSITION | MF_STRING, kFirstStyle + i, text);
        if (styles[i].CompareNoCase(current) == 0) menu->CheckMenuItem(kFirstStyle + i, MF_BYCOMMAND | MF_CHECKED);
        ++pCmdUI->m_nIndex;
    }
    // With the placeholder gone its update does not come again for this menu, so the styles are
    // listed once.
    menu->DeleteMenu(kStylePlaceholder, MF_BYCOMMAND);
    --pCmdUI->m_nIndex;
    // The caller's loop runs to this count, which the insertions have changed.
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
}
