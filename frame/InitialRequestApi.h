#pragma once
// The requests a channel's server is asked once the channel has logged in:
// the market lists, the settings files the site publishes, the account
// notice, the block, ex-rights and finance files, the folders kept in
// step with the server and the status bar's index tickers. Files are
// asked with the time of their last local update ("LastUpdated" of the
// application profile, 0 when the local copy is missing), so the server
// sends only what changed. Every request carries the server kind of its
// login type in its route byte. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "comm/PacketTypes.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

// The modes of an initial transfer: quiet, with the progress window, or
// everything again (no market entries, every time 0).
inline constexpr int kTransferQuiet = 0;
inline constexpr int kTransferWithProgress = 1;
inline constexpr int kTransferEverything = 2;

// A market table known locally: its type and its table's date.
struct LocalMarketType {
    WORD type = 0;
    std::int32_t date = 0;
};

// The name of the server of the login type's channel; "未知" without one.
CString GetLoginServerName(DWORD loginType);
// The market tables that carry a date, but the block quote and former-name
// tables, in map order.
std::vector<LocalMarketType> CollectMarketTypes();
// The market list request (36 + 8m bytes for m local markets), with an
// entry for each local market of the login type's class (none in mode 2).
std::string BuildMarketListRequest(HWND frame, BYTE sequence, int mode, DWORD loginType);
// A 284-byte file request of the type for the name (at most 256 bytes, not
// terminated when it fills its field), timed with the name's last update
// while the local path exists and the mode is not 2.
std::string BuildFileRequest(WORD type, BYTE sequence, const CString& name, const CString& localPath, int mode,
                             DWORD option);
// Appends the folder requests (0x0808) of the blocks, settings, user,
// skin, split and external-library folders.
void AppendFolderRequests(BYTE sequence, std::vector<std::string>& packets, int mode, DWORD loginType);
// The report-information index request (0x0502 of "%s报表资讯路径"), the
// frame as key, without its stock field.
std::string BuildReportInfoRequest(HWND frame, BYTE sequence);
// The version value of an external library's file (a ".dll" of the
// external-library folder): the 32-bit value at byte 20 of the 285-byte
// record that lies at 4 + b, b being the file's first 32-bit value; 0
// when the record does not lie wholly inside the file.
std::int32_t ReadLibraryVersionRecord(const CString& fileName);
// The 292-byte plug-in version request (0x0708) of the library: the
// window's key at 4, the value at 20, the library's version at 24 and its
// name from 36; empty for an empty name.
std::string BuildPluginVersionRequest(const CString& fileName, WORD value, HWND window);
// One plug-in version request per external library (the ".dll" files of
// the external-library folder, by name), each with the login type's
// server kind.
void AppendPluginRequests(std::vector<std::string>& packets, DWORD loginType, WORD value, HWND window);
// The codes the alarm list and the news ticker want pushed: per server
// kind that serves some, a push request (0x0A03) of them followed by a
// quote request (0x0201) of the same codes.
void AppendPushCodeRequests(std::vector<std::string>& packets);
// Appends the requests of the login (see the source for the order). The
// ones that may wait (the files "NegativeIndex.ini" names, the account
// notice, the status tickers) go into second when given, else in their
// place among the packets; the number of those appended.
int BuildInitialRequests(HWND frame, BYTE sequence, int mode, DWORD loginType, std::vector<std::string>& packets,
                         std::vector<std::string>* second = nullptr);

// The initial transfer of a channel that logged in with the login type:
// nothing unless the type's channel (or one serving its kind) is
// connected. With a mode other than 0 the progress window opens when the
// channel shows progress; an open window gets the channel's line. The
// requests go at once through the dispatcher (RequestSenderApi.h); for the
// stock channel while the background requester runs, the ones that may
// wait go to the requester instead.
void RequestInitialTransfer(HWND frame, int mode, DWORD loginType);
