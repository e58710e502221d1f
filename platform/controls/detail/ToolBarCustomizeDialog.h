#pragma once
// The customise dialog of a tool bar (TB_CUSTOMIZE): a modal dialog over
// the bar's top-level window with two lists, the buttons that may be
// added (a separator first, then those the bar's parent offers through
// TBN_GETBUTTONINFO that are not on the bar) and the bar's own buttons.
// Add, Remove, Move up and Move down change the bar at once, each after
// the parent agreed (TBN_QUERYINSERT, TBN_QUERYDELETE) and followed by
// TBN_TOOLBARCHANGE; Reset asks the parent to restore the bar (TBN_RESET)
// and Help asks it for help (TBN_CUSTHELP). The parent hears
// TBN_INITCUSTOMIZE when the dialog is made. The modal hook is asked
// first (a dialog of template IDD_TBCUSTOMIZE): an answer skips the
// dialog.

#include <string>
#include <vector>

#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/ToolBarStructs.h"
#include "platform/win/WindowStructs.h"

namespace plat::detail {

// How many buttons a bar asks its parent for (TBN_GETBUTTONINFO) at most,
// so a parent that never says no cannot hold it for ever.
inline constexpr int kMaxOfferedButtons = 1024;

class ToolBarCustomizeDialog {
public:
    // bar: the tool bar; notify: the window that hears its notifications.
    ToolBarCustomizeDialog(HWND bar, HWND notify) : bar_(bar), notify_(notify) {}

    // Runs the dialog until it is closed.
    void Run();

private:
    struct Entry {
        TBBUTTON button;
        std::string text;
        // Where the parent offers the button, -1 when it does not.
        int offer = -1;
    };

    static INT_PTR Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInit(HWND dialog);
    void OnCommand(int id, WORD code);
    void Measure(MEASUREITEMSTRUCT& item) const;
    void Draw(const DRAWITEMSTRUCT& item) const;

    // Both lists anew from the bar and the parent's offer.
    void Fill();
    void FillList(int listId, const std::vector<Entry>& entries) const;
    std::vector<Entry> Offered() const;
    Entry BarButton(int index) const;
    void Add();
    void Remove();
    void Move(int by);
    void Reset();
    void UpdateButtons() const;
    int Selected(int listId) const;
    void Select(int listId, int index) const;

    LRESULT Notify(NMHDR& header, UINT code) const;
    // TBN_QUERYINSERT or TBN_QUERYDELETE for a button at an index.
    bool Query(UINT code, int index, const TBBUTTON& button) const;
    void Changed();

    HWND bar_;
    HWND notify_;
    HWND dialog_;
    std::vector<Entry> available_;
    std::vector<Entry> current_;
};

}  // namespace plat::detail
