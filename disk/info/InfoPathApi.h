#pragma once
// The paths of information items, configured per provider and market in
// path definition files of the settings folder: "infopath.ini" by default,
// "secrettree.ini" and "baseinfotree.ini" for the private and basic trees,
// "InfoTree.ini" for the tree's own items. Section: the provider; key: the
// item's path key; value: the index template, the content template and a
// type word joined by ";". A template's "$jys", "$code" and "%s" are put in
// for a stock or a record. The current provider, the market names, the
// path entries and the folders below the information data folder are
// disk/info/InfoFolders.h's. Main thread.

#include "comm/StockCode.h"
#include "disk/info/InfoIndexRecord.h"
#include "platform/base/CString.h"

// The template lower-cased, then "$jys" replaced by the exchange word of
// the code's market ("shase", "sznse", "future", "exchange" or nothing)
// and "$code" by the code, trimmed; unchanged without a code.
CString ExpandInfoPathTemplate(const CString& pathTemplate, const StockCode* code);

// The index path of an item (code: its stock or null), the item's folder
// below the information data folder (created) and the value's third
// field, each output optional. Provider: the argument, else the current
// one; path key: the argument, else the key format with the code's market
// name. A value missing from the path file is added to it empty, so the
// file lists the keys the program asked for. 1, else 0; an empty path file
// gives no index path, one that is not a bare file name no path at all.
int GetInfoIndexPath(const StockCode* code, const CString& keyFormat, CString* path, CString* folder,
                     const CString& provider, const CString& pathKey, const CString& pathFile, CString* third);
// The same for the content of a record, whose file name fills the content
// template's "%s" (its last component when a path file is given); an empty
// path file gives the value "%s;%s;html". Without a record the path is
// empty.
int GetInfoContentPath(const StockCode* code, const InfoIndexRecord* record, const CString& keyFormat,
                       CString* path, CString* folder, const CString& provider, const CString& pathKey,
                       const CString& pathFile, CString* third);

// Whether the text is a system entry of a tree definition file: it begins
// with "添加主菜单", "添加资料子菜单", "_系统信息_" or "$$$$$$".
bool IsSystemInfoMenuItem(const CString& text);
