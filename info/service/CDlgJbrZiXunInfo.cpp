/*
 * Runs one dialog as three pages chosen by m_page, which must be set before the window is created
 * because the layout is done once in OnInitDialog. Requests leave through SendRecordRequest and
 * SendServiceRequest, keyed with the window handle. Answers arrive later in OnAnswer, which takes
 * those with the same key, and TakeAnswer routes them by function number to the tree or to a
 * message box. The tree items carry the column numbers that look up m_descriptions and go into the
 * reservation or opinion sent by OnOK.
 */
#include "info/service/CDlgJbrZiXunInfo.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "comm/CUserRights.h"
#include "comm/CommAnswerEntries.h"
#include "comm/CommConnection.h"
#include "comm/CommDataManager.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/TextPacket.h"
#include "foundation/ClassRoleApi.h"
#include "frame/CommRequestApi.h"
#include "frame/DialogKindApi.h"
#include "frame/PushReceivers.h"
#include "info/service/InfoServiceSendApi.h"
#include "info/service/ServiceRequestApi.h"
#include "info/service/ServiceTextApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace {

constexpr COLORREF kColumnFace = RGB(247, 247, 255);
constexpr COLORREF kColumnBlue = RGB(0, 0, 255);
constexpr COLORREF kColumnRed = RGB(255, 0, 0);
constexpr WORD kServiceChannel = 1;
constexpr int kRefreshDepartment = 10000;
constexpr UINT kColumnMessageFlags = 0x40;
// TakeAnswer reads the function number at this offset before it knows which record should parse
// the answer.
constexpr std::size_t kColumnFunctionOffset = offsetof(TextPacketHeader, function);
// LocateTextAnswer's code of a "2003" length that disagrees.
constexpr int kColumnLengthMismatch = -2;
constexpr char kContactLabel[] = "请留下您的联系方式";
constexpr int kHelpGap = 6;
constexpr char kColumnMailMessage[] = "请填写正确的邮箱地址,以便我们的工作人员及时与你联系";

// What a page shows (caption, group text, button 1) and the prefix of its
// help settings.
struct ColumnPage {
    const char* caption;
    const char* group;
    const char* action;
    const char* helpPrefix;
};
constexpr ColumnPage kColumnPages[] = {
    {"资讯栏目说明", "栏目介绍", "确定", "LMSM"},
    {"预约功能申请", "预约说明", "我要预约", "YYKH"},
    {"栏目意见反馈", "请在下面输入您宝贵的意见", "反馈意见", "YJFK"},
};
constexpr int kContactFields[] = {CDlgJbrZiXunInfo::IDC_PHONE,        CDlgJbrZiXunInfo::IDC_NAME,
                                  CDlgJbrZiXunInfo::IDC_MAIL,         CDlgJbrZiXunInfo::IDC_PHONE_LABEL,
                                  CDlgJbrZiXunInfo::IDC_NAME_LABEL,   CDlgJbrZiXunInfo::IDC_MAIL_LABEL,
                                  CDlgJbrZiXunInfo::IDC_CONTACT_LABEL};

// The opinion field is cleared on its first focus after a column was
// chosen.
bool& OpinionClearPending() {
    static bool pending = true;
    return pending;
}

// Channel 1's connection while it is connected, else null.
CommConnection* ServiceConnection() {
    // The connection is looked up on every call, so a caller sees its present state and need not
    // keep the pointer.
    CommConnection* connection = GetCommDataManager().FindChannelConnection(kServiceChannel);
    return connection != nullptr && connection->HasHandle() ? connection : nullptr;
}

CString ServiceUserName() {
    CString name;
    GetLoginUser(name, nullptr);
    return name;
}

}  // namespace

IMPLEMENT_DYNCREATE(CDlgJbrZiXunInfo, CZelBaseDialog)
REGISTER_CLASS_ROLE(CDlgJbrZiXunInfo, ClassRole::kInfoReservation);
REGISTER_DIALOG_KIND(CDlgJbrZiXunInfo, {.id = 30067, .mode = 2});

