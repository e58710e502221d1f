#pragma once
// The framework's file open or save dialog over GetOpenFileName and
// GetSaveFileName (FileDialogApi.h), which the test hook answers first.
// The filter is given in the framework's form, "name|patterns|...|", the
// file name in a buffer of MAX_PATH of the object's own unless the caller
// points m_ofn.lpstrFile elsewhere (for several files); the title, the
// initial folder and more flags go into m_ofn before DoModal.

#include <string>

#include "platform/afx/CDialog.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/core/Position.h"

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr, DWORD dwSize = 0);

    // IDOK when a file was chosen, else IDCANCEL.
    INT_PTR DoModal() override;

    // The chosen file: its full path, its name, its extension (without the
    // dot) and its name without the extension. With several files, the
    // first.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    // The chosen files one by one (null after the last).
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    OPENFILENAME m_ofn;
    BOOL m_bOpenFileDialog;

private:
    std::string m_filter;
    std::string m_defExt;
    char m_szFileName[MAX_PATH] = {};
    char m_szFileTitle[MAX_PATH] = {};
};
