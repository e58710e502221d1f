#pragma once
// Parts of a resource string whose parts are separated by a character,
// as the document strings of templates are ("title\ndocument name\n...").

#include "platform/base/CString.h"

// The part at index iSubString (0 first); FALSE and an empty text when
// the string has fewer parts.
BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, TCHAR chSep = '\n');
