/*
 * Shows HTML pages under a tab strip and stores the files that servers deliver. ShowKxHtmlDlg
 * constructs the dialog, whose constructor creates the window; OnInitDialog then adds the tab,
 * makes the view and runs the tab. Delivered files arrive through OnDownloadData, are split into
 * entries and are written to one of two folders by packet type; for the display type the view then
 * opens the first one. The view exists from CreateView to OnDestroy, and code that uses it in
 * between tests m_pView.
 */
#include "info/CKxHtmlDlg.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "comm/FixedText.h"
#include "comm/InfoPacketLayout.h"
#include "comm/PacketReader.h"
#include "formula/FreeFileNames.h"
#include "foundation/AppPath.h"
#include "info/CKxHtmlView.h"
#include "info/DownloadNotice.h"
#include "info/HtmlDlgTab.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDataExchange.h"
#include "platform/afx/CWinThread.h"
#include "platform/controls/TabConstants.h"
#include "platform/controls/TabStructs.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"

CKxHtmlDlg* g_pKxHtmlDlg = nullptr;

namespace {

// Values of the low four bits of the packet type: 8 stores in the temporary folder and displays, 9
// stores in the download folder under the file's own name.
constexpr int kDisplayFiles = 8;
constexpr int kOwnPathFiles = 9;

// One delivered file: its name text and its bytes.
struct DeliveredFile {
    CString name;
    // A view into the answer's bytes, valid only while the answer is; the name is a copy.
    std::string_view data;
};

// The entries of a delivered answer in order, as far as they lie whole
// inside it.
std::vector<DeliveredFile> ReadDeliveredFiles(const PacketReader& answer) {
    std::vector<DeliveredFile> files;
    const auto count = answer.Get<std::uint32_t>(deliveredfilelayout::kCountAt);
    std::size_t entry = deliveredfilelayout::kFilesAt;
    // The count comes from the packet and is only an upper limit: the loop also ends when the next
    // head would run past the end.
    for (std::uint32_t i = 0; i < count && answer.Holds(entry, sizeof(DeliveredFileHead)); ++i) {
        const auto head = answer.Get<DeliveredFileHead>(entry);
        const std::size_t dataAt = entry + sizeof head;
        // An entry cut short ends the reading, and the whole entries before it are kept. With a
        // length of 100, the next head starts 101 bytes after dataAt.
        if (!answer.Holds(dataAt, head.length)) break;
        files.push_back({CString(FixedTextView(head.name, sizeof head.name)), answer.Bytes(dataAt, head.length)});
        // The data's terminating zero.
        entry = dataAt + head.length + 1;
    }
    return files;
}

// The bare name of a delivered file, its unusable characters replaced;
// empty when nothing usable is left.
CString DeliveredBareName(const CString& name) {
    // ReverseFind gives -1 when there is no separator, so a plain name is taken from position 0.
    // For "a\b/c.txt" the later separator is at 3, which leaves "c.txt".
    CString bare = name.Mid(std::max(name.ReverseFind('\\'), name.ReverseFind('/')) + 1);
    MakeValidFileName(bare, '_');
    return bare == "." || bare == ".." ? CString() : bare;
}

}  // namespace

IMPLEMENT_DYNAMIC(CKxHtmlDlg, CZelBaseDialog)

BEGIN_MESSAGE_MAP(CKxHtmlDlg, CZelBaseDialog)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE(g_msgDownloadDataOther, &CKxHtmlDlg::OnDownloadData)
END_MESSAGE_MAP()

void CKxHtmlDlg::TabStrip::OnSelChange(NMHDR* pNMHDR, LRESULT* pResult) {
    CZelDrawTabCtrl::OnSelChange(pNMHDR, pResult);
    if (auto* dialog = dynamic_cast<CKxHtmlDlg*>(GetParent())) dialog->RunSelectedTab(CString());
    *pResult = 0;
}

// OnInitDialog runs inside Create, before ShowKxHtmlDlg has assigned g_pKxHtmlDlg, so code reached
// from there should use the dialog it is given, not the global.
CKxHtmlDlg::CKxHtmlDlg(CWnd* pParent, CKxHtmlDlg** ppOwnerSlot) : CZelBaseDialog(IDD, pParent) {
    SetOwnerSlot(ppOwnerSlot);
    Create(IDD, pParent);
}

void CKxHtmlDlg::DoDataExchange(CDataExchange* pDX) { DDX_ControlEx(pDX, kTabId, m_Tab); }

BOOL CKxHtmlDlg::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    CString text = g_HtmlDlgAccountTab.text;
    item.pszText = text.GetBuffer(text.GetLength());
    item.iImage = 0;
    // The tab's address travels as item data; GetSelectedTab casts it back, so each tab added must
    // carry a HtmlDlgTab that outlives the strip.
    item.lParam = reinterpret_cast<LPARAM>(&g_HtmlDlgAccountTab);
    m_Tab.InsertItem(0, &item);
    text.ReleaseBuffer();
    // Comes after the tab is inserted, because CreateView takes the height from tab 0 and runs the
    // selected tab.
    CreateView();
    return TRUE;
}

