/*
 * Leads the user through applying for an information service grade, as a modal wizard whose pages
 * RunStep draws by m_nStep. On opening it sends its queries with its window handle as the key;
 * OnAnswer keeps the answers with that key, and TakeAnswer hands them to records by function
 * number. Once the rank list and the rank services are both valid, a posted message moves the
 * wizard from the waiting page to the services page. From there OnNext and OnPrevious change
 * pages, and Confirm collects the choice, has the agreement accepted and sends the application.
 */
#include "info/service/CZiXunUserGrade.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "comm/CUserRights.h"
#include "comm/CommAnswerEntries.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/TextPacket.h"
#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/IniFile.h"
#include "formula/FormulaText.h"
#include "frame/DialogKindApi.h"
#include "info/service/InfoServiceSendApi.h"
#include "info/service/ServiceActionText.h"
#include "info/service/ServiceRequestApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "shell/CBizContnrLib.h"
#include "shell/CDlgAgreement.h"
#include "widgets/WindowCentringApi.h"

namespace {

constexpr char kAgreementTitle[] = "资讯等级申请协议";
constexpr UINT kGradeMessageStyle = MB_ICONINFORMATION;
constexpr char kWrongPrefixText[] = "Worning!!!!";
constexpr std::size_t kGradeFunctionOffset = offsetof(TextPacketHeader, function);
constexpr std::size_t kIndexValueOffset = 8;  // in the message record, not a packet
// LocateTextAnswer's code of a "2003" length that disagrees.
constexpr int kGradeLengthMismatch = -2;
// Sent as the index value on opening and on update; a real value goes out when OnVormtek receives
// one.
constexpr double kNoIndexValue = -1.0;
constexpr char kIntroduction[] =
    "松溪资讯服务由澄岭证券面向全体投资者推出的证券投资资讯分级服务，您可以在允许的范围内申请相应的服务等级，"
    "一旦申请成功后即可浏览相应的资讯信息。\r\n\r\n";
constexpr char kLegend[] = "※:表示不提供此项服务  △:表示只能浏览资讯标题  ●:表示可以查看资讯内容\r\n\r\n";
constexpr char kNoService[] = "※";
constexpr char kTitlesOnly[] = "△";
constexpr char kFullService[] = "●";
// Pay periods by index; 0 is never offered by the box.
constexpr const char* kPayPeriods[] = {"一月", "季度", "半年", "一年"};
// Controls that differ from page to page. HidePageControls hides them all before a page shows its
// own, so one missing here would stay visible on other pages.
constexpr int kPageControls[] = {
    CZiXunUserGrade::IDC_SERVICE_LIST, CZiXunUserGrade::IDC_MODE,         CZiXunUserGrade::IDC_MODE_LABEL,
    CZiXunUserGrade::IDC_GRADE,        CZiXunUserGrade::IDC_GRADE_LABEL,  CZiXunUserGrade::IDC_PAY_PERIOD,
    CZiXunUserGrade::IDC_FEE_LIST,     CZiXunUserGrade::IDC_COMMISSION_LIST};

// The wizard that shows; one at a time, as it runs modally.
CZiXunUserGrade*& ShownGradeWizard() {
    static CZiXunUserGrade* shown = nullptr;
    return shown;
}

CString GradeNumberText(int number) {
    CString text;
    text.Format("%d", number);
    return text;
}

// The text of a box's entry; empty for none.
CString BoxText(const CComboBox& box, int index) {
    CString text;
    if (index >= 0 && index < box.GetCount()) box.GetLBText(index, text);
    return text;
}

CString FirstGradeLine() {
    std::vector<CString> lines;
    TokenizeToArray(GetUserRights().GradeList(), "\r\n", lines);
    return lines.empty() ? CString() : lines[0];
}

void FillGradeListControl(CListCtrl& list, const std::vector<CString>& titles,
                          const std::vector<std::vector<CString>>& rows) {
    // Rows and columns both go, as the service table has one column per grade and its width
    // changes with the answer. Deleting column 0 moves the next one there, until the call fails
    // with none left.
    list.DeleteAllItems();
    while (list.DeleteColumn(0)) {
    }
    for (std::size_t column = 0; column < titles.size(); ++column) {
        list.InsertColumn(static_cast<int>(column), titles[column], LVCFMT_LEFT, column == 0 ? 110 : 90);
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const int item = list.InsertItem(static_cast<int>(row), rows[row].empty() ? "" : rows[row][0]);
        for (std::size_t column = 1; column < rows[row].size(); ++column) {
            list.SetItemText(item, static_cast<int>(column), rows[row][column]);
        }
    }
}

}  // namespace

