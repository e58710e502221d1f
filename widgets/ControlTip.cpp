#include "widgets/ControlTip.h"

#include "foundation/AppPath.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWnd.h"
#include "platform/sys/ProfileApi.h"

namespace {

// At most 255 characters of a tip are read.
constexpr DWORD kControlTipBytes = 256;

}  // namespace

BOOL LookupControlTip(CWnd* pControl, CString& title, CString& text) {
    if (!pControl || !pControl->m_hWnd) return FALSE;
    CString caption;
    pControl->GetWindowText(caption);
    if (title.IsEmpty()) title = caption;
    if (!text.IsEmpty()) return TRUE;
    CWnd* dialog = pControl->GetParent();
    CString section;
    if (dialog) dialog->SendMessage(g_msgOpenDataTip, 0, reinterpret_cast<LPARAM>(&section));
    if (section.IsEmpty()) return FALSE;
    CString key;
    key.Format("%i", pControl->GetDlgCtrlID());
    const CString file = GetAppPath(kPathSetting) + "DialogTip.cfg";
    char value[kControlTipBytes] = {};
    GetPrivateProfileString(section, key, "", value, kControlTipBytes, file);
    if (value[0] == '\0') {
        WritePrivateProfileString(section, key, caption, file);
    } else if (caption.CompareNoCase(value) != 0) {
        text = value;
    }
    return TRUE;
}
