#include "widgets/ControlTip.h"

#include "foundation/AppPath.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWnd.h"
#include "platform/sys/ProfileApi.h"

namespace {

// At most 255 characters of a tip are read.
constexpr DWORD kControlTipBytes = 256;

// A caption as a tip shows it: without its mnemonic marks, "&&" one "&".
// ("&" is never the trail byte of a GBK character.)
CString WithoutMnemonicMarks(const CString& caption) {
    CString shown;
    for (int i = 0; i < caption.GetLength(); ++i) {
        if (caption[i] == '&' && ++i >= caption.GetLength()) break;
        shown += caption[i];
    }
    return shown;
}

// A single "&" before a character: only captions carry one, so an entry
// holding it is a caption the file filled itself with, perhaps one the
// control showed before (开始 of a button now reading 终止).
bool HasMnemonicMark(const CString& text) {
    for (int i = 0; i + 1 < text.GetLength(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return true;
        ++i;
    }
    return false;
}

bool IsCaptionPlaceholder(const CString& value, const CString& caption) {
    return caption.CompareNoCase(value) == 0 || HasMnemonicMark(value) ||
           WithoutMnemonicMarks(caption).CompareNoCase(value) == 0;
}

}  // namespace

BOOL LookupControlTip(CWnd* pControl, CString& title, CString& text) {
    if (!pControl || !pControl->m_hWnd) return FALSE;
    CString caption;
    pControl->GetWindowText(caption);
    if (title.IsEmpty()) title = WithoutMnemonicMarks(caption);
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
    } else if (!IsCaptionPlaceholder(value, caption)) {
        text = WithoutMnemonicMarks(value);
    }
    return TRUE;
}
