#include "frame/FramePromptApi.h"

#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/MessageBoxApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "widgets/CDlgPublicInput.h"

namespace {

// "ZEL_DOWNLOADDATA_MSG" code of the please-wait prompt, whose record is
// a byte followed by the text.
constexpr WPARAM kWaitPromptCode = 8;

#pragma pack(push, 1)
struct PromptRecord {
    BYTE kind;
    const char* text;
};
#pragma pack(pop)

}  // namespace

int ShowErrorPrompt(const CString& text) {
    auto* frame = dynamic_cast<CWnd*>(GetActiveChildFrame());
    if (frame == nullptr) {
        AfxMessageBox(text);
        return 0;
    }
    const CString shown = CString("错误提示...\r\n\r\n") + text;
    const PromptRecord record{0, shown};
    frame->SendMessage(g_msgDownloadData, kWaitPromptCode, reinterpret_cast<LPARAM>(&record));
    return 1;
}

CString InputTextDialog(LPCTSTR title, LPCTSTR prompt, LPCTSTR text, const std::vector<CString>* names, DWORD flags) {
    CDlgPublicInput dialog(AfxGetMainWnd());
    if (dialog.DoInput(title, prompt, text, names, flags) != IDOK) return CString();
    return dialog.m_strText;
}
