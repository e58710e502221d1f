/*
 * Looks up bar files by the kind and code in a request, and forwards messages to the session's
 * window. A session without a window can still read bars.
 */
#include "disk/offline/CCommSession.h"

#include <cstring>

#include "disk/files/BarFiles.h"
#include "disk/files/LocalDataPaths.h"
#include "disk/files/RequestPayload.h"
#include "platform/sys/FileApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

CCommSession::CCommSession(HWND notifyWindow, UINT notifyMessage)
    : notifyWindow_(notifyWindow), notifyMessage_(notifyMessage) {
    InitLocalDataPaths();
}

BOOL CCommSession::Open(const CString& path, const ContinueFlag&) {
    if (path.IsEmpty()) return 1;
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

const KLineArray* CCommSession::ReadBars(const void* request, int) {
    if (request == nullptr) return nullptr;
    WORD kind = 0;
    StockCode code;
    // Copied bytewise because the request pointer carries no promise of alignment.
    std::memcpy(&kind, request, sizeof kind);
    std::memcpy(&code, static_cast<const BYTE*>(request) + kRequestHeaderSize, sizeof code);
    return ReadWholeBarFile(kind, code);
}

LRESULT CCommSession::SendToWindow(WPARAM wParam, LPARAM lParam) const {
    if (!IsWindow(notifyWindow_)) return 0;
    // SendMessage returns only after the window has handled the message, so lParam may point to
    // the caller's local data.
    return SendMessage(notifyWindow_, notifyMessage_, wParam, lParam);
}
