#pragma once
// The texts of items held by the list, tree, tab and header controls:
// taken from a caller's record and handed back into a caller's buffer.

#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace plat::detail {

// The text a record points to; empty for none or for LPSTR_TEXTCALLBACK.
std::string ItemTextFrom(LPCSTR text);
// Whether the record asks for the text to be supplied by the parent.
bool IsTextCallback(LPCSTR text);
// Copies at most size - 1 bytes, never half a GBK character, and ends the
// buffer with a zero; the bytes copied.
int CopyItemText(std::string_view text, LPSTR buffer, int size);
// Orders texts as the controls sort and search them: bytes compared with
// ASCII letters folded (never a trail byte of a double-byte character).
int CompareItemText(std::string_view a, std::string_view b);
bool StartsWithItemText(std::string_view text, std::string_view prefix);

}  // namespace plat::detail
