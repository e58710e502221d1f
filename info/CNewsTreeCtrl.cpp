/*
 * Runs a tree of information entries whose item data has two meanings, chosen by m_nMode. In a
 * menu tree it is a command id, sent to the frame on a double click; otherwise it is the address
 * of an InfoTreeNode owned by the item. A press on a label or Enter on a leaf leads to OpenItem,
 * which picks the way to open by the node's kind. Text answers find their node by a key, are
 * written as a block file and are handed to the frame. Code that takes item data for a node must
 * rule out the menu tree first, and OnDestroy frees the nodes while the items still exist.
 */
#include "info/CNewsTreeCtrl.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/CommAnswerEntries.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockCode.h"
#include "comm/StockLookup.h"
#include "disk/info/InfoFavoritesApi.h"
#include "disk/info/InfoRequestApi.h"
#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "foundation/TextSplit.h"
#include "frame/NavigatorBarApi.h"
#include "info/InfoBrowserApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/gdi/IconApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/CursorApi.h"
#include "platform/win/VirtualKeys.h"
#include "shell/CDlgToolBarNavigator.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/PageParts.h"

namespace {

constexpr char kNewsTreeFile[] = "InfoTree.ini";
// A tree built from this file asks for its lists with the private packet type, see OpenIndexList.
constexpr char kNewsTreeSecretFile[] = "secrettree.ini";
constexpr char kNewsTreeKeyFormat[] = "%s特色资讯路径";
constexpr UINT kNewsTreeSendFlags = 5;
constexpr WPARAM kNewsTreeAddressDrag = 0x1009;
constexpr int kNewsTreeFavouritesKind = 45;
constexpr int kNewsTreeSelectionText = 280;
constexpr WPARAM kNewsTreeBlockDrag = 0x1005;
constexpr char kNewsTreeSelectionTypes[] = "SelectStockType.ini";
constexpr int kNewsTreeBackgroundItem = 83;
constexpr int kNewsTreeTextItem = 84;
constexpr int kNewsTreeFontItem = 2009;
// A menu tree item whose data is this runs nothing.
constexpr DWORD_PTR kNewsTreeNoCommand = 1;
// The user-block branches the navigator refills.
constexpr DWORD_PTR kNewsTreeUserBlocks = 241;
constexpr DWORD_PTR kNewsTreeUserBlockGroups = 242;

// A line of a selection answer ("exchange,type,code[,extra]") as a block
// line; empty for fewer than three fields or a stock not found.
CString SelectionBlockLine(const CString& line, const CString& typesFile) {
    // With a type listed as "1101" and an exchange listed as "SH", the line "1,2,600000,X" becomes
    // "1101.600000=", the stock's name and " [SH-X]". The type is read as hexadecimal, and one
    // missing from the file counts as 0.
    std::vector<CString> fields;
    if (SplitString(line, ",", fields) < 3 || fields.size() < 3) return CString();
    StockCode code;
    code.marketType = static_cast<WORD>(
        std::strtoul(IniGetString("类型代号", fields[1], "", typesFile).GetString(), nullptr, 16));
    CString codeText = fields[2];
    codeText.MakeUpper();
    code.SetCode(std::string_view(codeText.GetString(), static_cast<std::size_t>(codeText.GetLength())));
    const CStockInfo* stock = FindStockByCode(&code, FALSE);
    if (!stock) return CString();
    CString label = IniGetString("交易所代码", fields[0], "", typesFile);
    // The fourth field stands alone as label when the exchange has none; if both are empty the row
    // gets no brackets.
    if (fields.size() > 3 && !fields[3].IsEmpty()) label = label.IsEmpty() ? fields[3] : label + "-" + fields[3];
    CString row;
    row.Format("%hx.%s=%s", code.marketType, code.GetCode().GetString(), stock->GetName().GetString());
    if (!label.IsEmpty()) row += " [" + label + "]";
    return row + "\r\n";
}

// Null without an active page. The opening methods rely on OpenItem having returned in that case,
// while RunMenuCommand and OnAnswer test the result themselves.
CWnd* NewsTreeFrameWindow() {
    PageFrame* page = GetActiveChildFrame();
    return page ? page->GetFrameWnd() : nullptr;
}

}  // namespace

