#pragma once
// Pinyin initials of security names, from the table in "pyjc.dat" (an INI
// file of the settings folder: section and key are a letter, the value
// lists the characters read with that initial, separated by ","). The
// table lives for the whole process; loading it again replaces it.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

inline constexpr int kPinyinInitialsLength = 16;
inline constexpr char kPinyinTableFile[] = "pyjc.dat";

// A table's characters (GBK) by initial letter.
using PinyinLetters = std::map<char, std::vector<std::string>>;

// Empties the table and reads "pyjc.dat"; a missing file leaves it empty.
void LoadPinyinTable();

// The letters of a table given as the file's text.
PinyinLetters PinyinLettersOf(std::string_view tableText);
// Adds to the table file (a path) the characters its letters lack, after
// the ones it lists; the file is written only when one was missing. FALSE
// when it could not be written.
bool AddPinyinLetters(const CString& file, const PinyinLetters& letters);

// Fills the 16-byte buffer from the first length bytes of name with four
// groups of four letters: the first initials of the characters; when some
// characters have several readings, the last readings; and when two or
// more have, two mixes of first and second readings. Unused positions are
// zero.
void BuildPinyinInitials(const char* name, char* buffer, int length);
// Block quotes and former names take their initials from the first eight
// bytes (four characters) of their names.
inline constexpr int kInitialsSourceLength = 8;
