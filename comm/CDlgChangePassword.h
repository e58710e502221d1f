#pragma once
// The dialog in which the user changes the password of the quote-server
// login (template 10192). It checks the user name and the new password
// twice and leaves the 192-byte change block: the user name, then the
// old and the new password scrambled (PasswordScrambling.h), 64 bytes
// each, zero-padded. A password whose scrambled form does not fit its 64
// bytes (more than 14 characters) is refused, since the server would get
// it cut. The block is written only when every check passed.

#include <string>

#include "platform/afx/CDialog.h"

class CDlgChangePassword : public CDialog {
public:
    static constexpr UINT IDD = 10192;
    static constexpr int kFieldSize = 64;
    static constexpr int kBlockSize = 3 * kFieldSize;

    explicit CDlgChangePassword(CWnd* parent = nullptr);

    // Shows the block's user name and puts the focus on the old password.
    BOOL OnInitDialog() override;
    // The request that sends the block (228 bytes): the header (type
    // 0x010C, the sequence, route byte 0, the key and 25 in its count
    // field), the block and 16 zero bytes.
    std::string ChangeRequest(BYTE sequence, DWORD key) const;

    // The caller may write a user name at its start before the dialog runs.
    BYTE changeBlock[kBlockSize] = {};

protected:
    void OnOK() override;

private:
    // Tells the user why the entry is refused and puts the focus on it.
    void Refuse(LPCTSTR text, int control);
};