IMPLEMENT_DYNCREATE(CNewsTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CNewsTreeCtrl, CTreeCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEMOVE()
    ON_COMMAND(CNewsTreeCtrl::kExpandBranchCommand, &CNewsTreeCtrl::OnExpandBranch)
    ON_COMMAND(CNewsTreeCtrl::kCollapseBranchCommand, &CNewsTreeCtrl::OnCollapseBranch)
    ON_REGISTERED_MESSAGE(g_msgInfoTreeRefresh, &CNewsTreeCtrl::OnRefresh)
    ON_COMM_ANSWER(&CNewsTreeCtrl::OnAnswer)
END_MESSAGE_MAP()

CNewsTreeCtrl::CNewsTreeCtrl() : m_strTreeFile(kNewsTreeFile) {}

// The mode is set before any item can be added, because FreeItemData and OpenItem would otherwise
// take command ids for node addresses.
std::unique_ptr<CTreeCtrl> CNewsTreeCtrl::MakeNavigatorTree() {
    auto tree = std::make_unique<CNewsTreeCtrl>();
    tree->m_nMode = kMenuTree;
    return tree;
}

CNewsTreeCtrl::~CNewsTreeCtrl() = default;

// Valid only outside a menu tree, where the data would be a command id. Gives null for no item and
// for an item whose node was freed.
InfoTreeNode* CNewsTreeCtrl::NodeOf(HTREEITEM hItem) const {
    return hItem ? reinterpret_cast<InfoTreeNode*>(GetItemData(hItem)) : nullptr;
}

// Only the text counts: a press on the expand button, the icon or the empty area gives null, so
// opening or closing a branch does not also open its entry.
HTREEITEM CNewsTreeCtrl::LabelAt(CPoint point) const {
    UINT flags = 0;
    const HTREEITEM item = HitTest(point, &flags);
    return (flags & TVHT_ONITEMLABEL) ? item : nullptr;
}

// --- Searching and walking ----------------------------------------------------

template <class Match>
HTREEITEM CNewsTreeCtrl::FindItem(HTREEITEM hStart, Match match) const {
    // Takes an item, then everything below it, then its next sibling, so the first match in
    // display order wins. A given start item is searched together with the siblings after it; a
    // null start means the whole tree.
    for (HTREEITEM item = hStart ? hStart : GetRootItem(); item; item = GetNextSiblingItem(item)) {
        if (match(item)) return item;
        if (const HTREEITEM child = GetChildItem(item)) {
            if (const HTREEITEM found = FindItem(child, match)) return found;
        }
    }
    return nullptr;
}

// Ignores case. An empty text finds nothing, so AddMyInfoItem with an empty folder name falls back
// to the root.
HTREEITEM CNewsTreeCtrl::FindItemByText(const CString& text, HTREEITEM hStart) const {
    if (text.IsEmpty()) return nullptr;
    return FindItem(hStart, [&](HTREEITEM item) { return GetItemText(item).CompareNoCase(text) == 0; });
}

// Answers the first item holding the data, or null, and not just whether there is one.
HTREEITEM CNewsTreeCtrl::HasItemData(DWORD_PTR data, HTREEITEM hStart) const {
    return FindItem(hStart, [&](HTREEITEM item) { return GetItemData(item) == data; });
}

// A null item stands for all roots. The action is applied to each level below as well, so a branch
// collapsed this way is still collapsed inside when it is opened again.
void CNewsTreeCtrl::ExpandBranch(HTREEITEM hItem, UINT nAction) {
    if (!hItem) {
        for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root)) ExpandBranch(root, nAction);
        return;
    }
    Expand(hItem, nAction);
    for (HTREEITEM child = GetChildItem(hItem); child; child = GetNextSiblingItem(child)) ExpandBranch(child, nAction);
}

void CNewsTreeCtrl::FreeItemData(HTREEITEM hStart) {
    // Command ids were never allocated and must not be deleted, and without a window there are no
    // items to walk.
    if (m_nMode == kMenuTree || !GetSafeHwnd()) return;
    for (HTREEITEM item = hStart ? hStart : GetRootItem(); item; item = GetNextSiblingItem(item)) {
        delete NodeOf(item);
        // The cleared data makes NodeOf return null, so a second pass deletes nothing twice and
        // OpenItem ignores the item.
        SetItemData(item, 0);
        if (const HTREEITEM child = GetChildItem(item)) FreeItemData(child);
    }
}

