/*
 * A modeless dialog for writing an information item, attaching files and publishing it, and for
 * listing, reopening and voiding earlier items. Requests carry the window handle as key, and
 * OnAnswer passes the matching answers on by packet type. Choosing a row asks for the content; its
 * answer fills the form and starts fetching the attachments one after another. m_refs owns the
 * listed records while the list rows hold bare pointers to them, so both are emptied together,
 * rows first. m_attachments and the rows of the attachment list correspond by position.
 */
#include "info/publish/CInfoSend.h"

#include <algorithm>
#include <cstring>

#include "comm/CommAnswerEntries.h"
#include "comm/CommDataManager.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "comm/ServerKinds.h"
#include "comm/InfoPacketLayout.h"
#include "disk/info/InfoRequestApi.h"
#include "disk/files/RecordSort.h"
#include "formula/FormulaText.h"
#include "frame/CommRequestApi.h"
#include "frame/PushReceivers.h"
#include "info/InfoAttachFileApi.h"
#include "info/InfoBodyApi.h"
#include "info/InfoCaptionApi.h"
#include "comm/InfoUserRecord.h"
#include "info/htmledit/CHtmlEditor.h"
#include "info/publish/InfoPublishApi.h"
#include "info/publish/InfoReviewStateApi.h"
#include "info/service/InfoServiceSendApi.h"
#include "messages/RegisteredMessages.h"
#include "messages/SharedTexts.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CFileDialog.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"
#include "platform/gdi/CFont.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

IMPLEMENT_DYNAMIC(CInfoSend, CZelBaseDialog)

BEGIN_MESSAGE_MAP(CInfoSend, CZelBaseDialog)
    ON_COMMAND(CInfoSend::IDC_CLEAR_CONTENT, &CInfoSend::OnClearContent)
    ON_COMMAND(CInfoSend::IDC_EXPORT_FILE, &CInfoSend::OnExportFile)
    ON_COMMAND(CInfoSend::IDC_REVIEW, &CInfoSend::OnReviewScreen)
    ON_COMMAND(CInfoSend::IDC_ADD_ATTACHMENT, &CInfoSend::OnAddAttachment)
    ON_COMMAND(CInfoSend::IDC_DELETE_ATTACHMENT, &CInfoSend::OnDeleteAttachments)
    ON_COMMAND(CInfoSend::IDC_DELETE_ALL, &CInfoSend::OnDeleteAllAttachments)
    ON_COMMAND(CInfoSend::IDC_REFRESH, &CInfoSend::OnRefresh)
    ON_COMMAND(CInfoSend::IDC_VOID, &CInfoSend::VoidSelected)
    ON_COMMAND(CInfoSend::IDC_AUTO_REFRESH, &CInfoSend::OnAutoRefresh)
    ON_COMMAND(33306, &CInfoSend::OnExportFile)
    ON_COMMAND(33307, &CInfoSend::OnClearContent)
    ON_COMMAND(CInfoSend::ID_SUBMIT, &CInfoSend::OnSubmit)
    ON_COMMAND(33404, &CInfoSend::OnReviewScreen)
    ON_COMMAND(33313, &CInfoSend::OnAddAttachment)
    ON_COMMAND(33314, &CInfoSend::OnDeleteAttachments)
    ON_COMMAND(33315, &CInfoSend::OnDeleteAllAttachments)
    ON_COMMAND(CInfoSend::ID_TOGGLE_TOOLBAR, &CInfoSend::OnToggleToolBar)
    ON_COMMAND(CInfoSend::ID_CLOSE, &CInfoSend::OnCancel)
    ON_COMMAND_RANGE(CHyperToolBar::kFontNameCombo, CHyperToolBar::kLastButton, &CInfoSend::OnToolCommand)
    ON_CONTROL(CBN_KILLFOCUS, CInfoSend::IDC_TITLE, &CInfoSend::OnTitleKillFocus)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_NOTIFY(NM_CUSTOMDRAW, CInfoSend::IDC_ITEMS, &CInfoSend::OnInfoListCustomDraw)
    ON_NOTIFY(LVN_COLUMNCLICK, CInfoSend::IDC_ITEMS, &CInfoSend::OnColumnClick)
    ON_MESSAGE(kListNotify, &CInfoSend::OnListNotify)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CInfoSend::OnEditorNotify)
    ON_COMM_ANSWER(&CInfoSend::OnAnswer)
END_MESSAGE_MAP()

namespace {

constexpr int kTitleLimit = 63;
constexpr BYTE kAttachmentListType = 22;
constexpr BYTE kItemListType = 21;
constexpr int kItemColumns = 5;
constexpr int kAttachmentColumnMargin = 30;
constexpr int kToolBarExtraWidth = 12;
constexpr UINT kToolBarButtons = 468;
constexpr UINT kSendFlags = 1;
constexpr int kSendServerKind = 1;
constexpr WPARAM kAttachmentDoubleClick = 22;
constexpr COLORREF kReasonColor = 255;
constexpr COLORREF kReturnedLinkColor = 0x0000FF;
constexpr COLORREF kNoReturnedLinkColor = 0xFF7F3F;
constexpr COLORREF kRowBackground = 0xFFFFFF;
constexpr WPARAM kClearDocumentCommand = 0x100D;
constexpr UINT kSaveDocumentCommand = 0x21;
constexpr char kNoConnection[] = "没有连接网络！";
constexpr char kNoRights[] = "抱歉！！你没有权限发布信息！！请与管理员联系！！";
// Why the entry refuses: publishing rights come with the login answer of
// the quote server, in its "[资讯用户]" section.
constexpr char kRightsNotLoggedIn[] = "发布权限随登录行情服务器取得，当前没有登录。";
constexpr char kRightsNotGranted[] = "登录的行情服务器没有给出资讯用户的发布权限（[资讯用户]）。";

// A column's title and its width, counted in widths of the letter "A" in the list's font;
// SetUpLists turns that into pixels.
struct ItemColumn {
    const char* title;
    int widthInA;
};
// The order is fixed by the cases of ColumnText, and VoidSelected rewrites column 3, the valid
// state, by its number.
constexpr ItemColumn kItemColumnsOf[kItemColumns] = {
    {"标题列表", 50}, {"审核状态", 12}, {"退回状态", 12}, {"有效状态", 12}, {"营业部", 14}};

// Rating k (1 to 5) carries the flag bit 0x400000 << k.
constexpr DWORD kFirstStarBit = 0x800000;

// The rights every counted check uses: the kind bits of the user record.
DWORD UserKindBits() { return GetInfoUserRecord().flags & 0xF0000000u; }

// The size is shown in units of 1024 bytes with three decimals, so 1536 bytes read "1.500 KB".
CString AttachmentRowText(const InfoAttachItem& item) {
    CString text;
    text.Format("%s    [%.3f KB]", item.Name().GetString(), item.Size() / 1024.0);
    return text;
}

// The extension a refused file ends in.
bool IsRefusedAttachment(const CString& name) {
    // What follows the last dot decides, compared without regard to case; a name without a dot is
    // not refused.
    const int dot = name.ReverseFind('.');
    if (dot < 0) return false;
    const CString extension = name.Mid(dot + 1);
    return extension.CompareNoCase("EXE") == 0 || extension.CompareNoCase("BAT") == 0 ||
           extension.CompareNoCase("COM") == 0;
}

CString WithoutSpaces(const char* field, std::size_t width) {
    // The field has a fixed width and may fill it without a closing zero, so it is first copied by
    // width; c_str() then ends the text at the first zero byte, if there is one.
    CString text(std::string(field, width).c_str());
    text.Remove(' ');
    return text;
}

// The base name of the item's content file, without folder and extension.
CString ContentBaseName(const InfoIndexRecord& record) {
    CString name = record.FileName();
    // Either kind of slash may end the folder part, so the later of the two counts; a missing one
    // gives -1 and loses the comparison.
    const int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
    if (slash >= 0) name = name.Mid(slash + 1);
    if (const int dot = name.ReverseFind('.'); dot >= 0) name = name.Left(dot);
    return name;
}

}  // namespace

