#pragma once
// Splitting a text at a separator text.

#include <vector>

#include "platform/base/CString.h"

// Replaces pieces by the texts between separators, the remainder always
// included: "a;b;" gives "a", "b" and "", an empty text one empty piece.
// Returns the count. An empty separator leaves the text whole.
int SplitString(const CString& text, LPCTSTR separator, std::vector<CString>& pieces);
