#pragma once
// Links whose address is a text to fetch ("<address>&KXINFOKXURL&...",
// the research-report tables' links): the text before the marker is
// fetched on a worker into "OutTxt\<name>.txt" of the settings folder and
// then shown.

#include <functional>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"

// Where the marker begins in the link, case aside; -1 without one.
int FindLinkedTextMarker(const CString& url);
// Fetches the address before the marker (which begins at marker) into the
// file of the name; done runs on the owner's thread with the file and
// whether a text came. False, starting nothing, when the name is no bare
// file name, the folder cannot be made or the owner is no live window.
bool FetchLinkedText(const CString& url, int marker, const CString& name, HWND owner,
                     std::function<void(const CString& file, bool fetched)> done);
