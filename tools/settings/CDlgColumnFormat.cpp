/*
 * Edits report column definitions through one snapshot, m_values. LoadField fills it from the
 * definition behind a list row and ShowValues puts it on the controls; ApplyField takes it back
 * with ReadValues, and ApplyTo merges it into the definition and writes that out. List rows carry
 * the field id as item data, which is the key to the shared definition. A new selection loads a
 * field, while a cancelled selection, a change of group and OK apply the controls. With
 * apply-to-all checked the same controls become a blank template, where a combo, radio or text
 * left unset keeps what each definition has.
 */
#include "tools/settings/CDlgColumnFormat.h"

#include <cstdlib>
#include <iterator>

#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ColorItem.h"
#include "grid/ColumnDefApi.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "tools/settings/FieldListApi.h"
#include "widgets/LineComboItem.h"

IMPLEMENT_DYNCREATE(CDlgColumnFormat, CZelBaseDialog)
REGISTER_CLASS_ROLE(CDlgColumnFormat, ClassRole::kColumnFormat);

BEGIN_MESSAGE_MAP(CDlgColumnFormat, CZelBaseDialog)
    ON_CONTROL(CBN_SELCHANGE, CDlgColumnFormat::kTypeCombo, &CDlgColumnFormat::OnTypeChanged)
    ON_CONTROL(EN_CHANGE, CDlgColumnFormat::kTitleEdit, &CDlgColumnFormat::OnTitleChanged)
    ON_CONTROL(LBN_SELCHANGE, CDlgColumnFormat::kFieldList, &CDlgColumnFormat::OnFieldSelected)
    ON_CONTROL(LBN_SELCANCEL, CDlgColumnFormat::kFieldList, &CDlgColumnFormat::OnFieldSelectCancelled)
    ON_CONTROL(CBN_SELCHANGE, CDlgColumnFormat::kGroupCombo, &CDlgColumnFormat::OnGroupChanged)
    ON_CONTROL(BN_CLICKED, CDlgColumnFormat::kApplyAllCheck, &CDlgColumnFormat::OnApplyAllToggled)
END_MESSAGE_MAP()

namespace {

constexpr BYTE kApplyOnClickKind = 2;
constexpr char kAutomaticColour[] = "自动";

// The value types of combo 10031 in its order, and every type bit.
constexpr int kTypeBits[] = {ColumnDef::kTextType,
                             ColumnDef::kIntegerType,
                             ColumnDef::kFloatType,
                             ColumnDef::kDateType,
                             ColumnDef::kMemoType,
                             ColumnDef::kHorzBar | ColumnDef::kBarText,
                             ColumnDef::kVertBar | ColumnDef::kBarText,
                             ColumnDef::kBarText};
// Cleared as a whole before a new type is set, because a type can take two bits: going from
// kHorzBar | kBarText to kIntegerType must not leave either drawing bit behind.
constexpr int kAllTypeBits = ColumnDef::kTextType | ColumnDef::kNumberTypes | ColumnDef::kDateType | ColumnDef::kMemoType |
                             ColumnDef::kHorzBar | ColumnDef::kVertBar | ColumnDef::kBarText;
// The decorations of combo 10034 in its order, and every decoration bit.
constexpr int kDecorationBits[] = {ColumnDef::kAutoSign,
                                   ColumnDef::kArrows,
                                   ColumnDef::kUnderline,
                                   ColumnDef::kPlusMinus,
                                   ColumnDef::kArrows | ColumnDef::kUnderline,
                                   ColumnDef::kPlusMinus | ColumnDef::kUnderline};
// Plays the same part for the decorations, so that choosing kUnderline after kArrows does not add
// up to the combined entry.
constexpr int kAllDecorationBits = ColumnDef::kAutoSign | ColumnDef::kArrows | ColumnDef::kUnderline | ColumnDef::kPlusMinus;
// The types whose values a sort never takes absolute: text and dates.
constexpr int kTextType = 0;
// Like kTextType above, a position in combo 10031 and in kTypeBits, not the ColumnDef flag of the
// same name.
constexpr int kDateType = 3;
constexpr int kAlignmentBits = 0x3;
// The radio buttons stand in the order left, centre, right, so a button's index 0, 1 or 2 is at
// the same time the value of the alignment bits.
constexpr int kAlignCentre = 1;
constexpr int kAlignRight = 2;

// Needs the buttons of a group to have consecutive ids: with first 10022 and count 3 it asks
// 10022, 10023 and 10024. Gives the index of the checked one, or -1 when none is.
int CheckedRadio(const CWnd& dialog, UINT first, int count) {
    for (int k = 0; k < count; ++k) {
        if (dialog.IsDlgButtonChecked(static_cast<int>(first) + k) == BST_CHECKED) return k;
    }
    return -1;
}

// Sets each button by itself, so that checked = -1 matches no index and clears the whole group;
// the blank template depends on this.
void ShowRadio(CWnd& dialog, UINT first, int count, int checked) {
    for (int k = 0; k < count; ++k) {
        dialog.CheckDlgButton(static_cast<int>(first) + k, k == checked ? BST_CHECKED : BST_UNCHECKED);
    }
}

// The alignment bits of a word as the radio buttons show them.
int AlignmentOf(int word) { return (word & kAlignRight) != 0 ? kAlignRight : word & kAlignCentre; }

// The alignment chosen into the word; left or none clears both bits,
// unless keepSet and the word holds something.
int ApplyAlignment(int word, int align, bool keepSet) {
    // Bits above the lowest two survive: word 0x26 with align 1 becomes 0x24 | 1 = 0x25.
    if (align == kAlignCentre || align == kAlignRight) return (word & ~kAlignmentBits) | align;
    return keepSet && word != 0 ? word : word & ~kAlignmentBits;
}

int SetBit(int flags, int bit, bool on) { return on ? flags | bit : flags & ~bit; }

}  // namespace

