#pragma once
// The narrow table of the values under the cursor that a chart region
// shows inside itself: one label line above each value (date, time, open,
// high, low, close, volume and so on, as the region's cursor-value kind
// says), as wide as its widest value. While the program keeps an
// external data window the table draws nothing and sends that window the
// label and value pairs as text instead.

#include <string>
#include <vector>

#include "chart/right/CDrawRTable.h"

class CDrawRCursorTable : public CDrawRTable {
    DECLARE_DYNCREATE(CDrawRCursorTable)
public:
    // Kind flags.
    static constexpr DWORD kKindTraded = 0x0001;
    static constexpr DWORD kKindTime = 0x0002;
    static constexpr DWORD kKindBars = 0x0004;
    static constexpr DWORD kKindNetValueBars = 0x0010;
    static constexpr DWORD kKindInterestBars = 0x0020;
    static constexpr DWORD kKindTicks = 0x0040;
    static constexpr DWORD kKindFund = 0x0080;
    static constexpr DWORD kKindOpenInterest = 0x0100;
    static constexpr DWORD kKindNoTurnover = 0x0200;

    CDrawRCursorTable();
    explicit CDrawRCursorTable(const RECT& rect);

    // The program-wide external data window the page views set (null for
    // none).
    static HWND& ExternalDataWindow();

    BOOL IsKindOfClass() const override;
    // The label and value lines of the kind.
    int BuildRows(CKxView* view, DWORD kind);
    // Writes the values (in item order) under their labels and takes the
    // width of the widest; draws into the DC when one is given, else asks
    // the view. With the external data window, sends the pairs instead.
    void SetValues(const std::vector<CString>& values, CKxView* view, CDC* dc);
    // Only while shown.
    void Draw(CDC* dc, const RECT& clip) override;

    DWORD GetKind() const { return m_nKind; }
    const std::vector<CString>& GetKeys() const { return m_keys; }
    // The "|key=value" text of the values, empty values left out.
    CString PairsText(const std::vector<CString>& values) const;

private:
    void SendToDataWindow(const std::vector<CString>& values) const;
    // The rectangle of the new width: grown to the left for bars under
    // the right-axis option, else to the right.
    CRect Widened(int width) const;

    DWORD m_nKind = 1;
    std::vector<CString> m_keys;
};