CInfoSend::CInfoSend(CWnd* parent) : CZelBaseDialog(IDD, parent) {
    // A user without any kind bit is not registered and so gets no pushed answers; the destructor
    // unregisters in either case.
    if (UserKindBits() != 0) RegisterPushReceiver(this);
}

CInfoSend::~CInfoSend() { UnregisterPushReceiver(this); }

BOOL OpenInfoSendDialog(CWnd* parent) {
    if (UserKindBits() == 0) {
        const bool loggedIn = GetCommStatus() > 0;
        const CString text = CString(kNoRights) + "\r\n" + (loggedIn ? kRightsNotGranted : kRightsNotLoggedIn);
        ::MessageBox(parent ? parent->m_hWnd : HWND(), text, "", MB_OK);
        return FALSE;
    }
    // Lives on the heap because the call returns while the window is still open; PostNcDestroy
    // deletes the object once the window is gone.
    auto* dialog = new CInfoSend(parent);
    if (!dialog->Create(CInfoSend::IDD, parent)) {
        delete dialog;
        return FALSE;
    }
    dialog->AnimateShowWindow(SW_SHOW);
    return TRUE;
}

void CInfoSend::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_ControlEx(pDX, IDC_ATTACHMENTS, m_attachmentList);
    DDX_ControlEx(pDX, IDC_ITEMS, m_infoList);
    DDX_ControlEx(pDX, IDC_TITLE, m_titleBox);
    DDX_ControlEx(pDX, IDC_CATEGORY, m_categoryBox);
    DDX_ControlEx(pDX, IDC_DEPARTMENT, m_departmentBox);
    DDX_ControlEx(pDX, IDC_STAR, m_starBox);
    DDX_ControlEx(pDX, IDC_AUTHOR_ROLE, m_roleBox);
    DDX_ControlEx(pDX, IDC_RETURNED_LINK, m_returnedLink);
    DDX_ControlEx(pDX, IDC_REASON, m_reason);
    DDX_ControlEx(pDX, IDC_NOTE, m_note);
}

BOOL CInfoSend::OnInitDialog() {
    if (UserKindBits() == 0) return FALSE;
    // The base class comes first: the filling below reaches the boxes through Combo(), which finds
    // none before the controls are bound to their windows.
    CZelBaseDialog::OnInitDialog();
    if (m_menu.LoadMenu(kMenu)) AttachMenu();
    SetCaption();
    FillTitleBox();
    if (CComboBox* role = Combo(IDC_AUTHOR_ROLE)) {
        role->AddString("作者");
        role->AddString("编辑");
    }
    // Publisher, rights and department are copied for the life of the dialog, so a later change of
    // the user record does not reach OnSubmit or the index requests' answers; ChosenStarLevel, in
    // contrast, reads the record afresh.
    const InfoUserRecord& user = GetInfoUserRecord();
    m_publisher = user.publisher;
    m_kindBits = UserKindBits();
    m_department = user.department;
    // The department is shown but not chosen here: OnActionAnswer selects the user's own when the
    // department table arrives.
    if (CWnd* department = GetDlgItem(IDC_DEPARTMENT)) department->EnableWindow(FALSE);
    SetDlgItemText(IDC_PUBLISHER, user.displayName);
    FillStarBox();
    SetUpLists();
    if (!CreateEditor()) {
        ::MessageBox(m_hWnd, "Error creating CHtmlEditor", "Error", MB_OK | MB_ICONERROR);
        // Ends once its initialisation has returned: the window takes the
        // dialog with it.
        PostMessage(WM_COMMAND, ID_CLOSE);
        return FALSE;
    }
    // Has to be set before OnAutoRefresh() below, which reads this box to decide whether the timer
    // starts.
    CheckDlgButton(IDC_AUTO_REFRESH, BST_CHECKED);
    CenterWindow();
    UpdateData(FALSE);
    AskServiceTables();
    OnAutoRefresh();
    return TRUE;
}