CKxHtmlView* CKxHtmlDlg::CreateView() {
    if (m_pView) return m_pView;
    auto* view = new CKxHtmlView;
    // A view whose window could not be made has deleted itself.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), this, kTabId)) return nullptr;
    // Set before the tab is run, so that a call to CreateView from there returns this view and
    // does not make a second.
    m_pView = view;
    view->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    view->m_pNotifyWnd = this;
    view->MoveWindow(GetViewRect(), TRUE);
    // Over the tab strip, which fills the dialog.
    ::SetWindowPos(view->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    view->OnInitialUpdate();
    RunSelectedTab(CString());
    return view;
}

CRect CKxHtmlDlg::GetViewRect() {
    CRect rect;
    if (!m_Tab.m_hWnd) return rect;
    m_Tab.GetWindowRect(&rect);
    ScreenToClient(&rect);
    CRect tab;
    // A strip at (0, 0) of 400 by 300 with tabs 20 high gives a view from (0, 22) to (400, 300).
    // Without a strip window the result is an empty rectangle.
    if (m_Tab.GetItemRect(0, &tab)) rect.top += tab.Height();
    rect.top += 2;
    return rect;
}

const HtmlDlgTab* CKxHtmlDlg::GetSelectedTab() {
    const int selected = m_Tab.m_hWnd ? m_Tab.GetCurSel() : -1;
    if (selected < 0) return nullptr;
    TCITEM item;
    item.mask = TCIF_PARAM;
    if (!m_Tab.GetItem(selected, &item)) return nullptr;
    return reinterpret_cast<const HtmlDlgTab*>(item.lParam);
}

void CKxHtmlDlg::RunSelectedTab(const CString& url) {
    if (const HtmlDlgTab* tab = GetSelectedTab()) tab->Run(this, url);
}

void CKxHtmlDlg::OnSize(UINT nType, int cx, int cy) {
    CZelBaseDialog::OnSize(nType, cx, cy);
    // Skips a size of 0 by 0, as sent on minimising, and sizes that arrive before the strip is
    // attached.
    if (std::abs(cx) + std::abs(cy) < 1 || !m_Tab.m_hWnd) return;
    // The strip is resized first because GetViewRect measures it.
    m_Tab.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
    if (m_pView) m_pView->MoveWindow(GetViewRect(), TRUE);
}

void CKxHtmlDlg::OnDestroy() {
    if (m_pView) m_pView->DestroyWindow();
    // Cleared so that a later OnSize or delivery does not touch the destroyed view.
    m_pView = nullptr;
    CZelBaseDialog::OnDestroy();
}

LRESULT CKxHtmlDlg::OnDownloadData(WPARAM, LPARAM lParam) {
    const auto* notice = reinterpret_cast<const DownloadNotice*>(lParam);
    if (notice && notice->kind == DownloadNotice::kDeliveredFiles && notice->answer) {
        StoreDeliveredFiles(notice->answer, notice->answerLength);
    }
    return 0;
}

void CKxHtmlDlg::StoreDeliveredFiles(const void* answer, std::size_t length) {
    const PacketReader packet(answer, static_cast<int>(length));
    // Only the low four bits count, so a type of 0x19 is handled as 9.
    const int type = packet.Type() & 0x0F;
    if (!packet.Holds(0, sizeof(WORD)) || (type != kDisplayFiles && type != kOwnPathFiles)) return;
    const std::vector<DeliveredFile> files = ReadDeliveredFiles(packet);
    if (type == kOwnPathFiles) {
        // Only a bare name, in the download folder: a server never names a
        // place outside it.
        for (const DeliveredFile& file : files) {
            // A delivered "..\x\list.txt" is stored as "list.txt"; a name that comes out empty is
            // skipped.
            const CString name = DeliveredBareName(file.name);
            // Each file replaces an older one whole or leaves it as it was.
            if (!name.IsEmpty()) plat::ReplaceFileContents((GetAppPath(kPathDownloadTemp) + name).str(), file.data);
        }
        return;
    }
    CString firstPath;
    const CString folder = GetAppPath(kPathSelfTemp);
    FreeFileNames names(folder);
    for (const DeliveredFile& file : files) {
        const CString path = folder + names.Next(file.name);
        const bool saved = plat::ReplaceFileContents(path.str(), file.data);
        // Only the first entry can become the page. If it has no name or could not be saved,
        // nothing is shown, though the others are still written. Navigation waits for the end of
        // the loop, when files the page may refer to are on disk too.
        if (&file == &files.front() && saved && !file.name.IsEmpty()) firstPath = path;
    }
    // The first file shows from where it was saved.
    if (!firstPath.IsEmpty() && m_pView) m_pView->Navigate(firstPath);
}

CKxHtmlDlg* ShowKxHtmlDlg(int nCmdShow) {
    if (g_pKxHtmlDlg) {
        g_pKxHtmlDlg->AnimateShowWindow(nCmdShow);
        return g_pKxHtmlDlg;
    }
    CWinThread* thread = AfxGetThread();
    CWnd* parent = thread ? thread->m_pMainWnd : nullptr;
    auto* dialog = new (std::nothrow) CKxHtmlDlg(parent, &g_pKxHtmlDlg);
    // A dialog whose window could not be made is no dialog.
    if (dialog && !dialog->m_hWnd) {
        delete dialog;
        dialog = nullptr;
    }
    // After a failure this stores null, so the next call tries again.
    g_pKxHtmlDlg = dialog;
    return dialog;
}
