// The chooser's star-field axes (10138), ranking items (30842) and
// linked pages (30850).
#include <algorithm>
#include <cstdint>

#include "comm/FixedText.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "grid/ColumnDefApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/sys/AppProfile.h"
#include "platform/win/WindowApi.h"
#include "shell/CPageRegistry.h"
#include "tools/settings/CDlgFieldChooser.h"
#include "tools/settings/SortItemMapApi.h"
#include "views/CKxSplitViewBase.h"
#include "views/PageParts.h"

namespace {

// Indexed by axis like m_axisFields: 0 is X, 1 is Y.
constexpr const char* kAxisSections[] = {"星空图X", "星空图Y"};
// With 20 slots an axis, X takes the keys 29190 to 29209 and Y 29211 to 29230. A larger
// kAxisFields would make the two runs overlap in number, though they lie in different sections.
constexpr int kAxisFirstKeys[] = {29190, 29211};

constexpr char kRankingSection[] = "排名菜单项目";
constexpr UINT kFirstRankingCommand = 27221;
constexpr UINT kRankingCommandEnd = 27280;
// The end is exclusive: 27280 - 27221 leaves 59 commands, 27221 to 27279.
constexpr int kMostRankingCommands = static_cast<int>(kRankingCommandEnd - kFirstRankingCommand);
constexpr char kTooManyRankingItems[] = "自定义排名项目超过最大数(%i项),超过的将自动删除";
// Fields no ranking sorts by.
constexpr WORD kNoRankingFields[] = {10047, 10058, 10073, 10075, 10074, 11080, 11081, 10152, 10153, 10125};

}  // namespace

CString CDlgFieldChooser::DecimalKey(int value) {
    CString key;
    key.Format("%i", value);
    return key;
}

void CDlgFieldChooser::OnAxisChanged() { SwitchStarAxis(false); }

// The first call loads both axes from the profile and does not read the list. Later calls put the
// list back into its buffer before another axis replaces it. m_nAxis changes only at the end, so
// until then it names the axis the list belongs to: on a click from X to Y it is still 0, and the
// rows go to buffer 0 before buffer 1 is shown.
void CDlgFieldChooser::SwitchStarAxis(bool saving) {
    int axis = IsDlgButtonChecked(kAxisYRadio) == BST_CHECKED ? 1 : IsDlgButtonChecked(kAxisXRadio) == BST_CHECKED ? 0 : -1;
    // The first call starts on X whatever the radio buttons say, and so does a later one that
    // finds neither checked.
    if (axis < 0 || m_nAxis < 0) {
        CheckRadioButton(kAxisXRadio, kAxisYRadio, kAxisXRadio);
        axis = 0;
    }
    if (m_nAxis < 0) {
        const plat::AppProfile* profile = GetApplicationProfile();
        for (int a = 0; a < 2; ++a) {
            for (int slot = 0; slot < kAxisFields; ++slot) {
                const int value = profile != nullptr
                                      ? static_cast<int>(profile->GetProfileInt(kAxisSections[a], DecimalKey(kAxisFirstKeys[a] + slot), 0))
                                      : 0;
                m_axisFields[a][slot] = static_cast<WORD>(value);
            }
        }
    } else {
        // The list shown so far belongs to the axis shown so far.
        std::array<WORD, kAxisFields>& kept = m_axisFields[saving || axis == m_nAxis ? axis : m_nAxis];
        // Cleared first, so that a shortened list leaves no old fields behind: with three rows,
        // slots 3 to 19 become 0. Rows past the twentieth are not kept.
        kept.fill(0);
        for (int row = 0; row < m_chosen.GetCount() && row < kAxisFields; ++row) {
            kept[row] = static_cast<WORD>(m_chosen.GetItemData(row));
        }
    }
    if (!saving) {
        m_chosen.ResetContent();
        for (WORD field : m_axisFields[axis]) {
            // Slots without a defined column get no row, so gaps close at the next keep: fields in
            // slots 0 and 2 with nothing in slot 1 come back in slots 0 and 1.
            if (const ColumnDef* def = FindColumnDef(field)) m_chosen.SetItemData(m_chosen.AddString(def->title), field);
        }
    }
    m_nAxis = axis;
}

void CDlgFieldChooser::SaveStarAxes() {
    // The axis on screen is so far only in the list box and has to reach its buffer before both
    // buffers are written.
    SwitchStarAxis(true);
    const plat::AppProfile* profile = GetApplicationProfile();
    if (profile == nullptr) return;
    for (int a = 0; a < 2; ++a) {
        for (int slot = 0; slot < kAxisFields; ++slot) {
            const CString key = DecimalKey(kAxisFirstKeys[a] + slot);
            const WORD field = m_axisFields[a][slot];
            if (field != 0) {
                profile->WriteProfileInt(kAxisSections[a], key, field);
            } else {
                // A null text removes the key, as in MFC's call of this name. The missing key then
                // reads back as 0, an empty slot.
                profile->WriteProfileString(kAxisSections[a], key, nullptr);
            }
        }
    }
}

