/*
 * Keeps a program-wide map from page type to template and turns requests for a page into calls on
 * the right template. Callers may name a page file, a page type or a registered page. A file goes
 * straight to the split page's template, while a type is resolved by walking the template's open
 * documents before a new page is made. The start page is looked up in the registry first, then
 * opened by file or by type, given its entry and connected; the quote report stands in when that
 * fails. The map must be filled before any of this finds a template by type.
 */
#include "shell/CKxDocManager.h"

#include <cstdlib>
#include <map>

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "formula/DragDataRecord.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMDIChildWnd.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/StringTable.h"
#include "shell/CKxMultiDocTemplate.h"
#include "widgets/CZelFileDialogBase.h"
#include "shell/CPageRegistry.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "shell/StatusIndexRequestApi.h"

IMPLEMENT_DYNAMIC(CKxDocManager, CDocManager)

namespace {

// The page command a drag record opens a technical analysis page with.
constexpr UINT kDragDataCommand = 30013;
// "Compile Drag Data" asking for the introduction page.
constexpr int kIntroductionCode = 0x1013;

// Built on first use, so a type can be registered whatever the order of start-up. The map holds
// bare pointers and owns none of the templates.
std::map<int, CKxMultiDocTemplate*>& PageTemplates() {
    static std::map<int, CKxMultiDocTemplate*> templates;
    return templates;
}

// The frame is reached through the document's first view, so a document without views gives null.
PageFrame* FirstViewFrame(CDocument& document) {
    POSITION pos = document.GetFirstViewPosition();
    CView* view = pos ? document.GetNextView(pos) : nullptr;
    return view ? AsPageFrame(view->GetParentFrame()) : nullptr;
}

bool IsActiveMdiChild(CFrameWnd* frame) {
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    return main && main->MDIGetActive() == frame;
}

// The page's one-time start of the communication; the status bar's
// tickers are asked for with it.
void StartPageCommunication(PageFrame* page) {
    page->StartCommunicationOnce();
    SendStatusIndexRequests();
}

// The template returns a document, not a frame; the frame is taken from the active child, which
// the new page has become because it is opened visible.
PageFrame* OpenNewSystemPage(CKxMultiDocTemplate& pageTemplate) {
    return pageTemplate.OpenDocumentFile(nullptr, TRUE, nullptr) ? GetActiveChildFrame() : nullptr;
}

// The path without the double quotes around it.
CString UnquotedPath(const CString& path) {
    // Everything from the last quote on is cut, not just the quote: "D:\a b.qte" -x with its
    // quotes becomes D:\a b.qte. A path without quotes comes back unchanged.
    CString bare = path;
    if (bare.Left(1) == "\"") bare = bare.Mid(1);
    const int quote = bare.ReverseFind('"');
    return quote >= 0 ? bare.Left(quote) : bare;
}

// "name|patterns|" of a template that has both, else nothing.
CString TemplateFilter(const CDocTemplate* pTemplate) {
    CString name;
    CString extension;
    if (!pTemplate->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty() ||
        !pTemplate->GetDocString(extension, CDocTemplate::filterExt) || extension.IsEmpty()) {
        return CString();
    }
    // The extension carries its own dot, so a name "Pages" with ".abc" gives "Pages|*.abc|".
    return name + "|*" + extension + "|";
}

}  // namespace

// This body runs before the base destructor, which frees the templates of its list, so the map
// never offers a freed one.
CKxDocManager::~CKxDocManager() { PageTemplates().clear(); }

void RegisterTemplatePageType(int pageType, CKxMultiDocTemplate* pTemplate) {
    if (pTemplate) PageTemplates()[pageType] = pTemplate;
}

CKxMultiDocTemplate* GetTemplateByPageType(int pageType) {
    // A lookup with find, as the index operator would enter a null template for each unknown type
    // asked for.
    const auto found = PageTemplates().find(pageType);
    return found != PageTemplates().end() ? found->second : nullptr;
}

CDocument* CKxDocManager::OpenDocumentFile(LPCTSTR lpszFileName) {
    // The path is written as it was given, quotes included, and before the opening, so it is
    // remembered even when the page fails to open.
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString("System", "LastOpenDoc", lpszFileName);
    CKxMultiDocTemplate* splitPages = GetTemplateByPageType(kPageTypeSplit);
    return splitPages ? splitPages->OpenDocumentFile(UnquotedPath(lpszFileName), TRUE) : nullptr;
}

BOOL CKxDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                     CDocTemplate* pTemplate) {
    CString filter;
    if (pTemplate != nullptr) {
        filter = TemplateFilter(pTemplate);
    } else {
        for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) filter += TemplateFilter(GetNextDocTemplate(pos));
    }
    // Each filter is a pair of name and pattern ended by bars; the second bar at the very end
    // closes the list.
    filter += "页面文件 (*.qte)|*.qte|所有文件 (*.*)|*.*||";
    CZelFileDialogBase dialog(bOpenFileDialog, "qte", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | lFlags, filter);
    CString title;
    plat::StringTable::Load(nIDSTitle, title);
    // The options keep only a pointer to the text, so title, like folder below, must stay alive
    // and unchanged until DoModal returns.
    dialog.m_ofn.lpstrTitle = title;
    // The pages' own folder is where the dialog starts.
    CString folder;
    SetPageFolder(dialog.m_ofn, folder);
    if (dialog.DoModal() != IDOK) return FALSE;
    fileName = dialog.GetPathName();
    return TRUE;
}

void CKxDocManager::SetPageFolder(OPENFILENAME& options, CString& folder) {
    folder = GetAppPath(kPathSelfDir);
    options.lpstrInitialDir = folder;
}

