#pragma once
// Clipboard data as the program holds it (a format and a global memory
// block, or a bitmap for CF_BITMAP) and as other programs take it
// (ClipboardContents): GBK text to UTF-8 text, "HTML Format" to its HTML,
// bitmaps to BMP files, registered formats to their bytes under their name
// (and back).

#include <optional>
#include <string>
#include <utility>

#include "platform/base/WinTypes.h"
#include "platform/win/ClipboardContents.h"

namespace plat::detail {

// The registered "HTML Format".
UINT HtmlClipboardFormat();
// The name of a registered format; empty for the others.
std::string RegisteredFormatName(UINT format);
// Null for formats other programs do not get.
std::optional<ClipboardItem> ExportClipboardData(UINT format, DWORD handle);
// The format and a new block or bitmap; null for types the program
// does not take.
std::optional<std::pair<UINT, DWORD>> ImportClipboardItem(const ClipboardItem& item);
// Frees data the clipboard owns.
void FreeClipboardData(UINT format, DWORD handle);

}  // namespace plat::detail