// Works in two steps whose order matters: the edits are read into the record of the field shown so
// far, and only then blanked and loaded for the selected row.
void CDlgFieldChooser::SyncSortNames() {
    if (m_nMode != kRankingTemplate) return;
    // The names belong to the field shown, wherever moves have put it.
    if (m_nSortField != 0) {
        RankingMenuItem& item = SortItemOf(m_nSortField);
        CString down;
        CString up;
        GetDlgItemText(kDownNameEdit, down);
        GetDlgItemText(kUpNameEdit, up);
        CopyFixedText(item.textA, RankingMenuItem::kTextLength, down.str());
        CopyFixedText(item.textB, RankingMenuItem::kTextLength, up.str());
    }
    SetDlgItemText(kDownNameEdit, "");
    SetDlgItemText(kUpNameEdit, "");
    const int row = m_chosen.GetCurSel();
    // With nothing selected the field becomes 0, so the next call has no record to write the edits
    // into.
    m_nSortField = row >= 0 ? static_cast<WORD>(m_chosen.GetItemData(row)) : 0;
    if (const RankingMenuItem* item = m_nSortField != 0 ? FindSortItem(m_nSortField) : nullptr) {
        if (!item->TextA().IsEmpty()) SetDlgItemText(kDownNameEdit, item->TextA());
        if (!item->TextB().IsEmpty()) SetDlgItemText(kUpNameEdit, item->TextB());
    }
}

void CDlgFieldChooser::SaveRankingItems() {
    const CString file = GetDefaultProfileFile();
    // A null key removes the whole section, so items taken off the list leave no record in the
    // file.
    IniWriteString(kRankingSection, nullptr, nullptr, file);
    // Labels typed for the selected item are still only in the edits and must reach their record
    // before the records are written.
    SyncSortNames();
    // Runs from the last row up, because a deletion moves the rows after it down by one.
    for (int row = m_chosen.GetCount() - 1; row >= 0; --row) {
        const auto field = static_cast<WORD>(m_chosen.GetItemData(row));
        if (std::find(std::begin(kNoRankingFields), std::end(kNoRankingFields), field) != std::end(kNoRankingFields)) {
            m_chosen.DeleteString(static_cast<UINT>(row));
        }
    }
    if (m_chosen.GetCount() > kMostRankingCommands) {
        CString text;
        text.Format(kTooManyRankingItems, kMostRankingCommands);
        AfxMessageBox(text, MB_OK);
    }
    UINT command = kFirstRankingCommand;
    for (int row = 0; row < m_chosen.GetCount() && command < kRankingCommandEnd; ++row, ++command) {
        const auto field = static_cast<WORD>(m_chosen.GetItemData(row));
        const ColumnDef* def = FindColumnDef(field);
        if (def == nullptr) continue;
        const RankingMenuItem* kept = FindSortItem(field);
        RankingMenuItem item = kept != nullptr ? *kept : RankingMenuItem();
        item.fieldId = field;
        // Commands are dealt out afresh in list order, so those of an earlier save must not
        // survive in the copied record.
        item.commandA = 0;
        item.commandB = 0;
        const bool named = !item.TextA().IsEmpty() || !item.TextB().IsEmpty();
        // With both labels set, an item takes two commands: starting at 27221, the first label
        // gets 27221 and the second 27222, and the loop's own step takes the next item to 27223.
        if (!item.TextA().IsEmpty()) item.commandA = static_cast<std::int32_t>(command++);
        // A second label past the last ranking command would take another
        // menu's command.
        if (!item.TextB().IsEmpty() && command < kRankingCommandEnd) item.commandB = static_cast<std::int32_t>(command);
        // An item without labels still needs something to show in the menu: it gets the column's
        // title as its first label, and one command.
        if (!named) {
            CopyFixedText(item.textA, RankingMenuItem::kTextLength, def->title.str());
            item.commandA = static_cast<std::int32_t>(command);
        }
        // The record's bytes are stored as they lie in memory, so a change to the layout of
        // RankingMenuItem also changes what the file holds.
        WriteIniStruct(kRankingSection, DecimalKey(field), &item, sizeof item, file);
    }
    ClearSortItems();
    // Reset along with the map, so that a later SyncSortNames does not write the edits into a
    // record of the cleared map.
    m_nSortField = 0;
}

CKxSplitViewBase* CDlgFieldChooser::LinkedUnit() const { return dynamic_cast<CKxSplitViewBase*>(m_pParentWnd); }

void CDlgFieldChooser::OpenPageLinks() {
    CKxSplitViewBase* unit = LinkedUnit();
    if (unit == nullptr) return;
    CString caption;
    GetWindowText(caption);
    // The dialog template's caption holds the "%s" that the unit's title replaces.
    caption.Replace("%s", unit->GetTitleText());
    SetWindowText(caption);
    FillFieldList(kFillLinkedPages, m_available, CString(), &m_chosen, CString(), unit);
}

void CDlgFieldChooser::SavePageLinks() {
    CKxSplitViewBase* unit = LinkedUnit();
    if (unit == nullptr) return;
    CString links;
    for (int row = 0; row < m_chosen.GetCount(); ++row) {
        const HWND handle{static_cast<std::uint32_t>(m_chosen.GetItemData(row))};
        // A page whose window has gone since the list was filled is left out of the links.
        CViewCutPage* view = ::IsWindow(handle) ? ViewOfPage(PageOfWindow(CWnd::FromHandlePermanent(handle))) : nullptr;
        if (view != nullptr) links += DecimalKey(view->GetSplitViewId()) + ",";
    }
    // Units 3 and 7 are written as "3,7,". An empty list writes an empty text over the links kept
    // before.
    GetPageRegistry()->WritePageValue(DecimalKey(unit->GetSplitViewId()), links, nullptr);
}
