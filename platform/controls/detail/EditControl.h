#pragma once
// The "Edit" class: a single-line or multi-line text box. Typing, the
// arrows (Ctrl by words, Shift extending the selection), Home and End,
// the page keys, Backspace and Delete edit and move as in any text box;
// Ctrl+Z/X/C/V/A and Shift+Del, Ctrl+Ins, Shift+Ins undo, cut, copy,
// paste and select all through the clipboard. A double-byte character
// typed as two WM_CHARs goes in whole, and every move steps over it as
// one. Each change of the text tells the parent EN_UPDATE, then
// EN_CHANGE; an insertion cut by the limit, or refused for want of room
// without ES_AUTOHSCROLL / ES_AUTOVSCROLL, tells it EN_MAXTEXT. The input
// method's pre-edit text is drawn at the caret until it commits.
//
// A multi-line edit wraps its lines at its width unless it scrolls
// sideways (ES_AUTOHSCROLL or WS_HSCROLL); its window scroll bars follow
// the view. In a dialog it leaves Tab, Escape and (without ES_WANTRETURN)
// Enter to the dialog.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/controls/ControlWindow.h"
#include "platform/controls/detail/EditLines.h"
#include "platform/controls/detail/EditText.h"

namespace plat::detail {

class EditControl : public ControlWindow {
public:
    explicit EditControl(HWND hwnd) : ControlWindow(hwnd) {}
    virtual ~EditControl() = default;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // What a text box built on the edit (the rich edit) does its own way.
    // ES_NUMBER: only digits may be typed.
    virtual bool Numeric() const;
    // The extent of the first 1, 2 ... of the text's bytes [start, start +
    // length), which lie on one line.
    virtual std::vector<int> ExtentsAt(std::size_t start, std::size_t length) const;
    virtual int LineHeightOf(const EditLines::Line& line) const;
    virtual EditLines::Breaking LineBreaking() const { return {}; }
    // Without sideways scrolling a single line must fit the width; without
    // downward scrolling the lines must fit the height.
    virtual bool HasRoom() const;
    // Whether the parent hears EN_UPDATE and EN_CHANGE.
    virtual bool Tells(WORD /*code*/) const { return true; }
    virtual void PaintBackground(HDC hdc, const CRect& client) const;
    // The line's bytes [from, to) at height y, selected or not (the
    // selection's band is drawn already).
    virtual void PaintText(HDC hdc, const EditLines::Line& line, std::size_t from, std::size_t to, int y,
                           bool selected) const;
    // After every change: the window's text, the view, then EN_UPDATE,
    // the repaint and EN_CHANGE.
    virtual void TextChanged();

    virtual bool ShowsSelection() const;

    bool MultiLine() const;
    bool ReadOnly() const;
    bool Focused() const { return focused_; }

    LRESULT OnSetText(LPCSTR text);
    LRESULT OnButtonDown(LPARAM lParam);
    LRESULT OnMouseMove(LPARAM lParam);
    LRESULT OnSetSel(WPARAM start, LPARAM end);

    // Editing as the user does it (never in a read-only edit): the text
    // is filtered (case, the first line for a single-line edit), fitted
    // to the limit and to the room, and the parent told. False when
    // nothing changed.
    bool Insert(std::string_view insert, bool typing);
    // The same for the program (EM_REPLACESEL), read-only or not.
    bool Replace(std::string_view insert, bool typing);
    void Tell(WORD code) const;

    // Layout and view.
    void Relayout();
    CRect FormatRect() const;
    // The extent of the text's bytes [start, start + length).
    int WidthAt(std::size_t start, std::size_t length) const;
    // Where pos lies along a line, in client coordinates.
    int XOnLine(const EditLines::Line& line, std::size_t pos) const;
    // The top of a line, in client coordinates, and its height.
    int LineTop(std::size_t line) const;
    int HeightOf(std::size_t line) const;
    // The boundary nearest a client point, on the line under it (the
    // first or last visible line above or below the view).
    std::size_t PosAt(POINT pt) const;
    void ScrollToCaret();
    void PlaceCaret();

    EditText text_;
    EditLines lines_;
    std::size_t firstLine_ = 0;

private:
    bool Password() const;
    bool ScrollsSideways() const;
    bool ScrollsDown() const;