IMPLEMENT_DYNCREATE(CZiXunUserGrade, CZelBaseDialog)
REGISTER_CLASS_ROLE(CZiXunUserGrade, ClassRole::kUserGrade);
REGISTER_DIALOG_KIND(CZiXunUserGrade, {.id = 30034, .parent = DialogParent::MainWindow});

BEGIN_MESSAGE_MAP(CZiXunUserGrade, CZelBaseDialog)
    ON_CONTROL(BN_CLICKED, IDC_NEXT, &CZiXunUserGrade::OnNext)
    ON_CONTROL(BN_CLICKED, IDC_PREVIOUS, &CZiXunUserGrade::OnPrevious)
    ON_CONTROL(BN_CLICKED, IDC_UPDATE, &CZiXunUserGrade::OnUpdate)
    ON_CONTROL(BN_CLICKED, IDC_ASK_AGAIN, &CZiXunUserGrade::OnAskAgain)
    ON_CONTROL(BN_CLICKED, IDC_AUTO_PROMPT, &CZiXunUserGrade::OnAutoPrompt)
    ON_CONTROL(CBN_SELCHANGE, IDC_MODE, &CZiXunUserGrade::OnModeChanged)
    ON_CONTROL(CBN_SELCHANGE, IDC_GRADE, &CZiXunUserGrade::OnGradeChanged)
    ON_NOTIFY(NM_CLICK, IDC_FEE_LIST, &CZiXunUserGrade::OnFeeListClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_FEE_LIST, &CZiXunUserGrade::OnFeeListChanged)
    ON_NOTIFY(NM_CLICK, IDC_COMMISSION_LIST, &CZiXunUserGrade::OnCommissionListClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_COMMISSION_LIST, &CZiXunUserGrade::OnCommissionListChanged)
    ON_COMM_ANSWER(&CZiXunUserGrade::OnAnswer)
    ON_REGISTERED_MESSAGE(g_msgVormtek, &CZiXunUserGrade::OnVormtek)
    ON_MESSAGE(kGradeMessage, &CZiXunUserGrade::OnGradeMessage)
END_MESSAGE_MAP()

// The business container's window takes the service's answers beside the
// wizard and hands it the user's index value; one window serves every
// wizard opened.
CZiXunUserGrade::CZiXunUserGrade(CWnd* parent) : CZelBaseDialog(IDD, parent) {
    CBizContnrLib& library = GetBizContnrLib();
    // A module that fails to load is passed over and the wizard opens all the same.
    if (!::IsWindow(BizContainerWindow()) && library.Load(kBizContnrModule)) library.CreateBizWindow(HWND());
}

CZiXunUserGrade::~CZiXunUserGrade() {
    if (ShownGradeWizard() == this) ShownGradeWizard() = nullptr;
}

// Runs the wizard modally and returns its result when it closes; neither argument is used.
INT_PTR CZiXunUserGrade::SetCommManager(void*, int) { return DoModal(); }

HWND CZiXunUserGrade::OpenWindow() {
    const CZiXunUserGrade* shown = ShownGradeWizard();
    // The object can outlive its window, so the handle is tested as well.
    return shown != nullptr && ::IsWindow(shown->m_hWnd) ? shown->m_hWnd : HWND();
}

void CZiXunUserGrade::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_ControlEx(pDX, IDC_SERVICE_LIST, m_serviceList);
    DDX_ControlEx(pDX, IDC_FEE_LIST, m_feeList);
    DDX_ControlEx(pDX, IDC_COMMISSION_LIST, m_commissionList);
    DDX_ControlEx(pDX, IDC_MODE, m_modeBox);
    DDX_ControlEx(pDX, IDC_GRADE, m_gradeBox);
    DDX_ControlEx(pDX, IDC_PAY_PERIOD, m_payPeriodBox);
}

BOOL CZiXunUserGrade::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    ShownGradeWizard() = this;
    // Starts at 1, so box entry 0 is period 1 (季度); ChoicePrompt adds the one back.
    for (int period = 1; period < static_cast<int>(std::size(kPayPeriods)); ++period) {
        m_payPeriodBox.AddString(kPayPeriods[period]);
    }
    m_payPeriodBox.SetCurSel(0);
    ShowUser();
    for (CListCtrl* list : {&m_serviceList, &m_feeList, &m_commissionList}) {
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    }
    int noPrompt = 0;
    IniReadIntEx(kPromptSection, kPromptKey, noPrompt, GetApplicationIniName());
    // The setting holds the opposite of the box: 0 ticks it, another value clears it.
    CheckDlgButton(IDC_AUTO_PROMPT, noPrompt == 0 ? BST_CHECKED : BST_UNCHECKED);

    m_nStep = kStepStart;
    RunStep();
    // Posted, so it is handled when the message loop runs, after the rank queries below have gone
    // out.
    PostGradeMessage(kCodeSendIndex);
    SendRankQuery();
    CenterWindowOnScreen(this);
    GetWindowText(m_caption);
    return TRUE;
}

