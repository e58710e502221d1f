#pragma once
// The text note ("文本"): one line of text at point 1 in the pen's colour,
// its box as wide as the text plus 16 pixels. A key that is not an arrow
// opens an edit over the note; the text is stored with the tool, and the
// stock's drawings are written when an edit leaves a text of the user's.

#include <array>
#include <memory>

#include "chart/figure/CDrawLineTool.h"

class CDrawLEdit;
class CWnd;

class CDrawLineText : public CDrawLineTool {
    DECLARE_DYNAMIC(CDrawLineText)
public:
    static constexpr int kTextSize = 256;
    static constexpr char kDefaultText[] = "请输入文本";
    static constexpr UINT kEditId = 101;

    CDrawLineText(const RECT& rect, CKxMinuteFigure* owner);
    ~CDrawLineText() override;

    // The record, then a reserved int and the 256 text bytes.
    void Serialize(CArchive& ar) override;
    void CopyLine(const CDrawLineTool& source) override;
    // Keeps no range and does not snap.
    int SetRect(const RECT& rect, CKxView* view) override;
    HCURSOR GetHandleCursor(int handle) const override;
    void Draw(CDC* dc, const RECT& clip) override;
    // Inside the box: -1, the note moves; a selecting click elsewhere ends
    // the edit first.
    int HitTestHandle(int x, int y, CKxView* view, int selecting = 0, UINT extra = 0) override;
    void MoveHandle(int handle, int x, int y, CKxView* view, UINT flags = 0) override;
    void EditProperties(int handle, CKxView* view) override;
    // The arrows move the note; any other key opens the edit.
    int OnCursorKey(UINT key, int repeat, int flags, CKxView* view) override;
    PixelSegment GetSegment(int index) const override { return EdgeSegment(index); }
    // The trimmed text after one space, on the box's top edge.
    void DrawShape(CDC* dc) override;
    void DrawXorPreview(CDC* dc, int penStyle, BOOL withHandles) override;

    // Opens the edit over the note, except for Tab, Esc, the page and
    // cursor keys, Delete and the function keys.
    void BeginEdit(UINT key, CKxView* view);
    // An empty text keeps the old one; else at most 255 bytes, cut on a
    // character, and the box follows the text.
    void EndEdit(const CString& text, CWnd* parent);
    // Writes the stock's drawings once the note holds a text of the user's.
    void AfterEdit();

    CString GetText() const;
    CDrawLEdit* GetEdit() const { return m_pEdit.get(); }

private:
    bool HoldsDefaultText() const;
    CSize MeasureText(CDC* dc, const CString& text) const;

    std::unique_ptr<CDrawLEdit> m_pEdit;
    std::int32_t m_nReserved = 0;
    std::array<char, kTextSize> m_text{};
};