// The menu bar takes its rows from the client area the template laid
// out: the window grows by them.
void CInfoSend::AttachMenu() {
    CRect before;
    GetClientRect(&before);
    SetMenu(&m_menu);
    CRect after;
    GetClientRect(&after);
    CRect window;
    GetWindowRect(&window);
    // If the client area was 400 high and is 380 with the menu, the window grows by 20, which
    // gives the controls their 400 back.
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + before.Height() - after.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CInfoSend::SetCaption() {
    CString caption;
    GetWindowText(caption);
    CString account;
    GetLoginUser(account, GetCommDataManager().FindChannelConnection(static_cast<WORD>(GetMainServerKind())));
    SetWindowText(caption + "    账号:[" + account + "]名称[" + GetInfoUserRecord().displayName + "]");
}

void CInfoSend::FillTitleBox() {
    CComboBox* box = Combo(IDC_TITLE);
    if (box == nullptr) return;
    // The limit holds for the typed title alone; Publish puts the category in brackets before it,
    // so the title sent can be longer.
    box->LimitText(kTitleLimit);
    m_titles.Load();
    for (const CString& title : m_titles.Titles()) box->AddString(title);
}

void CInfoSend::FillStarBox() {
    m_stars.RemoveAll();
    for (std::size_t i = 0; i < StarRatingTexts.size(); ++i) {
        InfoListEntry entry;
        entry.position = static_cast<LONG>(i);
        entry.name = StarRatingTexts[i];
        // The key is the rating's flag bit and the position its row: index 0 is stored under
        // 0x800000, index 2 under 0x2000000. ShowItem finds the row of a record's rating by the
        // same bit.
        m_stars.SetAt(static_cast<LONG>(kFirstStarBit << i), entry);
    }
    InfoListEntry highest;
    // Starts on the highest rating the user holds, or on the first row when the lookup finds none.
    const LONG selection = m_stars.Lookup(static_cast<LONG>(HighestStarBit(GetInfoUserRecord().flags)), highest)
                               ? highest.position
                               : 0;
    FillComboFromMap(m_stars, Combo(IDC_STAR), 0, selection);
    if (GetInfoUserRecord().starLevelsShown == 0) {
        for (const int id : {IDC_STAR_LABEL, IDC_STAR}) {
            if (CWnd* item = GetDlgItem(id)) item->ShowWindow(SW_HIDE);
        }
    }
}

void CInfoSend::SetUpLists() {
    const DWORD style = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
    m_attachmentList.SetListType(kAttachmentListType);
    m_attachmentList.SetExtendedStyle(style);
    m_attachmentList.ModifyStyle(0, LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER);
    CRect client;
    m_attachmentList.GetClientRect(&client);
    m_attachmentList.InsertColumn(0, "附件列表", LVCFMT_LEFT, client.Width() - kAttachmentColumnMargin);

    m_infoList.SetListType(kItemListType);
    m_infoList.SetExtendedStyle(style);
    m_infoList.ModifyStyle(0, LVS_SHOWSELALWAYS);
    // At least 1, so that a failed measurement does not leave every column with a width of zero.
    const int widthOfA = std::max(1, m_infoList.GetStringWidth("A"));
    for (int column = 0; column < kItemColumns; ++column) {
        m_infoList.InsertColumn(column, kItemColumnsOf[column].title, LVCFMT_LEFT,
                                kItemColumnsOf[column].widthInA * widthOfA);
    }
    // Holds for each column the direction its next header click will use: 0 ascending, 1
    // descending.
    m_sortDirections.fill(0);
}

BOOL CInfoSend::CreateEditor() {
    CWnd* placeholder = GetDlgItem(IDC_EDITOR_PLACE);
    if (placeholder == nullptr) return FALSE;
    placeholder->GetWindowRect(&m_editorRect);
    // The placeholder's rectangle comes in screen coordinates, but the tool bar and MoveEditor are
    // placed within the dialog. The converted rectangle is kept, since OnToggleToolBar starts from
    // it again.
    ScreenToClient(&m_editorRect);
    m_editor = std::make_unique<CHtmlEditor>();
    if (!m_editor->CreateEditor(placeholder, this, this, FALSE, TRUE, TRUE)) {
        m_editor.reset();
        return FALSE;
    }
    // The bar writes the page's address into its address window: here the
    // hidden placeholder.
    if (!m_toolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, kToolBarId) ||
        !m_toolBar.CreateButtons(kToolBarButtons, m_editor.get(), placeholder, FALSE)) {
        // A tool bar that cannot be created does not stop the dialog: it opens with the editor
        // alone.
        return TRUE;
    }
    const CSize size = m_toolBar.CalcFixedLayout(FALSE, TRUE);
    // The bar lies directly above the editor, its lower edge on the editor's top; hiding it later
    // frees just this strip.
    m_toolBarRect = CRect(0, m_editorRect.top - kToolBarHeight, size.cx + kToolBarExtraWidth, m_editorRect.top);
    m_toolBar.MoveWindow(&m_toolBarRect);
    m_toolBar.SetComboFont(CFont::FromHandle(HFONT(static_cast<std::uint32_t>(SendMessage(WM_GETFONT)))), TRUE);
    return TRUE;
}

// The grades, departments and columns come from the service's action
// answers; the dialog asks for them when it opens.
void CInfoSend::AskServiceTables() {
    if (!IsConnected()) return;
    // The handle sent along is the key OnAnswer checks. The three answers may come in any order,
    // as OnActionAnswer tells them apart by their first line.
    for (const char* action : {"Action=getservicedetail\r\n", "Action=getdepartment\r\n", "Action=getrankinfo\r\n"}) {
        SendActionText(action, m_hWnd.value);
    }
}

bool CInfoSend::IsConnected() const {
    return GetCommDataManager().FindChannelConnection(static_cast<WORD>(GetMainServerKind())) != nullptr;
}

void CInfoSend::ShowBox(LPCTSTR text, UINT flags) { ::MessageBox(m_hWnd, text, "", flags); }

CComboBox* CInfoSend::Combo(int id) {
    // A box without a window is passed over, since asking it for its id would be meaningless;
    // callers have to expect nullptr.
    for (CComboBox* box : {&m_titleBox, &m_categoryBox, &m_departmentBox, &m_starBox, &m_roleBox}) {
        if (box->GetSafeHwnd() != HWND() && box->GetDlgCtrlID() == id) return box;
    }
    return nullptr;
}

CString CInfoSend::ControlText(int id) const {
    CString text;
    GetDlgItemText(id, text);
    // Trimming makes a field of blanks count as empty, which Publish and BodyText rely on when
    // they test for missing text.
    text.Trim();
    return text;
}

// The Enter key ends up here, so it submits the item instead of closing the dialog as the base
// class would.
void CInfoSend::OnOK() { OnSubmit(); }

// The base class would call EndDialog, which merely hides a modeless dialog; destroying the window
// leads on to PostNcDestroy and frees the object.
void CInfoSend::OnCancel() { DestroyWindow(); }

// Closing ends only the dialog.
void CInfoSend::PostNcDestroy() { delete this; }

