/*
 * Builds a tree control's items from an ini file. FillInfoTreeFromFile empties the tree, walks the
 * sections and hands the permitted ones to FillInfoTreeSection, which makes a node from each
 * accepted key with MakeInfoTreeNode and hangs it under the folder from MakeInfoTreeFolder. The
 * nodes belong to the tree as raw item data, so FreeItemData has to run before the items are
 * deleted, or the pointers to them are lost.
 */
#include "info/InfoTreeFileApi.h"

#include <memory>
#include <vector>

#include "comm/CUserRights.h"
#include "disk/info/InfoPathApi.h"
#include "foundation/IniFile.h"
#include "foundation/TextSplit.h"
#include "info/CNewsTreeCtrl.h"
#include "shell/InfoTreeNode.h"

namespace {

constexpr char kInfoTreeSeparatorKey[] = "菜单分割条";
constexpr char kInfoTreeSelectionFile[] = "SelectStockTree.ini";
constexpr int kInfoTreeRootFolderImage = 29;
constexpr int kInfoTreeFolderImage = 30;

bool StartsWithText(const CString& text, const char* prefix) { return text.Find(prefix) == 0; }

void FillInfoTreeSection(CNewsTreeCtrl& tree, const CString& section, const CString& path, bool selectionTree) {
    const CUserRights& rights = GetUserRights();
    std::vector<CString> keys;
    IniReadSectionKeys(section, keys, path);
    // Made only when the first usable key turns up, so a section whose keys are all refused leaves
    // no empty folder in the tree.
    HTREEITEM folder = nullptr;
    for (const CString& key : keys) {
        if (StartsWithText(key, kInfoTreeSeparatorKey) || rights.LookupGroupValue(section, key) == 0) continue;
        std::unique_ptr<InfoTreeNode> node =
            MakeInfoTreeNode(section, key, IniReadLongString(section, key, "", path), selectionTree);
        if (!node) continue;
        if (!folder) folder = MakeInfoTreeFolder(tree, section, kInfoTreeRootFolderImage, kInfoTreeFolderImage);
        if (!folder) return;
        // The tree shows the key as the item's text; the node's name is the first field of the
        // value.
        const HTREEITEM item =
            tree.InsertItem(key, CNewsTreeCtrl::kItemImage, CNewsTreeCtrl::kItemSelectedImage, folder, TVI_LAST);
        // Ownership passes to the tree only once the item exists; after a failed insertion the
        // unique_ptr still frees the node.
        if (item) tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(node.release()));
    }
}

}  // namespace

HTREEITEM FindInfoTreeChild(const CNewsTreeCtrl& tree, HTREEITEM parent, const CString& text) {
    for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextSiblingItem(child)) {
        if (tree.GetItemText(child) == text) return child;
    }
    return nullptr;
}

HTREEITEM MakeInfoTreeFolder(CNewsTreeCtrl& tree, const CString& section, int rootImage, int folderImage) {
    std::vector<CString> levels;
    SplitString(section, "-", levels);
    HTREEITEM parent = TVI_ROOT;
    for (const CString& level : levels) {
        if (level.IsEmpty()) continue;
        // Reusing a level lets sections share folders: after "A-B", section "A-C" finds A and adds
        // just C beneath it.
        HTREEITEM folder = FindInfoTreeChild(tree, parent, level);
        if (!folder) {
            const int image = parent == TVI_ROOT ? rootImage : folderImage;
            folder = tree.InsertItem(level, image, image, parent, TVI_LAST);
        }
        if (!folder) return nullptr;
        parent = folder;
    }
    return parent;
}

std::unique_ptr<InfoTreeNode> MakeInfoTreeNode(const CString& section, const CString& key, const CString& value,
                                               bool selectionTree) {
    std::vector<CString> fields;
    if (SplitString(value, ";", fields) < 2 || fields.size() < 2) return nullptr;
    // The tree's own kind is the default, and the tests below override it by the second field.
    BYTE kind = selectionTree ? CNewsTreeCtrl::kStockSelection : CNewsTreeCtrl::kIndexList;
    if (fields[1].CompareNoCase("url") == 0) kind = CNewsTreeCtrl::kWebAddress;
    if (fields[1].IsEmpty()) kind = CNewsTreeCtrl::kBrowserPage;
    auto node = std::make_unique<InfoTreeNode>(fields[0], kind, section, "");
    // Keeps the key with the node, since the name comes from the value and may differ from it.
    node->fourth = key;
    return node;
}

void FillInfoTreeFromFile(CNewsTreeCtrl& tree, const CString& path) {
    tree.FreeItemData();
    tree.DeleteAllItems();
    // Without a backslash ReverseFind gives -1, so Mid starts at 0 and takes the whole path as the
    // name.
    const CString name = path.Mid(path.ReverseFind('\\') + 1);
    const bool selectionTree = name.CompareNoCase(kInfoTreeSelectionFile) == 0;
    const CUserRights& rights = GetUserRights();
    std::vector<CString> sections;
    // A null section asks for the names of the sections instead of the keys of one.
    IniReadSectionKeys(nullptr, sections, path);
    for (const CString& section : sections) {
        if (IsSystemInfoMenuItem(section) || rights.LookupListValue(section) == 0) continue;
        FillInfoTreeSection(tree, section, path, selectionTree);
    }
}