void CZiXunUserGrade::ShowUser() {
    const CUserRights& rights = GetUserRights();
    m_modeBox.ResetContent();
    const auto addMode = [this](LPCTSTR name, int mode) {
        const int index = m_modeBox.AddString(name);
        // The item data carries the mode, so an entry's position does not matter: with member mode
        // alone allowed, entry 0 is kModeMember. The last mode added ends up selected.
        m_modeBox.SetItemData(index, static_cast<DWORD_PTR>(mode));
        m_modeBox.SetCurSel(index);
    };
    if (rights.AllowsDailyAssetsMode()) addMode("日均资产（万元）", kModeDailyAssets);
    if (rights.AllowsMemberMode()) addMode("会员模式（元）", kModeMember);
    m_nDepartment = rights.DepartmentNumber();
    m_nCurrentGrade = std::atoi(rights.GradeText());
    m_userNumber = rights.UserNumber();
    SetDlgItemText(IDC_USER, "用户：" + m_userNumber);
    SetDlgItemText(IDC_USER_NAME, "名称：" + rights.UserName());
    SetDlgItemText(IDC_GRADE_NOW, "您目前等级：" + rights.GradeName());
    SetDlgItemText(IDC_GRADE_HIGHEST, "您可申请最高等级：" + FirstGradeLine());
}

// Steps.

int CZiXunUserGrade::RunStep() {
    // A step out of range starts over, and the start page gives way to the services page as soon
    // as the service list has rows.
    if (m_nStep < kStepStart || m_nStep > kStepConfirm) m_nStep = kStepStart;
    switch (m_nStep) {
        case kStepStart:
            if (m_serviceList.GetItemCount() == 0) {
                ShowWaitingPage();
                return 1;
            }
            m_nStep = kStepServices;
            [[fallthrough]];
        case kStepServices: ShowServicesPage(); return 1;
        case kStepChoice: ShowChoicePage(); return 1;
        // Confirm is the one step that can give 0, which makes OnNext step back.
        default: return Confirm();
    }
}

void CZiXunUserGrade::HidePageControls() {
    for (const int id : kPageControls) ShowControl(id, false);
}

void CZiXunUserGrade::ShowControl(int id, bool show) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CZiXunUserGrade::SetNextButton(LPCTSTR text, bool enabled) {
    SetDlgItemText(IDC_NEXT, text);
    GetDlgItem(IDC_NEXT)->EnableWindow(enabled);
}

void CZiXunUserGrade::ShowWaitingPage() {
    HidePageControls();
    ShowControl(IDC_SERVICE_LIST, true);
    SetDlgItemText(IDC_LIST_TITLE, "正在下载...等级对应服务明细表");
    SetNextButton("下一步", false);
    GetDlgItem(IDC_PREVIOUS)->EnableWindow(FALSE);
    SetDlgItemText(IDC_TEXT, "正在下载相应数据.请耐心等待.....");
}

void CZiXunUserGrade::ShowServicesPage() {
    HidePageControls();
    ShowControl(IDC_SERVICE_LIST, true);
    SetDlgItemText(IDC_LIST_TITLE, "等级对应服务明细表");
    SetNextButton("下一步", true);
    GetDlgItem(IDC_PREVIOUS)->EnableWindow(FALSE);
    CString text = CString(kIntroduction) + kLegend;
    // Orders run from 0 in the sequence the services first came in the answer; TakeRankServices
    // assigns them.
    for (LONG order = 0; order < static_cast<LONG>(m_services.GetCount()); ++order) {
        LONG key = 0;
        InfoListEntry entry;
        if (!FindKeyByOrder(order, key, m_services) || !m_services.Lookup(key, entry)) continue;
        text += entry.name + ":\r\n\t" + entry.extraText + "\r\n\r\n";
    }
    SetDlgItemText(IDC_TEXT, text);
}

