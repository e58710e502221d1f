#pragma once
// "资讯录入" (dialog 10196, menu 31913): a user of the information service
// with publishing rights writes an item in the HTML editor, attaches up
// to four files (4 MiB in all), picks a column, a star level and an
// author, and submits the item for review. The lower list shows the
// user's earlier items of every column with their review state; an item
// reopens with its text and attachments, can be voided and submitted
// again. The list refreshes every 30 s while "自动刷新" is checked.
// Modeless; every opening makes a new dialog, which deletes itself when
// its window goes. While it lives it hears every answer of the page
// frames as a push receiver.

#include <array>
#include <memory>

#include "info/DeptRankInfo.h"
#include "info/InfoAttachItem.h"
#include "info/InfoEntryMap.h"
#include "info/htmledit/CHyperToolBar.h"
#include "info/publish/InfoRecordRef.h"
#include "info/publish/InfoTitleHistory.h"
#include "info/service/ServiceActionText.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CMenu.h"
#include "platform/base/CRect.h"
#include "widgets/CLinkStatic.h"
#include "widgets/CText.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelListCtrlBase.h"

class CHtmlEditor;
class PacketReader;
struct NMHDR;

class CInfoSend : public CZelBaseDialog {
    DECLARE_DYNAMIC(CInfoSend)
public:
    static constexpr UINT IDD = 10196;
    static constexpr UINT kMenu = 31913;
    enum {
        IDC_CLEAR_CONTENT = 4,
        IDC_REVIEW = 5,
        IDC_IMPORT_FILE = 7,
        IDC_EXPORT_FILE = 8,
        IDC_REASON = 10037,
        IDC_NOTE = 10038,
        IDC_PUBLISHER = 10039,
        IDC_AUTHOR_NAME = 10040,
        IDC_CATEGORY = 10042,
        IDC_DEPARTMENT = 10043,
        IDC_AUTHOR_ROLE = 10044,
        IDC_STAR = 10045,
        IDC_ATTACHMENTS = 10389,
        IDC_DELETE_ATTACHMENT = 10391,
        IDC_ADD_ATTACHMENT = 10392,
        IDC_SPACE = 10393,
        IDC_DELETE_ALL = 10394,
        IDC_ITEMS = 10395,
        IDC_REFRESH = 10396,
        IDC_VOID = 10398,
        IDC_RETURNED_LINK = 10399,
        IDC_TITLE = 10405,
        IDC_STAR_LABEL = 10410,
        IDC_EDITOR_PLACE = 10415,
        IDC_AUTO_REFRESH = 10418,
        IDC_AUTO_LOAD = 10420,
    };
    // The menu's commands that have no button of their own.
    enum {
        ID_SUBMIT = 33308,
        ID_TOGGLE_TOOLBAR = 33318,
        ID_CLOSE = 33319,
    };
    static constexpr int kMaxAttachments = 4;
    static constexpr DWORD kMaxAttachmentBytes = 0x400000;  // a file limit, not a packet
    static constexpr UINT kRefreshMs = 30000;
    static constexpr int kToolBarHeight = 28;
    static constexpr UINT kToolBarId = 0xE800;
    // The kind bits that may publish.
    static constexpr DWORD kPublishRights = 0x40000000 | 0x10000000;

    explicit CInfoSend(CWnd* parent);
    ~CInfoSend() override;

    // The list of the publisher's earlier items asked again for every
    // column; silent when asked by the timer.
    void RequestServiceIndexes(bool silent = false);
    // The submit action once the rights are checked.
    void Publish();
    // Opens the attachment's bytes, or asks the server for them: 1 when a
    // request went.
    int OpenOrRequestAttachment(int position);
    void SortInfoList(int column, int direction);
    void VoidSelected();

