#pragma once
// The items of a tree view: each node with its text, images, state, item
// data and children, found by its handle; the rows shown (the items whose
// ancestors are all expanded) in display order; sorting of siblings.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls/TreeViewConstants.h"
#include "platform/controls/TreeViewStructs.h"

namespace plat::detail {

struct TreeNode {
    HTREEITEM handle;
    // Null for a top-level item.
    TreeNode* parent = nullptr;
    std::vector<TreeNode*> children;
    std::string text;
    // The parent supplies the text when asked (LPSTR_TEXTCALLBACK).
    bool textCallback = false;
    int image = 0;
    int selectedImage = 0;
    UINT state = 0;
    LPARAM data = 0;
    // The cChildren the caller gave (1, 0 or I_CHILDRENCALLBACK); when
    // absent the real children count.
    std::optional<int> childrenFlag;
    // The text's width in the tree's font; -1 until measured.
    int textWidth = -1;

    int Level() const;
    bool Expanded() const { return (state & TVIS_EXPANDED) != 0; }
    UINT StateImage() const { return (state & TVIS_STATEIMAGEMASK) >> 12; }
};

class TreeViewItems {
public:
    // The node of a handle; null for an unknown one or TVI_ROOT.
    TreeNode* Find(HTREEITEM item) const;
    int Count() const { return static_cast<int>(nodes_.size()); }
    // The children of a node, or the top-level items for null.
    const std::vector<TreeNode*>& Children(const TreeNode* parent) const;

    // Adds the node under `parent` (null: top level) at `after`: TVI_FIRST,
    // TVI_LAST, TVI_SORT (by text) or after a sibling (the end when it is
    // not one). Null when the handles are spent.
    TreeNode* Insert(TreeNode* parent, HTREEITEM after, TreeNode node);
    // Removes a node and its subtree.
    void Erase(TreeNode* node);

    TreeNode* NextSibling(const TreeNode* node) const;
    TreeNode* PreviousSibling(const TreeNode* node) const;
    // Whether `node` lies in the subtree of `ancestor` (itself included).
    static bool InSubtree(const TreeNode* node, const TreeNode* ancestor);

    // Every text is measured again (the font changed).
    void ForgetTextWidths();

    // The rows shown, in display order.
    std::vector<TreeNode*> Rows() const;

    // Stable sorts of a node's children (null: the top level), by text or
    // by the caller's comparison of item data; deeper levels too with
    // `recurse`.
    void SortByText(TreeNode* parent, bool recurse);
    void SortByData(TreeNode* parent, PFNTVCOMPARE compare, LPARAM parameter);

private:
    std::vector<TreeNode*>& ChildList(TreeNode* parent) { return parent ? parent->children : roots_; }
    std::vector<TreeNode*>& Siblings(const TreeNode* node);
    void AddRows(const std::vector<TreeNode*>& level, std::vector<TreeNode*>& rows) const;
    void Forget(TreeNode* node);

    std::vector<TreeNode*> roots_;
    std::unordered_map<DWORD, std::unique_ptr<TreeNode>> nodes_;
};

}  // namespace plat::detail
