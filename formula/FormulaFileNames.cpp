/*
 * Splits file names and replaces unusable ones with a fixed temporary name, leaving the search for
 * a free name to FreeFileNames.
 */
#include "formula/FormulaFileNames.h"

#include "formula/FreeFileNames.h"

namespace {

constexpr const char* kTempBaseName = "临时";
constexpr const char* kTempExtension = "tmp";

bool IsUsableFileName(const CString& name) { return !name.IsEmpty() && name.FindOneOf("\\/:*\"<>|") < 0; }

}  // namespace

// Splits at the last dot: "a.b.txt" gives "a.b" and "txt". Without a dot the extension is emptied,
// so no earlier content of the caller's string remains.
CString FileNameOrTemp(const CString& name, CString& extension) {
    if (!IsUsableFileName(name)) {
        extension = kTempExtension;
        return CString(kTempBaseName);
    }
    int dot = name.ReverseFind('.');
    extension = dot >= 0 ? name.Mid(dot + 1) : CString();
    return dot >= 0 ? name.Left(dot) : name;
}

CString UsableFileName(const CString& name) {
    return IsUsableFileName(name) ? name : CString(kTempBaseName) + "." + kTempExtension;
}

CString MakeTempFileName(const CString& name, const CString& folder) { return FreeFileNames(folder).Next(name); }
