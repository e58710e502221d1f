#pragma once
// Where the information pages keep their local files, as far as the
// offline answers and the installer of received information files need
// it: the fields of an information path entry, the current information
// provider, the market names that path keys are made with, and the
// folders below the information data folder ("InfoData\"): one per
// provider and path key, the user-defined information and the favourites.
// Names that come from a server or a request become folder and file names
// only as bare names.

#include <vector>

#include "comm/StockCode.h"
#include "disk/info/InfoFavRecord.h"
#include "platform/base/CString.h"

// An information path entry: key format, provider, path key and path file
// joined by ";".
struct InfoPathFields {
    CString keyFormat;
    CString provider;
    CString pathKey;
    CString pathFile = "infopath.ini";
};

// Cuts the entry at every ";" and trims each field; fields the entry
// lacks stay empty, the path file "infopath.ini".
InfoPathFields SplitInfoPath(const CString& entry);
// The fields of a favourite's path entry.
InfoPathFields PathFieldsOf(const InfoFavRecord& favourite);
// The fields joined by ";", an empty field written as a blank.
CString JoinInfoPath(const InfoPathFields& fields);

// The current provider, chosen on first use: the application profile's
// choice for the current quote server (section "资讯商配置"), kept when
// "infopath.ini" lists it, else the first provider listed there, which is
// then stored as the choice. Empty when nothing names one.
CString GetInfoProvider();
// Makes the name current; with save also the application profile's choice
// for the current quote server.
void SetInfoProvider(const CString& name, BOOL save);
// Forgets the current provider.
void ResetInfoProvider();
// The market's name in path keys; some depend on the provider.
CString GetInfoMarketName(WORD marketType);

// The path key of an item: the given key, else for a stock the key format
// with its market name for "%s"; empty when neither gives one.
CString GetInfoPathKey(const StockCode* code, const CString& keyFormat, const CString& pathKey);
// The folder of an item's files: the information data folder, the
// provider (the entry's, else the current one) and the path key (the
// entry's, else for a stock the key format with its market name), created
// when missing. False without a provider or key, or when either is not a
// bare name.
bool GetInfoFolder(const StockCode* code, const InfoPathFields& fields, CString& folder);
// "UsrDefInfo\", "Search\" and the favourites folder (or a sub-folder of
// it) below the information data folder, created when missing.
CString GetUserDefInfoFolder();
CString GetInfoSearchFolder();
CString GetFavoritesFolder(LPCTSTR subFolder);

// What follows the last "\" or "/" of a path: the whole path without one.
CString InfoPathLastComponent(const CString& path);
// That name without its extension: the title a file goes by in the trees.
CString InfoFileTitle(const CString& path);
// The file name part of a path as a file name: characters no file name may
// hold become "-"; empty for an empty name, "." and "..".
CString InfoFileName(const CString& path);
// The name the information pages store an item's file under: the title,
// "-" and the file name part of the item's path, made a file name so.
CString InfoStoredFileName(const CString& title, const CString& path);