void CInfoSend::OnDestroy() {
    // The bar goes first because it was given a bare pointer to the editor, which the next line
    // deletes.
    if (m_toolBar.GetSafeHwnd()) m_toolBar.DestroyWindow();
    m_editor.reset();
    KillTimer(reinterpret_cast<UINT_PTR>(this));
    CZelBaseDialog::OnDestroy();
}

// Buttons and menu commands.

void CInfoSend::OnSubmit() {
    // Tests the rights copied in OnInitDialog. Any kind bit opens the dialog, but publishing asks
    // for a bit of kPublishRights.
    if ((m_kindBits & kPublishRights) != 0) {
        Publish();
    } else {
        ShowBox(kNoRights);
    }
}

void CInfoSend::OnClearContent() {
    // The command runs through the tool bar, which works on the editor, so there is nothing to
    // clear without one. Besides the button, ShowItem and OnPublishConfirmed come here to empty
    // the text.
    if (m_editor) m_toolBar.ExecuteCommand(kClearDocumentCommand);
}

void CInfoSend::OnExportFile() {
    if (m_editor) m_toolBar.ExecuteCommand(kSaveDocumentCommand);
}

void CInfoSend::OnReviewScreen() {
    if (m_kindBits == 0) ShowBox("你没有权限维护信息！！\r\n请与管理员联系！！");
}

void CInfoSend::OnToolCommand(UINT id) { m_toolBar.OnToolCommand(id); }

LRESULT CInfoSend::OnEditorNotify(WPARAM wParam, LPARAM) {
    // The editor is created before the bar and destroyed after it, so a notice can arrive while
    // the bar has no window.
    if (m_toolBar.GetSafeHwnd()) m_toolBar.UpdateButtonStates(wParam);
    return 0;
}

void CInfoSend::OnToggleToolBar() {
    // One count for every dialog of the run.
    static int toggles = 0;
    // Starts from the rectangle kept by CreateEditor and not from the editor's present one, so
    // repeated toggling does not add up. With the bar hidden the editor's top moves up by the
    // bar's height.
    CRect rect = m_editorRect;
    if (toggles % 2 == 0) {
        m_toolBar.ShowWindow(SW_HIDE);
        rect.top -= kToolBarHeight;
    } else {
        m_toolBar.ShowWindow(SW_SHOW);
    }
    if (m_editor) m_editor->MoveEditor(rect.left, rect.top, rect.Width(), rect.Height(), 0);
    ++toggles;
}

// Attachments.

void CInfoSend::OnAddAttachment() {
    if (static_cast<int>(m_attachments.size()) >= kMaxAttachments) {
        CString text;
        text.Format("不能超过%d个附件！！", kMaxAttachments);
        ShowBox(text);
        return;
    }
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "All files(*.*)|*.*|", this);
    if (dialog.DoModal() != IDOK) return;
    const CString name = dialog.GetFileName();
    if (IsRefusedAttachment(name)) return;
    // An unreadable or empty file is dropped without a message. An item of size 0 would also look
    // like one whose data has not been fetched yet.
    const std::optional<std::string> bytes = plat::ReadFileContents(dialog.GetPathName().GetString());
    if (!bytes || bytes->empty()) return;
    // A second file of the same name, in any case, is ignored even when it comes from another
    // folder.
    for (const auto& item : m_attachments) {
        if (item->Name().CompareNoCase(name) == 0) return;
    }
    const DWORD size = static_cast<DWORD>(bytes->size());
    // The full size is tested first because the DWORD cuts it off: a file of 4 GB plus 10 bytes
    // would count as 10. Once that test has passed, the sum is compared with the space all
    // attachments share.
    if (bytes->size() > kMaxAttachmentBytes || m_attachmentBytes + size > kMaxAttachmentBytes) {
        CString text;
        text.Format("上传附件（%s）%d字节大于剩余附件空间%d字节！", name.GetString(), static_cast<int>(size),
                    static_cast<int>(kMaxAttachmentBytes - m_attachmentBytes));
        ShowBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const InfoAttachItem empty(static_cast<DWORD>(plat::Clock::UnixTime()), 0,
                               std::string_view(name.GetString(), static_cast<std::size_t>(name.GetLength())));
    // WithData returns a new item with the bytes; the one built above supplies just the stamp and
    // the name.
    m_attachments.push_back(empty.WithData(reinterpret_cast<const BYTE*>(bytes->data()), size));
    // The row is appended right after the item, which keeps row number and index in m_attachments
    // equal.
    AddAttachmentRow(*m_attachments.back());
    const int row = m_attachmentList.GetItemCount() - 1;
    m_attachmentList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_attachmentList.SetSelectionMark(row);
    m_attachmentBytes += size;
}

void CInfoSend::AddAttachmentRow(const InfoAttachItem& item) {
    m_attachmentList.InsertItem(m_attachmentList.GetItemCount(), AttachmentRowText(item));
    RenumberAttachmentRows();
}

void CInfoSend::RenumberAttachmentRows() {
    // The row number serves as item data and is what OpenOrRequestAttachment takes as its
    // position, so it must be renewed whenever rows are added or removed.
    for (int row = 0; row < m_attachmentList.GetItemCount(); ++row) m_attachmentList.SetItemData(row, row);
}

