/*
 * Reads the ring of kept prompt records for the current server, lists them and opens the one
 * double-clicked. PromptListPath finds the file, RingKeysNewestFirst orders its slots, and
 * FillList decodes each value, stores the bytes in m_records and gives the list a raw pointer to
 * them as item data. A double click reads that pointer back and hands the record to OpenPrompt,
 * which checks rights, starts the download and ends the dialog. The item data is therefore valid
 * just as long as m_records keeps the record.
 */
#include "info/CQorPrompList.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "comm/CUserRights.h"
#include "comm/CommConnection.h"
#include "comm/CommDataManager.h"
#include "comm/FixedText.h"
#include "comm/PromptPacketLayout.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "foundation/FontItem.h"
#include "foundation/IniFile.h"
#include "info/CDlgAutoInfoPrompt.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/InfoAttachFileApi.h"
#include "info/InfoBrowserApi.h"
#include "info/SpecialInfoApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/LetterPairCodec.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/win/WinMessages.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PromptListApi.h"
#include "widgets/BitmapLoading.h"

namespace {

constexpr char kPromptFile[] = "PrompList.dat";
constexpr char kPromptSection[] = "PROMP";
constexpr char kPromptCountKey[] = "LISTCOUNT";
constexpr char kPromptNextKey[] = "LIST";
constexpr LONG kPromptFolderId = 2;
constexpr WORD kMainChannel = 1;
constexpr int kMaxValueLength = 4095;
// A kept prompt is the prompt packet (comm/PromptPacketLayout.h); the item
// index is its id, its information id the rights it needs.
constexpr std::size_t kPromptIdOffset = promptlayout::kItemIndexAt;
constexpr std::size_t kPromptRightsOffset = promptlayout::kInfoIdAt;
constexpr UINT kPromptImages = 30998;
constexpr BYTE kPromptListType = 21;
constexpr int kPromptListBackColour = 83;
constexpr int kPromptListTextColour = 84;
constexpr int kPromptListFont = 2009;
constexpr int kColumnMargin = 20;
constexpr WPARAM kUpgradeOffset = 108;
constexpr LPARAM kUpgradeGrade = 38;
constexpr char kUpgradeQuestion[] = "您目前的级别已经不够看该条资讯，是否马上提升你的级别？";
constexpr char kInfoTreeFile[] = "InfoTree.ini";

// Copies the bytes instead of casting the pointer, because a field's offset in the packet need not
// be aligned. The bounds are not checked here: FillList admits no record shorter than kRecordSize.
std::int32_t PromptInt(const std::vector<BYTE>& record, std::size_t offset) {
    std::int32_t value = 0;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

// The view points into the record's own bytes, so it must not outlive the record.
std::string_view PromptText(const std::vector<BYTE>& record, std::size_t offset, std::size_t size) {
    return FixedTextView(reinterpret_cast<const char*>(record.data()) + offset, size);
}

CString PromptItemText(const std::vector<BYTE>& record) {
    // Both values are decimal digits packed into an integer. Date 20240315 splits into 2024, 3 and
    // 15; time 93005 splits into 9, 30 and 5 and shows as 09:30:05.
    const int date = PromptInt(record, promptlayout::kDateAt);
    const int time = PromptInt(record, promptlayout::kTimeAt);
    CString text;
    text.Format("%4d年%02d月%02d日%02d:%02d:%02d  ", date / 10000, date / 100 % 100, date % 100, time / 10000,
                time / 100 % 100, time % 100);
    return text + CString(PromptText(record, promptlayout::kTitleAt, promptlayout::kTitleSize));
}

// The file name of the item's path without folder and extension.
CString PromptItemName(const std::vector<BYTE>& record) {
    CString name(PromptText(record, promptlayout::kPathAt, promptlayout::kPathTextSize));
    // ReverseFind gives -1 when a separator is absent, so a bare file name starts at 0 and is kept
    // whole. A path "x\y/a12.htm" gives "a12.htm", then "a12" below. A name such as ".htm" ends up
    // empty, which OpenPrompt has to expect.
    name = name.Mid(std::max(name.ReverseFind('\\'), name.ReverseFind('/')) + 1);
    const int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

// The ring's kept slots, newest first: below the next slot, then, once the
// writer has wrapped, from the top of the ring down to the next slot. Only
// the keys the file holds are visited, whatever its counts say.
std::vector<int> RingKeysNewestFirst(const CString& file) {
    int size = IniReadInt(kPromptSection, kPromptCountKey, CDlgAutoInfoPrompt::kListSize, file);
    // A count below 1 would make the range test below reject every key, so the default ring size
    // stands in.
    if (size < 1) size = CDlgAutoInfoPrompt::kListSize;
    const int next = IniReadInt(kPromptSection, kPromptNextKey, 0, file);
    std::vector<CString> names;
    IniReadSectionKeys(kPromptSection, names, file);
    std::vector<int> keys;
    for (const CString& name : names) {
        int key = -1;
        const std::string_view digits(name.str());
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), key);
        // The number must use up the whole key name. This drops the two counter keys, which share
        // the section, as well as names like "12a"; negative numbers and slots beyond the ring go
        // too.
        if (error == std::errc() && end == digits.data() + digits.size() && key >= 0 && key < size) keys.push_back(key);
    }
    // A slot below the next one was written after every slot above it.
    const auto age = [&](int key) { return key < next ? key + size : key; };
    // With size 5 and next slot 2, keys 0 to 4 get the ages 5, 6, 2, 3 and 4, so the order is 1,
    // 0, 4, 3, 2.
    std::sort(keys.begin(), keys.end(), [&](int a, int b) { return age(a) > age(b); });
    // Names such as "7" and "07" parse to the same slot. Equal slots have equal ages and so stand
    // side by side after the sort, which unique needs.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// The name becomes a key of "InfoTree.ini": nothing that ends or opens an
// entry.
bool IsPromptKeyName(const CString& name) { return !name.IsEmpty() && name.FindOneOf("=[];\r\n") < 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CQorPrompList, CZelBaseDialog)
    ON_NOTIFY(NM_DBLCLK, CQorPrompList::IDC_LIST, &CQorPrompList::OnListDoubleClick)
END_MESSAGE_MAP()

CQorPrompList::CQorPrompList(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

CQorPrompList::~CQorPrompList() = default;

// The function's static variable outlives the dialog, which exists only while Run is on the stack.
// Returning a reference lets OpenPrompt assign to it.
LONG& CQorPrompList::LastOpenedPromptId() {
    static LONG id = 0;
    return id;
}

void CQorPrompList::Run(CWnd* pParent) {
    CQorPrompList dialog(pParent);
    dialog.DoModal();
}

CString CQorPrompList::PromptListPath() {
    // The frame is tested only for its presence; the connection is then looked up by channel
    // number. Each failing step returns an empty path, which FillList takes as nothing to list.
    if (GetActiveChildFrame() == nullptr) return CString();
    const CommConnection* connection = GetCommDataManager().FindChannelConnection(kMainChannel);
    if (connection == nullptr) return CString();
    const CString server(FixedTextView(connection->Record().name, ServerRecord::kNameWidth));
    if (server.IsEmpty()) return CString();
    const CString folder = GetAttachTempFolder(kPromptFolderId, server);
    return folder.IsEmpty() ? CString() : folder + kPromptFile;
}

void CQorPrompList::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_list);
}

BOOL CQorPrompList::OnInitDialog() {
    // The base call has to come first: MFC's dialog initialisation runs DoDataExchange, which
    // binds m_list to its control, and FillList works on that control.
    CZelBaseDialog::OnInitDialog();
    CenterWindow();
    SetWindowText("信息列表");
    FillList();
    UpdateData(FALSE);
    return TRUE;
}

void CQorPrompList::FillList() {
    m_list.SetExtendedStyle(LVS_EX_FLATSB);
    // The image list is built on the first fill and reused by later ones.
    if (m_images.GetSafeHandle() == HIMAGELIST()) CreateResourceImageList(m_images, kPromptImages, 16, 3, RGB(255, 255, 255));
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_list.SetListType(kPromptListType);
    CPublicData* settings = GetPublicData();
    // A colour or font missing from the settings leaves the control as it is. The text background
    // is set along with the list background so that labels do not stand out as blocks.
    if (const ColorItem* back = settings->GetColorItem(kPromptListBackColour)) {
        m_list.SetBkColor(back->GetColor());
        m_list.SetTextBkColor(back->GetColor());
    }
    if (const ColorItem* text = settings->GetColorItem(kPromptListTextColour)) m_list.SetTextColor(text->GetColor());
    if (const FontItem* font = settings->GetFontItem(kPromptListFont); font && font->GetFont()) {
        m_list.SendMessage(WM_SETFONT, static_cast<WPARAM>(font->GetFont()->m_hObject.value), FALSE);
    }
    m_list.ModifyStyle(0, LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SORTDESCENDING);
    // The rows go before the records, because their item data points into m_records.
    m_list.DeleteAllItems();
    m_records.clear();
    CRect client;
    GetClientRect(&client);
    m_list.InsertColumn(0, "标题列表", LVCFMT_LEFT, client.Width() - kColumnMargin);
    const CString file = PromptListPath();
    if (file.IsEmpty()) return;
    for (const int key : RingKeysNewestFirst(file)) {
        CString name;
        name.Format("%d", key);
        const CString value = IniGetString(kPromptSection, name, "", file).Left(kMaxValueLength);
        if (value.IsEmpty()) continue;
        auto record = std::make_unique<std::vector<BYTE>>();
        const std::string decoded = DecodeLetterPairText(value.str());
        // Only whole records: the writer keeps the prompt answers whole.
        if (decoded.size() < static_cast<std::size_t>(kRecordSize)) continue;
        record->assign(decoded.begin(), decoded.end());
        // The pointer is to the heap vector, not to the unique_ptr, so it survives both the move
        // below and any regrowth of m_records. It also ties the row to its record without relying
        // on the row number, which a sorted list may change.
        m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, m_list.GetItemCount(), PromptItemText(*record), 0, 0, 0,
                          reinterpret_cast<LPARAM>(record.get()));
        m_records.push_back(std::move(record));
    }
}

