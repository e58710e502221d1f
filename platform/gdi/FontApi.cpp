/*
 * Turns font descriptions into handles and lists the installed faces. CreateFont packs its
 * arguments into a LOGFONT and CreateFontIndirect stores a GdiFont made from it in the object
 * table. Enumeration takes another path: it builds a LOGFONT for each matching face, lets
 * FontEngine realise it to get the metrics, and hands both to the callback.
 */
#include "platform/gdi/FontApi.h"

#include <cstring>
#include <string>

#include "platform/base/CString.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/TextConstants.h"
#include "platform/gdi/detail/FontEngine.h"
#include "platform/gdi/detail/FontFaces.h"
#include "platform/gdi/detail/GdiFont.h"

namespace plat::detail {

// The face of a filter, empty for all faces.
std::string FilterFace(const LOGFONT* filter) {
    if (filter == nullptr) return {};
    // The length is capped at LF_FACESIZE, so a caller's name that fills the array without a
    // terminator is not read past its end.
    return std::string(filter->lfFaceName, strnlen(filter->lfFaceName, LF_FACESIZE));
}

}  // namespace plat::detail

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (font == nullptr) return nullptr;
    LOGFONT copy = *font;
    // The last byte is forced to zero in the copy, so a full-length name is cut to LF_FACESIZE - 1
    // bytes and the caller's struct stays as it was.
    copy.lfFaceName[LF_FACESIZE - 1] = '\0';
    return HFONT(plat::GdiObjectTable::Instance().Add(std::make_shared<plat::detail::GdiFont>(copy)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    LOGFONT font;
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    font.lfItalic = static_cast<BYTE>(italic);
    font.lfUnderline = static_cast<BYTE>(underline);
    font.lfStrikeOut = static_cast<BYTE>(strikeOut);
    font.lfCharSet = static_cast<BYTE>(charSet);
    font.lfOutPrecision = static_cast<BYTE>(outPrecision);
    font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    font.lfQuality = static_cast<BYTE>(quality);
    font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (face != nullptr) plat::detail::GdiFont::SetFace(font, face);
    return CreateFontIndirect(&font);
}

int EnumFontFamiliesEx(HDC, const LOGFONT* filter, FONTENUMPROC proc, LPARAM data, DWORD) {
    if (proc == nullptr) return 0;
    std::string wanted = plat::detail::FilterFace(filter);
    // Stays 1 when the filter matches no face, which keeps "nothing found" apart from the 0 of a
    // callback that stopped.
    int answer = 1;
    for (const std::string& face : plat::detail::InstalledFontFaces()) {
        // Names are compared without regard to case; an empty filter name skips the test and lets
        // every face through.
        if (!wanted.empty() && CString(face).CompareNoCase(wanted.c_str()) != 0) continue;
        LOGFONT font;
        font.lfHeight = -12;
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = GB2312_CHARSET;
        plat::detail::GdiFont::SetFace(font, face);
        // The font and metrics passed on are locals of this round, so a callback that wants them
        // later must copy them.
        TEXTMETRIC metrics = plat::detail::FontEngine::Instance().Realise(font, font.lfHeight, 0)->metrics;
        answer = proc(&font, &metrics, TRUETYPE_FONTTYPE, data);
        if (answer == 0) break;
    }
    return answer;
}

int EnumFontFamilies(HDC hdc, LPCSTR face, FONTENUMPROC proc, LPARAM data) {
    LOGFONT filter;
    if (face != nullptr) plat::detail::GdiFont::SetFace(filter, face);
    return EnumFontFamiliesEx(hdc, &filter, proc, data, 0);
}