void CInfoSend::OnDeleteAttachments() {
    // Runs from the last row up, because a deletion shifts the rows below it: with rows 1 and 3
    // chosen, 3 goes first and 1 keeps its number.
    for (int row = m_attachmentList.GetItemCount() - 1; row >= 0; --row) {
        if ((m_attachmentList.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0) continue;
        if (row < static_cast<int>(m_attachments.size())) {
            // The total is unsigned and would wrap below zero. Items that came with a content
            // answer were never added to it, so one of them can be larger than the total.
            m_attachmentBytes -= std::min(m_attachmentBytes, m_attachments[row]->Size());
            m_attachments.erase(m_attachments.begin() + row);
        }
        m_attachmentList.DeleteItem(row);
    }
    RenumberAttachmentRows();
}

void CInfoSend::OnDeleteAllAttachments() { ClearAttachments(); }

void CInfoSend::ClearAttachments() {
    m_attachments.clear();
    m_attachmentList.DeleteAllItems();
    m_attachmentBytes = 0;
}

void CInfoSend::StartAttachmentDownload() {
    if (m_attachmentList.GetItemCount() == 0) return;
    // Must be set before the call below: without it OpenOrRequestAttachment would open an item
    // held locally instead of asking the server. The result then tells whether a request is really
    // under way.
    m_downloading = true;
    m_downloadPosition = 0;
    m_attachmentList.SetFocus();
    m_attachmentList.SetSelectionMark(0);
    m_downloading = OpenOrRequestAttachment(0) != 0;
}

int CInfoSend::OpenOrRequestAttachment(int position) {
    if (position < 0 || position >= m_attachmentList.GetItemCount() ||
        position >= static_cast<int>(m_attachments.size())) {
        return 0;
    }
    const InfoAttachItem& item = *m_attachments[position];
    // A file added in this dialog has its bytes here already, so it is written to a temporary file
    // and no request is sent.
    if (!m_downloading && !item.IsOnServer() && item.Size() != 0) {
        SaveAttachmentToTemp(item.Data(), item.Size(), AttachmentExtension(item.Name()));
        return 0;
    }
    if (!m_attachSource) return 0;
    // The low seven bits count the attachments from 1: number 0x83 gives 3 and so index 2, while
    // number 0 gives -1 and is turned away below.
    const int index = (item.Number() & 0x7F) - 1;
    if (index < 0 || index >= m_attachSource->GetAttachCount()) return 0;
    // Needed for the service number, which the copied record does not supply. If a refresh has
    // dropped the record from m_refs, nothing can be requested.
    const InfoRecordRef* ref = FindRefByRecord(m_refs, *m_attachSource);
    if (ref == nullptr) return 0;
    // A copy, because the file name and range are overwritten for the request and m_attachSource
    // has to serve the following attachments unchanged.
    InfoIndexRecord request = *m_attachSource;
    // The record keeps one four-byte stamp per attachment in a row, so index 2 is read 8 bytes
    // after the first.
    const DWORD stamp = request.Get<DWORD>(InfoIndexRecord::kAttachStampsOffset + 4 * static_cast<std::size_t>(index));
    CString fileName;
    // The server's name for an attachment is the content file's base name followed by the stamp:
    // "x/a12.txt" with stamp 7 becomes "a127".
    fileName.Format("%s%i", ContentBaseName(request).GetString(), static_cast<int>(stamp));
    request.SetFileName(std::string_view(fileName.GetString(), static_cast<std::size_t>(fileName.GetLength())));
    request.SetContentRange(0, 0);
    CString service;
    service.Format("%d", static_cast<int>(ref->ServiceNumber()));
    int length = 0;
    // Passes 0 to NextRequestIndex as OnAnswer does in its comparison, whereas the content and
    // index requests pass 1.
    const std::string packet = BuildInfoRequest(nullptr, NextRequestIndex(0), &length, kPacketInfoBrowserContent, "",
                                                m_hWnd.value, &request, kServiceProvider, service, "");
    PageFrame* frame = GetActiveChildFrame();
    if (frame == nullptr || length <= 0 || packet.empty()) return 0;
    // OnAttachmentAnswer finds the item by this stamp alone, so it is set before sending, and one
    // remembered stamp means one request at a time.
    m_requestedStamp = item.Stamp();
    frame->SendCommRequest(packet.data(), length, kSendFlags, kSendServerKind);
    // 1 stands for a request handed to the frame; opening a local file and any failure both give
    // 0, which ends a running download.
    return 1;
}

void CInfoSend::OnAttachmentAnswer(const PacketReader& answer) {
    const DWORD length = answer.Get<DWORD>(infolayout::kAnswerDataLength);
    // The length comes from the packet itself, so it is checked against what the packet holds
    // before anything is sliced from it.
    if (!answer.Holds(infolayout::kAnswerData, length)) return;
    const auto entry = std::find_if(m_attachments.begin(), m_attachments.end(), [this](const auto& item) {
        // Files added here carry the time of adding as their stamp, which might equal the
        // requested one; asking for IsOnServer() keeps them from being overwritten.
        return item->IsOnServer() && item->Stamp() == m_requestedStamp;
    });
    if (entry != m_attachments.end()) {
        *entry = (*entry)->WithData(answer.Slice(infolayout::kAnswerData, length).Data(), length);
        const int row = static_cast<int>(entry - m_attachments.begin());
        m_attachmentList.SetItemText(row, 0, AttachmentRowText(**entry));
        RenumberAttachmentRows();
        ShowReason(**entry);
    }
    // Goes on even when no item matched the stamp, so one stray answer does not stop the remaining
    // downloads.
    if (m_downloading) RequestNextAttachment();
}

void CInfoSend::RequestNextAttachment() {
    ++m_downloadPosition;
    // The record's count and the number of rows both limit the run, as rows may have been deleted
    // meanwhile. A position that cannot be requested ends the run, since the result goes into
    // m_downloading.
    if (m_attachSource && m_downloadPosition < m_attachSource->GetAttachCount() &&
        m_downloadPosition < m_attachmentList.GetItemCount()) {
        m_attachmentList.SetSelectionMark(m_downloadPosition);
        m_downloading = OpenOrRequestAttachment(m_downloadPosition) != 0;
        return;
    }
    m_downloading = false;
    m_downloadPosition = 0;
}

void CInfoSend::ShowReason(const InfoAttachItem& item) {
    if (!IsReturnReasonFile(item) || m_reason.GetSafeHwnd() == HWND()) return;
    m_reason.SetTextColor(kReasonColor);
    // The data has a length and no closing zero, so the string is built by size first; the text
    // shown ends at the first zero byte.
    m_reason.SetWindowText(CString(std::string(reinterpret_cast<const char*>(item.Data()), item.Size()).c_str()));
}

// Publishing and voiding.

void CInfoSend::Publish() {
    if (!IsConnected()) {
        ShowBox(kNoConnection);
        return;
    }
    UpdateData(TRUE);
    const CString title = ControlText(IDC_TITLE);
    if (title.IsEmpty()) return;
    const int considered = std::min(static_cast<int>(m_attachments.size()), publishlayout::kMaxEntries);
    for (int i = 0; i < considered; ++i) {
        const InfoAttachItem& item = *m_attachments[i];
        // A published item carries its attachments' bytes, so those still on the server have to be
        // fetched first. That starts the download and gives up this attempt; the user has to
        // submit again afterwards. A return reason is exempt.
        if (IsReturnReasonFile(item) || HoldsAttachmentData(item)) continue;
        ShowBox("请先下载所有的附件!!!!!");
        StartAttachmentDownload();
        return;
    }
    // Category "A" and title "B" make "[A] B"; ShowItem takes the same prefix off when an item is
    // reopened.
    m_title = "[" + ControlText(IDC_CATEGORY) + "] " + title;
    PublishItem item;
    item.title = m_title;
    item.starLevel = ChosenStarLevel();
    item.publisher = m_publisher;
    item.text = BodyText();
    const std::string payload = BuildPublishPayload(item, m_attachments);
    // Set before sending, because OnAnswer ignores a publish answer unless this flag is up.
    m_publishPending = true;
    SendInfoServicePacket(kPacketPublish, payload.data(), static_cast<int>(payload.size()));
}

CString CInfoSend::BodyText() {
    CString text = m_editor ? m_editor->GetDocument().GetDocumentHtml() : CString();
    // Comes from the item last opened and is not editable here, so it is put back behind the text
    // to survive publishing again.
    if (m_secondPerson.IsValid()) text += m_secondPerson.ToText();
    CComboBox* role = Combo(IDC_AUTHOR_ROLE);
    const CString name = ControlText(IDC_AUTHOR_NAME);
    CString roleText;
    if (role != nullptr && role->GetCurSel() >= 0) role->GetLBText(role->GetCurSel(), roleText);
    // The author goes in only when both role and name are given; one without the other is left
    // out.
    if (!roleText.IsEmpty() && !name.IsEmpty()) {
        DeptRankInfo author;
        author.Set(DeptRankInfo::kAuthor, roleText, name);
        text += author.ToText();
    }
    return text;
}

DWORD CInfoSend::ChosenStarLevel() {
    DWORD_PTR level = 0;
    GetComboSelectedData(Combo(IDC_STAR), level, -1);
    // Without a chosen level the item gets all the star bits of the user record, which may be more
    // than one.
    return level != 0 ? static_cast<DWORD>(level) : GetInfoUserRecord().flags & InfoUserRecord::kStarBits;
}

void CInfoSend::OnPublishConfirmed() {
    // Taken down first, so a further publish answer does not clear a form the user has started to
    // fill again.
    m_publishPending = false;
    SetDlgItemText(IDC_TITLE, "");
    OnClearContent();
    ClearAttachments();
}

void CInfoSend::VoidSelected() {
    const int row = m_infoList.GetSelectionMark();
    // The item data is the pointer InsertItemRow stored, valid as long as m_refs holds the entry;
    // a selection mark of -1 means no row.
    auto* ref = row >= 0 ? reinterpret_cast<InfoRecordRef*>(m_infoList.GetItemData(row)) : nullptr;
    if (ref == nullptr || ref->Record() == nullptr) return;
    InfoIndexRecord& record = *ref->Record();
    const DWORD flags = ReviewFlags(record);
    if ((flags & kReviewFinal) != 0) {
        ShowBox("不能修改该资讯!!");
        return;
    }
    // Changes the record in m_refs itself: the request is made from it and the column text below
    // reads it. The row therefore shows the new state at once, without waiting for an answer.
    record.Put<DWORD>(publishlayout::kReviewFlagsOffset, flags | kReviewVoided);
    SendVoidRequest(record, ref->Position(), 0);
    m_infoList.SetItemText(row, 3, GetValidStateText(record));
}

// The list of earlier items.

void CInfoSend::OnRefresh() {
    UpdateData(TRUE);
    // The rows go before the records they point to, as drawing a row reads its record. Done here
    // as well as in RequestServiceIndexes, so a refresh by hand empties the list even without a
    // connection.
    m_infoList.DeleteAllItems();
    m_refs.clear();
    RequestServiceIndexes();
}

void CInfoSend::OnAutoRefresh() {
    // The dialog's address serves as timer id; OnTimer and OnDestroy use the same value to
    // recognise and stop it.
    const auto timer = reinterpret_cast<UINT_PTR>(this);
    if (IsDlgButtonChecked(IDC_AUTO_REFRESH) == BST_CHECKED) {
        SetTimer(timer, kRefreshMs, nullptr);
        CheckDlgButton(IDC_AUTO_LOAD, BST_CHECKED);
    } else {
        KillTimer(timer);
    }
}

void CInfoSend::OnTimer(UINT_PTR nIDEvent) {
    // Silent, because a lost connection would otherwise raise a message box at every tick.
    if (nIDEvent == reinterpret_cast<UINT_PTR>(this)) RequestServiceIndexes(true);
}

void CInfoSend::RequestServiceIndexes(bool silent) {
    // Returns before the list is emptied, so the rows of the last successful refresh stay when a
    // timer tick finds no connection.
    if (!IsConnected()) {
        if (!silent) ShowBox(kNoConnection);
        return;
    }
    CComboBox* categories = Combo(IDC_CATEGORY);
    if (categories == nullptr) {
        if (!silent) ShowBox("找不到栏目列表!");
        return;
    }
    // One index for all categories: the answers come separately, and each has to match the index
    // OnAnswer compares with.
    const BYTE index = NextRequestIndex(1);
    m_infoList.DeleteAllItems();
    m_refs.clear();
    std::vector<std::string> requests;
    for (int item = 0; item < categories->GetCount(); ++item) {
        CString service;
        // The category box holds the service number as item data. It is filled by the
        // getservicedetail answer, so until then there are no requests to build.
        service.Format("%d", static_cast<int>(categories->GetItemData(item)));
        int length = 0;
        std::string request = BuildInfoRequest(nullptr, index, &length, kPacketInfoIndex, "", m_hWnd.value, nullptr,
                                               kServiceProvider, service, kServiceTreeFile);
        if (length > 0 && !request.empty()) requests.push_back(std::move(request));
    }
    const std::string batch = BuildRequestBatch(requests);
    PageFrame* frame = GetActiveChildFrame();
    if (frame != nullptr && !batch.empty()) {
        frame->SendCommRequest(batch.data(), static_cast<int>(batch.size()), kSendFlags, kSendServerKind);
    }
}

void CInfoSend::OnIndexAnswer(const PacketReader& answer) {
    // The accepted records are added to m_refs, and the whole list is rebuilt after every answer,
    // so rows of several categories end up in one order: column 0 descending.
    if (TakeIndexAnswer(answer, m_publisher, m_department, m_refs) < 0) return;
    SortInfoList(0, 1);
}

CString CInfoSend::ColumnText(const InfoIndexRecord& record, int column) const {
    switch (column) {
    case 0: return FormatInfoDateTime(record);
    case 1: return GetAuditStateText(record);
    case 2: return GetReturnStateText(record);
    case 3: return GetValidStateText(record);
    // Stands for column 4, the department. Its name comes from m_departments, which is filled by
    // the getdepartment answer.
    default: return LookupEntryName(record.Get<LONG>(publishlayout::kDepartmentOffset), m_departments);
    }
}

void CInfoSend::SortInfoList(int column, int direction) {
    if (column < 0 || column >= kItemColumns) return;
    // Each row sorts by its column text as a list item holds it: at most
    // 63 bytes.
    constexpr std::int16_t kSortTextBytes = 63;  // a list item's text, not a packet
    // Ownership moves into this vector for the sort, leaving empty pointers in m_refs until it is
    // cleared and refilled below. The records stay where they are in memory, so the old rows'
    // pointers hold until DeleteAllItems.
    std::vector<std::pair<std::string, std::unique_ptr<InfoRecordRef>>> rows;
    for (auto& ref : m_refs) {
        const CString text = ref->Record() ? ColumnText(*ref->Record(), column) : CString();
        rows.emplace_back(std::string(text.GetString(), std::min<int>(text.GetLength(), kSortTextBytes)),
                          std::move(ref));
    }
    // Stable, so rows with equal text keep their earlier order; direction 1 sorts descending, any
    // other value ascending.
    std::stable_sort(rows.begin(), rows.end(), [direction](const auto& a, const auto& b) {
        const int order = CompareRecordKey(a.first.c_str(), b.first.c_str(), kSortTextBytes);
        return direction == 1 ? order > 0 : order < 0;
    });
    m_infoList.DeleteAllItems();
    m_refs.clear();
    for (auto& row : rows) {
        m_refs.push_back(std::move(row.second));
        InsertItemRow(*m_refs.back());
    }
    UpdateReturnedCount();
}

void CInfoSend::InsertItemRow(InfoRecordRef& ref) {
    const InfoIndexRecord* record = ref.Record();
    // An entry without a record gets no row but stays in m_refs, so a row number is no index into
    // m_refs; use the item data instead.
    if (record == nullptr) return;
    const int image = record->GetAttachCount() > 0 ? 1 : 0;
    const int row = m_infoList.InsertItem(m_infoList.GetItemCount(), ColumnText(*record, 0), image);
    if (row < 0) return;
    for (int column = 1; column < kItemColumns; ++column) m_infoList.SetItemText(row, column, ColumnText(*record, column));
    // Points to the object the unique_ptr owns, not to the vector's element, so it stays valid
    // when m_refs grows.
    m_infoList.SetItemData(row, reinterpret_cast<DWORD_PTR>(&ref));
}

void CInfoSend::UpdateReturnedCount() {
    const auto returned = std::count_if(m_refs.begin(), m_refs.end(), [](const auto& ref) {
        return ref->Record() != nullptr && IsReturnedOnly(*ref->Record());
    });
    if (returned > 0) {
        CString text;
        text.Format("存在退回资讯  [个数:%d]", static_cast<int>(returned));
        m_returnedLink.SetWindowText(text);
        m_returnedLink.SetTextColor(kReturnedLinkColor);
    } else {
        m_returnedLink.SetWindowText("没有退回资讯.");
        m_returnedLink.SetTextColor(kNoReturnedLinkColor);
    }
}

void CInfoSend::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const int column = reinterpret_cast<const NMLISTVIEW*>(pNMHDR)->iSubItem;
    if (column < 0 || column >= kItemColumns) return;
    // The stored direction is used and then flipped: the first click on a column sorts ascending,
    // the second descending. Filling with 0 makes the other columns start ascending again.
    const BYTE direction = m_sortDirections[static_cast<std::size_t>(column)];
    m_sortDirections.fill(0);
    m_sortDirections[static_cast<std::size_t>(column)] = direction == 0 ? 1 : 0;
    SortInfoList(column, direction);
}