    LRESULT OnCreate(LPARAM lParam);
    LRESULT OnChar(BYTE code);
    LRESULT OnKeyDown(WPARAM key);
    LRESULT OnDoubleClick(LPARAM lParam);
    LRESULT OnButtonUp();
    LRESULT OnTimer();
    LRESULT OnFocus(bool focused);
    LRESULT OnSize();
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnScroll(bool vertical, WORD code);
    LRESULT OnWheel(WPARAM wParam);
    LRESULT OnComposition();
    LRESULT OnGetDlgCode(LPARAM lParam) const;
    LRESULT OnGetSel(WPARAM wParam, LPARAM lParam) const;
    LRESULT OnGetLine(WPARAM line, LPARAM buffer) const;
    LRESULT OnLineIndex(WPARAM line) const;
    LRESULT OnLineLength(WPARAM pos) const;
    LRESULT OnLineFromChar(WPARAM pos) const;
    LRESULT OnPosFromChar(WPARAM pos) const;
    LRESULT OnCharFromPos(LPARAM lParam) const;
    LRESULT OnLimitText(WPARAM limit);
    LRESULT OnScrollLines(WORD code);
    LRESULT OnLineScroll(WPARAM columns, LPARAM lines);
    LRESULT OnSetRect(LPARAM lParam, bool redraw);
    LRESULT OnSetMargins(WPARAM flags, LPARAM margins);
    LRESULT OnSetReadOnly(bool readOnly);
    LRESULT OnSetPasswordChar(WPARAM passwordChar);
    LRESULT OnUndo();

    bool DeleteSelectionOr(std::size_t from, std::size_t to);
    void Copy() const;
    void Cut();
    void Paste();
    // Moves the caret (extending the selection from the anchor) and
    // brings it into view.
    void MoveCaret(std::size_t pos, bool extend, bool atLineEnd = false);
    void SelectAll();
    std::string Filtered(std::string_view insert) const;
    std::string CaseFolded(std::string_view text) const;

    int LineHeight() const { return lineHeight_; }
    // How many whole lines from the line `from` on fit the view (at least
    // one).
    std::size_t LinesFitting(std::size_t from) const;
    std::size_t VisibleLines() const { return LinesFitting(firstLine_); }
    std::string Shown(std::string_view text) const;
    std::vector<int> Extents(std::string_view text) const;
    // ExtentsAt for whole lines as the layout measures them, remembered
    // by their bytes and tags, so that laying out a long text again
    // measures only what changed.
    const std::vector<int>& LineExtents(std::size_t start, std::size_t length) const;
    int Width(std::string_view text) const;
    // The line the caret shows on: where a line wraps, the end of the
    // upper line when the caret was put there as a line's end.
    std::size_t CaretLine() const;
    std::size_t LineOfPos(std::size_t pos, bool atLineEnd) const;
    // The top-left corner of the character cell at pos, in client
    // coordinates.
    POINT PointOf(std::size_t pos, bool atLineEnd = false) const;
    std::size_t PosOnLine(std::size_t line, int x) const;
    void ScrollTo(long long firstLine, int xOffset);
    int MaxXOffset() const;
    void UpdateScrollBars() const;
    // A caret as high as the line it is on.
    void MakeCaret();

    void Paint(HDC hdc) const;
    void PaintLine(HDC hdc, std::size_t index) const;
    void PaintComposition(HDC hdc) const;

    // Where each line starts from the top of the text, and where the
    // last one ends.
    std::vector<int> tops_{0};
    int xOffset_ = 0;
    // The height of the font's lines.
    int lineHeight_ = 16;
    int caretHeight_ = 0;
    int leftMargin_ = 1;
    int rightMargin_ = 1;
    // An EM_SETRECT formatting rectangle, when one was set.
    bool formatSet_ = false;
    RECT format_{};
    char passwordChar_ = '*';
    bool focused_ = false;
    bool selecting_ = false;
    // The caret sits at the end of a wrapped line rather than at the start
    // of the next.
    bool atLineEnd_ = false;
    // Where Up and Down aim, across lines of different widths.
    int wantedX_ = -1;
    mutable std::unordered_map<std::string, std::vector<int>> lineExtents_;
    std::string composition_;
    // The lead byte of a double-byte character typed as two WM_CHARs.
    BYTE pendingLead_ = 0;
};

}  // namespace plat::detail
