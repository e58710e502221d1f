#pragma once
// Cutting a GBK text for a narrow place without breaking a word.

#include "platform/base/CString.h"

// The text's first whole tokens (a double-byte character, a run of ASCII
// letters and digits, any other single byte) that fit in `length` bytes.
// When not even the first token fits, the first whole characters that do.
CString CutTextAtTokens(const CString& text, int length);