void CInfoSend::OnInfoListCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    // The control reports single rows only when asked to at this stage; without this answer the
    // colours below would never be set.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    }
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;
    // Null while a row is being inserted, because InsertItemRow sets the item data afterwards;
    // ReviewRowColor is then given no record.
    const auto* ref = reinterpret_cast<const InfoRecordRef*>(draw->nmcd.lItemlParam);
    draw->clrText = ReviewRowColor(ref != nullptr ? ref->Record() : nullptr);
    draw->clrTextBk = kRowBackground;
}

// Choosing an item.

LRESULT CInfoSend::OnListNotify(WPARAM wParam, LPARAM lParam) {
    OnListSelect(wParam, static_cast<DWORD_PTR>(lParam));
    return 0;
}

void CInfoSend::OnListSelect(WPARAM code, DWORD_PTR data) {
    // With this code the data is a position in the attachment list; for the item list it is a
    // pointer to an InfoRecordRef.
    if (code == kAttachmentDoubleClick) {
        OpenOrRequestAttachment(static_cast<int>(data));
        return;
    }
    // A press in the attachment list brings a row number as data, which must not reach the cast to
    // a pointer below.
    if (code == kListPressNotice && ::GetFocus() == m_attachmentList.GetSafeHwnd()) return;
    m_current.Reset();
    const auto* chosen = reinterpret_cast<const InfoRecordRef*>(data);
    if (chosen == nullptr) {
        m_attachSource.reset();
        return;
    }
    ShowItem(*chosen);
}

