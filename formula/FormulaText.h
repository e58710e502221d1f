#pragma once
// Text helpers of the formula language: name and number normalisation
// (full-width letters, digits and dots to ASCII), period keywords, and the
// small text utilities many windows share.

#include <string_view>
#include <vector>

#include "platform/base/CString.h"

// True when the two bytes at p form one of the double-byte characters of set.
bool IsGbkCharIn(std::string_view set, const char* p);

// Full-width letters, digits and dots to ASCII, then upper case.
CString NormaliseFormulaName(std::string_view text);
// Full-width digits and dots to ASCII.
CString NormaliseFormulaNumber(std::string_view text);
// NormaliseFormulaName, trimmed of white space.
CString NormaliseFormulaPiece(std::string_view text);

// "MIN1" ... "MONTH", case-insensitive.
bool IsPeriodKeyword(std::string_view text);
// 1 to 8 for the period keywords, 9 for any other text.
int PeriodCode(std::string_view text);

// The start of the statement line holding position p: the index after the
// nearest ";", ",", line end or "/" before p, else 0.
int FormulaLineStart(std::string_view text, int p);

// A number text without trailing zeros: 12.500 -> 12.5, 3.0 -> 3, 05 -> 5.
CString TrimNumberText(const CString& text);
// Replaces parts by the non-empty pieces of text between delimiters;
// returns their count.
int TokenizeToArray(const CString& text, LPCTSTR delimiters, std::vector<CString>& parts);
// The leading characters of text that fit in maxWidth bytes (control
// characters dropped); maxWidth receives the width kept, rest (when given)
// the remaining characters.
CString SplitTextAtWidth(const CString& text, int& maxWidth, CString* rest);
