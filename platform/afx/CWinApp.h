#pragma once
// The application: the main thread's CWinThread, its names and command
// line, and its profile (the INI file m_pszProfileName names, through
// plat::AppProfile). One exists per process; AfxGetApp finds it.

#include <vector>

#include "platform/afx/CWinThread.h"
#include "platform/base/CString.h"
#include "platform/core/Position.h"

class CCommandLineInfo;
class CDocManager;
class CDocTemplate;
class CDocument;

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // Becomes the process's application and the constructing thread's
    // thread object.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = 0;
    // Set by AfxWinInit when not given: the title (string AFX_IDS_APP_TITLE,
    // else the program's base name), the base name, and the INI file
    // beside the program. Change the profile name with SetProfileName.
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    int m_nWaitCursorCount = 0;
    // Pages a print preview shows side by side (0: one).
    UINT m_nNumPreviewPages = 0;

    void SetProfileName(LPCTSTR lpszProfileName);

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    // Without a main window the loop ends at once.
    int Run() override;
    // Count 0: the thread's idle work, more wanted; count 1: its clean-up, done.
    BOOL OnIdle(LONG lCount) override;
    // 1 begins, -1 ends, 0 restores the wait cursor; the count never goes below 0.
    virtual void DoWaitCursor(int nCode);

    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // Carries out the command line: a new document (the application's
    // ID_FILE_NEW handler, else OnFileNew; FALSE when no main window
    // results), a file to open, a file to print through the main window
    // (FALSE: the program ends), DDE (the main window stays hidden), or
    // removing the program's settings (FALSE).
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    // Documents: the templates live in the document manager, made by the
    // first AddDocTemplate unless the application set its own.
    CDocManager* m_pDocManager = nullptr;
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    // The program keeps no list of recent files: nothing here.
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    // TRUE without a document manager.
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    int GetOpenDocumentCount();
    BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate);
    // The framework's message boxes: the main window owns them, the
    // application's name is their caption.
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    // *ppData is a new[] array the caller deletes; null and 0 when missing.
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);

    // The names and command line AfxWinInit takes.
    void SetCurrentHandles(HINSTANCE hInstance, LPTSTR lpCmdLine, int nCmdShow);

protected:
    // ID_FILE_NEW and ID_FILE_OPEN, for the application's message map.
    void OnFileNew();
    void OnFileOpen();

private:
    CString m_strAppName;
    CString m_strExeName;
    CString m_strProfileName;
    std::vector<char> m_cmdLine;
};

CWinApp* AfxGetApp();
// The program's module, whose resources the framework loads.
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// The framework's start and end around InitInstance and Run.
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
void AfxWinTerm();
// AfxWinInit, InitApplication, InitInstance, then Run (its result is the
// exit code); when InitInstance fails, the main window is destroyed and
// ExitInstance gives the code; -1 when the framework could not start.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
