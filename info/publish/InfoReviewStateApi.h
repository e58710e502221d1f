#pragma once
// How the publisher's list shows an item's review state (the flags at
// byte 203 of its record): the texts of the state columns and the row's
// text colour.

#include "disk/info/InfoIndexRecord.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

DWORD ReviewFlags(const InfoIndexRecord& record);
// "已审核" or "未审核".
CString GetAuditStateText(const InfoIndexRecord& record);
// "已退回" or empty.
CString GetReturnStateText(const InfoIndexRecord& record);
// "已作废" or empty.
CString GetValidStateText(const InfoIndexRecord& record);
// Whether the item was returned and nothing else: flags exactly 8.
bool IsReturnedOnly(const InfoIndexRecord& record);
// The row's text colour; a row without a record has the colour of an
// unknown state.
COLORREF ReviewRowColor(const InfoIndexRecord* record);
