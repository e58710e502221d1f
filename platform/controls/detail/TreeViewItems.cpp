/*
 * Stores the nodes of a tree in one map that owns them, keyed by handle value, while the top-level
 * list and each node's child list hold plain pointers that give the order. A node pointer
 * therefore stays valid until its map entry is erased. Insertion fills the map and then links the
 * node among its siblings; erasing unlinks it first and then frees the subtree. The rows shown are
 * not stored here but collected afresh on each call by walking the lists.
 */
#include "platform/controls/detail/TreeViewItems.h"

#include <algorithm>

#include "platform/base/HandleCounter.h"
#include "platform/controls/detail/ItemText.h"

namespace plat::detail {

int TreeNode::Level() const {
    int level = 0;
    for (const TreeNode* up = parent; up; up = up->parent) ++level;
    return level;
}

TreeNode* TreeViewItems::Find(HTREEITEM item) const {
    const auto found = nodes_.find(item.value);
    return found == nodes_.end() ? nullptr : found->second.get();
}

const std::vector<TreeNode*>& TreeViewItems::Children(const TreeNode* parent) const {
    return parent ? parent->children : roots_;
}

std::vector<TreeNode*>& TreeViewItems::Siblings(const TreeNode* node) { return ChildList(node->parent); }

void TreeViewItems::ForgetTextWidths() {
    for (auto& [handle, node] : nodes_) node->textWidth = -1;
}

TreeNode* TreeViewItems::Insert(TreeNode* parent, HTREEITEM after, TreeNode node) {
    const DWORD handle = HandleCounter::Next();
    // Nothing has been changed yet at this point, so running out of handles leaves the tree as it
    // was.
    if (handle == 0) return nullptr;
    auto owned = std::make_unique<TreeNode>(std::move(node));
    TreeNode* added = owned.get();
    added->handle = HTREEITEM(handle);
    added->parent = parent;
    added->children.clear();
    nodes_.emplace(handle, std::move(owned));
    std::vector<TreeNode*>& siblings = ChildList(parent);
    auto at = siblings.end();
    if (after == TVI_FIRST) {
        at = siblings.begin();
    } else if (after == TVI_SORT) {
        // The binary search relies on siblings already being in text order. An equal text goes
        // after those present: "b" put into a, b, c lands at index 2.
        at = std::upper_bound(siblings.begin(), siblings.end(), added, [](const TreeNode* a, const TreeNode* b) {
            return CompareItemText(a->text, b->text) < 0;
        });
    } else if (after != TVI_LAST) {
        const auto sibling =
            std::find_if(siblings.begin(), siblings.end(), [after](const TreeNode* s) { return s->handle == after; });
        if (sibling != siblings.end()) at = sibling + 1;
    }
    siblings.insert(at, added);
    return added;
}

void TreeViewItems::Erase(TreeNode* node) {
    // The node must still be in its parent's list, because the result of the search is erased
    // unchecked.
    std::vector<TreeNode*>& siblings = Siblings(node);
    siblings.erase(std::find(siblings.begin(), siblings.end(), node));
    Forget(node);
}

void TreeViewItems::Forget(TreeNode* node) {
    // Children go first, since erasing the map entry destroys the node together with the list
    // walked here.
    for (TreeNode* child : node->children) Forget(child);
    nodes_.erase(node->handle.value);
}

TreeNode* TreeViewItems::NextSibling(const TreeNode* node) const {
    const std::vector<TreeNode*>& siblings = Children(node->parent);
    const auto at = std::find(siblings.begin(), siblings.end(), node);
    return at == siblings.end() || at + 1 == siblings.end() ? nullptr : *(at + 1);
}

TreeNode* TreeViewItems::PreviousSibling(const TreeNode* node) const {
    const std::vector<TreeNode*>& siblings = Children(node->parent);
    const auto at = std::find(siblings.begin(), siblings.end(), node);
    return at == siblings.begin() || at == siblings.end() ? nullptr : *(at - 1);
}

bool TreeViewItems::InSubtree(const TreeNode* node, const TreeNode* ancestor) {
    // A null ancestor gives false, as the walk ends before it could match.
    for (; node; node = node->parent) {
        if (node == ancestor) return true;
    }
    return false;
}

std::vector<TreeNode*> TreeViewItems::Rows() const {
    std::vector<TreeNode*> rows;
    AddRows(roots_, rows);
    return rows;
}

void TreeViewItems::AddRows(const std::vector<TreeNode*>& level, std::vector<TreeNode*>& rows) const {
    for (TreeNode* node : level) {
        rows.push_back(node);
        // A collapsed node keeps its own row; only its descendants are left out, even those that
        // are themselves expanded.
        if (node->Expanded()) AddRows(node->children, rows);
    }
}

void TreeViewItems::SortByText(TreeNode* parent, bool recurse) {
    std::vector<TreeNode*>& children = ChildList(parent);
    std::stable_sort(children.begin(), children.end(), [](const TreeNode* a, const TreeNode* b) {
        return CompareItemText(a->text, b->text) < 0;
    });
    if (!recurse) return;
    for (TreeNode* child : children) SortByText(child, true);
}

void TreeViewItems::SortByData(TreeNode* parent, PFNTVCOMPARE compare, LPARAM parameter) {
    std::vector<TreeNode*>& children = ChildList(parent);
    // The callback gets the two items' data values, not their nodes, and a negative answer puts
    // the first one earlier.
    std::stable_sort(children.begin(), children.end(), [compare, parameter](const TreeNode* a, const TreeNode* b) {
        return compare(a->data, b->data, parameter) < 0;
    });
}

}  // namespace plat::detail
