#pragma once
// The entry points of the download library stand-in "Download.dll", as a
// binder looks them up by name (LoadLibrary, GetProcAddress) and calls
// them.
//
//   ZelStart()          1: the library needs no start-up
//   ZelEnd()            cancels every transfer of the library; 1
//   ZelSetOption(o, v)  0: the library has no options
//   OperatorA(record)   by the command word of the FourTextRecord:
//     kDownloadRegisterSite  the application (text0) names its
//                            information site (text1); 1
//     kDownloadFormRequest   a FourTextListRecord: posts its form fields
//                            to the address text0 and saves the answer in
//                            the download folder text1 under the last part
//                            of the address's path; 1 when the transfer
//                            has started, 0 (and a run-log line) for a
//                            record it cannot send
//     any other              0
//
// A transfer reports to the record's window, on the window's thread, with
// "ZEL_DOWNLOADDATA_MSG": wParam kDownloadProgressReport, lParam a
// DownloadProgress valid during the call. States: kDownloadPreparing when
// it starts, kDownloadReceiving with the bytes so far, kDownloadStopped
// when it ends, with total kDownloadSaved, kDownloadFailed (also logged)
// or kDownloadCancelled. A failed transfer leaves nothing under the name.

#include "platform/base/WinTypes.h"
#include "platform/net/FourTextRecord.h"

namespace plat {

inline constexpr LPCSTR kDownloadModule = "Download.dll";
inline constexpr LPCSTR kDownloadReportMessage = "ZEL_DOWNLOADDATA_MSG";

// Command words.
inline constexpr DWORD kDownloadRegisterSite = 0xA0000;
inline constexpr DWORD kDownloadFormRequest = 0x10000;

inline constexpr WPARAM kDownloadProgressReport = 2;
// States.
inline constexpr LONG kDownloadPreparing = 0;
inline constexpr LONG kDownloadStopped = 2;
inline constexpr LONG kDownloadReceiving = 5;
// The total of kDownloadStopped.
inline constexpr LONG kDownloadSaved = 1;
inline constexpr LONG kDownloadFailed = -1;
inline constexpr LONG kDownloadCancelled = 0;

// lParam of a report; byte counts beyond the 32-bit range stay at its top.
struct DownloadProgress {
    LONG state = 0;
    LONG total = 0;
    LONG done = 0;
};

using ZelStartProc = LONG (*)();
using ZelEndProc = LONG (*)();
using ZelSetOptionProc = LONG (*)(DWORD option, DWORD value);
using OperatorAProc = LONG (*)(FourTextRecord* record);

}  // namespace plat
