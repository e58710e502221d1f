#pragma once
// Fills an information tree from a tree definition file ("InfoTree.ini"):
// each section is a folder path whose levels are joined by "-", each key
// an item whose value holds its name and content path joined by ";".
// System sections, separators, items of fewer than two fields and what
// the user's rights refuse are left out.

#include "platform/base/CString.h"

class CNewsTreeCtrl;

// Releases what the tree held first; an unreadable file leaves it empty.
void FillInfoTreeFromFile(CNewsTreeCtrl& tree, const CString& path);
