#pragma once
// The keyboard spirit: a small popup under (or, without room, above) its
// owner's rectangle that lists what the typed text names as the user
// types and hands the pick to the owner with "Compile Drag Data": a
// DragDataRecord, or for an indicator (code 0x1002) the formula itself. Arrows
// and page keys move in the list, Enter or a double click picks, Esc or
// losing the activation closes it. One window serves every owner; the
// library owns the object.

#include <vector>

#include "formula/KeyboardSpiritInput.h"
#include "outside/compman/detail/CSpiritEdit.h"
#include "outside/compman/detail/SpiritSearch.h"
#include "outside/compman/detail/CCompManDialog.h"
#include "platform/afx/CListCtrl.h"

class CKeyboardSpiritWnd : public CCompManDialog {
public:
    static constexpr UINT kTemplate = 5201;
    static constexpr int kEditId = 1001;
    static constexpr int kListId = 1002;

    explicit CKeyboardSpiritWnd(const compman::SpiritSearch& search);

    // Shows the spirit for the input's owner with the text typed so far
    // (a lone lead byte waits for its trail byte as in the edit itself).
    void Open(const KeyboardSpiritInput& input, LPCSTR text);
    const std::vector<compman::SpiritMatch>& Matches() const { return matches_; }
    // The index of the selected match, -1 for none.
    int Selection() const;

    void MoveSelection(UINT key);
    void PickSelection();
    void Close();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { PickSelection(); }
    void OnCancel() override { Close(); }
    void OnTextChanged();
    void OnListActivate(NMHDR* header, LRESULT* result);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);

    DECLARE_MESSAGE_MAP()

private:
    void InsertColumns();
    void Place(const RECT& ownerRect);
    void Select(int index);
    void Pick(int index);

    const compman::SpiritSearch& search_;
    CSpiritEdit edit_{*this};
    CListCtrl list_;
    HWND owner_{};
    compman::SpiritFilter filter_;
    std::vector<compman::SpiritMatch> matches_;
};
