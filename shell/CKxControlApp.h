#pragma once
// The program's own application class. Its start-up puts the profile in
// "JolenStar.ini" of the settings folder (every profile call of the
// framework and of the foundation goes there) and the toolkit's state in
// "Jolen.UIstate", runs the resource library once, sets up the global
// settings and restores the ex-rights mode of "system"/"除权设置", which
// is written back when the process ends. Its message loop logs what
// escapes it; the release of F12 never reaches a window. It owns the
// document manager, CKxDocManager.

#include "platform/afx/CWinApp.h"
#include "platform/base/CString.h"
#include "platform/sys/AppProfile.h"

class CCommandLineInfo;
class CDocTemplate;
class PageFrame;
struct DragDataRecord;

class CKxControlApp : public CWinApp {
    DECLARE_DYNAMIC(CKxControlApp)
public:
    explicit CKxControlApp(LPCTSTR lpszAppName = nullptr);
    ~CKxControlApp() override;

    // Always TRUE.
    BOOL InitInstance() override;
    // The framework's loop; whatever escapes it is logged (unless the
    // program is closing) and the loop ends with 0.
    int Run() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Writes the ex-rights mode back.
    int ExitInstance() override;

    // Makes the document manager (a CKxDocManager) with the first template.
    void AddDocTemplate(CDocTemplate* pTemplate);
    // The framework's shell command, except that a new document that
    // leaves no main window is tried once more from the default page.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    // The main-menu page's commands, links typed into it and its keys
    // (code: a command, "ZEL_GET_ZELMAIN" with a link text, or a message
    // whose record data points to).
    virtual BOOL OnMainMenuPageCommand(UINT code, void* data);

    // "Jolen.UIstate" of the settings folder, where the main frame keeps
    // its bar state, and the toolkit's profile name.
    CString m_strUIStateFile;
    CString m_strToolkitProfile;

protected:
    // 57600: forgets the page opened last, then the start page.
    void OnFileNew();
    void OnFileOpen();
    // 57665: the main window is asked to close.
    void OnAppExit();

    DECLARE_MESSAGE_MAP()

private:
    plat::AppProfile m_profile;
    int m_exRightsHook = 0;
};

// The frame of the open page of the page type, opened when asked (null
// when none, when its window is gone or when the lookup fails).
PageFrame* FindOpenPageView(int pageType, BOOL open, const DragDataRecord* record = nullptr,
                            const UINT* command = nullptr, int unused = 0);

// The ex-rights mode: -1 forward, 1 backward, 0 none, as kept in the
// profile; applied to and read from the global settings.
void SetExRightsMode(int mode);
int GetExRightsMode();
