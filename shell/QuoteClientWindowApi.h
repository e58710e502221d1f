#pragma once
// Publishing the main window for a trading client, whenever its caption
// changes: the registry values a client of the original system reads, and
// the rendezvous file of the link (docs/trading-client.md).

#include "platform/base/CString.h"

// Writes "Handle" (the main window, "%d"), "Name" (the program file) and,
// for a non-empty title, "Title" under HKEY_CURRENT_USER
// "Software\KxInfo\Mirabel\" (else "Software\KxInfo\HqClient"), then
// publishes the link's file again. True when the title was written.
bool RegisterQuoteClientWindow(const CString& title);
