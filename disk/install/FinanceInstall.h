#pragma once
// The finance and ex-rights files the server sends ("curfinance.fin" and
// "exright.dat"): they replace the shared finance and ex-rights tables,
// which then write their files into the settings folder, and the
// market's trading date is stamped under "LastUpdated" of "JolenStar.ini".

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// Whether the name is one of the two files (any case).
bool IsFinanceOrExRightsFile(const CString& name);
// Replaces the named table by the file's records. A file whose records do
// not fit it is logged and leaves the table as it was.
void InstallFinanceOrExRights(const BYTE* data, int length, const CString& name);
