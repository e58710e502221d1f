/*
 * Turns the user's text into a report and sends it as one packet through the active page. OnOK
 * puts the caller's header, the line of the chosen kind and the current time in front of the text,
 * has BuildFeedbackPacket pack it, and clears the edit for the next report.
 */
#include "shell/CAdvance.h"

#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/core/CTime.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

namespace {

constexpr int kReportEdit = 1004;
constexpr int kRetypeButton = 1008;
constexpr int kFirstKind = 1000;
constexpr int kLastKind = 1003;
// Indexed by button id less kFirstKind, so the order must follow the ids 1000 to 1003.
constexpr const char* kKindLines[] = {"我要建议\r\n", "我的意见\r\n", "报告BUG\r\n", "报告不能连接服务器\r\n"};
// The server kind of the feedback: the quote servers.
constexpr int kFeedbackServerKind = 1;

}  // namespace

std::string BuildFeedbackPacket(const CString& text) {
    // The text with its terminating zero, counted in request units.
    const std::size_t length = text.str().size() + 1;
    // Rounds up to whole units: 8 characters and the zero make 9 bytes, which take 2 units of 8,
    // or 16 bytes.
    const std::size_t units = (length + kRequestUnitSize - 1) / kRequestUnitSize;
    RequestHeader header;
    header.type = kPacketFeedback;
    // The key keeps the exact length, since the count only tells the padded one.
    header.key = static_cast<DWORD>(length);
    header.count = static_cast<std::int16_t>(units);
    PacketWriter packet(header);
    packet.Text(text.str(), units * kRequestUnitSize);
    return packet.Take();
}

BEGIN_MESSAGE_MAP(CAdvance, CZelBaseDialog)
    ON_COMMAND(kRetypeButton, &CAdvance::OnRetype)
END_MESSAGE_MAP()

CAdvance::CAdvance(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

BOOL CAdvance::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    CheckRadioButton(kFirstKind, kLastKind, kFirstKind);
    return TRUE;
}

CString CAdvance::KindLine() const {
    for (int id = kFirstKind; id <= kLastKind; ++id) {
        // Button 1002, for example, picks entry 2, the bug line.
        if (IsDlgButtonChecked(id) == BST_CHECKED) return kKindLines[id - kFirstKind];
    }
    return CString();
}

void CAdvance::OnOK() {
    CString content;
    GetDlgItemText(kReportEdit, content);
    // Tested before the header, kind and time are added, as the finished report is never empty.
    if (content.IsEmpty()) {
        GetDlgItem(kReportEdit)->SetFocus();
        return;
    }
    const CString report = m_strHeader + "\r\n" + KindLine() + CTime::GetCurrentTime().Format("%Y/%m/%d-%H:%M:%S") +
                           "\r\n" + content + "\r\n\r\n\r\n\r\n";
    const std::string packet = BuildFeedbackPacket(report);
    if (PageFrame* page = GetActiveChildFrame()) {
        page->SendCommRequest(packet.data(), static_cast<int>(packet.size()), 0, kFeedbackServerKind);
    }
    ClearReport();
}

void CAdvance::OnRetype() { ClearReport(); }

void CAdvance::ClearReport() {
    SetDlgItemText(kReportEdit, "");
    GetDlgItem(kReportEdit)->SetFocus();
}