// Adds an entry below the folder, or at the root when no such folder is found. Null means either
// that the folder already has an entry with exactly this text or that the insertion failed; in
// both cases nothing is added.
HTREEITEM CNewsTreeCtrl::AddMyInfoItem(const CString& folder, const CString& text, BYTE kind, const CString& path,
                                       BOOL bSelect) {
    HTREEITEM parent = FindItemByText(folder);
    if (!parent) parent = TVI_ROOT;
    for (HTREEITEM child = GetChildItem(parent); child; child = GetNextSiblingItem(child)) {
        if (GetItemText(child) == text) return nullptr;
    }
    auto node = std::make_unique<InfoTreeNode>(text, kind, path, "");
    node->fourth = text;
    const HTREEITEM item = InsertItem(text, kItemImage, kItemSelectedImage, parent, TVI_LAST);
    if (!item) return nullptr;
    // Until here the unique_ptr owns the node, so a failed insertion frees it. From now on the
    // item does, and FreeItemData deletes it.
    SetItemData(item, reinterpret_cast<DWORD_PTR>(node.release()));
    if (bSelect) {
        Expand(item, TVE_EXPAND);
        SelectItem(item);
    }
    return item;
}

// --- Opening items --------------------------------------------------------------

void CNewsTreeCtrl::OpenItem(HTREEITEM hItem) {
    // A menu tree's item data are command ids, not nodes.
    if (m_nMode == kMenuTree || !GetActiveChildFrame()) return;
    const InfoTreeNode* node = NodeOf(hItem);
    // The text is copied because OpenRecordFile can remove the item and its node.
    const CString text = hItem ? GetItemText(hItem) : CString();
    if (!node || text.IsEmpty()) return;
    // Kinds not listed do nothing when pressed. After this switch neither the node nor the item
    // may be used, as opening a record file without records deletes them.
    switch (node->kind) {
    case kWebAddress:
        OpenWebAddress(*node);
        break;
    case kRecordFile:
        OpenRecordFile(hItem, *node, text);
        break;
    case kIndexList:
        OpenIndexList(*node, text);
        break;
    case kBrowserPage:
        OpenBrowserPage(*node, text);
        break;
    default:
        break;
    }
    // Opening can move the focus to another window; a tree in this mode takes it back.
    if (m_nMode == kFocusKeepingTree) SetFocus();
}

void CNewsTreeCtrl::OpenWebAddress(const InfoTreeNode& node) {
    // Works on a copy, so the node keeps its "%s" for the next stock. With stock 600000 shown,
    // "code=%s" becomes "code=600000"; without a stock the address is sent as it stands.
    CString address = node.target;
    // An address naming the stock shown gets its code; the address is a
    // server's text, so "%s" is put in as text, never used as a format.
    PageParts* page = ActivePage(GetActiveChildFrame());
    if (const CStockInfo* stock = page ? page->ActiveStock() : nullptr; stock && address.Find('%') >= 0) {
        address.Replace("%s", stock->code.GetCode());
    }
    // The record may live on the stack because SendMessage returns only after the frame has
    // handled it.
    DragDataRecord record;
    record.SetName(address);
    NewsTreeFrameWindow()->SendMessage(g_msgCompileDragData, kNewsTreeAddressDrag, reinterpret_cast<LPARAM>(&record));
}

void CNewsTreeCtrl::OpenRecordFile(HTREEITEM hItem, const InfoTreeNode& node, const CString& text) {
    int count = 0;
    // The parameters below point into this vector, so it has to stay alive and unchanged until the
    // dialog call has returned.
    const std::vector<InfoFavRecord> records = ReadWholeRecordFile(&count, node.second);
    if (records.empty()) {
        ::MessageBox(m_hWnd, "没有数据,名称将被自动删除!", "提示", MB_OK | MB_ICONWARNING);
        FreeItemData(hItem);
        DeleteItem(hItem);
        return;
    }
    InfoBrowseParams params;
    params.caption = text;
    params.path = node.second;
    params.favourites = records.data();
    params.favouriteCount = static_cast<int>(records.size());
    params.kind = kNewsTreeFavouritesKind;
    OpenInfoBrowseDialog(NewsTreeFrameWindow(), params);
}

void CNewsTreeCtrl::OpenIndexList(const InfoTreeNode& node, const CString& text) {
    // The tree's file name alone decides the packet type, compared without regard to case.
    const WORD type = m_strTreeFile.CompareNoCase(kNewsTreeSecretFile) == 0 ? kPacketInfoPrivateIndex
                                                                             : kPacketInfoIndex;
    int length = 0;
    // The request's key is the low 32 bits of this control's address. An empty request or a length
    // of 0 means it could not be built, and nothing is sent.
    const std::string request =
        BuildInfoRequest(nullptr, NextRequestIndex(1), &length, type, kNewsTreeKeyFormat,
                         static_cast<DWORD>(reinterpret_cast<DWORD_PTR>(this)), nullptr, node.second, text, m_strTreeFile);
    if (request.empty() || length <= 0) return;
    GetActiveChildFrame()->SendCommRequest(request.data(), length, kNewsTreeSendFlags, 0);
}