CDlgColumnFormat::CDlgColumnFormat(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

// Has to be called before the dialog opens, since OnInitDialog reads these members once. The
// columns are copied, so the caller's vector may go away. A null pointer switches back to listing
// the group's fields.
void CDlgColumnFormat::SetColumns(const CString& group, const CString& title,
                                  const std::vector<NamedDialogColumn>* columns) {
    m_strGroup = group;
    m_strTitle = title;
    m_bColumnList = columns != nullptr;
    m_columns = columns != nullptr ? *columns : std::vector<NamedDialogColumn>();
}

// Only binds the list and the combos. The values themselves travel through ReadValues and
// ShowValues, not through data exchange.
void CDlgColumnFormat::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kGroupCombo, m_groups);
    DDX_Control(pDX, kFieldList, m_fields);
    DDX_Control(pDX, kTypeCombo, m_types);
    DDX_Control(pDX, kDecorationCombo, m_decorations);
    DDX_Control(pDX, kColourCombo, m_colours);
}

BOOL CDlgColumnFormat::OnInitDialog() {
    // Comes first because it runs the data exchange that binds the controls used below.
    CZelBaseDialog::OnInitDialog();
    m_fields.m_nKind = kApplyOnClickKind;
    // The colours must be listed before the first LoadField, which turns a colour id into an entry
    // of this combo.
    FillColours();
    m_groups.EnableWindow(m_bColumnList ? FALSE : TRUE);
    if (m_bColumnList) {
        FillFromColumns();
    } else {
        FillColumnGroupNames(m_groups, m_strGroup, CString(), false);
        if (FillColumnGroupFields(m_fields, m_strGroup, nullptr, false) > 0) SelectFieldTitle(m_fields, m_strTitle);
    }
    EnableItem(kNewFieldButton, false);
    EnableItem(kDeleteFieldButton, false);
    if (m_fields.GetCount() > 0) LoadField(-1);
    return TRUE;
}

// Each row keeps its field id as item data, from which LoadField and ApplyTo find the definition.
// If several columns bear the wanted title the last one ends up selected; if none does, nothing is
// selected and LoadField leaves the controls alone.
void CDlgColumnFormat::FillFromColumns() {
    m_fields.ResetContent();
    for (const NamedDialogColumn& column : m_columns) {
        const int row = m_fields.AddString(column.title);
        m_fields.SetItemData(row, column.fieldId);
        if (column.title == m_strTitle) m_fields.SetCurSel(row);
    }
}

// Entry 0 is the automatic colour and has no object. The other entries point at the ColorItem
// objects of the public colour list, which therefore have to outlive the combo's entries.
void CDlgColumnFormat::FillColours() {
    m_colours.SetMode(CLineColorCombo::kColours);
    m_colours.AddItem(LineComboItem(-1, kAutomaticColour));
    for (const ColorItem* item : GetPublicData()->GetColorList().Items()) {
        m_colours.AddItem(LineComboItem(static_cast<std::int32_t>(item->colour), item->name.str(), item));
    }
}

