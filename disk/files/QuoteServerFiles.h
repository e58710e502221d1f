#pragma once
// A quote server's own working files of one market, as the server-
// maintenance download collects them: nine files named "%s%s-%s.%hx" from
// a folder, the market's display name, a kind word and the market type.
// A complete set is copied into the server's today folder.

#include <string_view>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct QuoteServerFileSet {
    // The nine file names (without folder) in kind order.
    std::vector<CString> names;
    ULONGLONG realSize = 0;
    CString tickPath;
    // The six files that must exist are there.
    bool present = false;
    // Present, and every file holds whole records.
    bool complete = false;
};

// The set of the market's files in the folder.
QuoteServerFileSet CollectQuoteServerFiles(const CString& folder, WORD marketType);
// Makes the tick file anew with one 14008-byte block per 112-byte "real"
// record (each zero but its second 32-bit field, -1); false when the size
// is no positive multiple of 112 or the file cannot be written.
bool PrepareTickFile(ULONGLONG realSize, const CString& tickPath);
// The name of a server's file field (256 bytes): a bare name ended by a
// zero byte inside the field, with no folder, drive or "..". Empty when
// the field holds no such name.
CString ServerFileNameOf(std::string_view field);
// Copies the listed files that exist from the source folder to the target
// folder (overwriting); only when every one was copied are the sources
// deleted. The number copied.
int CopyQuoteServerFiles(const CString& source, const CString& target, const std::vector<CString>& names,
                         bool* allCopied);
