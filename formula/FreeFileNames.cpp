/*
 * Picks names that no file in one folder has yet, trying the name itself and then numbered
 * variants of it.
 */
#include "formula/FreeFileNames.h"

#include <utility>

#include "formula/FormulaFileNames.h"
#include "platform/sys/FileApi.h"

FreeFileNames::FreeFileNames(CString folder) : folder_(std::move(folder)) {}

CString FreeFileNames::Next(const CString& name) {
    CString candidate = UsableFileName(name);
    // The count stays in the map between calls: after a.txt was given, the next request for it
    // starts at a1.txt.
    const auto [last, first] = lastNumbers_.try_emplace(candidate.str(), 0);
    if (first && IsFree(candidate)) return candidate;
    CString extension;
    const CString base = FileNameOrTemp(candidate, extension);
    do {
        candidate.Format("%s%i.%s", base, ++last->second, extension);
    } while (!IsFree(candidate));
    return candidate;
}

bool FreeFileNames::IsFree(const CString& name) const {
    return GetFileAttributes(folder_ + name) == INVALID_FILE_ATTRIBUTES;
}
