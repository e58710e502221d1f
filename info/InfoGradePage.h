#pragma once
// The page shown instead of an item the user's grade does not allow: a
// notice and a link ("马上升级") that starts the grade upgrade, its HTML
// taken from "Send_UpdateGrade.ini" of the settings folder.

#include "platform/base/CString.h"

// The link's address, taken by the browser's link handling.
inline constexpr char kGradeUpgradeKeyword[] = "KXINFOQUICKUPDATE";

// The page text for the template (its placeholders replaced).
CString BuildInfoGradePage(const CString& templateText);
// The template: the lines of "Send_UpdateGrade.ini" joined, comment lines
// left out; the built-in link when the file is missing (the file is made
// with it), "<DIV>VrnHTML_Replace_Name_List</DIV>" when it cannot be read
// or holds nothing.
CString ReadInfoGradeTemplate();
