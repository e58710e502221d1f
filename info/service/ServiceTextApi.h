#pragma once
// Small text checks of the consulting service's windows: a search in a
// list of names and the checks of the telephone and e-mail fields.

#include <string_view>
#include <vector>

#include "platform/base/CString.h"

// The first item at or after start that equals the text without regard
// to case; -1 for none, an empty text or a start outside the list.
int FindStringNoCase(const std::vector<CString>& items, std::string_view text, int start);
// 1 for a telephone number: not empty, at least minimum long (when above
// 0), led by a mobile prefix (13, 14, 15, 17, 18, 19) unless any prefix
// will do, and nothing but digits, blanks and "-".
int IsPhoneNumber(const CString& text, int minimum, bool anyPrefix);
// 1 for an e-mail address: not empty, shorter than maximum (when above
// 0), its one "@" after at least two characters and before at least two,
// and a "." after it.
int IsEmailAddress(const CString& text, int maximum);
