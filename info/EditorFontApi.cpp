/*
 * Filters the system's font enumeration down to the fixed names: ListEditorFonts passes its vector
 * through the callback's LPARAM, and the callback adds each accepted face once.
 */
#include "info/EditorFontApi.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/gdi/FontApi.h"

namespace {

constexpr std::array<const char*, 8> kEditorFontNames = {
    "Arial", "MS Sans Serif", "Times New Roman", "仿宋_GB2312", "黑体", "楷体_GB2312", "隶书", "宋体"};

int CollectEditorFont(const LOGFONT* font, const TEXTMETRIC*, DWORD, LPARAM data) {
    auto* names = reinterpret_cast<std::vector<CString>*>(data);
    // The system can report one face several times, once for each character set, so a name already
    // listed is skipped.
    if (IsEditorFontName(font->lfFaceName) &&
        std::find(names->begin(), names->end(), CString(font->lfFaceName)) == names->end()) {
        names->emplace_back(font->lfFaceName);
    }
    // Returning 0 would end the enumeration.
    return 1;
}

}  // namespace

BOOL IsEditorFontName(LPCTSTR lpszFaceName) {
    if (!lpszFaceName) return FALSE;
    // The comparison heeds case, so "arial" is not accepted.
    return std::any_of(kEditorFontNames.begin(), kEditorFontNames.end(),
                       [lpszFaceName](const char* name) { return std::strcmp(name, lpszFaceName) == 0; });
}

std::vector<CString> ListEditorFonts(HDC hdc) {
    std::vector<CString> names;
    LOGFONT all{};
    EnumFontFamiliesEx(hdc, &all, &CollectEditorFont, reinterpret_cast<LPARAM>(&names), 0);
    return names;
}