void CZiXunUserGrade::ShowChoicePage() {
    if (m_modeBox.GetCurSel() < 0) m_modeBox.SetCurSel(0);
    HidePageControls();
    for (const int id : {IDC_MODE, IDC_MODE_LABEL, IDC_GRADE, IDC_GRADE_LABEL}) ShowControl(id, true);
    // An empty mode box leaves no selection even after the call above. The mode is then 0, neither
    // list shows, and ChoicePrompt later gives an empty text.
    const int selected = m_modeBox.GetCurSel();
    m_nMode = selected < 0 ? 0 : static_cast<int>(m_modeBox.GetItemData(selected));
    if (m_nMode == kModeDailyAssets) {
        ShowControl(IDC_COMMISSION_LIST, true);
        SetDlgItemText(IDC_LIST_TITLE, "等级对应佣金明细表");
    } else if (m_nMode == kModeMember) {
        ShowControl(IDC_PAY_PERIOD, true);
        ShowControl(IDC_FEE_LIST, true);
        SetDlgItemText(IDC_LIST_TITLE, "等级对应费用明细表");
    }
    SetNextButton("申请", true);
    GetDlgItem(IDC_PREVIOUS)->EnableWindow(TRUE);
    GetDlgItem(IDC_MODE)->SetFocus();
}