PageFrame* CKxDocManager::FindPageView(int pageType, BOOL open, const DragDataRecord* record, const UINT* command) {
    if (CKxMultiDocTemplate* pageTemplate = GetTemplateByPageType(pageType)) {
        return FindPageFrameInTemplate(pageTemplate, pageType, open, record, command);
    }
    // The type asked for is still passed on with the first template, so what depends on the type
    // below follows the request and not the template.
    POSITION pos = GetFirstDocTemplatePosition();
    auto* first = pos ? dynamic_cast<CKxMultiDocTemplate*>(GetNextDocTemplate(pos)) : nullptr;
    return first ? FindPageFrameInTemplate(first, pageType, open, record, command) : nullptr;
}

// Three cases: a system page already open is returned, and activated only if open is set and it is
// not in front; with only the user's pages open, a new system page is made whatever open says;
// with no document at all, a page is made only if open is set. The record and the command are used
// in the last case alone.
PageFrame* CKxDocManager::FindPageFrameInTemplate(CKxMultiDocTemplate* pTemplate, int pageType, BOOL open,
                                                  const DragDataRecord* record, const UINT* command) {
    if (!pTemplate) return nullptr;
    if (POSITION pos = pTemplate->GetFirstDocPosition()) {
        bool anyFrame = false;
        while (pos) {
            PageFrame* page = FirstViewFrame(*pTemplate->GetNextDoc(pos));
            // A document without a page frame does not count as an open page; if there are only
            // such documents, the result is null.
            if (!page) continue;
            anyFrame = true;
            if (!IsSystemPageName(page->GetPageEntry())) continue;
            CFrameWnd* frame = page->GetFrameWnd();
            if (open && !IsActiveMdiChild(frame)) frame->ActivateFrame(-1);
            return page;
        }
        // Only the user's pages are open: a system page joins them.
        return anyFrame ? OpenNewSystemPage(*pTemplate) : nullptr;
    }
    if (!open) return nullptr;
    PageFrame* page = OpenNewSystemPage(*pTemplate);
    if (page && pageType == kPageTypeQuote) {
        const UINT dragCommand = kDragDataCommand;
        // A given command wins; a record alone goes with the drag command. With neither, the page
        // only comes forward and gets its title.
        if (command || record) page->OnFrameCommand(command ? command : &dragCommand, record);
        CFrameWnd* frame = page->GetFrameWnd();
        frame->ActivateFrame(-1);
        frame->OnUpdateFrameTitle(TRUE);
    }
    return page;
}

// ReadEntry decides the way: 1 opens the page's own file with its type's template, -1 finds or
// opens the system page of the type, and any other result gives up. Both ways meet below, where
// the entry is applied before the communication starts. On 0, frameOut is left untouched.
int OpenStartPage(LPCTSTR name, PageFrame** frameOut) {
    CString pageName(name);
    if (pageName.IsEmpty()) pageName = GetDefaultPageName();
    if (pageName == "动态显示牌") return 0;
    PageEntry entry;
    CPageRegistry* registry = GetPageRegistry();
    PageFrame* page = nullptr;
    switch (registry->ReadEntry(pageName, &entry)) {
    case 1: {
        CKxMultiDocTemplate* pageTemplate = GetTemplateByPageType(entry.pageType);
        // Without a template the registry entry is kept; it is deleted only when a template was
        // there and the file did not open.
        if (!pageTemplate) return 0;
        page = pageTemplate->OpenPageFile(&entry);
        if (!page) {
            registry->DeletePage(&entry);
            return 0;
        }
        break;
    }
    case -1: {
        auto* manager = dynamic_cast<CKxDocManager*>(AfxGetApp()->m_pDocManager);
        page = manager ? manager->FindPageView(entry.pageType, TRUE, nullptr, nullptr) : nullptr;
        if (page && entry.pageType == kPageTypeReport) page->RunPageCommand(PageFrame::kReportStartCommand);
        if (!page) return 0;
        break;
    }
    default: return 0;
    }
    page->ApplyPageEntry(TRUE);
    StartPageCommunication(page);
    if (frameOut) *frameOut = page;
    return 1;
}

void CKxDocManager::OnFileNew() {
    if (!GetFirstDocTemplatePosition()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    if (OpenStartPage("", nullptr)) return;
    StartQuoteReport();
}

// Runs when no start page opened. The report may be null here, and the introduction's flag is
// still dealt with.
void CKxDocManager::StartQuoteReport() {
    PageFrame* report = FindPageView(kPageTypeReport, TRUE, nullptr, nullptr);
    const CString options = GetOptionsFilePath();
    if (report) {
        report->RunPageCommand(PageFrame::kReportStartCommand);
        const CString category = IniGetString("启动首页", "报价类别", "", options);
        // The category is read as hexadecimal and cut to 16 bits: "A1" gives 161. Text that does
        // not start with a hexadecimal number gives 0.
        if (!category.IsEmpty()) report->ShowReportCategory(static_cast<WORD>(std::strtoul(category, nullptr, 16)));
        StartPageCommunication(report);
    }
    if (IniReadInt("用户注册", "启动弹出", 0, options) == 0) return;
    // Cleared before the address and the report are checked, so the request is used up even when
    // nothing can be shown.
    IniWriteInt("用户注册", "启动弹出", 0, options);
    const CString address = IniGetString("用户注册", "介绍地址", "", options);
    if (address.IsEmpty() || !report) return;
    DragDataRecord introduction;
    introduction.type = kIntroductionCode;
    introduction.SetName(address);
    // The record lives on this stack, which is sound only because SendMessage returns after the
    // message was handled; a posted message would find it gone.
    report->GetFrameWnd()->SendMessage(g_msgCompileDragData, kIntroductionCode,
                                       reinterpret_cast<LPARAM>(&introduction));
}
