/*
 * Saves a grid as tab-separated text, comma-separated text or a bitmap. Both text forms go through
 * WriteGridText, which joins the lines of GetRowText in memory, writes the file in one step and
 * tells the user of a failure. The bitmap form draws the grid into a memory DC and converts the
 * result to a DIB for the file.
 */
#include "grid/GridFileExport.h"

#include <string>

#include "foundation/DibFiles.h"
#include "grid/CKxGridCtrl.h"
#include "platform/afx/CClientDC.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CFileStatus.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr const char* kGridWriteError = "Unable to save grid list";

// A comma-text cell; one holding a comma or a quote is quoted, its
// quotes doubled, so that it reads back as one cell.
CString CommaTextCell(const CString& text) {
    if (text.FindOneOf(",\"") < 0) return text;
    // A cell holding a"b becomes "a""b".
    CString quoted = text;
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}

}  // namespace

CString GridFileExport::GetRowText(int row, BOOL commaText) const {
    CString line;
    for (int column = 0; column < m_grid.m_columnCount; ++column) {
        // The tab form ends its last cell with a tab too, "1\t2\t", while commas stand between
        // cells, "1,2".
        if (!commaText) {
            line += m_grid.GetItemText(row, column) + "\t";
        } else {
            if (column > 0) line += ",";
            line += CommaTextCell(m_grid.GetItemText(row, column));
        }
    }
    return line + "\r\n";
}

int GridFileExport::WriteGridText(LPCTSTR fileName, BOOL commaText) const {
    std::string text;
    // Starting at row 0 takes the fixed heading rows along.
    for (int row = 0; row < m_grid.m_rowCount; ++row) text += GetRowText(row, commaText).str();
    // A file saved over an older one replaces it whole or leaves it.
    if (plat::ReplaceFileContents(fileName, text)) return 1;
    AfxMessageBox(kGridWriteError);
    return 0;
}

int GridFileExport::SaveToFile(LPCTSTR fileName, int kind) {
    // Kinds other than kSaveBitmap are written as text.
    if (kind != kSaveBitmap) return WriteGridText(fileName, FALSE);
    if (SaveAsBitmap(fileName, &m_grid)) return 1;
    AfxMessageBox("保存失败");
    return -1;
}

int GridFileExport::SaveAsCommaText(LPCTSTR fileName) {
    CFileStatus status;
    if (CFile::GetStatus(fileName, status)) {
        CString question;
        question.Format("文件\"%s\"已经存在，确定覆盖吗(Y/N)？", fileName);
        // A refusal answers 0, as a failed write does.
        if (::MessageBox(m_grid.GetSafeHwnd(), question, "提示：", MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
    }
    return WriteGridText(fileName, TRUE);
}

int GridFileExport::SaveAsBitmap(LPCTSTR fileName, CWnd* window) {
    if (!window || !window->GetSafeHwnd()) return 0;
    CRect client;
    // The window gives the size and the colour format; the drawing comes from m_grid.
    window->GetClientRect(&client);
    CClientDC windowDC(window);
    CDC memory;
    memory.CreateCompatibleDC(&windowDC);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&windowDC, client.Width(), client.Height());
    // Our screens have true colour: the bitmap needs no palette.
    CBitmap* previous = memory.SelectObject(&bitmap);
    m_grid.OnDraw(&memory);
    // The bitmap is declared after the DC and so destroyed first; it must not be selected by then.
    memory.SelectObject(previous);
    HGLOBAL dib = BitmapToDIB(HBITMAP(bitmap.GetSafeHandle()), BI_RGB, HPALETTE());
    if (!dib) return 0;
    const int saved = SaveDIBFile(fileName, dib);
    GlobalFree(dib);
    return saved ? 1 : 0;
}
