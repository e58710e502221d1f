#pragma once
// The download window of one information attachment ("文件下载", 10289)
// or of one special-information index ("下载...", 30873, whose records
// then open in the information browser). It talks to the
// main server over a connection of its own: it connects as it opens,
// shows the connection's state and a progress bar, sends the request its
// creator built (at once when connected, unless no program opens the
// attachment's type; else on "下载") and then opens the attachment from
// a temporary file, or keeps it until "打开" when "自动打开文件" is off.
// No answer within 30 seconds of connecting or sending closes it; an
// index download ends with its answer. The status line shows the
// connection's state. A link handed to the index window whose address is
// a text ("...&KXINFOKXURL&<name>&...", a research report chosen in its
// list) is fetched from that address instead, kept as "OutTxt\<name>.txt"
// and shown in the browser page.
//
// It runs modeless, one at a time: creators keep it in OpenDialog(),
// close the one there first, and make the new one with that slot, the
// request naming it by RequestKey(). It deletes itself once its window is
// gone, clearing the slot.

#include <optional>
#include <string>

#include "comm/CommDataManager.h"
#include "comm/CommNotifySink.h"
#include "comm/PacketReader.h"
#include "platform/afx/CProgressCtrl.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/net/CommEvent.h"
#include "widgets/CLinkStatic.h"
#include "widgets/CZelBaseDialog.h"

class CDlgDownloadAttachFile : public CZelBaseDialog {
public:
    static constexpr UINT IDD_ATTACHMENT = 10289;
    static constexpr UINT IDD_SPECIAL_INDEX = 30873;
    // The controls.
    static constexpr int IDC_OPEN = 10431;
    static constexpr int IDC_AUTO_OPEN = 10432;
    static constexpr int IDC_FILE_NAME = 10433;
    static constexpr int IDC_CHECK_RESULT = 10434;
    static constexpr int IDC_STATUS = 10445;
    static constexpr int IDC_NAME_LABEL = 10447;
    static constexpr int IDC_PROGRESS = 10247;
    static constexpr int IDC_TYPE_ICON = 10444;
    static constexpr UINT_PTR kDownloadTimer = 1;
    static constexpr UINT kDownloadTimeoutMs = 30000;
    // "JolenStar.ini": where the reader's download page is configured.
    static constexpr char kReaderSection[] = "InfoAttach";
    static constexpr char kReaderKey[] = "ReaderDownloadUrl";

    CDlgDownloadAttachFile(CWnd* pParent, CDlgDownloadAttachFile** ppSlot, UINT nIDTemplate);
    ~CDlgDownloadAttachFile() override;

    // The program's open download window, or null.
    static CDlgDownloadAttachFile*& OpenDialog();
    // Closes the program's open download window, when there is one.
    static void CloseOpenDialog();
    // Closes the open download window and makes a new one in the slot,
    // without its window yet.
    static CDlgDownloadAttachFile* Replace(UINT nIDTemplate);
    // Takes the texts and the request and shows a dialog Replace made;
    // one whose window cannot be made is deleted (FALSE).
    BOOL Start(const CString& caption, const CString& nameLabel, const CString& fileName, std::string request);
    // Deletes a dialog Replace made that is not to be shown.
    void Discard();

    // What the creator gives before CreateModeless: the caption and the
    // name label (kept from the template when empty), the file's display
    // name and the request, which the dialog owns until it is sent.
    CString m_strCaption;
    CString m_strNameLabel;
    CString m_strFileName;
    std::string m_request;

    // Makes the window, centred, and shows it.
    BOOL CreateModeless() override;
    // The 32-bit key that names this dialog in its request.
    DWORD RequestKey() const { return m_nKey; }
    // Signalled once the dialog closes.
    HANDLE CompletionEvent() const { return m_hDone; }
    // Ends the download and destroys the window; while the connection
    // manager reports an event, once it is done.
    void Close();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // "下载": sends the request.
    void OnOK() override;
    // "退出" and the close box.
    void OnCancel() override;
    void OnOpenKept();
    void OnTimer(UINT_PTR nIDEvent);
    // Every report of the dialog's own connection, handed to the manager;
    // its whole answers come to OnAnswer.
    LRESULT OnCommReport(const CommEvent& report);
    int OnAnswer(const PacketReader& answer);
    // "ZEL Progress Notice": wParam the position, lParam the total.
    LRESULT OnProgressNotice(WPARAM wParam, LPARAM lParam);
    // "HTML_MSG_CLICKURL" (0, the link): a text link is fetched. 1.
    LRESULT OnClickUrl(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    class ConnectionSink : public CommNotifySink {
    public:
        explicit ConnectionSink(CDlgDownloadAttachFile& owner) : m_owner(owner) {}
        int OnChannelEvent(WPARAM wParam, CommEvent* event) override;
        int OnInfoChannelEvent(WPARAM wParam, CommEvent* event) override;

    private:
        CDlgDownloadAttachFile& m_owner;
    };

    int OnConnectionEvent(const CommEvent& event);
    void OnDataEvent(const CommEvent& event);
    void TakeAttachment(const PacketReader& packet);
    // The records of a special-information index answer, shown in the
    // information browser.
    void OpenIndexInBrowser(const PacketReader& packet);
    void ShowCheckResult();
    // The desktop's icon of the file's type, on the dialog and beside the
    // name.
    void ShowTypeIcon();
    void SendRequest();
    // The linked text came (or not): shown, and the window closes.
    void OnLinkedText(const CString& file, bool fetched);
    void StartTimer();
    void StopTimer();
    void SetStatus(LPCTSTR text);
    // Writes the bytes to a temporary file with the attachment's
    // extension and opens it.
    void OpenAttachment(const BYTE* data, DWORD length) const;

    UINT m_nTemplate;
    DWORD m_nKey;
    HANDLE m_hDone;
    CommDataManager m_comm;
    ConnectionSink m_sink{*this};
    INT_PTR m_nTimer = -1;
    // Events of the connection manager being handled, and a close asked
    // for meanwhile.
    int m_nReporting = 0;
    BOOL m_bCloseAsked = FALSE;
    BOOL m_bAutoStart = TRUE;
    // A linked text is fetched: the server connection is let go.
    bool m_bFetchingLink = false;
    // The attachment received while "自动打开文件" was off.
    std::optional<std::string> m_kept;

    CLinkStatic m_name;
    CLinkStatic m_checkResult;
    CProgressCtrl m_progress;
    // The file type's icon the dialog shows, or null.
    HICON m_hTypeIcon;

    // Set while progress notices run, by the first of a download.
    static BOOL s_bProgressing;
};
