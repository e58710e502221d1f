#pragma once
// The edit a list view or tree view puts over an item's label while the
// user renames it: made with the label's text, all selected, and given
// the focus. Enter, or the focus going elsewhere, commits; Esc cancels.
// The control learns the outcome through the function it gave: the new
// text, or null when cancelled; the edit goes once the message being
// handled is done. One label is edited at a time on a thread.

#include <functional>
#include <string>

#include "platform/base/CRect.h"
#include "platform/win/WindowStructs.h"

namespace plat::detail {

class LabelEditor {
public:
    using Finish = std::function<void(const char* text)>;
    // The control's timer that starts editing a while after a click on
    // the label of the item selected already, unless a double click or
    // another press comes first.
    static constexpr UINT_PTR kStartTimer = 0x4C45;
    static void StartLater(HWND control);
    static void CancelStart(HWND control);

    LabelEditor() = default;
    LabelEditor(const LabelEditor&) = delete;
    LabelEditor& operator=(const LabelEditor&) = delete;
    ~LabelEditor();

    // The edit over `rect` of `control`, in its font; a label edited
    // elsewhere on the thread is committed first.
    HWND Start(HWND control, const CRect& rect, const std::string& text, HFONT font, Finish finish);
    // Commits or cancels; nothing while no label is edited.
    void End(bool commit);
    // Forgets the edit without telling anyone (its control is going).
    void Drop();
    HWND Edit() const { return edit_; }
    bool Editing() const { return static_cast<bool>(edit_); }
    // The control's WM_COMMAND: true when it came from the edit, whose
    // losing the focus commits.
    bool OnCommand(WPARAM wParam, LPARAM lParam);

private:
    static LRESULT EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

    HWND control_;
    HWND edit_;
    Finish finish_;
    bool ending_ = false;
};

}  // namespace plat::detail
