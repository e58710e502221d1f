#pragma once
// The application's document manager: the template of every page type,
// the system page of a page type found or opened, the start page opened
// when the program starts, and page files opened from disk. The page
// frames' own steps (a page command, the entry applied, the connection
// started) go through PageFrame.

#include "platform/afx/CDocManager.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CKxMultiDocTemplate;
class PageFrame;
struct DragDataRecord;

class CKxDocManager : public CDocManager {
    DECLARE_DYNAMIC(CKxDocManager)
public:
    CKxDocManager() = default;
    // The page types' templates go with it.
    ~CKxDocManager() override;

    // Remembers the path in "System"/"LastOpenDoc" and opens it, without
    // its surrounding double quotes, with the split page's template.
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;
    // The program's file dialog, in the page folder: the template's filter
    // (none given: every template's), then page files and all files; "qte"
    // the default extension. The path chosen in fileName; FALSE when
    // cancelled.
    BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate) override;
    // The dialog options start in the page folder, which folder holds for
    // as long as the options are used.
    static void SetPageFolder(OPENFILENAME& options, CString& folder);
    // The start page; when it cannot be opened, the quote report page with
    // the category of "FilterMenu.cfg", and the introduction page once
    // when asked for.
    void OnFileNew() override;

    // The frame of the system page of the type (the first template's
    // when the type has none), opened when asked. The record and the
    // command go to a technical analysis page opened now.
    PageFrame* FindPageView(int pageType, BOOL open, const DragDataRecord* record, const UINT* command);
    PageFrame* FindPageFrameInTemplate(CKxMultiDocTemplate* pTemplate, int pageType, BOOL open,
                                       const DragDataRecord* record, const UINT* command);

private:
    void StartQuoteReport();
};

// The program-wide map from page type to template; registering a type
// again replaces its template, a null template is not entered.
void RegisterTemplatePageType(int pageType, CKxMultiDocTemplate* pTemplate);
CKxMultiDocTemplate* GetTemplateByPageType(int pageType);
// Opens the named page (empty: the default page) at start-up; "动态显示牌"
// is left to the caller. 1 with the frame stored when one opened, else 0;
// a registered page whose file does not open is deleted from the registry.
int OpenStartPage(LPCTSTR name, PageFrame** frameOut);
