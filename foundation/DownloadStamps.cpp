/*
 * Stores and fetches a fixed-size record for each downloaded file in an ini file of the same
 * folder. Both functions build the section name as folder + fileName, so the folder must carry its
 * trailing separator and be spelled alike in both calls.
 */
#include "foundation/DownloadStamps.h"

#include "foundation/IniFile.h"
#include "platform/sys/FileApi.h"

int WriteDownloadStamp(const void* record, const CString& folder, const CString& fileName,
                       const CString& configName) {
    if (record == nullptr) return 0;
    return WriteIniStruct(folder + fileName, "1", record, kDownloadStampSize, folder + configName);
}

int ReadDownloadStamp(void* record, const CString& folder, const CString& fileName, const CString& configName) {
    const CString section = folder + fileName;
    if (GetFileAttributes(section) == INVALID_FILE_ATTRIBUTES) {
        // A null key removes the whole section, so no stale record outlives its file.
        IniWriteString(section, nullptr, nullptr, folder + configName);
        return 0;
    }
    return ReadIniStruct(section, "1", record, kDownloadStampSize, folder + configName);
}
