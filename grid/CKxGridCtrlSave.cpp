// The grid saved as tab- or comma-separated text, or as a bitmap.

#include "foundation/DibFiles.h"
#include "grid/CKxGridCtrl.h"
#include "platform/afx/CClientDC.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CFileException.h"
#include "platform/sys/CFileStatus.h"

namespace {

constexpr const char* kGridWriteError = "Unable to save grid list";

// The framework's report of a file that could not be opened.
void ReportFileOpenError(const CFileException& error) {
    char message[512] = {};
    error.GetErrorMessage(message, sizeof message);
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}

// A comma-text cell; one holding a comma or a quote is quoted, its
// quotes doubled, so that it reads back as one cell.
CString CommaTextCell(const CString& text) {
    if (text.FindOneOf(",\"") < 0) return text;
    CString quoted = text;
    // Inner quotes are doubled before the outer pair is added, or that pair would be doubled too.
    // The text a,"b" becomes "a,""b""".
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}

}  // namespace

// Tab text puts a tab after each cell, the last one included, while comma text puts commas only
// between cells. Both end the row with CR LF.
CString CKxGridCtrl::GetRowText(int row, BOOL commaText) const {
    CString line;
    for (int column = 0; column < m_columnCount; ++column) {
        if (!commaText) {
            line += GetItemText(row, column) + "\t";
        } else {
            if (column > 0) line += ",";
            line += CommaTextCell(GetItemText(row, column));
        }
    }
    return line + "\r\n";
}

// Writes all rows, fixed ones included, and returns 1, or 0 after telling the user what failed. An
// existing file is emptied on opening.
int CKxGridCtrl::WriteGridText(LPCTSTR fileName, BOOL commaText) const {
    CFile file;
    CFileException error;
    if (!file.Open(fileName, CFile::modeCreate | CFile::modeWrite, &error)) {
        ReportFileOpenError(error);
        return 0;
    }
    try {
        for (int row = 0; row < m_rowCount; ++row) {
            const CString line = GetRowText(row, commaText);
            file.Write(line.GetString(), static_cast<UINT>(line.GetLength()));
        }
        // Closing can throw as well, so it stays inside the try block.
        file.Close();
    } catch (CFileException* failure) {
        // MFC exceptions caught by pointer are released with Delete. Abort then closes the file
        // without throwing again.
        failure->Delete();
        file.Abort();
        AfxMessageBox(kGridWriteError);
        return 0;
    }
    return 1;
}

// Kinds other than kSaveBitmap write tab text. A failed bitmap gives -1, a failed text file 0.
int CKxGridCtrl::SaveToFile(LPCTSTR fileName, int kind) {
    if (kind != kSaveBitmap) return WriteGridText(fileName, FALSE);
    if (SaveAsBitmap(fileName, this)) return 1;
    AfxMessageBox("保存失败");
    return -1;
}

// A result of 0 means either that the user declined to overwrite or that writing failed.
int CKxGridCtrl::SaveAsCommaText(LPCTSTR fileName) {
    CFileStatus status;
    if (CFile::GetStatus(fileName, status)) {
        CString question;
        question.Format("文件\"%s\"已经存在，确定覆盖吗(Y/N)？", fileName);
        if (::MessageBox(GetSafeHwnd(), question, "提示：", MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
    }
    return WriteGridText(fileName, TRUE);
}

// The window supplies the size and the device context, but the drawing is this grid's own OnDraw.
int CKxGridCtrl::SaveAsBitmap(LPCTSTR fileName, CWnd* window) {
    if (!window || !window->GetSafeHwnd()) return 0;
    CRect client;
    window->GetClientRect(&client);
    CClientDC windowDC(window);
    CDC memory;
    memory.CreateCompatibleDC(&windowDC);
    CBitmap bitmap;
    // Made from the window's DC because a fresh memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    bitmap.CreateCompatibleBitmap(&windowDC, client.Width(), client.Height());
    // Our screens have true colour: the bitmap needs no palette.
    CBitmap* previous = memory.SelectObject(&bitmap);
    OnDraw(&memory);
    // GDI does not delete a bitmap that is still selected into a DC, and bitmap is destroyed
    // before memory.
    memory.SelectObject(previous);
    HGLOBAL dib = BitmapToDIB(HBITMAP(bitmap.GetSafeHandle()), BI_RGB, HPALETTE());
    if (!dib) return 0;
    const int saved = SaveDIBFile(fileName, dib);
    GlobalFree(dib);
    return saved ? 1 : 0;
}
