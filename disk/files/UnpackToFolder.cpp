/*
 * Checks both paths before handing the archive to the zip library: the target has to be an
 * existing folder and the archive an existing file.
 */
#include "disk/files/UnpackToFolder.h"

#include "foundation/CZipLib.h"
#include "platform/sys/FileApi.h"

BOOL UnpackToFolder(const CString& folder, const CString& archivePath) {
    if (folder.IsEmpty()) return FALSE;
    const DWORD folderAttributes = GetFileAttributes(folder);
    const DWORD archiveAttributes = GetFileAttributes(archivePath);
    // INVALID_FILE_ATTRIBUTES has all bits set, directory bit included, so it needs its own test.
    if (folderAttributes == INVALID_FILE_ATTRIBUTES || (folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        archiveAttributes == INVALID_FILE_ATTRIBUTES || (archiveAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FALSE;
    }
    return GetZipLib().UnZip(archivePath, folder) != 0 ? TRUE : FALSE;
}
