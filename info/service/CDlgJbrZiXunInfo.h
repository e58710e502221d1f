#pragma once
// "资讯信息" (dialog 10290): the consulting partner's information columns.
// One window with three pages: the column descriptions, the reservation
// of a column ("预约功能申请", with a telephone and an e-mail address) and
// an opinion on a column ("栏目意见反馈", with a fixed telephone, a mobile
// number and an e-mail address). It asks the service for the user's
// columns (the reservation page: the columns open to reservation) over
// channel 1 and fills its tree from the answer; reservations and opinions
// go the same way. Opened modally on the reservation page by command 30067
// and by the information browser's reservation links. While it lives it
// hears every answer of the page frames as a push receiver.

#include <map>
#include <string_view>

#include "frame/NamedDialogApi.h"
#include "info/service/CServiceRecordOf.h"
#include "platform/afx/CButton.h"
#include "platform/afx/CStatic.h"
#include "platform/afx/CTreeCtrl.h"
#include "platform/base/CString.h"
#include "widgets/CText.h"
#include "widgets/CZelBaseDialog.h"

class PacketReader;
struct NMHDR;

class CDlgJbrZiXunInfo : public CZelBaseDialog, public NamedDialogMode {
    DECLARE_DYNCREATE(CDlgJbrZiXunInfo)

public:
    static constexpr UINT IDD = 10290;
    enum {
        IDC_COLUMN_TREE = 10305,
        IDC_GROUP = 10436,
        IDC_TEXT = 10437,
        IDC_PHONE = 10438,
        IDC_NAME = 10439,
        IDC_MAIL = 10440,
        IDC_PHONE_LABEL = 10441,
        IDC_NAME_LABEL = 10442,
        IDC_MAIL_LABEL = 10443,
        IDC_HELP_BOX = 10444,
        IDC_REFRESH = 10445,
        IDC_CONTACT_LABEL = 10446,
    };
    static constexpr int kDescriptionPage = 1;
    static constexpr int kReservationPage = 2;
    static constexpr int kFeedbackPage = 3;
    // Private message of a pending message box (wParam 1).
    static constexpr UINT kShowMessageMessage = 0x7E9;
    static constexpr char kHelpSection[] = "JBR_ZXINFO_HELP";

    explicit CDlgJbrZiXunInfo(CWnd* parent = nullptr);
    ~CDlgJbrZiXunInfo() override;

    // The page, set before the dialog runs.
    void SetDialogMode(int page) override { m_page = page; }
    int GetPage() const { return m_page; }

    // Asks the service for the page's columns on channel 1, or shows that
    // there is no connection.
    void Refresh();
    // Sends a tagged text packet as a 0x0C0A request keyed with the dialog
    // on channel 1, when connected; then pauses.
    void SendServiceRequest(std::string_view packet);
    // The text in a message box titled with the dialog's caption, shown
    // now (wait) or once the dialog reads its messages.
    void ShowMessage(const CString& text, bool wait);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Button 1: the reservation or the opinion; it never closes the dialog.
    void OnOK() override;

    void OnTreeSelectionChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTextFocus();
    // A service answer to this dialog's request.
    int OnAnswer(const PacketReader& answer);
    LRESULT OnShowMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    struct PendingMessage {
        HWND dialog;
        CString text;
        CString caption;
        UINT flags = 0;
    };

    void LayOutPage();
    void ShowHelpBox();
    void ApplyForColumn(int column);
    void SendOpinion(int column);
    // True for a valid field; else its message, the focus on it, false.
    bool Passes(int valid, LPCTSTR message, int field);
    // The tree and descriptions from a taken answer; or its error text.
    void FillColumns(const CInfoServiceRecord& record, LPCTSTR numberColumn, LPCTSTR nameColumn,
                     LPCTSTR descriptionColumn);
    void TakeAnswer(const BYTE* data, std::size_t length);
    // The service's message on a reservation or an opinion.
    template <class Record>
    void ShowResult(const BYTE* textHeader, std::size_t length);
    void SendRecordRequest(const CString& text, SHORT function);
    CString FieldText(int id) const;

    CTreeCtrl m_tree;
    CStatic m_group;
    CText m_text;
    CText m_help;
    CUserServiceRecord m_userServices;
    CReservationListRecord m_reservationList;
    int m_page = kDescriptionPage;
    PendingMessage m_pending;
    // Column number (the tree item's data) to its description.
    std::map<int, CString> m_descriptions;
};
