#pragma once
// The special-information items of the information pages: each is
// registered under its name in section "_系统信息_" of "InfoTree.ini"
// (settings folder) by its information id, and its index list is
// downloaded through the program's one download window.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

inline constexpr char kSpecialInfoSection[] = "_系统信息_";

// A special-information link: registers the item, opens the pop-up
// information browser cleared (option 2 without its content pane and with
// the information provider named after the first column's title, option
// 6 without its title list) with the read marks of the id, and downloads
// the item's index list for it.
void OpenSpecialInfo(const CString& name, int id, int option);
// Writes the item's path entry: index "<id>\<id>", content "<id>\%s".
void RegisterSpecialInfo(const CString& name, int id);
// Closes the open download window and, when the item has a path entry in
// the section of "InfoTree.ini", opens a new one that asks for the item's
// index list with the key (the window that is to show the list).
void DownloadSpecialInfo(const CString& name, const CString& section, DWORD key);