BEGIN_MESSAGE_MAP(CDlgJbrZiXunInfo, CZelBaseDialog)
    ON_CONTROL(BN_CLICKED, IDC_REFRESH, &CDlgJbrZiXunInfo::Refresh)
    ON_NOTIFY(TVN_SELCHANGED, IDC_COLUMN_TREE, &CDlgJbrZiXunInfo::OnTreeSelectionChanged)
    ON_NOTIFY(NM_CLICK, IDC_COLUMN_TREE, &CDlgJbrZiXunInfo::OnTreeClick)
    ON_CONTROL(EN_SETFOCUS, IDC_TEXT, &CDlgJbrZiXunInfo::OnTextFocus)
    ON_COMM_ANSWER(&CDlgJbrZiXunInfo::OnAnswer)
    ON_MESSAGE(kShowMessageMessage, &CDlgJbrZiXunInfo::OnShowMessage)
END_MESSAGE_MAP()

CDlgJbrZiXunInfo::CDlgJbrZiXunInfo(CWnd* parent) : CZelBaseDialog(IDD, parent) { RegisterPushReceiver(this); }

// Pairs with the registration in the constructor; without it the receiver list would keep a
// pointer to a destroyed dialog.
CDlgJbrZiXunInfo::~CDlgJbrZiXunInfo() { UnregisterPushReceiver(this); }

void CDlgJbrZiXunInfo::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_ControlEx(pDX, IDC_COLUMN_TREE, m_tree);
    DDX_ControlEx(pDX, IDC_GROUP, m_group);
    DDX_ControlEx(pDX, IDC_TEXT, m_text);
    DDX_ControlEx(pDX, IDC_HELP_BOX, m_help);
}

BOOL CDlgJbrZiXunInfo::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    LayOutPage();
    Refresh();
    return TRUE;
}

void CDlgJbrZiXunInfo::LayOutPage() {
    // An unknown page falls back to the descriptions. This must come before the table lookup,
    // which uses the page minus one: page 2 reads entry 1, the reservation texts.
    if (m_page < kDescriptionPage || m_page > kFeedbackPage) m_page = kDescriptionPage;
    const ColumnPage& page = kColumnPages[m_page - 1];
    SetWindowText(page.caption);
    m_group.SetWindowText(page.group);
    SetDlgItemText(IDOK, page.action);
    const bool contact = m_page != kDescriptionPage;
    for (const int field : kContactFields) GetDlgItem(field)->ShowWindow(contact ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_CONTACT_LABEL, kContactLabel);
    // The feedback page uses the same edit fields for other data: IDC_PHONE takes the mobile
    // number and IDC_NAME the fixed telephone. SendOpinion relies on this assignment.
    if (m_page == kFeedbackPage) {
        SetDlgItemText(IDC_PHONE_LABEL, "手机号码");
        SetDlgItemText(IDC_NAME_LABEL, "固定电话");
    } else {
        // On the other two pages the name is filled in from the user's rights and locked, and the
        // text area is locked too, as it just displays descriptions. The feedback page leaves both
        // editable.
        SetDlgItemText(IDC_NAME, GetUserRights().UserName());
        GetDlgItem(IDC_NAME)->SendMessage(EM_SETREADONLY, TRUE, 0);
        m_text.SendMessage(EM_SETREADONLY, TRUE, 0);
    }
    ShowHelpBox();
}

void CDlgJbrZiXunInfo::ShowHelpBox() {
    CWinApp* app = AfxGetApp();
    const CString prefix = kColumnPages[m_page - 1].helpPrefix;
    // The keys are the page's prefix plus a suffix, so the reservation page reads YYKH_OPEN,
    // YYKH_INFO and YYKH_COLOR. A missing or zero _OPEN hides the box and leaves the other
    // controls where they are.
    if (app == nullptr || app->GetProfileInt(kHelpSection, prefix + "_OPEN", 0) == 0) {
        m_help.ShowWindow(SW_HIDE);
        return;
    }
    CString text = app->GetProfileString(kHelpSection, prefix + "_INFO", "");
    // The setting is a single line that spells its line breaks as the four characters \r\n; they
    // become real breaks here.
    text.Replace("\\r\\n", "\r\n");
    unsigned int color = 0;
    // Up to six hex digits after an upper-case 0X are read. If the setting is missing or does not
    // match, color keeps its 0, which is black.
    std::sscanf(app->GetProfileString(kHelpSection, prefix + "_COLOR", ""), "0X%6X", &color);
    m_help.SetBkColor(color);
    m_help.SetWindowText(text);
    m_help.ShowWindow(SW_SHOW);
    // The tree, the group and the text area give their tops to the help box.
    CRect help;
    m_help.GetWindowRect(&help);
    CRect tree;
    m_tree.GetWindowRect(&tree);
    // Both rectangles are in screen coordinates, so their difference also holds for client
    // coordinates. With the help box ending at 100 and the tree starting at 60, the shift is 100 +
    // 6 - 60 = 46.
    const int shift = help.bottom + kHelpGap - tree.top;
    for (CWnd* below : {static_cast<CWnd*>(&m_tree), static_cast<CWnd*>(&m_group), static_cast<CWnd*>(&m_text)}) {
        CRect place;
        below->GetWindowRect(&place);
        ScreenToClient(&place);
        // Moving the top alone keeps the bottom edge, so each control gets shorter by the shift
        // instead of sliding over what lies below it.
        place.top += shift;
        below->MoveWindow(&place);
    }
}

