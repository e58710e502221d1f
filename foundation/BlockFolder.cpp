#include "foundation/BlockFolder.h"

#include "foundation/AppPath.h"
#include "platform/sys/CFile.h"

CString GetBlockFolder() { return GetAppPath(kPathBlock, 0); }

CString GetBlockFolderFile(LPCTSTR fileName) { return GetBlockFolder() + fileName; }

CString GetBlockStockFilePath(CString name) { return GetBlockFolder() + name.Trim() + ".blk"; }

BOOL CreateEmptyFile(LPCTSTR path) {
    CFile file;
    return file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone);
}