void CQorPrompList::OnListDoubleClick(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // The mark is -1 when no row has been selected.
    const int selected = m_list.GetSelectionMark();
    if (selected < 0) return;
    const auto* record = reinterpret_cast<const std::vector<BYTE>*>(m_list.GetItemData(selected));
    if (record != nullptr) OpenPrompt(*record);
}

void CQorPrompList::OpenPrompt(const std::vector<BYTE>& record) {
    const DWORD rights = static_cast<DWORD>(PromptInt(record, kPromptRightsOffset));
    // Rights of 0 mean the prompt is open to every user, so the rights check is skipped.
    if (rights != 0 && !GetUserRights().CanViewInfo(rights)) {
        if (::MessageBox(m_hWnd, kUpgradeQuestion, "提示", MB_YESNO | MB_ICONQUESTION) == IDYES) {
            if (PageFrame* frame = GetActiveChildFrame()) {
                // The request is posted, not sent, so this handler returns without waiting for the
                // frame to act on it.
                frame->GetFrameWnd()->PostMessage(g_msgGetZelMain, g_msgGetZelMain + kUpgradeOffset, kUpgradeGrade);
            }
        }
        // Whatever the answer, the list stays open and the last opened id keeps its value.
        return;
    }
    InfoBrowseParams cleared;
    cleared.kind = InfoBrowseParams::kClearOnly;
    // The browser is opened before the download starts because its window handle is passed on
    // there; without a browser the handle is 0.
    CDlgKxInfoDataBrowse* browser = OpenInfoBrowseDialog(nullptr, cleared);
    const CString name = PromptItemName(record);
    if (IsPromptKeyName(name)) {
        // For the name "a12" the value is "a12\a12;a12\%s". The "%s" is stored literally, since
        // nothing formats the string here. The entry is written before the download is started
        // under the same name and section.
        IniWriteString(kSpecialInfoSection, name, name + "\\" + name + ";" + name + "\\%s",
                       GetAppPath(kPathSetting) + kInfoTreeFile);
        DownloadSpecialInfo(name, kSpecialInfoSection, browser != nullptr ? browser->m_hWnd.value : 0);
    }
    // This point is also reached when the name cannot serve as a key and no download was started.
    // EndDialog then lets DoModal in Run return.
    LastOpenedPromptId() = PromptInt(record, kPromptIdOffset);
    EndDialog(IDOK);
}
