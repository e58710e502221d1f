#pragma once
// The open pages: each page frame filed under its page name (names
// compared exactly). Their number decides whether a page may close: the
// user cannot close the last one. Main thread only.

#include <utility>
#include <vector>

#include "platform/base/CString.h"

class CKxChildFrame;
class PageFrame;

// The frame filed under the name, or null.
CKxChildFrame* FindFiledPage(const CString& name);
// The name the frame is filed under, walking the pages in name order.
bool FindFiledName(const PageFrame* frame, CString& name);
// Records the name in the page history, then files the frame under it,
// first taking out the frame's old name when it differs and is filed. When the name is already filed, nothing
// changes and the frame filed there comes back; null without frame.
CKxChildFrame* RegisterOpenPage(const CString& name, CKxChildFrame* frame);
// Whether the name was filed; it is not afterwards.
bool UnregisterOpenPage(const CString& name);
int OpenPageCount();
// Every filed name with its frame, in name order.
std::vector<std::pair<CString, CKxChildFrame*>> FiledPageList();
// Whether pages close together: at program exit, or while more than one
// page is open.
bool IsMultiPageClose();