void CDlgJbrZiXunInfo::Refresh() {
    m_tree.SetBkColor(kColumnFace);
    m_text.SetBkColor(kColumnFace);
    // Without a connection the tree keeps its old items in red and no request goes out.
    if (ServiceConnection() == nullptr) {
        m_tree.SetTextColor(kColumnRed);
        m_text.SetTextColor(kColumnRed);
        m_text.SetWindowText("无法连接到服务器...");
        return;
    }
    m_tree.SetTextColor(kColumnBlue);
    m_text.SetTextColor(kColumnBlue);
    // This notice stays until FillColumns handles the answer, since the request returns no result
    // here.
    m_text.SetWindowText("正在更新数据...");
    // The page picks both the query and the record whose function number marks it, so that
    // TakeAnswer can hand the answer to that same record.
    if (m_page == kReservationPage) {
        SendRecordRequest(BuildReservationQuery(0), m_reservationList.GetFunctionNo());
    } else {
        SendRecordRequest(BuildUserCrcQuery(kRefreshDepartment, ServiceUserName(), 0), m_userServices.GetFunctionNo());
    }
}

void CDlgJbrZiXunInfo::SendRecordRequest(const CString& text, SHORT function) {
    SendServiceRequest(BuildTaggedTextPacket(text.str(), function, m_hWnd.value));
}

// The window handle goes into the wrapper as the key that OnAnswer compares. The connection is
// fetched again here because it may have gone since the caller checked. With no connection or an
// empty packet nothing is sent, but the pause still runs.
void CDlgJbrZiXunInfo::SendServiceRequest(std::string_view packet) {
    const std::string request = WrapInfoServiceRequest(packet, m_hWnd.value);
    CommConnection* connection = ServiceConnection();
    if (connection != nullptr && !packet.empty() && !request.empty()) {
        connection->Send(request.data(), static_cast<LONG>(request.size()));
    }
    PauseAfterServiceRequest();
}

// The text is stored in m_pending and the box is opened by OnShowMessage. With wait, SendMessage
// returns after the box is closed, which lets Passes set the focus afterwards. Without it the
// message is posted, so a handler working on an answer can finish first.
void CDlgJbrZiXunInfo::ShowMessage(const CString& text, bool wait) {
    CString caption;
    GetWindowText(caption);
    m_pending = {m_hWnd, text, caption, kColumnMessageFlags};
    if (wait) {
        SendMessage(kShowMessageMessage, 1, 0);
    } else {
        PostMessage(kShowMessageMessage, 1, 0);
    }
}

LRESULT CDlgJbrZiXunInfo::OnShowMessage(WPARAM, LPARAM) {
    // A copy is shown because the message box runs its own message loop, in which an arriving
    // answer may call ShowMessage and overwrite m_pending.
    const PendingMessage shown = m_pending;
    return ::MessageBox(shown.dialog, shown.text, shown.caption, shown.flags);
}

CString CDlgJbrZiXunInfo::FieldText(int id) const {
    CString text;
    GetDlgItemText(id, text);
    return text;
}

bool CDlgJbrZiXunInfo::Passes(int valid, LPCTSTR message, int field) {
    if (valid != 0) return true;
    ShowMessage(message, true);
    GotoDlgCtrl(GetDlgItem(field));
    return false;
}