void CInfoSend::ShowItem(const InfoRecordRef& chosen) {
    m_downloading = true;
    // The form is emptied before the request goes out, so nothing of the former item remains if
    // the answer fails to come.
    m_reason.SetWindowText("");
    SetDlgItemText(IDC_TITLE, "");
    OnClearContent();
    ClearAttachments();
    m_author.Reset();
    m_secondPerson.Reset();
    ShowAuthor();
    m_current.Assign(chosen);
    const InfoIndexRecord* record = m_current.Record();
    // A copy of its own, so the download does not depend on the list being left alone. Null means
    // no attachments, and OnContentAnswer tests just that.
    m_attachSource = record != nullptr && record->GetAttachCount() >= 1 ? std::make_unique<InfoIndexRecord>(*record)
                                                                         : nullptr;
    RequestContent();
    if (record == nullptr) return;
    CString title = record->Title();
    // Skips the bracket and the blank after it: in "[A] B" the bracket is at 2 and the title
    // starts at 4. A title without a bracket stays whole.
    if (const int bracket = title.Find(']'); bracket > 0) title = title.Mid(bracket + 2);
    SetDlgItemText(IDC_TITLE, title);
    InfoListEntry star;
    // The keys of m_stars are single bits, so a record with several star bits or none finds no
    // entry and the box keeps its selection.
    const LONG level = static_cast<LONG>(record->Get<DWORD>(publishlayout::kStarOffset) & InfoUserRecord::kStarBits);
    if (m_stars.Lookup(level, star)) {
        if (CComboBox* stars = Combo(IDC_STAR)) stars->SetCurSel(star.position);
    }
}

