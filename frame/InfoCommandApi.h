#pragma once
// Information commands over HTTP: a request packet becomes a form request
// for the information site's command script ("info/Info.dll"), which the
// download library ("Download.dll") sends; the library reports to the
// requesting frame with "ZEL_DOWNLOADDATA_MSG".

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/net/FourTextListRecord.h"

class CDownloadLib;
class CWnd;

// The program's download library, with the information site ("资讯站点")
// registered on the first call; null when the library cannot be loaded.
CDownloadLib* GetInfoDownloadLib();
// Frees the download library; the next call above loads it and registers
// the site again.
void ReleaseInfoDownloadLib();
// "http://<address>/<path><query>&" for the information site's current
// server (its virtual path in place of the path when it has one); the
// loopback address with "info/Info.dll?GetInfo&" without an application,
// with "info/Info.dll?Info&" when the site has no server.
CString BuildInfoUrl(const CString& path, const CString& query);
// The form fields of the packet by its request type, each valued
// "ZelInfoCommand" and the packet's record text; stock-code lists are
// bounded by the packet.
std::vector<FormFieldRecord> InfoCommandFields(const BYTE* packet, int length);
// The packet as a form request to the command script, for the frame.
void ZelInfoCommand(CWnd* frame, const BYTE* packet, int length);
// Completes the request (download folder, program and data folders, the
// frame that hears the transfer) and hands it to the library; FALSE when
// there is none or it refused the request.
BOOL SendInfoRequest(CWnd* frame, FourTextListRecord& request, const CString& url);
