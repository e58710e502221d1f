#include "formula/FormulaFileNames.h"

#include "platform/sys/FileApi.h"

namespace {

constexpr const char* kTempBaseName = "临时";
constexpr const char* kTempExtension = "tmp";

bool IsUsableFileName(const CString& name) { return !name.IsEmpty() && name.FindOneOf("\\/:*\"<>|") < 0; }

bool FileNameExists(const CString& name) { return GetFileAttributes(name) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

CString FileNameOrTemp(const CString& name, CString& extension) {
    if (!IsUsableFileName(name)) {
        extension = kTempExtension;
        return CString(kTempBaseName);
    }
    int dot = name.ReverseFind('.');
    extension = dot >= 0 ? name.Mid(dot + 1) : CString();
    return dot >= 0 ? name.Left(dot) : name;
}

CString MakeTempFileName(const CString& name, const CString& folder) {
    CString candidate = IsUsableFileName(name) ? name : CString(kTempBaseName) + "." + kTempExtension;
    if (!FileNameExists(folder + candidate)) return candidate;
    CString extension;
    CString base = FileNameOrTemp(candidate, extension);
    for (int i = 1;; ++i) {
        candidate.Format("%s%i.%s", base, i, extension);
        if (!FileNameExists(folder + candidate)) return candidate;
    }
}
