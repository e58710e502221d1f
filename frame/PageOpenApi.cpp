/*
 * Resolves a page name to its registry entry, lets the template for the entry's page type open the
 * file, then hands the entry to the new frame. A missing or empty name is asked for in a dialog
 * first. A step that finds nothing ends the opening with null, before the frame is touched.
 */
#include "frame/PageOpenApi.h"

#include "platform/afx/MessageBoxApi.h"
#include "shell/CKxDocManager.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CPageRegistry.h"
#include "shell/CZelDlgNewPage.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"
#include "shell/PageTabGroups.h"

namespace {

// The dialog's chosen name, or empty when it was cancelled.
CString AskPageName() {
    CZelDlgNewPage dialog(nullptr);
    dialog.m_mode = CZelDlgNewPage::kOpenPage;
    dialog.m_title = "打开页面";
    return dialog.DoModal() == IDOK ? dialog.m_entry.name : CString();
}

}  // namespace

PageFrame* OpenPageByName(LPCTSTR name, BOOL runAfterLoad) {
    // Lives until the function returns, so it spans the dialog, the opening and the after-load
    // run.
    const PageTabGroupsSuspended suspended;
    const CString pageName = name != nullptr && *name != '\0' ? CString(name) : AskPageName();
    if (pageName.IsEmpty()) return nullptr;
    PageEntry entry;
    if (GetPageRegistry()->ReadEntry(pageName, &entry) == 0) return nullptr;
    CKxMultiDocTemplate* pageTemplate = GetTemplateByPageType(entry.pageType);
    if (pageTemplate == nullptr) return nullptr;
    PageFrame* frame = pageTemplate->OpenPageFile(&entry);
    if (frame == nullptr) return nullptr;
    frame->SetPageEntry(entry);
    // Takes no entry itself, so the frame must have been given it just before.
    frame->ApplyPageEntry(TRUE);
    if (runAfterLoad) frame->OnAfterLoad();
    return frame;
}

bool AskOverwritePage(const CString& name) {
    CString text;
    text.Format("页面\" %s \"已经存在，是否覆盖？", name.GetString());
    return AfxMessageBox(text, MB_YESNO | MB_DEFBUTTON2) == IDYES;
}