    const InfoRecordRefArray& References() const { return m_refs; }
    const InfoAttachList& Attachments() const { return m_attachments; }
    DWORD AttachmentBytes() const { return m_attachmentBytes; }
    CHtmlEditor* Editor() const { return m_editor.get(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Button 1 submits; it never closes the dialog.
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    void OnSubmit();
    void OnClearContent();
    void OnExportFile();
    void OnReviewScreen();
    void OnAddAttachment();
    void OnDeleteAttachments();
    void OnDeleteAllAttachments();
    void OnRefresh();
    void OnAutoRefresh();
    void OnToggleToolBar();
    void OnToolCommand(UINT id);
    void OnTitleKillFocus();
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    void OnInfoListCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    // 1 when the answer was this dialog's.
    int OnAnswer(const PacketReader& answer);
    LRESULT OnEditorNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void AttachMenu();
    void SetCaption();
    void FillTitleBox();
    void FillStarBox();
    void SetUpLists();
    BOOL CreateEditor();
    void AskServiceTables();
    bool IsConnected() const;
    // A plain message box (flags 0: MB_OK).
    void ShowBox(LPCTSTR text, UINT flags = 0);

    void AddAttachmentRow(const InfoAttachItem& item);
    void RenumberAttachmentRows();
    void ClearAttachments();
    void StartAttachmentDownload();
    void RequestNextAttachment();
    void OnAttachmentAnswer(const PacketReader& answer);
    void OnContentAnswer(const PacketReader& answer);
    void OnIndexAnswer(const PacketReader& answer);
    void OnActionAnswer(const PacketReader& answer);
    void OnPublishConfirmed();

    void OnListSelect(WPARAM code, DWORD_PTR data);
    void ShowItem(const InfoRecordRef& chosen);
    void RequestContent();
    void ShowAuthor();
    void ShowReason(const InfoAttachItem& item);
    // The row texts of an item by column.
    CString ColumnText(const InfoIndexRecord& record, int column) const;
    void InsertItemRow(InfoRecordRef& ref);
    void UpdateReturnedCount();
    CString BodyText();
    DWORD ChosenStarLevel();
    CString ControlText(int id) const;
    CComboBox* Combo(int id);

    // Filled from the service's action answers.
    ServiceKindMap m_serviceKinds;
    InfoEntryMap m_categories;
    InfoEntryMap m_kinds;
    InfoEntryMap m_ranks;
    ServiceTable m_rankRanges;
    ServiceTable m_rankFees;
    InfoEntryMap m_departments;
    InfoEntryMap m_stars;

    CString m_title;
    InfoTitleHistory m_titles;
    InfoRecordRefArray m_refs;
    CZelListCtrlBase m_attachmentList;
    InfoAttachList m_attachments;
    DWORD m_attachmentBytes = 0;
    std::unique_ptr<InfoIndexRecord> m_attachSource;
    CZelListCtrlBase m_infoList;
    std::array<BYTE, 5> m_sortDirections{};
    InfoRecordRef m_current;
    bool m_downloading = false;
    int m_downloadPosition = 0;
    // The stamp of the attachment asked for last: its answer fills that
    // entry, wherever the list's selection went meanwhile.
    DWORD m_requestedStamp = 0;
    bool m_publishPending = false;
    DWORD m_publisher = 0;
    DWORD m_department = 0;
    DWORD m_kindBits = 0;
    DeptRankInfo m_author;
    DeptRankInfo m_secondPerson;
    CComboBox m_titleBox;
    CComboBox m_categoryBox;
    CComboBox m_departmentBox;
    CComboBox m_starBox;
    CComboBox m_roleBox;
    CLinkStatic m_returnedLink;
    CText m_reason;
    CText m_note;
    CHyperToolBar m_toolBar;
    std::unique_ptr<CHtmlEditor> m_editor;
    CRect m_editorRect;
    CRect m_toolBarRect;
    CMenu m_menu;
};

// Opens a new publishing dialog over the parent, modeless; FALSE when the
// user holds no rights of the information service or it cannot be made.
BOOL OpenInfoSendDialog(CWnd* parent);
