#pragma once
// "用户等级申请向导" (dialog 10271): the wizard in which a user of the
// consulting service applies for a higher service grade. Three pages in
// the list area: the services of each grade (0), the application mode
// and grade with the fee or commission table (1) and the confirmation
// with the service agreement (2), which sends the application (20030).
// It asks the service for the grades and fees (20012), the services of
// the grades (20037) and the user (20056: application modes, grade and
// the grades open to him, kept in the user's rights) and fills its tables
// and boxes from the answers; until the first two are in it waits on its
// first page. The page frames
// hand it the service's answers while it shows (OpenWindow).

#include <cstdint>
#include <map>
#include <vector>

#include "info/InfoEntryMap.h"
#include "info/service/CServiceRecordOf.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CListCtrl.h"
#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

class PacketReader;
struct NMHDR;

class CZiXunUserGrade : public CZelBaseDialog {
    DECLARE_DYNCREATE(CZiXunUserGrade)

public:
    static constexpr UINT IDD = 10271;
    enum {
        IDC_FEE_LIST = 10396,
        IDC_NEXT = 10397,
        IDC_PREVIOUS = 10398,
        IDC_GRADE = 10399,
        IDC_COMMISSION_LIST = 10400,
        IDC_SERVICE_LIST = 10401,
        IDC_MODE = 10402,
        IDC_PAY_PERIOD = 10403,
        IDC_LIST_TITLE = 10404,
        IDC_MODE_LABEL = 10405,
        IDC_GRADE_LABEL = 10406,
        IDC_USER = 10407,
        IDC_GRADE_NOW = 10408,
        IDC_GRADE_HIGHEST = 10409,
        IDC_UPDATE = 10410,
        IDC_ASK_AGAIN = 10411,
        IDC_AUTO_PROMPT = 10412,
        IDC_USER_NAME = 10413,
        IDC_TEXT = 10414,
    };
    // Steps of the wizard.
    static constexpr int kStepStart = -1;
    static constexpr int kStepServices = 0;
    static constexpr int kStepChoice = 1;
    static constexpr int kStepConfirm = 2;
    // Application modes (item data of the mode box).
    static constexpr int kModeDailyAssets = 1;
    static constexpr int kModeMember = 2;
    // The private message (wParam a code, lParam a MessageRecord).
    static constexpr UINT kGradeMessage = 0x7E8;
    enum : WPARAM {
        kCodeCloseWithMessage = 1,
        kCodeAgreement = 2,
        kCodeCloseWithQuestion = 3,
        kCodeShowServices = 4,
        kCodeSendIndex = 5,
    };
    // Exchange flags: asked, and answered.
    static constexpr int kExchangeAsked = 1;
    static constexpr int kExchangeDone = 2;
    // VORMTEK code of the user's index value (a double at offset 8).
    static constexpr std::uint32_t kIndexValueCode = 54;
    static constexpr char kPromptSection[] = "GradeAutoUpdatePrompt";
    static constexpr char kPromptKey[] = "AutoUpdatePrompt";

    struct MessageRecord {
        HWND owner;
        CString text;
        CString title;
        UINT style = 0;
    };

    explicit CZiXunUserGrade(CWnd* parent = nullptr);
    ~CZiXunUserGrade() override;

    // The modal run; no manager and 0 send through the active page frame.
    INT_PTR SetCommManager(void* manager, int value);
    // The wizard that shows, for the page frames' answers; none while none.
    static HWND OpenWindow();

    int Step() const { return m_nStep; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Button 1 is hidden; Enter does nothing.
    void OnOK() override {}
    // "退出", Esc and the close box ask first.
    void OnCancel() override;

    void OnNext();
    void OnPrevious();
    void OnUpdate();
    void OnAskAgain();
    void OnAutoPrompt();
    void OnModeChanged();
    void OnGradeChanged();
    void OnFeeListClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnFeeListChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCommissionListClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCommissionListChanged(NMHDR* pNMHDR, LRESULT* pResult);
    // A service answer to this dialog's request.
    int OnAnswer(const PacketReader& answer);
    LRESULT OnGradeMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnVormtek(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The user's number, name, grades and application modes as the
    // rights hold them.
    void ShowUser();
    // 1 done, 0 the step cannot be taken.
    int RunStep();
    void ShowWaitingPage();
    void ShowServicesPage();
    void ShowChoicePage();
    int Confirm();
    // The confirmation's prompt for the chosen grade; empty when the
    // choice is incomplete.
    CString ChoicePrompt();
    void SendApplication(int gradeNumber, const CString& gradeName);
    void HidePageControls();
    void ShowControl(int id, bool show);
    void SetNextButton(LPCTSTR text, bool enabled);

    void SendRankQuery();
    void SendIndexUpdate(double value);
    void SendServiceText(const CString& text, SHORT function);
    // Posts the private message with the dialog's record, its text first
    // replaced when one is given.
    void PostGradeMessage(WPARAM code, const CString* text = nullptr);
    void ShowAgreementRequest(const MessageRecord& record);

    void TakeAnswer(const BYTE* data, std::size_t length);
    void TakeRankList();
    void TakeRankServices();
    // The user's modes, grade and grade list into the user's rights.
    void TakeUserInfo();
    void FillGradeLists();
    void FillServiceList();
    // A row of a grade list chosen: the grade box follows; a fee column
    // also chooses the pay period.
    void FollowListRow(int row, int column);
    void SelectListRow(CListCtrl& list, int row);
    // Selects the grade named first in the user's grade list.
    void SelectHighestGrade();
    CString FeeOf(const CString& grade, int payPeriod) const;

    CListCtrl m_serviceList;
    CListCtrl m_feeList;
    CListCtrl m_commissionList;
    CComboBox m_modeBox;
    CComboBox m_gradeBox;
    CComboBox m_payPeriodBox;

    CString m_userNumber;
    int m_nDepartment = 0;
    int m_nCurrentGrade = 0;
    CRankListRecord m_rankList;
    CRankServiceRecord m_rankServices;
    CGradeApplicationRecord m_application;
    CUserInfoRecord m_userInfo;
    CString m_caption;
    // Per grade: its name, then the fee of each pay period.
    std::vector<std::vector<CString>> m_gradeTable;
    // Per grade: its name, its asset range and its commission.
    std::vector<std::vector<CString>> m_commissionTable;
    // Grade number -> name, agreement in extraText.
    InfoEntryMap m_grades;
    // Service number -> name, description in extraText, shown by order.
    InfoEntryMap m_services;
    // Grade name -> the columns it may browse, one a line.
    std::map<CString, CString> m_gradeServices;
    int m_nStep = kStepServices;
    int m_nMode = 0;
    int m_nGradeIndex = 0;
    int m_nPayPeriod = 0;
    int m_nApplicationExchange = 0;
    int m_nIndexExchange = 0;
    MessageRecord m_message;
};
