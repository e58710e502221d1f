#pragma once
// The conversion of the system blocks the server sends ("sysblock.ini":
// one section per category, one key per block whose value is the index of
// its first stock and its stock count, "first,count"; "sysblock.dat": the
// StockCodes of the block members in 12-byte records) into the block
// folder's "block.def" and one ".blk" file per block. It runs on a thread
// of its own and tells a window when it is done (DOWNLOAD_KX_MESSAGE,
// wParam 2). Block names become file names only as bare names.

#include <atomic>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"

// The start record of the conversion thread. The starter owns it and may
// free it once the thread has set started.
struct BlockConvertParams {
    CString iniPath;
    CString datPath;
    CString blockFolder;
    std::atomic<LONG> started{0};
    HWND window{};
    UINT message = 0;
};

// The thread routine: copies what it needs from the record, sets started,
// then converts. 1 after a complete conversion, else 0.
DWORD BlockConvertThread(LPVOID params);
// The conversion itself: nothing unless both files exist and the INI
// file has a category; the completion message (sent, when there is a
// window) only after a complete conversion. Failures are logged.
BOOL ConvertSystemBlocks(const CString& iniPath, const CString& datPath, const CString& blockFolder, HWND window,
                         UINT message);
// Starts the conversion thread and waits (polling every 200 ms) until it
// has taken its copy of the record, or has ended; TRUE when it started.
BOOL StartBlockConvert(BlockConvertParams& params);
