/*
 * Reads module version records from single files or from the files matching a pattern. Both
 * listing functions pass a lambda to VisitModuleRecords, which walks the matches, reads each
 * through ReadModuleVersionRecord and hands on those that carry a record. Results are appended, so
 * whatever the caller's vector already holds stays.
 */
#include "widgets/ModuleVersions.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "platform/core/ModuleVersion.h"
#include "platform/sys/CFileFind.h"

namespace {

// Cuts the text to N - 1 bytes so that the zeroed last byte ends it: a 20-byte version keeps 15
// bytes in version[16].
template <std::size_t N>
void CopyField(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// Calls visit with each matching file's path, name and record; FALSE when
// no file matches.
BOOL VisitModuleRecords(LPCTSTR pattern,
                        const std::function<void(const CString& name, const ModuleVersionRecord& record)>& visit) {
    CFileFind finder;
    BOOL more = finder.FindFile(pattern);
    if (!more) return FALSE;
    while (more) {
        // Must come before the getters: it loads the entry they describe, and its FALSE marks that
        // entry as the last, which is still handled.
        more = finder.FindNextFile();
        ModuleVersionRecord record;
        if (!finder.IsDirectory() && ReadModuleVersionRecord(finder.GetFilePath(), &record)) {
            visit(finder.GetFileName(), record);
        }
    }
    // Tells only that something matched: TRUE even when no match held a record.
    return TRUE;
}

}  // namespace

BOOL ReadModuleVersionRecord(LPCTSTR file, ModuleVersionRecord* record) {
    const auto found = plat::ModuleVersion::OfFile(file ? file : "");
    if (!found) return FALSE;
    CopyField(record->marker, plat::ModuleVersion::kMarker);
    CopyField(record->name, found->name);
    CopyField(record->version, found->version);
    return TRUE;
}

BOOL CollectModuleVersions(LPCTSTR pattern, std::vector<CString>* pLines, int nMode) {
    return VisitModuleRecords(pattern, [&](const CString& fileName, const ModuleVersionRecord& record) {
        CString line;
        if (nMode == 1) {
            line.Format("%s(%s)\t%s", record.name, fileName.GetString(), record.version);
        } else {
            line = record.version;
        }
        pLines->push_back(line);
    });
}

BOOL FindModuleVersion(LPCTSTR pattern, std::vector<ModuleVersionItem>* pItems) {
    return VisitModuleRecords(pattern, [&](const CString& fileName, const ModuleVersionRecord& record) {
        ModuleVersionItem item;
        item.fileName = fileName;
        std::memcpy(item.version, record.version, sizeof item.version);
        pItems->push_back(item);
    });
}