// The column number is the item data stored by FillColumns. Without a selected item nothing
// happens, and on the description page neither branch applies.
void CDlgJbrZiXunInfo::OnOK() {
    const HTREEITEM item = m_tree.GetSelectedItem();
    if (item == nullptr) return;
    const int column = static_cast<int>(m_tree.GetItemData(item));
    if (m_page == kReservationPage) ApplyForColumn(column);
    if (m_page == kFeedbackPage) SendOpinion(column);
}

void CDlgJbrZiXunInfo::ApplyForColumn(int column) {
    const CString phone = FieldText(IDC_PHONE);
    CString mail = FieldText(IDC_MAIL);
    // The checks are joined by ||, so the first one that fails shows its message and the later
    // ones are not run.
    if (!Passes(IsPhoneNumber(phone, 7, true), "请填写必要的联系电话,以便我们的工作人员及时与你联系", IDC_PHONE) ||
        !Passes(IsEmailAddress(mail, 0), kColumnMailMessage, IDC_MAIL)) {
        return;
    }
    // The check above saw the address as typed. Just the local copy is changed, so the field on
    // the screen keeps its text.
    mail.Replace(';', ' ');
    mail.Replace(',', ' ');
    SendRecordRequest(BuildReservationRequest(GetUserRights().DepartmentNumber(), ServiceUserName(), column, phone,
                                              mail, CString(), 1),
                      kReservationFunction.number);
}

void CDlgJbrZiXunInfo::SendOpinion(int column) {
    const CString fixed = FieldText(IDC_NAME);
    const CString mobile = FieldText(IDC_PHONE);
    CString mail = FieldText(IDC_MAIL);
    CString opinion = FieldText(IDC_TEXT);
    if (!Passes(IsPhoneNumber(fixed, 7, true), "请填写正确的固定电话号码,以便我们的工作人员及时与你联系", IDC_NAME) ||
        !Passes(IsPhoneNumber(mobile, 11, false), "请填写正确的手机号码,以便我们的工作人员及时与你联系", IDC_PHONE) ||
        !Passes(IsEmailAddress(mail, 0), kColumnMailMessage, IDC_MAIL) ||
        !Passes(!opinion.IsEmpty(), "请您留下宝贵的意见和建议.", IDC_TEXT)) {
        return;
    }
    // In the opinion each half-width semicolon or comma becomes a space, so "a,b;c" is sent as "a
    // b c"; in the address they are removed instead.
    opinion.Replace(';', ' ');
    opinion.Replace(',', ' ');
    mail.Remove(';');
    mail.Remove(',');
    // Both numbers travel in one value, the fixed telephone first, joined by a full-width comma.
    SendRecordRequest(BuildAdviceRequest(GetUserRights().DepartmentNumber(), ServiceUserName(), column, opinion,
                                         fixed + "，" + mobile, mail, 1),
                      kAdviceFunction.number);
}

void CDlgJbrZiXunInfo::OnTreeSelectionChanged(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    const HTREEITEM item = m_tree.GetSelectedItem();
    if (item == nullptr) return;
    // The item data is the key into m_descriptions; a number without an entry shows a fixed text
    // instead.
    const auto found = m_descriptions.find(static_cast<int>(m_tree.GetItemData(item)));
    CString shown;
    shown.Format("名称: %s \r\n说明: %s", m_tree.GetItemText(item).GetString(),
                 found != m_descriptions.end() ? found->second.GetString() : "没有说明");
    m_text.SetWindowText(shown);
    m_tree.SetCheck(item);
    // The description now stands in the field where the feedback page takes the opinion, so the
    // next focus there has to clear it.
    OpinionClearPending() = true;
}

void CDlgJbrZiXunInfo::OnTreeClick(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // The click notification carries no position, so the cursor's is used and converted to the
    // tree's client coordinates. SelectItem then leads to OnTreeSelectionChanged when the
    // selection changes; a click on empty space leaves it as it is.
    CPoint point;
    GetCursorPos(&point);
    m_tree.ScreenToClient(&point);
    if (const HTREEITEM item = m_tree.HitTest(point); item != nullptr) m_tree.SelectItem(item);
}

