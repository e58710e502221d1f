#pragma once
// The request record of the download library ("Download.dll", see
// DownloadApi.h), filled by the information commands. It owns its texts;
// the fields keep the order in which the senders know them.

#include "platform/base/CString.h"
#include "platform/base/Handle.h"

struct FourTextRecord {
    FourTextRecord() = default;
    virtual ~FourTextRecord() = default;
    FourTextRecord(const FourTextRecord&) = default;
    FourTextRecord& operator=(const FourTextRecord&) = default;

    // The address; for a site registration the application's name.
    CString text0;
    // The download folder; for a site registration the site name.
    CString text1;
    DWORD mode = 0;
    // The requesting frame, which hears how a transfer goes (0: none).
    HWND window;
    // A buffer of the sender; the library never touches it.
    void* senderText = nullptr;
    DWORD mode2 = 0;
    // The program folder and the data folder.
    CString text2;
    CString text3;
    // What the library is asked to do (kDownloadRegisterSite...).
    DWORD command = 0;
};
