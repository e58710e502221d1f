/*
 * Settles the record size before the dialog object is built: the platform test runs inside the
 * base initializer, giving 76 when IsWindowsPlatform(2) holds and 88 otherwise.
 */
#include "widgets/CZelFileDialogBase.h"

#include "foundation/SystemUtilities.h"

IMPLEMENT_DYNAMIC(CZelFileDialogBase, CFileDialog)

namespace {

constexpr int kWindows9xFamily = 2;

}  // namespace

CZelFileDialogBase::CZelFileDialogBase(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                                       LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd,
                  IsWindowsPlatform(kWindows9xFamily) ? kOldRecordSize : kRecordSize) {}
