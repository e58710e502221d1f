#pragma once
// Fills an information tree from a tree definition file ("InfoTree.ini"):
// each section is a folder path whose levels are joined by "-", each key
// an item whose value holds its name and content path joined by ";".
// System sections, separators, items of fewer than two fields and what
// the user's rights refuse are left out.

#include <memory>

#include "platform/base/CString.h"
#include "platform/controls/TreeViewStructs.h"

class CNewsTreeCtrl;
struct InfoTreeNode;

// Releases what the tree held first; an unreadable file leaves it empty.
void FillInfoTreeFromFile(CNewsTreeCtrl& tree, const CString& path);

// The child of the parent (TVI_ROOT: a root item) with the text, or null.
HTREEITEM FindInfoTreeChild(const CNewsTreeCtrl& tree, HTREEITEM parent, const CString& text);
// The folder of a section's path (levels joined by "-", empty ones
// skipped), made level by level where missing: top folders with the root
// image, the others with the folder image. Null when one cannot be made.
HTREEITEM MakeInfoTreeFolder(CNewsTreeCtrl& tree, const CString& section, int rootImage, int folderImage);
// The node of an item's definition value: its first field as the name, a
// web address when the second is "url" (any case), a browser page when it
// is empty, else an index list (a stock selection in the selection
// tree); the section and the key kept. Null for fewer than two fields.
std::unique_ptr<InfoTreeNode> MakeInfoTreeNode(const CString& section, const CString& key, const CString& value,
                                               bool selectionTree);
