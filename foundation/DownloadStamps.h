#pragma once
// The records kept of downloaded files: 16 bytes per file in the
// configuration file of its folder ("DownLoadCfg.cfg"), in the section
// named by the file's full path, under the key "1".

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

inline constexpr int kDownloadStampSize = 16;

// The write's result; 0 without a record.
int WriteDownloadStamp(const void* record, const CString& folder, const CString& fileName,
                       const CString& configName);
// The characters of the stored record read into the 16-byte buffer; 0,
// and the file's section deleted, when the downloaded file is gone.
int ReadDownloadStamp(void* record, const CString& folder, const CString& fileName, const CString& configName);
