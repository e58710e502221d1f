#pragma once
// What the consulting information service's list of services for the
// user's grade builds: the user's service tables (CUserRights), the
// section "_系统信息_" of "InfoTree.ini" that the information tree shows,
// and the left information page "<grade code>leftinfo.htm" of the
// settings folder, assembled from the templates "Main.txt", "Body.txt",
// "Item.txt" and "SubItem.txt" there (a template that cannot be read
// counts as empty). The grade code comes from the server, so a code that
// is no bare file name builds no page.
//
// A service's position code names a group with one character and an item
// of the group named by its first character with more; an item line joins
// a service's name, number, colour, show type, reservation number, link
// and title flag with "|".

#include <vector>

#include "comm/TextPacket.h"
#include "platform/base/CString.h"

// "<grade code>leftinfo.htm", empty (logged) for a grade code that is no
// bare file name.
CString LeftInfoPageName();
// Rebuilds the page, the section and the tables from the columns of the
// service list. True when it got as far as writing the page from the
// services (the information trees then reload).
bool BuildInfoServicePages(const TextAnswerMap& columns);
// A group's block of the page: "Body.txt" holding its items ("SubItem.txt"
// for each line of seven or more fields) and its head ("Item.txt").
CString BuildGroupHtml(const CString& groupName, const std::vector<CString>& items, const CString& folder,
                       int groupIndex);
// The file's text with every occurrence of the placeholder replaced;
// empty when the file cannot be read or is empty.
CString LoadFileAndReplace(LPCTSTR placeholder, const CString& replacement, const CString& file);
// The text's bytes as upper-case hexadecimal pairs, high half first.
CString HexEncodeText(const CString& text);
// Copies a 50-byte header with its 16- and 32-bit fields in network byte
// order (16 bits at 0, 2, 8, 14 and 20; 32 bits at 4, 10, 16, 22, 26 and
// 30; bytes 34-49 as they are); answers 50.
int HeaderToNetworkOrder(BYTE* destination, const BYTE* source);
