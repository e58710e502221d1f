#pragma once
// The "RichEdit20A" class: the edit control (its text, caret, selection,
// keys, mouse, undo, scrolling and line messages) whose characters carry
// formats. Each byte's tag in the edit's text names a format of the
// control's table; text put in takes the format of the selection, of the
// character before the caret, or the one set for the insertion point. The
// default format is what WM_SETTEXT gives the whole text; WM_SETFONT sets
// it and the font of all the text. Lines are as high as their tallest
// run, runs of several sizes share a base line.
//
// Ctrl+A, C, V, X and Z act on their key-down, not on their characters.
// Besides: the parent hears EN_CHANGE, EN_UPDATE and EN_LINK only as
// its event mask says; link detection formats the addresses in the text
// as links (LinkFinder.h), and mouse messages over a link go to the parent
// as EN_LINK first (the hand cursor shows there); the selection can be
// hidden; the background has its own colour; the word-wrap mode chooses
// how lines break; text streams in and out as plain text or RTF
// (RtfReader.h, RtfWriter.h); a selection bar left of the text selects
// lines. EM_REPLACESEL and streaming in work on a read-only control.

#include <optional>
#include <string>
#include <vector>

#include "platform/controls/RichEditStructs.h"
#include "platform/controls/detail/EditControl.h"
#include "platform/controls/detail/RichCharFormat.h"

namespace plat::detail {

class RichEditControl final : public EditControl {
public:
    explicit RichEditControl(HWND hwnd);
    ~RichEditControl() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    using Tag = EditText::Tag;
    struct FontEntry {
        HFONT font;
        int ascent = 0;
        int descent = 0;
    };
    struct LineMetrics {
        int ascent = 0;
        int descent = 0;
    };

    bool Numeric() const override { return false; }
    std::vector<int> ExtentsAt(std::size_t start, std::size_t length) const override;
    int LineHeightOf(const EditLines::Line& line) const override;
    EditLines::Breaking LineBreaking() const override;
    // Text never waits for room: the view scrolls to it.
    bool HasRoom() const override { return true; }
    bool Tells(WORD code) const override;
    bool ShowsSelection() const override;
    void PaintBackground(HDC hdc, const CRect& client) const override;
    void PaintText(HDC hdc, const EditLines::Line& line, std::size_t from, std::size_t to, int y,
                   bool selected) const override;
    void TextChanged() override;

    LRESULT OnCreateRich(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDownRich(WPARAM key, LPARAM lParam);
    // The control characters of Ctrl+A, C, V, X and Z.
    static bool IsEditingShortcut(BYTE code);
    LRESULT OnGetMinMaxInfo(MINMAXINFO* info) const;
    LRESULT OnSetWindowText(LPCSTR text);
    LRESULT OnSetDefaultFont(WPARAM font, LPARAM redraw);
    LRESULT OnSetCharFormat(WPARAM scope, const CHARFORMAT* cf);
    LRESULT OnGetCharFormat(WPARAM scope, CHARFORMAT* cf) const;
    LRESULT OnExSetSel(const CHARRANGE* range);
    LRESULT OnExGetSel(CHARRANGE* range) const;
    LRESULT OnHideSelection(bool hide);
    LRESULT OnSetBackground(WPARAM useSystem, LPARAM color);
    LRESULT OnAutoUrlDetect(WPARAM on);
    LRESULT OnSetWordWrapMode(WPARAM mode);
    LRESULT OnStreamIn(WPARAM format, EDITSTREAM* stream);
    LRESULT OnStreamOut(WPARAM format, EDITSTREAM* stream) const;
    LRESULT OnGetTextRange(TEXTRANGE* range) const;
    LRESULT OnGetSelText(LPSTR buffer) const;
    LRESULT OnSelectionType() const;
    LRESULT OnFindText(WPARAM flags, FINDTEXTEX* find, bool extended) const;
    LRESULT OnPosFromChar(POINT* point, LPARAM pos) const;
    LRESULT OnCharFromPos(const POINT* point) const;
    // Mouse messages: over a link the parent hears EN_LINK first and may
    // take the message.
    LRESULT OnMouse(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);

    // The format table: one entry per format in use, never dropped.
    Tag Intern(const RichCharFormat& format);
    const RichCharFormat& FormatOf(Tag tag) const { return formats_[tag]; }
    const FontEntry& FontOf(Tag tag) const;
    // Gives each run of [from, to) the format change makes of its format.
    template <class Change>
    void Reformat(std::size_t from, std::size_t to, Change&& change);
    // Sets or clears the detected-link mark so that it covers exactly the
    // addresses in the text (none without link detection).
    void DetectLinks();
    void FormatsChanged();
    RichContent Content(std::size_t from, std::size_t to) const;
    // Puts content in place of the selection, formats and all; the bytes
    // that went in.
    std::size_t PutContent(const RichContent& content);
    LineMetrics MetricsOf(const EditLines::Line& line) const;
    // The character under a client point, if any, and the link round it.
    std::optional<std::size_t> CharAt(POINT pt) const;
    std::optional<CHARRANGE> LinkAt(POINT pt) const;

    std::vector<RichCharFormat> formats_;
    mutable std::vector<std::optional<FontEntry>> fonts_;
    RichCharFormat default_;
    int dpi_ = 96;
    DWORD eventMask_ = 0;
    bool selectionBar_ = false;
    bool selectionHidden_ = false;
    bool detectsLinks_ = false;
    WPARAM wrapMode_;
    std::optional<COLORREF> background_;
};

}  // namespace plat::detail