void CNewsTreeCtrl::OpenBrowserPage(const InfoTreeNode& node, const CString& text) {
    InfoBrowseParams params;
    params.name = node.target;
    // A node whose second field is "A" and whose item text is "B" gives the caption "A - B". The
    // tree itself, and not the frame, is the dialog's parent here.
    params.caption = node.second + " - " + text;
    params.kind = kBrowserPage;
    OpenInfoBrowseDialog(this, params);
}

// --- Presses and keys -----------------------------------------------------------

void CNewsTreeCtrl::ToggleOrOpen(HTREEITEM hItem) {
    // Serves Enter and the refresh message: a branch is switched between open and closed, and only
    // an item without children is opened. A null item, as with an empty selection, is ignored.
    if (!hItem) return;
    if (!ItemHasChildren(hItem)) {
        OpenItem(hItem);
        return;
    }
    const BOOL expanded = (GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    Expand(hItem, expanded ? TVE_COLLAPSE : TVE_EXPAND);
    // Expanding can push the branch out of sight, so it is scrolled back into view.
    EnsureVisible(hItem);
}

void CNewsTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    // The base handles the press first, so the selection has moved before the entry opens and
    // possibly takes the focus or is removed.
    CTreeCtrl::OnLButtonDown(nFlags, point);
    if (const HTREEITEM item = LabelAt(point)) OpenItem(item);
}

void CNewsTreeCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
    CTreeCtrl::OnLButtonDblClk(nFlags, point);
    // The modes in this range, both ends included, ignore a double click apart from the base's own
    // handling.
    if (m_nMode >= kFocusKeepingTree && m_nMode <= kLastQuietMode) return;
    if (const HTREEITEM item = LabelAt(point)) RunMenuCommand(item);
}

void CNewsTreeCtrl::RunMenuCommand(HTREEITEM hItem) {
    // The value is taken as a command id, so the control's own id decides below whether this tree
    // has commands at all; a tree with neither id sends nothing.
    const DWORD_PTR command = GetItemData(hItem);
    CWnd* frame = NewsTreeFrameWindow();
    const UINT id = GetDlgCtrlID();
    if (id == kFunctionTreeId && command != kNewsTreeNoCommand && frame) {
        frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
    } else if (id == kBlockTreeId) {
        if (frame) frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
        // The two user-block branches send their command like the others and are then refilled.
        // SendMessage has returned by now, so the refill comes after the frame's handling. It also
        // runs without a frame, provided there is a navigator bar.
        if (command != kNewsTreeUserBlocks && command != kNewsTreeUserBlockGroups) return;
        if (CDlgToolBarNavigator* navigator = GetNavigatorBar(false)) {
            navigator->FillUserBlockBranch(this, static_cast<int>(command), hItem);
        }
    }
}

void CNewsTreeCtrl::OnRButtonDown(UINT, CPoint point) {
    const HTREEITEM item = HitTest(point);
    if (!item) return;
    // The item is selected by hand because the base is not called here and the menu's commands act
    // on the selected item.
    SelectItem(item);
    if (!ItemHasChildren(item)) return;
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    // The menu holds just the one command that reverses the present state, so an expanded branch
    // offers collapsing only.
    const BOOL expanded = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    menu.AppendMenu(MF_STRING, expanded ? kCollapseBranchCommand : kExpandBranchCommand, expanded ? "折叠" : "展开");
    // The press comes in client coordinates, while the popup menu is placed in screen coordinates.
    // The tree owns the menu, so the command arrives in its own message map.
    CPoint screen = point;
    ClientToScreen(&screen);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// Without a selection this expands the whole tree, because ExpandBranch takes null for all roots.
void CNewsTreeCtrl::OnExpandBranch() { ExpandBranch(GetSelectedItem(), TVE_EXPAND); }

void CNewsTreeCtrl::OnCollapseBranch() { ExpandBranch(GetSelectedItem(), TVE_COLLAPSE); }

void CNewsTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_RETURN) {
        // Enter is used up here and does not reach the base class; other keys keep their normal
        // meaning in the tree.
        ToggleOrOpen(GetSelectedItem());
        return;
    }
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CNewsTreeCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
    CTreeCtrl::OnMouseMove(nFlags, point);
}