// Starts at 1 to pass over the automatic entry. An id that matches no listed item also gives 0,
// which ApplyTo stores as kNotSet for a single field.
int CDlgColumnFormat::ColourEntry(int colorId) const {
    for (int entry = 1; entry < m_colours.GetCount(); ++entry) {
        const LineComboItem* record = m_colours.GetItemRecord(entry);
        const auto* item = record != nullptr ? static_cast<const ColorItem*>(record->object) : nullptr;
        if (item != nullptr && item->id == colorId) return entry;
    }
    return 0;
}

void CDlgColumnFormat::EnableItem(UINT id, bool enable) {
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

// Replaces the whole snapshot with what the controls hold now. An empty combo selection reads as
// -1, the same value that Values uses for a choice not made.
void CDlgColumnFormat::ReadValues() {
    GetDlgItemText(kTitleEdit, m_values.title);
    GetDlgItemText(kWidthEdit, m_values.width);
    m_values.type = m_types.GetCurSel();
    m_values.decoration = m_decorations.GetCurSel();
    m_values.colour = m_colours.GetCurSel();
    m_values.headerAlign = CheckedRadio(*this, kHeaderLeftRadio, 3);
    m_values.textAlign = CheckedRadio(*this, kTextLeftRadio, 3);
    m_values.bestFit = CheckedRadio(*this, kBestWidthRadio, 2);
    m_values.fixed = IsDlgButtonChecked(kFixedCheck) == BST_CHECKED;
    m_values.sharedColour = IsDlgButtonChecked(kSharedColourCheck) == BST_CHECKED;
    m_values.absoluteSort = IsDlgButtonChecked(kAbsoluteSortCheck) == BST_CHECKED;
    m_values.applyAll = IsDlgButtonChecked(kApplyAllCheck) == BST_CHECKED;
}

// Setting the title edit raises EN_CHANGE, so OnTitleChanged runs from here too. Setting a combo's
// selection from code raises no CBN_SELCHANGE, which is why LoadField sets the state of the
// absolute-sort box itself.
void CDlgColumnFormat::ShowValues() {
    SetDlgItemText(kTitleEdit, m_values.title);
    SetDlgItemText(kWidthEdit, m_values.width);
    m_types.SetCurSel(m_values.type);
    m_decorations.SetCurSel(m_values.decoration);
    m_colours.SetCurSel(m_values.colour);
    ShowRadio(*this, kHeaderLeftRadio, 3, m_values.headerAlign);
    ShowRadio(*this, kTextLeftRadio, 3, m_values.textAlign);
    ShowRadio(*this, kBestWidthRadio, 2, m_values.bestFit);
    CheckDlgButton(kFixedCheck, m_values.fixed ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kSharedColourCheck, m_values.sharedColour ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kAbsoluteSortCheck, m_values.absoluteSort ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kApplyAllCheck, m_values.applyAll ? BST_CHECKED : BST_UNCHECKED);
}

// Gives positions in kTypeBits, so the two tables must keep the same order. The first mark found
// wins: kHorzBar | kBarText gives 5, kVertBar | kBarText gives 6 and kBarText alone 7.
int CDlgColumnFormat::TypeIndex(int flags) {
    // The drawing types share ColumnDef::kBarText, so each is told by another.
    constexpr int kTypeMarks[] = {ColumnDef::kTextType, ColumnDef::kIntegerType, ColumnDef::kFloatType,
                                  ColumnDef::kDateType, ColumnDef::kMemoType,    ColumnDef::kHorzBar};
    for (int k = 0; k < static_cast<int>(std::size(kTypeMarks)); ++k) {
        if ((flags & kTypeMarks[k]) != 0) return k;
    }
    return (flags & ColumnDef::kVertBar) != 0 ? 6 : 7;
}

// The reverse of kDecorationBits, with kAutoSign taking precedence over the rest. For kArrows |
// kUnderline both single tests fail and the result is 4; kPlusMinus | kUnderline falls through to
// 5.
int CDlgColumnFormat::DecorationIndex(int flags) {
    using D = ColumnDef;
    if ((flags & D::kAutoSign) != 0) return 0;
    if ((flags & D::kArrows) != 0 && (flags & (D::kUnderline | D::kPlusMinus)) == 0) return 1;
    if ((flags & D::kUnderline) != 0 && (flags & (D::kArrows | D::kPlusMinus)) == 0) return 2;
    if ((flags & D::kPlusMinus) != 0 && (flags & (D::kArrows | D::kUnderline)) == 0) return 3;
    // The single decorations have returned by now, so without kPlusMinus a nonzero result here
    // means that arrows and underline are both set.
    if ((flags & (D::kArrows | D::kUnderline)) != 0 && (flags & D::kPlusMinus) == 0) return 4;
    return 5;
}

void CDlgColumnFormat::LoadField(int index) {
    // Fetches the state of the apply-to-all box, which no definition holds; ShowValues later
    // writes the same state back.
    ReadValues();
    if (index == -1 && m_values.applyAll) {
        // A fresh Values has empty texts and -1 for the choices, so ApplyTo skips those parts
        // until the user fills them in.
        m_values = Values();
        m_values.applyAll = true;
        ShowValues();
        return;
    }
    const int row = index == -1 ? m_fields.GetCurSel() : index;
    if (row < 0 || row >= m_fields.GetCount()) return;
    const ColumnDef* def = FindColumnDef(static_cast<WORD>(m_fields.GetItemData(row)));
    if (def == nullptr) return;
    m_values.title = def->title;
    const int flags = def->columnStyle;
    // kNotSet is a marker and not a set of bits, so it has to be caught before any mask is
    // applied. The type stays unchosen, while decoration 0 preselects kAutoSign.
    if (flags == ColumnDef::kNotSet) {
        m_values.fixed = m_values.sharedColour = m_values.absoluteSort = false;
        EnableItem(kAbsoluteSortCheck, true);
        m_values.type = -1;
        m_values.decoration = 0;
    } else {
        // The box follows kOwnColour directly, without inversion, and ApplyTo writes it the same
        // way; change both together.
        m_values.sharedColour = (flags & ColumnDef::kOwnColour) != 0;
        m_values.fixed = (flags & ColumnDef::kFixedColumn) != 0;
        m_values.absoluteSort = (flags & ColumnDef::kAbsoluteSort) != 0;
        // Open for number types, and also where the bit is already set, so that it can be cleared.
        EnableItem(kAbsoluteSortCheck, (flags & (ColumnDef::kAbsoluteSort | ColumnDef::kNumberTypes)) != 0);
        m_values.type = TypeIndex(flags);
        m_values.decoration = DecorationIndex(flags);
    }
    m_values.bestFit = 0;
    m_values.width.Format("%i", static_cast<int>(def->savedWidth));
    m_values.headerAlign = AlignmentOf(def->titleFormat);
    m_values.textAlign = AlignmentOf(def->cellFormat);
    m_values.colour = ColourEntry(def->colorId);
    ShowValues();
}

// An explicit row is written alone, but with apply-to-all checked ApplyTo still treats the
// controls as a template for it. With no selection the row is -1 and nothing is written.
void CDlgColumnFormat::ApplyField(int index) {
    ReadValues();
    if (index == -1 && m_values.applyAll) {
        for (int row = 0; row < m_fields.GetCount(); ++row) ApplyTo(row);
        return;
    }
    ApplyTo(index == -1 ? m_fields.GetCurSel() : index);
}

// Works from m_values, so ReadValues must have run since the last edit.
void CDlgColumnFormat::ApplyTo(int row) {
    if (row < 0 || row >= m_fields.GetCount()) return;
    const auto field = static_cast<WORD>(m_fields.GetItemData(row));
    ColumnDef* def = FindColumnDef(field);
    if (def == nullptr) return;
    const bool all = m_values.applyAll;
    // A title belongs to one field; written for all rows it would give every column the same name.
    if (!all && !m_values.title.IsEmpty()) def->title = m_values.title;
    // Starts from an empty word when the style was never set, so the marker's own bits do not pass
    // for flags.
    int flags = def->columnStyle == ColumnDef::kNotSet ? 0 : def->columnStyle;
    // Every load chooses 0; apply-to-all chooses nothing and keeps the bit.
    if (m_values.bestFit == 0) flags &= ~ColumnDef::kBestFit;
    // The fraction is cut off, so "80.7" gives 80, and text that is no number gives 0; ClampWidth
    // then has the last word. An empty box keeps the width.
    if (!m_values.width.IsEmpty()) def->width = ColumnDef::ClampWidth(static_cast<int>(std::strtod(m_values.width, nullptr)));
    flags = SetBit(flags, ColumnDef::kFixedColumn, m_values.fixed);
    flags = SetBit(flags, ColumnDef::kOwnColour, m_values.sharedColour);
    flags = SetBit(flags, ColumnDef::kAbsoluteSort, m_values.absoluteSort);
    if (m_values.type >= 0 && m_values.type < static_cast<int>(std::size(kTypeBits))) {
        flags = (flags & ~kAllTypeBits) | kTypeBits[m_values.type];
    }
    if (m_values.decoration >= 0 && m_values.decoration < static_cast<int>(std::size(kDecorationBits))) {
        flags = (flags & ~kAllDecorationBits) | kDecorationBits[m_values.decoration];
    }
    def->columnStyle = flags;
    // An entry above 0 stores its item's id. Entry 0 resets the colour for a single field only,
    // and -1 changes nothing.
    if (m_values.colour > 0) {
        const LineComboItem* record = m_colours.GetItemRecord(m_values.colour);
        const auto* item = record != nullptr ? static_cast<const ColorItem*>(record->object) : nullptr;
        if (item != nullptr) def->colorId = item->id;
    } else if (m_values.colour == 0 && !all) {
        def->colorId = ColumnDef::kNotSet;
    }
    def->titleFormat = ApplyAlignment(def->titleFormat, m_values.headerAlign, all);
    def->cellFormat = ApplyAlignment(def->cellFormat, m_values.textAlign, all);
    // Each row is written out at once, so a later Cancel does not take it back.
    WriteColumnProperty(field, def);
}

void CDlgColumnFormat::CommitRow(int nIndex) { ApplyField(nIndex); }

void CDlgColumnFormat::OnTypeChanged() {
    const int type = m_types.GetCurSel();
    // Positions 0 and 3 and an empty selection disable the box; 1, 2 and 4 to 7 enable it.
    EnableItem(kAbsoluteSortCheck, type != kTextType && type != kDateType && type >= 0);
}

void CDlgColumnFormat::OnTitleChanged() {
    const int row = m_fields.GetCurSel();
    CString title;
    GetDlgItemText(kTitleEdit, title);
    // Apply-to-all empties the title: the rows keep their names.
    if (row < 0 || title.IsEmpty()) return;
    // Only the list text follows the typing; the definition gets its title in ApplyTo. The row is
    // selected again afterwards because loading and applying find their field through the
    // selection.
    ReplaceFieldText(m_fields, row, title);
    m_fields.SetCurSel(row);
}

void CDlgColumnFormat::OnFieldSelected() {
    ReadValues();
    EnableItem(kTitleEdit, !m_values.applyAll);
    // A grid's own columns stay its columns.
    m_groups.EnableWindow(!m_values.applyAll && !m_bColumnList ? TRUE : FALSE);
    LoadField(-1);
}

// The edits are stored here because the next LoadField overwrites the controls.
void CDlgColumnFormat::OnFieldSelectCancelled() { ApplyField(-1); }

void CDlgColumnFormat::OnGroupChanged() {
    // Must precede the refill: afterwards the rows belong to the new group and the controls would
    // go to the wrong field.
    ApplyField(-1);
    CString group;
    if (m_groups.GetCurSel() >= 0) m_groups.GetLBText(m_groups.GetCurSel(), group);
    if (FillColumnGroupFields(m_fields, group, nullptr, false) > 0) {
        SelectFieldTitle(m_fields, CString());
        LoadField(-1);
    }
}

void CDlgColumnFormat::OnApplyAllToggled() {
    ReadValues();
    m_fields.EnableWindow(m_values.applyAll ? FALSE : TRUE);
    SetDlgItemText(IDOK, m_values.applyAll ? "保存" : "确定");
    SetDlgItemText(IDCANCEL, m_values.applyAll ? "关闭" : "取消");
    // Ends in LoadField(-1), which blanks the controls when the box was just checked and shows the
    // selected field again when it was cleared.
    OnFieldSelected();
}

void CDlgColumnFormat::OnOK() {
    ApplyField(-1);
    // ApplyField has just refreshed m_values, so applyAll is the box's present state.
    if (!m_values.applyAll) CZelBaseDialog::OnOK();
}

void CDlgColumnFormat::OnCancel() {
    // In apply-to-all mode the button reads "关闭" and applies the controls to every listed row
    // before closing. Otherwise the controls' pending edits are dropped.
    if (IsDlgButtonChecked(kApplyAllCheck) == BST_CHECKED) ApplyField(-1);
    CZelBaseDialog::OnCancel();
}
