#pragma once
// Free file names in a folder (the current directory by default).

#include "platform/base/CString.h"

// The base name and (without its dot) the extension of a file name;
// "临时" and "tmp" for an empty name or one holding \ / : * " < > |.
CString FileNameOrTemp(const CString& name, CString& extension);
// The name itself, or "临时.tmp" for a name FileNameOrTemp refuses.
CString UsableFileName(const CString& name);
// The name when no such file exists in the folder (a path ending in a
// separator, or empty for the current directory), else the first free
// "<base><i>.<ext>" (i = 1, 2, ...); an unusable name becomes "临时.tmp"
// first. The answer is the name without the folder. Names for many files
// come from one FreeFileNames.
CString MakeTempFileName(const CString& name, const CString& folder = CString());
