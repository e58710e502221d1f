#pragma once
// What a grid offers to the clipboard and to a drag, and what it reads
// from the clipboard to paste: memory blocks by clipboard format. The
// object owns its blocks until it hands them to the clipboard.

#include <utility>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class GridDataObject {
public:
    GridDataObject() = default;
    GridDataObject(const GridDataObject&) = delete;
    GridDataObject& operator=(const GridDataObject&) = delete;
    ~GridDataObject();

    // Takes the block; a block of the format held before is freed.
    void CacheGlobalData(UINT format, HGLOBAL block);
    // Null when the object holds no block of the format.
    HGLOBAL GetGlobalData(UINT format) const;
    // Copies the clipboard's CF_TEXT block; FALSE without one.
    BOOL AttachClipboard(HWND owner);
    // Hands every block to the emptied clipboard; FALSE when it cannot be
    // opened.
    BOOL SetClipboard(HWND owner);
    // The CF_TEXT block up to its first zero byte, never past its end.
    CString GetText() const;

private:
    std::vector<std::pair<UINT, HGLOBAL>> m_blocks;
};
