#pragma once
// The program's icon as the user saves or changes it: the main icon group
// (group icon 10111) of a program image with its resource section, saved
// as an icon file, or replaced in a program file by the images of an icon
// file of the same shape. Both read the image themselves; the change
// patches the icon bytes in place and leaves the file untouched when it
// fails.

#include "platform/base/CString.h"

inline constexpr WORD kProgramIconGroup = 10111;

// Writes the main icon group of the program's own module file as an icon
// file, creating the folders on the way; when the module file carries no
// resources, the program's icon resource 10111 is written instead. 1 on
// success, 0 on any failure.
int ExportProgramIcon(const CString& target);

// Replaces the images of the program file's main icon group by those of
// the icon file: 1, or -1 (program file not readable and writable), -2
// (icon file not readable), -3 (no resource section), -4 (no group-icon
// directory), -5 (out of memory), -6 (no icon directory, or an icon of the
// group missing), -7 (no group 10111), -8 (the icon file's type or image
// count differs from the group's, or its images are cut short), -9 (an
// image is larger than the one it would replace).
int ChangeProgramIcon(const CString& programFile, const CString& iconFile);
