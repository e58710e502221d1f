/*
 * Turns the four entries of the dialog into one fixed-layout block and wraps that block in a
 * request. OnInitDialog shows the name the caller left in changeBlock, OnOK checks the entries and
 * overwrites the block, and ChangeRequest copies it out unchecked. The request is therefore meant
 * to be built after the dialog has ended with IDOK; a refusal leaves the dialog open and the block
 * as it was.
 */
#include "comm/CDlgChangePassword.h"

#include <cstring>

#include "comm/FixedText.h"
#include "comm/PacketTypes.h"
#include "comm/PasswordScrambling.h"
#include "platform/afx/MessageBoxApi.h"

namespace changepassword {

constexpr int kUserName = 10345;
constexpr int kOldPassword = 10346;
constexpr int kNewPassword = 10347;
constexpr int kConfirmation = 10348;
constexpr SHORT kRequestCount = 25;
constexpr std::size_t kRequestTail = 16;

// Empty, or too long for its field.
bool Unfit(const CString& text) { return text.IsEmpty() || text.GetLength() > CDlgChangePassword::kFieldSize; }

bool ScrambledFits(const CString& scrambled) { return scrambled.GetLength() <= CDlgChangePassword::kFieldSize; }

}  // namespace changepassword

CDlgChangePassword::CDlgChangePassword(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CDlgChangePassword::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(changepassword::kUserName,
                   CString(FixedTextView(reinterpret_cast<const char*>(changeBlock), kFieldSize)));
    // The focus is set by hand, so FALSE goes back; TRUE would make the dialog manager put it on
    // its own default control.
    if (CWnd* oldPassword = GetDlgItem(changepassword::kOldPassword)) oldPassword->SetFocus();
    return FALSE;
}

void CDlgChangePassword::OnOK() {
    namespace cp = changepassword;
    CString user;
    CString oldPassword;
    CString newPassword;
    CString confirmation;
    GetDlgItemText(cp::kUserName, user);
    GetDlgItemText(cp::kOldPassword, oldPassword);
    GetDlgItemText(cp::kNewPassword, newPassword);
    GetDlgItemText(cp::kConfirmation, confirmation);
    if (cp::Unfit(user)) return Refuse("用户名不能为空或者长度超过最大长度!", cp::kUserName);
    const CString scrambledNew = ScramblePassword(newPassword);
    if (cp::Unfit(newPassword) || !cp::ScrambledFits(scrambledNew)) {
        return Refuse("密码不能为空或者长度超过最大长度!", cp::kNewPassword);
    }
    if (confirmation != newPassword) return Refuse("您输入的新密码不匹配,请重新输入!", cp::kNewPassword);
    const CString scrambledOld = ScramblePassword(oldPassword);
    // Only the scrambled length is tested here, so an empty old password is not refused.
    if (!cp::ScrambledFits(scrambledOld)) return Refuse("密码不能为空或者长度超过最大长度!", cp::kOldPassword);

    // Nothing below can refuse any more, so a refusal cannot leave the block half written. The
    // fields start at 0, 64 and 128.
    char* block = reinterpret_cast<char*>(changeBlock);
    CopyFixedText(block, kFieldSize, user.str());
    CopyFixedText(block + kFieldSize, kFieldSize, scrambledOld.str());
    CopyFixedText(block + 2 * kFieldSize, kFieldSize, scrambledNew.str());
    EndDialog(IDOK);
}

void CDlgChangePassword::Refuse(LPCTSTR text, int control) {
    ::MessageBox(m_hWnd, text, "提示", MB_ICONWARNING);
    if (CWnd* item = GetDlgItem(control)) GotoDlgCtrl(item);
}

std::string CDlgChangePassword::ChangeRequest(BYTE sequence, DWORD key) const {
    // Of these 20 header bytes 0-1, 2, 4-7 and 16-17 are filled and the rest stay zero; 20 + 192 +
    // 16 gives the 228.
    std::string request(20, '\0');
    const WORD type = kPacketPasswordChange;
    std::memcpy(request.data(), &type, sizeof type);
    request[2] = static_cast<char>(sequence);
    std::memcpy(request.data() + 4, &key, sizeof key);
    std::memcpy(request.data() + 16, &changepassword::kRequestCount, sizeof changepassword::kRequestCount);
    request.append(reinterpret_cast<const char*>(changeBlock), kBlockSize);
    request.append(changepassword::kRequestTail, '\0');
    return request;
}
