#pragma once
// The printer: a device context on a page of the fixed printer of
// DeviceCaps (A4 at 300 dots per inch) whose documents are written as PDF
// files, one image per page, with the page's text under its image (found
// by searching and copying the document, never seen).

#include <string_view>

#include "platform/base/Handle.h"

struct DOCINFO {
    int cbSize = sizeof(DOCINFO);
    LPCSTR lpszDocName = nullptr;
    LPCSTR lpszOutput = nullptr;  // the program path of the PDF file
    LPCSTR lpszDatatype = nullptr;
    DWORD fwType = 0;
};

inline constexpr int SP_ERROR = -1;
// EndPage: the abort procedure stopped the job.
inline constexpr int SP_APPABORT = -2;

// Asked before each page goes into the document (the code is 0); FALSE
// stops the job.
using ABORTPROC = BOOL (*)(HDC hdc, int code);

// Starts a document on a printer DC, written to `lpszOutput` or else to
// the printer's default output; refused without either or while a
// document is open. Returns a job number above 0, or SP_ERROR.
int StartDoc(HDC hdc, const DOCINFO* info);
// Starts a page: the whole page becomes white.
int StartPage(HDC hdc);
// Adds the page drawn to the document; when the abort procedure answers
// FALSE the document is dropped instead and SP_APPABORT returned.
int EndPage(HDC hdc);
// Writes the file (replacing it); SP_ERROR when it could not be written.
int EndDoc(HDC hdc);
// Drops the document without writing anything.
int AbortDoc(HDC hdc);
// The printer DC's abort procedure (null: none); SP_ERROR for other DCs.
int SetAbortProc(HDC hdc, ABORTPROC proc);

namespace plat {

// A printer DC showing a white page; delete it with DeleteDC.
// `defaultOutput` is the program path of documents that name no output.
HDC CreatePrinterDC(std::string_view defaultOutput = {});

}  // namespace plat
