#pragma once
// The print and page setup dialogs: our own modal dialogs for the one
// printer there is, "PDF 打印机" (the PDF printer of PrintApi.h, A4 at
// 300 dots per inch).
//
// The test hook answers first (plat::ModalHook, kind PrintDialog or
// PageSetupDialog, the PRINTDLG or PAGESETUPDLG in `record`): an answer
// other than 0 or IDCANCEL is an OK with the record as the answer left it
// (PD_RETURNDC still makes the DC).
//
// The print dialog offers all pages, a page range (PD_NOPAGENUMS hides
// it; the range must lie within nMinPage-nMaxPage) and the selection
// (unless PD_NOSELECTION), copies (1-9999) and collation; OK writes
// nFromPage, nToPage, nCopies and the PD_ range flags and PD_COLLATE into
// the record, and with PD_RETURNDC a printer DC into hDC (the caller
// deletes it and names the output file in StartDoc). PD_RETURNDEFAULT
// answers at once without a dialog. Printing to a file is not offered:
// every document is a file already.
//
// Page setup shows the paper (A4), the orientation and the margins in
// millimetres; OK writes ptPaperSize (its sides swapped for landscape)
// and rtMargin in hundredths of a millimetre, or in thousandths of an
// inch with PSD_INTHOUSANDTHSOFINCHES. PSD_MARGINS starts from rtMargin.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"
#include "platform/base/WinTypes.h"

struct PRINTDLG {
    DWORD lStructSize = sizeof(PRINTDLG);
    HWND hwndOwner;
    // Device records are not kept: the one printer has fixed settings.
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags = 0;
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 0;
    HINSTANCE hInstance;
    LPARAM lCustData = 0;
    void* lpfnPrintHook = nullptr;
    void* lpfnSetupHook = nullptr;
    LPCSTR lpPrintTemplateName = nullptr;
    LPCSTR lpSetupTemplateName = nullptr;
};
using LPPRINTDLG = PRINTDLG*;

inline constexpr DWORD PD_ALLPAGES = 0x00000000;
inline constexpr DWORD PD_SELECTION = 0x00000001;
inline constexpr DWORD PD_PAGENUMS = 0x00000002;
inline constexpr DWORD PD_NOSELECTION = 0x00000004;
inline constexpr DWORD PD_NOPAGENUMS = 0x00000008;
inline constexpr DWORD PD_COLLATE = 0x00000010;
inline constexpr DWORD PD_PRINTTOFILE = 0x00000020;
inline constexpr DWORD PD_PRINTSETUP = 0x00000040;
inline constexpr DWORD PD_NOWARNING = 0x00000080;
inline constexpr DWORD PD_RETURNDC = 0x00000100;
inline constexpr DWORD PD_RETURNIC = 0x00000200;
inline constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
inline constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
inline constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
inline constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
inline constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

struct PAGESETUPDLG {
    DWORD lStructSize = sizeof(PAGESETUPDLG);
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    DWORD Flags = 0;
    POINT ptPaperSize{};
    RECT rtMinMargin{};
    RECT rtMargin{};
    HINSTANCE hInstance;
    LPARAM lCustData = 0;
    void* lpfnPageSetupHook = nullptr;
    void* lpfnPagePaintHook = nullptr;
    LPCSTR lpPageSetupTemplateName = nullptr;
};
using LPPAGESETUPDLG = PAGESETUPDLG*;

inline constexpr DWORD PSD_MINMARGINS = 0x00000001;
inline constexpr DWORD PSD_MARGINS = 0x00000002;
inline constexpr DWORD PSD_INTHOUSANDTHSOFINCHES = 0x00000004;
inline constexpr DWORD PSD_INHUNDREDTHSOFMILLIMETERS = 0x00000008;
inline constexpr DWORD PSD_DISABLEORIENTATION = 0x00000100;
inline constexpr DWORD PSD_RETURNDEFAULT = 0x00000400;

// The one printer's name.
inline constexpr char kPdfPrinterName[] = "PDF 打印机";

// TRUE when the user chose to print (or set up the page).
BOOL PrintDlg(LPPRINTDLG pd);
BOOL PageSetupDlg(LPPAGESETUPDLG psd);
