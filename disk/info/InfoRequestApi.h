#pragma once
// Building the information requests (comm/InfoPacketLayout.h): the 420-byte
// request for an index list (0x0501 for the private tree, 0x0502), for the
// content of an index record (0x0503 from pages, 0x0507 from the browser)
// or for a user-defined information file (0x0504), and the 436-byte
// request for a configuration or tree file (0x0505).

#include <string>

#include "comm/StockCode.h"
#include "disk/info/InfoIndexRecord.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// The request, count 50, with the caller's sequence index and key (a
// window or an object id); its paths are resolved through InfoPathApi.h
// (creating the item's folder) from the key format, provider, path key and
// path file, which go with it as its path entry. Index and content
// requests carry the code when given; content and user-defined requests
// need the record (0x0504: the key format is the file name). The route
// byte names the information server for "secrettree.ini" and
// "baseinfotree.ini", the quote server otherwise, and for records of the
// real-time commentary the server they came from. Empty when the type is
// not one of these or a path cannot be resolved; length: 420, or 0 for a
// type outside 0x0500-0x05FF.
std::string BuildInfoRequest(const StockCode* code, BYTE sequence, int* length, WORD type, const CString& keyFormat,
                             DWORD key, const InfoIndexRecord* record, const CString& provider,
                             const CString& pathKey, const CString& pathFile);

// The request for the file of the path by its bare name, count 51. Unless
// noStamp, it carries the download stamp of the local copy ("DownLoadCfg.cfg"
// of the file's folder; the stamp is forgotten when the file is gone) with
// its last word set to 1; a first word that is not 0 replaces the stamp's
// first. Empty for an empty path, which leaves length alone; else length
// is 436.
std::string BuildInfoFileRequest(const CString& path, BYTE sequence, int* length, BOOL noStamp, DWORD firstWord);

// The name a cached item goes by: the title of the item block (a request
// from byte 20, an answer from byte 16), "-" and the last component of its
// path; empty without a block.
CString MakeInfoItemName(const BYTE* itemBlock);