void CDlgJbrZiXunInfo::OnTextFocus() {
    // The flag is dropped at the first focus, so returning to the field later does not wipe an
    // opinion already begun.
    if (m_page != kFeedbackPage || !OpinionClearPending()) return;
    OpinionClearPending() = false;
    m_text.SetWindowText("");
}

int CDlgJbrZiXunInfo::OnAnswer(const PacketReader& answer) {
    // A push receiver also hears answers meant for other windows; the type and the key sort these
    // out. The result is 0 whether or not the answer was taken.
    if (answer.Type() != kPacketInfoService || answer.Key() != m_hWnd.value) return 0;
    const PacketReader body = answer.Slice(kRequestHeaderSize, answer.Length() - kRequestHeaderSize);
    TakeAnswer(body.Data(), body.Length());
    return 0;
}

void CDlgJbrZiXunInfo::TakeAnswer(const BYTE* data, std::size_t length) {
    CString error;
    const TextAnswerPlace place = LocateTextAnswer(data, length, error);
    // A length mismatch is reported to the user, while every other non-zero code drops the answer
    // silently. The message is posted so that this handler does not wait for the box.
    if (place.code == kColumnLengthMismatch) ShowMessage(error, false);
    if (place.code != 0) return;
    // Counts the bytes from the text header to the end of the data: with 200 bytes and the header
    // at 24, 176 are left for ParseAnswer.
    const std::size_t available = length - static_cast<std::size_t>(place.textHeader - data);
    SHORT function = 0;
    // Copied bytewise because the header may lie at an address that is not aligned for a SHORT.
    std::memcpy(&function, place.textHeader + kColumnFunctionOffset, sizeof function);
    if (function == m_userServices.GetFunctionNo()) {
        m_userServices.ParseAnswer(place.textHeader, available);
        // The result of ParseAnswer is not needed here: FillColumns asks the record itself and
        // shows its error text if it is not valid.
        FillColumns(m_userServices, "l_service_no", "vc_service_name", "vc_service_content");
    } else if (function == m_reservationList.GetFunctionNo() && m_page == kReservationPage) {
        m_reservationList.ParseAnswer(place.textHeader, available);
        FillColumns(m_reservationList, "l_reservation_no", "vc_reservation_name", "vc_comments");
    } else if (function == kReservationFunction.number) {
        ShowResult<CReservationRecord>(place.textHeader, available);
    } else if (function == kAdviceFunction.number) {
        ShowResult<CAdviceRecord>(place.textHeader, available);
    }
}

template <class Record>
void CDlgJbrZiXunInfo::ShowResult(const BYTE* textHeader, std::size_t length) {
    Record result;
    result.ParseAnswer(textHeader, length);
    const CString message =
        result.IsValid() != 0 ? result.GetCell(0, result.FindColumn("error_info")) : result.GetErrorText();
    if (!message.IsEmpty()) ShowMessage(message, false);
}

void CDlgJbrZiXunInfo::FillColumns(const CInfoServiceRecord& record, LPCTSTR numberColumn, LPCTSTR nameColumn,
                                   LPCTSTR descriptionColumn) {
    // The old items and descriptions go first, so a refused answer leaves an empty tree with the
    // error text beside it.
    m_tree.DeleteAllItems();
    m_descriptions.clear();
    if (record.IsValid() == 0) {
        m_text.SetWindowText(record.GetErrorText());
        return;
    }
    // Columns are looked up by name because the service may send them in an order other than the
    // record's own.
    const int number = record.FindColumn(numberColumn);
    const int name = record.FindColumn(nameColumn);
    const int description = record.FindColumn(descriptionColumn);
    for (int row = 0; row < record.GetRowCount(); ++row) {
        const int column = std::atoi(record.GetCell(row, number));
        const HTREEITEM item = m_tree.InsertItem(record.GetCell(row, name));
        m_tree.SetItemData(item, static_cast<DWORD_PTR>(column));
        // If two rows carry the same number, both get a tree item but share the description of the
        // later row.
        m_descriptions[column] = record.GetCell(row, description);
    }
    // Done last, so that it removes the notice set by Refresh and anything a selection change
    // wrote while the tree was refilled.
    m_text.SetWindowText("");
}