void CInfoSend::RequestContent() {
    const InfoIndexRecord* record = m_current.Record();
    if (record == nullptr) return;
    CString service;
    service.Format("%d", static_cast<int>(m_current.ServiceNumber()));
    int length = 0;
    const std::string packet = BuildInfoRequest(nullptr, NextRequestIndex(1), &length, kPacketInfoContent, "",
                                                m_hWnd.value, record, kServiceProvider, service, "");
    PageFrame* frame = GetActiveChildFrame();
    if (frame != nullptr && length > 0 && !packet.empty()) {
        frame->SendCommRequest(packet.data(), length, kSendFlags, kSendServerKind);
    }
}

void CInfoSend::ShowAuthor() {
    if (CComboBox* role = Combo(IDC_AUTHOR_ROLE)) {
        const CString text = WithoutSpaces(m_author.first, sizeof m_author.first);
        // SelectString matches by prefix and gives a negative result when nothing fits; an empty
        // or unknown role clears the choice.
        if (text.IsEmpty() || role->SelectString(-1, text) < 0) role->SetCurSel(-1);
    }
    SetDlgItemText(IDC_AUTHOR_NAME, WithoutSpaces(m_author.second, sizeof m_author.second));
}

void CInfoSend::OnContentAnswer(const PacketReader& answer) {
    const DWORD length = answer.Get<DWORD>(infolayout::kAnswerDataLength);
    // The upper limit keeps the length positive once it is cast to LONG for SplitInfoContent.
    if (length == 0 || length > 0x7FFFFFFF || !answer.Holds(infolayout::kAnswerData, length)) return;
    m_author.Reset();
    m_secondPerson.Reset();
    // SplitInfoContent fills m_attachments anew, so items and rows of the former content have to
    // go first.
    ClearAttachments();
    CString text;
    SplitInfoContent(m_attachSource.get(), answer.Slice(infolayout::kAnswerData, length).Data(), static_cast<LONG>(length), text,
                     m_attachments, &m_author, &m_secondPerson);
    // Rows are added before the download starts, because StartAttachmentDownload gives up on an
    // empty list.
    if (m_attachSource) {
        for (const auto& item : m_attachments) AddAttachmentRow(*item);
        StartAttachmentDownload();
    }
    ShowAuthor();
    if (m_editor) m_editor->GetDocument().SetDocumentHtml(text);
}

// Answers.

int CInfoSend::OnAnswer(const PacketReader& answer) {
    const WORD type = answer.Type();
    // Publish answers are judged by the pending flag alone and therefore come before the checks of
    // index and key.
    if (type == kPacketPublish) {
        // Only the confirmation of this dialog's own publish counts.
        if (!m_publishPending) return 0;
        OnPublishConfirmed();
        return 1;
    }
    // Service answers skip the index check, since the action texts are sent without an index from
    // here; the key still has to be this window's. Returning 0 reports the answer as not taken.
    if (type != kPacketInfoService && answer.RequestIndex() != NextRequestIndex(0)) return 0;
    if (answer.Key() != m_hWnd.value) return 0;
    switch (type) {
    case kPacketInfoPrivateIndex:
    case kPacketInfoIndex: OnIndexAnswer(answer); break;
    case kPacketInfoContent: OnContentAnswer(answer); break;
    case kPacketInfoBrowserContent: OnAttachmentAnswer(answer); break;
    case kPacketInfoService: OnActionAnswer(answer); break;
    default: return 0;
    }
    return 1;
}

void CInfoSend::OnActionAnswer(const PacketReader& answer) {
    // The length is at offset 16 and the text begins right behind it at 20.
    const std::string_view data = answer.TextAt(20, answer.Get<DWORD>(16));
    std::vector<CString> lines;
    TokenizeToArray(CString(std::string(data).c_str()), "\r\n", lines);
    CString value;
    // An errorno of zero or less, or a missing one that reads so, drops the answer. The four lines
    // are required because lines[3] below holds the items.
    if (lines.size() < 4 || GetKeyValueInt("errorno", value, lines) <= 0) return;
    CString action;
    std::vector<CString> keys;
    std::vector<CString> values;
    ParseActionItems(lines[3], action, keys, values);
    // Splitting took the line end off; it is added again so the line compares with the action text
    // as AskServiceTables sent it.
    const CString first = lines[0] + "\r\n";
    if (first.CompareNoCase("Action=getrankinfo\r\n") == 0) {
        FillRankTables(m_ranks, m_rankRanges, m_rankFees, keys, values);
    } else if (first.CompareNoCase("Action=getdepartment\r\n") == 0) {
        FillDepartmentMap(m_departments, keys, values, &m_departmentBox, -1);
        // The box may list the departments from the last down: the user's
        // is found by its number.
        for (int item = 0; item < m_departmentBox.GetCount(); ++item) {
            if (m_departmentBox.GetItemData(item) == m_department) m_departmentBox.SetCurSel(item);
        }
    } else if (first.CompareNoCase("Action=getservicedetail\r\n") == 0) {
        FillServiceTables(m_serviceKinds, m_categories, m_kinds, keys, values);
        // From here on a refresh has categories to ask for, as RequestServiceIndexes goes through
        // the rows of this box.
        FillComboFromMap(m_categories, Combo(IDC_CATEGORY), 0, 0);
        SaveServicePaths(m_categories);
    }
}

void CInfoSend::OnTitleKillFocus() {
    const CString title = ControlText(IDC_TITLE);
    if (title.IsEmpty()) return;
    m_titles.Remember(title);
    CComboBox* box = Combo(IDC_TITLE);
    if (box == nullptr) return;
    // Clears the edit field along with the list, so the title is written back before the saved
    // titles are added.
    box->ResetContent();
    box->SetWindowText(title);
    for (const CString& saved : m_titles.Titles()) box->AddString(saved);
}
