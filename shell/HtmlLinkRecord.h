#pragma once
// The record "HTML_MSG_CLICKURL" carries: the number text that picks the
// action and the address text it acts on.

#include "platform/base/CString.h"

struct HtmlLinkRecord {
    CString number;
    CString address;
};
