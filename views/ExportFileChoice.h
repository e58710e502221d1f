#pragma once
// What the page views read of the export dialog (made by its role's
// class): the formats offered, and after OK the file chosen and
// the export kind (0 text, 1 spreadsheet, 2 bitmap with all formats).

#include "platform/base/CString.h"

class ExportFileChoice {
public:
    // The formats offered: bit 1 text, 2 spreadsheet, 4 bitmap.
    static constexpr int kAllFormats = 7;

    virtual ~ExportFileChoice() = default;
    virtual void SetFormats(int mask) = 0;
    virtual CString GetExportFileName() const = 0;
    virtual int GetExportKind() const = 0;
};
