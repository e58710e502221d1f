#pragma once
// The user's feedback (dialog 1244): a suggestion, an opinion, a bug or a
// server that cannot be reached, sent to the server as one request packet
// through the active page; the dialog stays open for further reports.

#include <string>

#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

// The feedback request 0x0C14: the request header with the text length
// (the zero byte counted) as its key and the number of 8-byte blocks as
// its count, then the text and its zero byte padded to those blocks.
std::string BuildFeedbackPacket(const CString& text);

class CAdvance : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 1244;

    explicit CAdvance(CWnd* pParent = nullptr);

    // The first line of every report; set before the dialog shows.
    CString m_strHeader;

protected:
    BOOL OnInitDialog() override;
    // "提交": sends the report unless it is empty; the dialog stays.
    void OnOK() override;
    // "重新输入": empties the report.
    void OnRetype();

    DECLARE_MESSAGE_MAP()

private:
    CString KindLine() const;
    void ClearReport();
};
