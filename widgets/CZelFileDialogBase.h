#pragma once
// The program's file open and save dialog: the framework's, with the
// record size the running system takes (76 bytes on the Windows 9x
// family, 88 on the others, whose dialog has the places bar).

#include "platform/afx/CFileDialog.h"

class CZelFileDialogBase : public CFileDialog {
    DECLARE_DYNAMIC(CZelFileDialogBase)
public:
    static constexpr DWORD kOldRecordSize = 76;
    static constexpr DWORD kRecordSize = 88;

    explicit CZelFileDialogBase(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                                CWnd* pParentWnd = nullptr);
};