LRESULT CNewsTreeCtrl::OnRefresh(WPARAM, LPARAM lParam) {
    // The sender can name an item in lParam; 0 stands for the selected one.
    ToggleOrOpen(lParam ? HTREEITEM(static_cast<DWORD>(lParam)) : GetSelectedItem());
    return 1;
}

// --- Stock selections -------------------------------------------------------------

int CNewsTreeCtrl::OnAnswer(const PacketReader& answer) {
    // Returns 0 for an answer not taken and 1 once the block has been passed on. A menu tree is
    // left out because one of its command ids could happen to equal the key.
    if (m_nMode == kMenuTree || !answer.IsCurrent() || answer.Type() != kPacketText) return 0;
    // The request's key holds the low half of its node's address.
    const DWORD key = answer.Key();
    // The node is searched for and the key never turned back into a pointer, so the answer for an
    // entry that has gone finds nothing. A node at 0x7F1234567890 matches the key 0x34567890.
    // Items without data are skipped, or a key of 0 would match them.
    const HTREEITEM item =
        FindItem(nullptr, [&](HTREEITEM each) { return GetItemData(each) && static_cast<DWORD>(GetItemData(each)) == key; });
    const InfoTreeNode* node = NodeOf(item);
    if (!node) return 0;
    // The file is written before the frame is tested, so the block is kept even when there is no
    // window to show it.
    const CString path = SaveSelectionAsBlock(*node, answer);
    CWnd* frame = NewsTreeFrameWindow();
    if (path.IsEmpty() || !frame) return 0;
    DragDataRecord record;
    record.SetName(path);
    frame->SendMessage(g_msgCompileDragData, kNewsTreeBlockDrag, reinterpret_cast<LPARAM>(&record));
    return 1;
}

CString CNewsTreeCtrl::SaveSelectionAsBlock(const InfoTreeNode& node, const PacketReader& packet) {
    // The node's fourth field names the file, so a later answer for the same node replaces its
    // block.
    const CString path = GetAppPath(kPathBlock) + node.fourth + ".blk";
    std::vector<CString> lines;
    SplitString(CString(packet.BytesFrom(kNewsTreeSelectionText)), "\r\n", lines);
    // Blank lines, such as one after a final line break, are dropped so that the count below tells
    // whether the answer held anything.
    std::erase_if(lines, [](const CString& line) { return line.IsEmpty(); });
    CString text;
    // An answer without lines still replaces the file, with empty contents, but returns no path,
    // so nothing is shown. Lines whose stocks are all unknown leave just the "SELF" heading, and
    // the path is returned.
    if (!lines.empty()) {
        const CString types = GetAppPath(kPathSetting) + kNewsTreeSelectionTypes;
        text = "SELF\r\n";
        for (const CString& line : lines) text += SelectionBlockLine(line, types);
    }
    // Replaced whole: a block that cannot be written stays as it was.
    if (!plat::ReplaceFileContents(path.str(), text.str()) || lines.empty()) return CString();
    return path;
}

// --- Life -------------------------------------------------------------------------

void CNewsTreeCtrl::ApplyDisplaySettings() {
    CPublicData& settings = *GetPublicData();
    // Each setting is optional: a missing colour or font leaves the tree's own in place.
    if (const ColorItem* back = settings.GetColorItem(kNewsTreeBackgroundItem)) SetBkColor(back->GetColor());
    if (const ColorItem* fore = settings.GetColorItem(kNewsTreeTextItem)) SetTextColor(fore->GetColor());
    if (const FontItem* font = settings.GetFontItem(kNewsTreeFontItem); font && font->GetFont()) {
        SendMessage(WM_SETFONT, font->GetFont()->GetSafeHandle().value, TRUE);
    }
    // Set after the font, so the rows have this height whichever font was chosen.
    SetItemHeight(kItemHeight);
}

int CNewsTreeCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // A result of -1 makes the window creation fail, so the settings are applied only to a tree
    // that exists.
    if (CTreeCtrl::OnCreate(lpCreateStruct) == -1) return -1;
    ApplyDisplaySettings();
    return 0;
}

void CNewsTreeCtrl::OnDestroy() {
    if (CWinApp* app = AfxGetApp()) {
        // The selected item's text is stored under the tree file's name, which keeps trees of
        // different files apart. Without a selection an empty text overwrites the former one.
        const HTREEITEM selected = GetSelectedItem();
        app->WriteProfileString("UserData", m_strTreeFile, selected ? GetItemText(selected) : CString());
    }
    // Must precede the base call and the end of the items, since the items hold the only pointers
    // to the nodes.
    FreeItemData();
    CTreeCtrl::OnDestroy();
}
