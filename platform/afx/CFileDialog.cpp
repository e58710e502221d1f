/*
 * Holds the structure and buffers for the system's open and save dialogs, runs one of them and
 * takes the result apart. The constructor points m_ofn at the object's own strings and buffers, so
 * a copy of the object would still point into the first one. The path readers all come down to
 * GetNextPathName, which walks the buffer at m_ofn.lpstrFile. A POSITION is a plain pointer into
 * that buffer and holds only while the buffer is unchanged.
 */
#include "platform/afx/CFileDialog.h"

#include <cstring>

#include "platform/afx/detail/CommonDialogBox.h"
#include "platform/controls/DialogConstants.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD dwSize)
    : m_bOpenFileDialog(bOpenFileDialog),
      m_filter(lpszFilter ? lpszFilter : ""), m_defExt(lpszDefExt ? lpszDefExt : "") {
    // "|" ends each name and pattern list, as the zero does for the call.
    for (char& c : m_filter) {
        if (c == '|') c = '\0';
    }
    // The list must end in two zeros: this one and the one c_str() adds. "Text|*.txt" and
    // "Text|*.txt|" both end properly this way.
    m_filter += '\0';
    m_pParentWnd = pParentWnd;
    // The buffer starts zeroed and its last byte is never written here, so a name that is too long
    // is cut but still ended.
    if (lpszFileName) std::strncpy(m_szFileName, lpszFileName, sizeof m_szFileName - 1);
    if (dwSize) m_ofn.lStructSize = dwSize;
    // The zero-separated list that GetNextPathName reads is the Explorer style's form.
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    m_ofn.lpstrFilter = lpszFilter ? m_filter.c_str() : nullptr;
    m_ofn.lpstrDefExt = lpszDefExt ? m_defExt.c_str() : nullptr;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
}

INT_PTR CFileDialog::DoModal() {
    if (!m_ofn.hwndOwner) m_ofn.hwndOwner = plat::detail::CommonDialogBox::OwnerFor(m_pParentWnd);
    const BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    return chosen ? IDOK : IDCANCEL;
}

POSITION CFileDialog::GetStartPosition() const {
    return m_ofn.lpstrFile && *m_ofn.lpstrFile ? reinterpret_cast<POSITION>(m_ofn.lpstrFile) : nullptr;
}

// One file: its path. Several: the folder first, then each name after a
// zero, the list ended by a second zero.
CString CFileDialog::GetNextPathName(POSITION& pos) const {
    const char* at = reinterpret_cast<const char*>(pos);
    if (!at) return CString();
    const char* folder = m_ofn.lpstrFile;
    const char* afterFolder = folder + std::strlen(folder) + 1;
    // Even where several files are allowed, a single choice comes back as one full path with
    // nothing after it.
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || !*afterFolder) {
        pos = nullptr;
        return CString(folder);
    }
    // For "C:\d", "a", "b" the first call steps over the folder and gives C:\d\a, the second gives
    // C:\d\b and sets pos to null.
    if (at == folder) at = afterFolder;
    CString path(folder);
    // A root such as "C:\" already ends in a backslash.
    if (path.Right(1) != "\\") path += "\\";
    path += at;
    const char* next = at + std::strlen(at) + 1;
    pos = *next ? reinterpret_cast<POSITION>(const_cast<char*>(next)) : nullptr;
    return path;
}

CString CFileDialog::GetPathName() const {
    POSITION pos = GetStartPosition();
    return GetNextPathName(pos);
}

CString CFileDialog::GetFileName() const {
    const CString path = GetPathName();
    return path.Mid(path.ReverseFind('\\') + 1);
}

CString CFileDialog::GetFileExt() const {
    const CString name = GetFileName();
    // The last dot counts: "a.tar.gz" has the extension "gz" and the title "a.tar".
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}
