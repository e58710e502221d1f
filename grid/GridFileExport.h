#pragma once
// A grid saved as tab- or comma-separated text, or as a bitmap.

#include "platform/base/CString.h"

class CKxGridCtrl;
class CWnd;

class GridFileExport {
public:
    explicit GridFileExport(CKxGridCtrl& grid) : m_grid(grid) {}

    // Kinds of SaveToFile.
    static constexpr int kSaveText = 0;
    static constexpr int kSaveBitmap = 2;
    // Text: tab-separated lines. 1, 0 when the file failed, -1 when the
    // bitmap failed.
    int SaveToFile(LPCTSTR fileName, int kind);
    // The grid drawn as the window's client area into a .bmp file; 1 when
    // written.
    int SaveAsBitmap(LPCTSTR fileName, CWnd* window);
    // Comma-separated lines, asking before overwriting; 1 when written.
    int SaveAsCommaText(LPCTSTR fileName);

private:
    // A row's texts as a line of the tab- or comma-separated file.
    CString GetRowText(int row, BOOL commaText) const;
    int WriteGridText(LPCTSTR fileName, BOOL commaText) const;

    CKxGridCtrl& m_grid;
};