int CZiXunUserGrade::Confirm() {
    // Both buttons stay disabled after an application is sent. On the other ways out the choice
    // page is drawn again, which enables them.
    GetDlgItem(IDC_NEXT)->EnableWindow(FALSE);
    GetDlgItem(IDC_PREVIOUS)->EnableWindow(FALSE);
    const CString prompt = ChoicePrompt();
    if (prompt.IsEmpty()) return 0;
    CString running;
    GetDlgItemText(IDC_TEXT, running);
    SetDlgItemText(IDC_TEXT, running + "\r\n" + prompt);
    // No formatting is done on this text, so it holds both percent signs and Replace looks for
    // them literally.
    CString question = "您选择的申请方式是：%%s";
    question.Replace("%%s", BoxText(m_modeBox, m_modeBox.GetCurSel()));
    question += "\r\n" + prompt;
    if (::MessageBox(m_hWnd, question, m_caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return 0;
    // ChoicePrompt has stored the selection plus one and refused anything below 1, so minus one is
    // a real entry.
    const int gradeNumber = static_cast<int>(m_gradeBox.GetItemData(m_nGradeIndex - 1));
    InfoListEntry entry;
    if (!m_grades.Lookup(gradeNumber, entry)) return 0;
    const CString gradeName = BoxText(m_gradeBox, m_nGradeIndex - 1);
    CString agreement = entry.extraText + "\r\n\r\n";
    // Grades are matched by name here. One without services gets the agreement text alone.
    if (const auto services = m_gradeServices.find(gradeName); services != m_gradeServices.end()) {
        agreement += "您可浏览的栏目列表为：\r\n" + services->second;
    }
    CDlgAgreement dialog(this);
    if (dialog.ShowAgreement(kAgreementTitle, agreement) == IDOK) {
        SendApplication(gradeNumber, gradeName);
        return 1;
    }
    // Declining returns to the choice page with a result of 1, so OnNext does not lower the step a
    // second time.
    m_nStep = kStepChoice;
    return RunStep();
}

CString CZiXunUserGrade::ChoicePrompt() {
    // No selection is -1 and becomes 0, which reads as none; entry 0 becomes 1. The value stays in
    // the member for Confirm and ShowAgreementRequest.
    m_nGradeIndex = m_gradeBox.GetCurSel() + 1;
    const CString grade = BoxText(m_gradeBox, m_nGradeIndex - 1);
    CString prompt;
    if (m_nMode == kModeMember) {
        m_nPayPeriod = m_payPeriodBox.GetCurSel() + 1;
        // With four periods in the table, 1 to 3 pass; an empty text tells Confirm that the choice
        // is incomplete.
        if (m_nGradeIndex < 1 || m_nPayPeriod < 1 || m_nPayPeriod >= static_cast<int>(std::size(kPayPeriods))) {
            return CString();
        }
        prompt = "您选择的申请等级是：%%s1，缴费时间是%%s2，缴费金额为：%%s3";
        prompt.Replace("%%s1", grade);
        prompt.Replace("%%s2", kPayPeriods[m_nPayPeriod]);
        prompt.Replace("%%s3", FeeOf(grade, m_nPayPeriod));
    } else if (m_nMode == kModeDailyAssets) {
        // No pay period applies to this mode; SendApplication turns the 0 into '1'.
        m_nPayPeriod = 0;
        if (m_nGradeIndex < 1) return CString();
        prompt = "您选择的申请等级是：%%s1";
        prompt.Replace("%%s1", grade);
    }
    return prompt;
}

CString CZiXunUserGrade::FeeOf(const CString& grade, int payPeriod) const {
    for (const std::vector<CString>& row : m_gradeTable) {
        if (!row.empty() && row[0].CompareNoCase(grade) == 0) {
            // A row is the grade name followed by its three fees, so the period is the column:
            // period 2 gives the half-year fee.
            return payPeriod > 0 && payPeriod < static_cast<int>(row.size()) ? row[payPeriod] : CString();
        }
    }
    return CString();
}

void CZiXunUserGrade::SendApplication(int gradeNumber, const CString& gradeName) {
    const CString fee = m_nMode == kModeMember ? FeeOf(gradeName, m_nPayPeriod) : CString();
    // The period and mode travel as digits: period 1 becomes '2', 3 becomes '4', and the 0 of
    // daily assets '1'. A mode above 9 would no longer be a digit.
    SendServiceText(BuildGradeApplication(m_nDepartment, m_userNumber, static_cast<char>('1' + m_nPayPeriod), fee, '3',
                                          GradeNumberText(m_nCurrentGrade), GradeNumberText(gradeNumber), '2',
                                          static_cast<char>('0' + m_nMode), 1),
                    m_application.GetFunctionNo());
}

// Buttons, boxes and lists.

void CZiXunUserGrade::OnNext() {
    // The step is raised before RunStep draws it. When Confirm gives 0 the raise is undone and the
    // choice page drawn again.
    ++m_nStep;
    if (RunStep() == 0) {
        --m_nStep;
        RunStep();
    }
    // Resets the grade box after each Next, also after a confirmation the user declined.
    SelectHighestGrade();
}

void CZiXunUserGrade::OnPrevious() {
    --m_nStep;
    RunStep();
}

void CZiXunUserGrade::OnUpdate() {
    PostGradeMessage(kCodeSendIndex);
    SendRankQuery();
}

void CZiXunUserGrade::OnAskAgain() { SendRankQuery(); }

void CZiXunUserGrade::OnAutoPrompt() {
    const bool checked = IsDlgButtonChecked(IDC_AUTO_PROMPT) == BST_CHECKED;
    IniWriteInt(kPromptSection, kPromptKey, checked ? 0 : 1, GetApplicationIniName());
}

// Asks first, with No as the default. EndDialog in OnGradeMessage does not pass through here and
// closes without the question.
void CZiXunUserGrade::OnCancel() {
    if (::MessageBox(m_hWnd, "您确定退出申请？", m_caption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES) {
        CZelBaseDialog::OnCancel();
    }
}

void CZiXunUserGrade::OnModeChanged() {
    if (m_nStep == kStepChoice) RunStep();
}

void CZiXunUserGrade::OnGradeChanged() {
    // With five grades, entry 0 selects row 4 and entry 4 selects row 0.
    const int selected = m_gradeBox.GetCurSel();
    if (selected < 0) return;
    // Box entries run from the highest grade down, list rows from the lowest up.
    for (CListCtrl* list : {&m_commissionList, &m_feeList}) SelectListRow(*list, list->GetItemCount() - selected - 1);
}

void CZiXunUserGrade::SelectListRow(CListCtrl& list, int row) {
    if (row < 0 || row >= list.GetItemCount()) return;
    // The change comes back through LVN_ITEMCHANGED and FollowListRow, which sets the same box
    // entry; setting a box's selection sends no notification, so it ends there.
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(row, FALSE);
}

void CZiXunUserGrade::FollowListRow(int row, int column) {
    // The reverse of OnGradeChanged: with five grades, row 1 gives entry 3. Columns 1 to 3 of the
    // fee list are the pay periods, so column 2 picks box entry 1; column 0 leaves the period
    // alone.
    const int entry = static_cast<int>(m_grades.GetCount()) - row - 1;
    if (row >= 0 && entry >= 0 && entry < m_gradeBox.GetCount()) m_gradeBox.SetCurSel(entry);
    if (column > 0 && column <= m_payPeriodBox.GetCount()) m_payPeriodBox.SetCurSel(column - 1);
}

void CZiXunUserGrade::OnFeeListClick(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    FollowListRow(click->iItem, click->iSubItem);
    *pResult = 0;
}

void CZiXunUserGrade::OnFeeListChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Sent for rows losing their selection too, so the new state is tested. It also catches moves
    // by keyboard, with no column to follow.
    if ((change->uNewState & LVIS_SELECTED) != 0) FollowListRow(change->iItem, 0);
    *pResult = 0;
}

void CZiXunUserGrade::OnCommissionListClick(NMHDR* pNMHDR, LRESULT* pResult) {
    // These columns are not pay periods, so the clicked one is not passed on.
    FollowListRow(reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR)->iItem, 0);
    *pResult = 0;
}

void CZiXunUserGrade::OnCommissionListChanged(NMHDR* pNMHDR, LRESULT* pResult) { OnFeeListChanged(pNMHDR, pResult); }

// Leaves the box as it is when the grade is not in it.
void CZiXunUserGrade::SelectHighestGrade() {
    const CString first = FirstGradeLine();
    for (int entry = 0; entry < m_gradeBox.GetCount(); ++entry) {
        if (BoxText(m_gradeBox, entry).CompareNoCase(first) == 0) {
            m_gradeBox.SetCurSel(entry);
            return;
        }
    }
}

// Requests and messages.

void CZiXunUserGrade::SendServiceText(const CString& text, SHORT function) {
    // The window handle goes along as the key by which OnAnswer recognises the answer.
    const std::string packet = BuildTaggedTextPacket(text.str(), function, m_hWnd.value);
    SendInfoServiceText(packet, m_hWnd.value);
}

void CZiXunUserGrade::SendRankQuery() {
    // The three answers may come in any order; TakeAnswer tells them apart by function number.
    SendServiceText(BuildRankQuery(m_nDepartment, 0, '0', 3, CString(), 0), m_rankList.GetFunctionNo());
    SendServiceText(BuildTitleQuery(m_nDepartment, 0, 0, 0, CString(), 0), m_rankServices.GetFunctionNo());
    SendServiceText(BuildUserQuery(m_userNumber), m_userInfo.GetFunctionNo());
}

void CZiXunUserGrade::SendIndexUpdate(double value) {
    // Marks the exchange open; TakeAnswer closes it when both rank tables are valid.
    m_nIndexExchange = kExchangeAsked;
    SendServiceText(BuildUserIndexUpdate(m_nDepartment, m_userNumber, static_cast<float>(value)),
                    kUserIndexFunction.number);
}

void CZiXunUserGrade::PostGradeMessage(WPARAM code, const CString* text) {
    // The posted message is handled after the caller's text has gone, so it points to a copy in
    // the member. There is one such copy: a second text posted before the first is handled
    // replaces it.
    if (text != nullptr) m_message = {m_hWnd, *text, kAgreementTitle, kGradeMessageStyle};
    PostMessage(kGradeMessage, code, reinterpret_cast<LPARAM>(&m_message));
}

LRESULT CZiXunUserGrade::OnGradeMessage(WPARAM wParam, LPARAM lParam) {
    const auto* record = reinterpret_cast<const MessageRecord*>(lParam);
    switch (wParam) {
        case kCodeCloseWithMessage:
        case kCodeCloseWithQuestion:
            // The two codes differ in the icon alone; both end the wizard as cancelled.
            if (record != nullptr) {
                ::MessageBox(m_hWnd, record->text, record->title,
                             wParam == kCodeCloseWithMessage ? kGradeMessageStyle : MB_ICONQUESTION);
            }
            EndDialog(IDCANCEL);
            break;
        case kCodeAgreement:
            if (record != nullptr) ShowAgreementRequest(*record);
            break;
        case kCodeShowServices:
            if (m_nApplicationExchange == kExchangeDone && m_nIndexExchange == kExchangeDone) {
                m_nStep = kStepServices;
                RunStep();
            }
            break;
        case kCodeSendIndex: SendIndexUpdate(kNoIndexValue); break;
        default: break;
    }
    return 0;
}

void CZiXunUserGrade::ShowAgreementRequest(const MessageRecord& record) {
    if (record.text.IsEmpty()) return;
    CDlgAgreement dialog(CWnd::FromHandle(record.owner));
    if (dialog.ShowAgreement(record.title, record.text) != IDOK) return;
    // Uses the choice stored by the last ChoicePrompt, not the box's present selection; without
    // one the grade is 0.
    const int entry = m_nGradeIndex - 1;
    const int grade = entry >= 0 && entry < m_gradeBox.GetCount() ? static_cast<int>(m_gradeBox.GetItemData(entry)) : 0;
    CString action;
    action.Format("Action=doagreement\r\nMobilecode=%s\r\nrank_no=%d\r\n", m_userNumber.GetString(), grade);
    SendActionText(action.str(), m_hWnd.value);
}

LRESULT CZiXunUserGrade::OnVormtek(WPARAM, LPARAM lParam) {
    const auto* record = reinterpret_cast<const BYTE*>(lParam);
    if (record == nullptr) return 0;
    std::uint32_t code = 0;
    // The record comes as raw bytes, so code and value are copied out; this needs no particular
    // alignment. Records with another code are ignored.
    std::memcpy(&code, record, sizeof code);
    if (code != kIndexValueCode) return 0;
    double value = 0;
    std::memcpy(&value, record + kIndexValueOffset, sizeof value);
    SendIndexUpdate(value);
    return 0;
}

// Answers.

int CZiXunUserGrade::OnAnswer(const PacketReader& answer) {
    if (answer.Type() != kPacketInfoService || answer.Key() != m_hWnd.value) return 0;
    const PacketReader body = answer.Slice(kRequestHeaderSize, answer.Length() - kRequestHeaderSize);
    TakeAnswer(body.Data(), body.Length());
    return 0;
}

void CZiXunUserGrade::TakeAnswer(const BYTE* data, std::size_t length) {
    CString error;
    const TextAnswerPlace place = LocateTextAnswer(data, length, error);
    // A length that disagrees closes the whole wizard with a message; other failures drop just
    // this answer and leave the wizard open.
    if (place.code == kGradeLengthMismatch) {
        const CString text = kWrongPrefixText;
        PostGradeMessage(kCodeCloseWithMessage, &text);
        return;
    }
    if (place.code != 0) return;
    // Bytes from the text header to the end: with 200 bytes and the header at 12, 188 remain.
    const std::size_t available = length - static_cast<std::size_t>(place.textHeader - data);
    SHORT function = 0;
    std::memcpy(&function, place.textHeader + kGradeFunctionOffset, sizeof function);
    if (function == m_rankList.GetFunctionNo()) {
        // The result is not tested: an answer that is not valid has a row count of -1, so
        // TakeRankList clears its tables and adds nothing.
        m_rankList.ParseAnswer(place.textHeader, available);
        TakeRankList();
    } else if (function == m_rankServices.GetFunctionNo()) {
        m_rankServices.ParseAnswer(place.textHeader, available);
        TakeRankServices();
    } else if (function == m_userInfo.GetFunctionNo()) {
        m_userInfo.ParseAnswer(place.textHeader, available);
        TakeUserInfo();
        // User data has no part in showing the services page, so the test below is skipped.
        return;
    } else {
        return;
    }
    // Holds whichever table came last. A later update passes here again and brings the wizard back
    // to the services page.
    if (m_rankList.IsValid() != 0 && m_rankServices.IsValid() != 0) {
        m_nApplicationExchange = kExchangeDone;
        m_nIndexExchange = kExchangeDone;
        PostGradeMessage(kCodeShowServices);
    }
}

void CZiXunUserGrade::TakeRankList() {
    m_grades.RemoveAll();
    m_gradeTable.clear();
    m_commissionTable.clear();
    const CRankListRecord& list = m_rankList;
    const int number = list.FindColumn("l_rank_no");
    const int name = list.FindColumn("vc_rank_name");
    const int agreement = list.FindColumn("vc_agreement");
    const int low = list.FindColumn("en_index_min");
    const int high = list.FindColumn("en_index_max");
    const int commission = list.FindColumn("en_commision");
    for (int row = 0; row < list.GetRowCount(); ++row) {
        const LONG grade = std::atoi(list.GetCell(row, number));
        InfoListEntry entry;
        // A repeated grade number keeps its first row. This also keeps the lists as long as
        // m_grades, which FollowListRow needs to turn a row into a box entry.
        if (m_grades.Lookup(grade, entry)) continue;
        const CString gradeName = list.GetCell(row, name);
        // The count before the insert is the order number: 0 for the first grade, 1 for the
        // second.
        m_grades.SetAt(grade, InfoListEntry{static_cast<LONG>(m_grades.GetCount()), gradeName, 0,
                                            list.GetCell(row, agreement)});
        // The fees go in the order of kPayPeriods from index 1, since FeeOf uses the period as the
        // column.
        std::vector<CString> fees{gradeName};
        for (const char* fee : {"en_rank_fee1", "en_rank_fee2", "en_rank_fee3"}) {
            fees.push_back(list.GetCell(row, list.FindColumn(fee)));
        }
        m_gradeTable.push_back(std::move(fees));
        m_commissionTable.push_back(
            {gradeName, list.GetCell(row, low) + "-" + list.GetCell(row, high), list.GetCell(row, commission)});
    }
    FillGradeLists();
}

void CZiXunUserGrade::TakeUserInfo() {
    // An answer without rows leaves the user's rights as they were.
    if (m_userInfo.IsValid() == 0) return;
    // The program's rights are changed in place; ShowUser, which reads them, comes after all the
    // changes.
    CUserRights& rights = GetUserRights();
    const auto cell = [this](LPCTSTR column) { return m_userInfo.GetCell(0, m_userInfo.FindColumn(column)); };
    rights.value5 = std::atoi(cell("l_zb_appliction"));
    rights.value6 = std::atoi(cell("l_vip_appliction"));
    rights.text1 = cell("vc_rank_no");
    // A login that named no user learns the service's number and name here.
    if (rights.UserNumber().IsEmpty()) rights.text2 = cell("vc_user_no");
    if (rights.UserName().IsEmpty()) rights.SetUserName(cell("vc_user_name"));
    // The grades open to the user, highest first, come separated by "|".
    CString grades = cell("vc_applicate_rank");
    // "A|B" becomes two lines, the form FirstGradeLine splits.
    grades.Replace("|", "\r\n");
    rights.text6 = grades;
    InfoListEntry grade;
    // Finds the name when the rank list has already been taken; otherwise text4 keeps its value.
    if (m_grades.Lookup(std::atoi(rights.text1), grade)) rights.text4 = grade.name;
    ShowUser();
    SelectHighestGrade();
}

void CZiXunUserGrade::FillGradeLists() {
    m_gradeBox.ResetContent();
    FillComboFromMap(m_grades, &m_gradeBox, -1, 0);
    FillGradeListControl(m_feeList, {"等级", "季度", "半年", "一年"}, m_gradeTable);
    FillGradeListControl(m_commissionList, {"等级", "日均资产（万元）", "佣金"}, m_commissionTable);
}

void CZiXunUserGrade::TakeRankServices() {
    m_services.RemoveAll();
    m_gradeServices.clear();
    const CRankServiceRecord& table = m_rankServices;
    const int gradeColumn = table.FindColumn("vc_rank_name");
    const int numberColumn = table.FindColumn("l_service_no");
    const int titleColumn = table.FindColumn("l_title");
    const int nameColumn = table.FindColumn("vc_service_name");
    const int contentColumn = table.FindColumn("vc_service_content");
    std::vector<CString> grades;
    // (grade, service) -> what the grade shows of it.
    std::map<std::pair<CString, LONG>, const char*> marks;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const CString grade = table.GetCell(row, gradeColumn);
        const LONG service = std::atoi(table.GetCell(row, numberColumn));
        const CString name = table.GetCell(row, nameColumn);
        InfoListEntry entry;
        // Name and content come from the first row of a service; its order number is the count so
        // far.
        if (!m_services.Lookup(service, entry)) {
            m_services.SetAt(service, InfoListEntry{static_cast<LONG>(m_services.GetCount()), name, 0,
                                                    table.GetCell(row, contentColumn)});
        }
        // Must come before the next line, whose [] creates the entry; the other way round no grade
        // would be listed.
        if (m_gradeServices.find(grade) == m_gradeServices.end()) grades.push_back(grade);
        m_gradeServices[grade] += name + "\r\n";
        // A nonzero l_title limits the grade to titles; 0 or an empty cell gives full access.
        marks[{grade, service}] = std::atoi(table.GetCell(row, titleColumn)) != 0 ? kTitlesOnly : kFullService;
    }
    std::vector<CString> titles{"服务项目"};
    titles.insert(titles.end(), grades.begin(), grades.end());
    std::vector<std::vector<CString>> rows;
    // One list row per service: if grade A has service 1 with l_title 1, and B has services 1 and
    // 2 with 0, the rows read △ ● and ※ ●.
    for (LONG order = 0; order < static_cast<LONG>(m_services.GetCount()); ++order) {
        LONG service = 0;
        InfoListEntry entry;
        if (!FindKeyByOrder(order, service, m_services) || !m_services.Lookup(service, entry)) continue;
        std::vector<CString> row{entry.name};
        for (const CString& grade : grades) {
            const auto mark = marks.find({grade, service});
            row.push_back(mark != marks.end() ? mark->second : kNoService);
        }
        rows.push_back(std::move(row));
    }
    // Rows in this list are what lets RunStep leave the waiting page.
    FillGradeListControl(m_serviceList, titles, rows);
}
