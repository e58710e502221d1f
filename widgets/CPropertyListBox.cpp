/*
 * Shows settings as list rows, with a swatch, check box or button at the left, and edits a setting
 * when that part is clicked. m_items owns the row records; a row's item data is only a plain
 * pointer, which GetItemRecord looks up in m_items before use. OnSelChange picks the editor by the
 * record's kind; the colour palette answers later with messages that act on the selected row.
 * Values are written to the shared CPublicData, and font, colour, line and option-dialog changes
 * are then announced through Broadcast. A list made by the Create here is a popup that deletes
 * itself.
 */
#include "widgets/CPropertyListBox.h"

#include <cstring>

#include "foundation/CPublicData.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CColorDialog.h"
#include "platform/afx/CFontDialog.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/WinTypes.h"
#include "platform/controls/DialogConstants.h"
#include "platform/afx/ColorDialogApi.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/FrameControlApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/ImageResources.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "widgets/CFODropColorPaletteWnd.h"
#include "widgets/PropertyListHost.h"
#include "widgets/WidgetServices.h"
#include "widgets/WindowFont.h"

BEGIN_MESSAGE_MAP(CPropertyListBox, CListBox)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_CONTROL_REFLECT_EX(LBN_SELCHANGE, &CPropertyListBox::OnSelChange)
    ON_CONTROL_REFLECT_EX(LBN_DBLCLK, &CPropertyListBox::OnDoubleClick)
    ON_MESSAGE(WM_FO_SELECTCOLOR, &CPropertyListBox::OnPaletteColor)
    ON_MESSAGE(WM_FO_COLORCANCEL, &CPropertyListBox::OnPaletteCancel)
    ON_MESSAGE(WM_FO_MORECOLORS, &CPropertyListBox::OnMoreColors)
    ON_MESSAGE(WM_FO_LINESTYLE, &CPropertyListBox::OnLineStyle)
    ON_MESSAGE(CPropertyListBox::kMsgSetColor, &CPropertyListBox::OnSetColorMessage)
    ON_MESSAGE(CPropertyListBox::kMsgSetColor2, &CPropertyListBox::OnSetColorMessage)
    ON_MESSAGE(CPropertyListBox::kMsgSetColor3, &CPropertyListBox::OnSetColorMessage)
    ON_MESSAGE(CPropertyListBox::kMsgFreeItems, &CPropertyListBox::OnFreeItemsMessage)
END_MESSAGE_MAP()

namespace {

// The display settings' entries the list paints with.
constexpr int kPanelBackgroundItem = 120;
// Colour of the label in rows drawn as links.
constexpr int kLinkTextItem = 94;
// Fill behind check boxes, buttons and the left part of link rows.
constexpr int kSwatchFillItem = 56;
// The font whose height sets the row height of the list with the ID kSettingsListId.
constexpr int kSettingsListFontItem = 2009;

constexpr UINT kCheckImagesBitmap = 311;
// A COLORREF holds blue in the high byte, so this is red 0, green 125, blue 250.
constexpr COLORREF kPropertySelectionFrame = 0xFA7D00;
constexpr int kPaletteWidth = 300;
constexpr int kPaletteHeight = 200;

// The fallback serves when the settings have no entry with this ID.
COLORREF SettingsColour(int id, COLORREF fallback) {
    const ColorItem* item = GetPublicData()->GetColorItem(id);
    return item ? item->GetColor() : fallback;
}

bool IsLinkRow(const PropertyListItem& item) {
    return item.kind == PropertyListItem::kValueLink || item.kind == PropertyListItem::kCommandLink ||
           item.kind == PropertyListItem::kPlain;
}

// Whatever is not a font, an option or a link counts as a colour, so a new kind gets a colour
// swatch unless it is added here.
bool IsColourRow(const PropertyListItem& item) {
    return item.kind != PropertyListItem::kFont && item.kind != PropertyListItem::kOption && !IsLinkRow(item);
}

// Style 0 is the solid pen and therefore counts; a width of 0 means that the entry has a colour
// but no line.
bool DescribesLine(const ColorItem& item) { return item.penStyle >= 0 && item.penWidth > 0; }

}  // namespace

CPropertyListBox::CPropertyListBox() {
    CBitmap strip;
    // The strip holds two 16 pixel images, unset and then set, and its red pixels become
    // transparent. The image list copies the pixels, so the strip can go at the end of the
    // constructor. If loading fails the list simply stays without images.
    if (strip.Attach(LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(kCheckImagesBitmap))) &&
        m_checkImages.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0)) {
        m_checkImages.Add(&strip, RGB(255, 0, 0));
    }
}

// The palette window goes first, while the rest of this object still exists.
CPropertyListBox::~CPropertyListBox() { m_palette.reset(); }

int CPropertyListBox::InsertItem(int nIndex, const PropertyListItem* pItem) {
    // The list keeps its own copy, so the caller's record need not outlive the call; null gives a
    // default record.
    auto record = pItem ? std::make_unique<PropertyListItem>(*pItem) : std::make_unique<PropertyListItem>();
    PropertyListItem* raw = record.get();
    // The record is stored before its row exists, because a draw during the insertion looks it up
    // in m_items and would otherwise skip the row.
    m_items.push_back(std::move(record));
    const DWORD style = GetStyle();
    // An owner-drawn list without strings stores the pointer passed as text as the row's item
    // data. In the other case the text goes in and the pointer is attached afterwards.
    if ((style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) && !(style & LBS_HASSTRINGS)) {
        return InsertString(nIndex, reinterpret_cast<LPCTSTR>(raw));
    }
    const int row = InsertString(nIndex, raw->text);
    if (row >= 0) SetItemDataPtr(row, raw);
    return row;
}

// The record of the row that goes, whatever its place in the array.
void CPropertyListBox::DeleteItem(int nIndex) {
    // Looked up before the row is deleted, since afterwards the index belongs to the next row.
    PropertyListItem* record = GetItemRecord(nIndex);
    DeleteString(static_cast<UINT>(nIndex));
    // m_items holds no null entries, so a row without a record erases nothing here.
    std::erase_if(m_items, [record](const auto& item) { return item.get() == record; });
}

// Rows keep no address of a freed record.
void CPropertyListBox::FreeItems() {
    if (GetSafeHwnd()) {
        for (int row = 0; row < GetCount(); ++row) SetItemDataPtr(row, nullptr);
    }
    m_items.clear();
}

// Compares the row's data with the addresses in m_items and never follows it first. A row whose
// data was cleared, or is not one of these records, gives null instead of a stray pointer.
PropertyListItem* CPropertyListBox::GetItemRecord(int nIndex) const {
    if (!GetSafeHwnd() || nIndex < 0 || nIndex >= GetCount()) return nullptr;
    void* data = GetItemDataPtr(nIndex);
    for (const auto& item : m_items) {
        if (item.get() == data) return item.get();
    }
    return nullptr;
}

// With nothing selected GetCurSel gives -1, which GetItemRecord turns into null.
PropertyListItem* CPropertyListBox::CurrentRecord() const { return GetItemRecord(GetCurSel()); }

BOOL CPropertyListBox::Create(CPropertyListBox** ppOwnerSlot, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                              UINT nID) {
    // Made as a child at first, because only a child window can take nID as its control ID.
    if (!CreateEx(WS_EX_TOPMOST, "ListBox", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
    SetTabStops(30);
    // Set only once the window exists. A failed CreateEx also ends in PostNcDestroy, which must
    // not delete the object then. From here on a non-null slot marks the popup form.
    m_ppOwnerSlot = ppOwnerSlot;
    // Detached from the parent, the list can reach beyond the parent's edges. The style has to
    // follow the change, and the former parent becomes the owner, so the popup stays above it and
    // is destroyed with it.
    SetParent(nullptr);
    ModifyStyle(WS_CHILD, WS_POPUP);
    if (pParentWnd) SetWindowLongPtr(m_hWnd, GWLP_HWNDPARENT, static_cast<LONG_PTR>(pParentWnd->GetSafeHwnd().value));
    return TRUE;
}

void CPropertyListBox::PostNcDestroy() {
    CListBox::PostNcDestroy();
    // A list placed in a dialog or panel has no slot and belongs to whoever made it. The popup
    // form frees itself and therefore has to be made with new.
    if (!m_ppOwnerSlot) return;
    // The slot may already point to a newer list, which must not be cleared.
    if (*m_ppOwnerSlot == this) *m_ppOwnerSlot = nullptr;
    delete this;
}

void CPropertyListBox::OnKillFocus(CWnd* pNewWnd) {
    CListBox::OnKillFocus(pNewWnd);
    // The popup form goes when the focus leaves it, but not to its palette.
    if (!m_ppOwnerSlot || (m_palette && pNewWnd == m_palette.get())) return;
    // This ends in PostNcDestroy, which deletes the object, so nothing may use a member after it.
    DestroyWindow();
}

// --- Colours ----------------------------------------------------------------

void CPropertyListBox::Broadcast() {
    if (PropertyListHost* host = GetWidgetServices().propertyListHost) host->BroadcastSettingsChanged();
}

void CPropertyListBox::RepaintRow(int nIndex) {
    CRect row;
    if (GetItemRect(nIndex, &row) != LB_ERR) InvalidateRect(&row, TRUE);
}

// FALSE means only that no row with a record is selected. A row that is not a colour, or has no
// settings entry, is left as it is and still gives TRUE.
BOOL CPropertyListBox::ApplyColor(COLORREF crColor, BOOL bColorRowsOnly) {
    PropertyListItem* record = CurrentRecord();
    if (!record) return FALSE;
    if (bColorRowsOnly && record->kind != PropertyListItem::kColor) return TRUE;
    ColorItem* item = GetPublicData()->GetColorItem(record->ItemId());
    if (!item) return TRUE;
    item->colour = crColor;
    // The colour is kept twice: DrawSwatch fills the swatch from the record's copy but draws the
    // line sample from the settings entry, so both have to change together.
    record->extra = crColor;
    RepaintRow(GetCurSel());
    Broadcast();
    return TRUE;
}

void CPropertyListBox::SetCurrentColor(COLORREF crColor) { ApplyColor(crColor, FALSE); }

LRESULT CPropertyListBox::OnPaletteColor(WPARAM wParam, LPARAM) {
    return ApplyColor(static_cast<COLORREF>(wParam), TRUE);
}

LRESULT CPropertyListBox::OnPaletteCancel(WPARAM, LPARAM) { return 1; }

LRESULT CPropertyListBox::OnMoreColors(WPARAM, LPARAM) {
    PropertyListItem* record = CurrentRecord();
    if (!record) return 0;
    ColorItem* item = GetPublicData()->GetColorItem(record->ItemId());
    if (record->kind != PropertyListItem::kColor || !item) return 1;
    CColorDialog dialog(item->GetColor(), CC_FULLOPEN, this);
    // ApplyColor looks up the selected row again instead of using the record found before the
    // dialog ran.
    if (dialog.DoModal() == IDOK) ApplyColor(dialog.GetColor(), TRUE);
    return 1;
}

LRESULT CPropertyListBox::OnLineStyle(WPARAM, LPARAM) {
    PropertyListItem* record = CurrentRecord();
    PropertyListHost* host = GetWidgetServices().propertyListHost;
    if (!record || record->kind != PropertyListItem::kColor || !host) return 0;
    ColorItem* item = GetPublicData()->GetColorItem(record->ItemId());
    // The host edits the entry in place; the row is repainted and the change announced only when
    // it reports one.
    if (item && host->EditLineStyle(*item, this)) {
        RepaintRow(GetCurSel());
        Broadcast();
    }
    return 0;
}

LRESULT CPropertyListBox::OnSetColorMessage(WPARAM wParam, LPARAM) {
    // Shared by the three set-colour messages. Unlike a colour from the palette, this one is also
    // applied to rows that are not of the colour kind, as long as they have a settings entry.
    SetCurrentColor(static_cast<COLORREF>(wParam));
    return 1;
}

LRESULT CPropertyListBox::OnFreeItemsMessage(WPARAM, LPARAM) {
    FreeItems();
    return 0;
}

// --- Measuring and drawing --------------------------------------------------

int CPropertyListBox::CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) {
    const auto* first = reinterpret_cast<const PropertyListItem*>(lpCompareItemStruct->itemData1);
    const auto* second = reinterpret_cast<const PropertyListItem*>(lpCompareItemStruct->itemData2);
    // Sorted lists are ordered by the extra value, unsigned, and a missing record counts as 0: 5
    // against 9 gives -1. Comparing instead of subtracting avoids a wrapped difference.
    const std::uint32_t a = first ? first->extra : 0;
    const std::uint32_t b = second ? second->extra : 0;
    return a < b ? -1 : a > b ? 1 : 0;
}

void CPropertyListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    // The measuring can be asked for before the window is attached to this object; the screen's DC
    // serves then.
    CClientDC dc(GetSafeHwnd() ? this : nullptr);
    CFont* font = nullptr;
    if (lpMeasureItemStruct->CtlID == kSettingsListId) {
        if (FontItem* item = GetPublicData()->GetFontItem(kSettingsListFontItem)) font = item->GetFont();
    } else if (GetSafeHwnd()) {
        font = WindowFont(this);
    }
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(metrics.tmHeight + metrics.tmExternalLeading);
    if (old) dc.SelectObject(old);
}

// Gives the left part of a row, the part that is drawn as a swatch and that answers clicks. It is
// 60 pixels wide for a colour, 18 for a check box, ten letters for a button (70 pixels when an A
// takes 7) and nLinkWidth for a link row. A row without a record gives an empty rectangle, which
// contains no point.
CRect CPropertyListBox::GetSwatchRect(CDC* pDC, int nIndex, int nLinkWidth) const {
    CRect row;
    const PropertyListItem* record = GetItemRecord(nIndex);
    if (!record || GetItemRect(nIndex, &row) == LB_ERR) return CRect();
    const int letter = pDC->GetTextExtent("A", 1).cx;
    int width = 60;
    if (IsLinkRow(*record)) {
        width = nLinkWidth;
    } else if (record->kind == PropertyListItem::kOption && (record->flags & PropertyListItem::kCheckRow)) {
        // The 16 pixel check image and the one pixel that DrawSwatch leaves at each side.
        width = 18;
    } else if (record->kind == PropertyListItem::kFont || record->kind == PropertyListItem::kOption) {
        width = 10 * letter;
    }
    return CRect(row.left, row.top, row.left + width, row.bottom);
}

void CPropertyListBox::DrawSwatch(CDC* pDC, const PropertyListItem& item, CRect swatch) {
    CPublicData& settings = *GetPublicData();
    // Leaves the outer pixel free, so the selection frame that DrawItem draws round the row does
    // not run over the swatch.
    swatch.DeflateRect(1, 1);
    if (item.kind == PropertyListItem::kOption && (item.flags & PropertyListItem::kCheckRow)) {
        const OptionItem* option = settings.GetOptionById(item.ItemId());
        // The state comes from the shared flag word and not from the record: with key 4, flags of
        // 6 give 4, so the box is drawn set. An unknown option is drawn unset.
        const bool set = option && (settings.ChartFlags()[0] & static_cast<std::uint32_t>(option->key));
        pDC->FillSolidRect(&swatch, SettingsColour(kSwatchFillItem, RGB(255, 255, 255)));
        m_checkImages.Draw(pDC, set ? 1 : 0, swatch.TopLeft(), ILD_TRANSPARENT);
        return;
    }
    if (!IsColourRow(item)) {
        // Link rows need no more than this fill; font and option rows get a push button on top.
        pDC->FillSolidRect(&swatch, SettingsColour(kSwatchFillItem, RGB(255, 255, 255)));
        if (IsLinkRow(item)) return;
        pDC->DrawFrameControl(&swatch, DFC_BUTTON, DFCS_BUTTONPUSH);
        const int mode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF colour = pDC->SetTextColor(GetSysColor(COLOR_BTNTEXT));
        pDC->DrawText(item.kind == PropertyListItem::kFont ? "字体设置" : "设置", -1, &swatch,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // The DC is the caller's, so the text colour and mode go back as they were.
        pDC->SetTextColor(colour);
        pDC->SetBkMode(mode);
        return;
    }
    pDC->FillSolidRect(&swatch, static_cast<COLORREF>(item.extra));
    pDC->DrawEdge(&swatch, EDGE_RAISED, BF_RECT);
    const ColorItem* colourItem = settings.GetColorItem(item.ItemId());
    if (colourItem && DescribesLine(*colourItem)) {
        CPen pen(colourItem->penStyle, colourItem->penWidth, colourItem->GetColor());
        CPen* old = pDC->SelectObject(&pen);
        // The sample line covers the middle three fifths: in a swatch 58 pixels wide it runs from
        // 11 to 46.
        const int y = swatch.top + swatch.Height() / 2;
        pDC->MoveTo(swatch.left + swatch.Width() / 5, y);
        pDC->LineTo(swatch.left + swatch.Width() * 4 / 5, y);
        pDC->SelectObject(old);
    }
}

// The action bits say what to redraw. ODA_DRAWENTIRE paints the swatch and label, ODA_SELECT
// changes only the frame, and a mere focus change draws nothing.
void CPropertyListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (m_items.empty()) return;
    const int index = static_cast<int>(lpDrawItemStruct->itemID);
    const PropertyListItem* record = GetItemRecord(index);
    if (!record) return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect row(lpDrawItemStruct->rcItem);
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    if (lpDrawItemStruct->itemAction & ODA_DRAWENTIRE) {
        // No link width is passed here, so link rows take the default, while OnSelChange passes
        // the width of six letters for its click test.
        const CRect swatch = GetSwatchRect(dc, index);
        DrawSwatch(dc, *record, swatch);
        CString label = record->text;
        if (record->kind == PropertyListItem::kOption && (record->flags & PropertyListItem::kButtonRow)) {
            // A button row also shows its current value, as in "name: value".
            if (const OptionItem* option = GetPublicData()->GetOptionById(record->ItemId())) {
                label += ": " + option->value;
            }
        }
        // A value link looks like a link only when it has a value to send; a command link looks
        // like one in any case.
        const bool link = record->kind == PropertyListItem::kCommandLink ||
                          (record->kind == PropertyListItem::kValueLink && record->value != 0);
        CRect text(swatch.right + 2, row.top, row.right, row.bottom);
        const int mode = dc->SetBkMode(TRANSPARENT);
        const COLORREF colour = dc->SetTextColor(link ? SettingsColour(kLinkTextItem, RGB(0, 0, 255)) : RGB(0, 0, 0));
        dc->DrawText(label, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        dc->SetTextColor(colour);
        dc->SetBkMode(mode);
    }
    if (!(lpDrawItemStruct->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    COLORREF frame = kPropertySelectionFrame;
    if (!selected) {
        // A row just drawn whole has no old frame to remove. When only the selection was lost, the
        // frame is painted over in the background colour.
        if (lpDrawItemStruct->itemAction & ODA_DRAWENTIRE) return;
        frame = IsLinkRow(*record) ? SettingsColour(kPanelBackgroundItem, GetSysColor(COLOR_BTNFACE)) : RGB(255, 255, 255);
    }
    dc->Draw3dRect(&row, frame, frame);
}

// Two lists, known by their control IDs, show a plain panel colour while they have no rows;
// OnPaint and OnEraseBkgnd both ask here, so they agree.
BOOL CPropertyListBox::IsEmptyPanel() const {
    const int id = GetDlgCtrlID();
    return (id == static_cast<int>(kSettingsListId) || id == static_cast<int>(kLinkListId)) && GetCount() == 0;
}

void CPropertyListBox::OnPaint() {
    if (!IsEmptyPanel()) {
        // The list box paints itself and calls DrawItem for the rows. This has to come before any
        // CPaintDC is made, since that would mark the area as painted.
        Default();
        return;
    }
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    paint.FillSolidRect(&client, SettingsColour(kPanelBackgroundItem, GetSysColor(COLOR_BTNFACE)));
}

BOOL CPropertyListBox::OnEraseBkgnd(CDC* pDC) {
    if (!IsEmptyPanel()) return CListBox::OnEraseBkgnd(pDC);
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SettingsColour(kPanelBackgroundItem, GetSysColor(COLOR_BTNFACE)));
    return TRUE;
}

// --- Editing ----------------------------------------------------------------

BOOL CPropertyListBox::OnSelChange() {
    // Both this and the double-click handler return FALSE throughout, so the parent gets the
    // notification as well.
    const int index = GetCurSel();
    PropertyListItem* record = GetItemRecord(index);
    if (!record) return FALSE;
    CClientDC dc(this);
    CFont* font = WindowFont(this);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    // Measured in the list's own font, so that the tested area fits the drawn one. The old font
    // goes back before any editor opens.
    const CRect swatch = GetSwatchRect(&dc, index, 6 * dc.GetTextExtent("A", 1).cx);
    if (old) dc.SelectObject(old);
    // The parent hears of each selected record, even when the pointer is not on the swatch and
    // nothing is edited.
    if (CWnd* parent = GetParent()) parent->SendMessage(kMsgSelChanged, reinterpret_cast<WPARAM>(record), 0);
    CPoint cursor;
    // The notification carries no position, so the pointer is asked for. A selection moved by the
    // arrow keys opens no editor unless the pointer happens to rest on the new row's swatch.
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (!swatch.PtInRect(cursor)) return FALSE;
    switch (record->kind) {
    case PropertyListItem::kFont:
        EditFont(*record);
        break;
    case PropertyListItem::kOption:
        if (record->flags & PropertyListItem::kCheckRow) {
            ToggleOption(*record);
        } else {
            EditOptionDialog(*record);
        }
        break;
    case PropertyListItem::kCommandLink:
        if (PropertyListHost* host = GetWidgetServices().propertyListHost) host->SendChartCommand(kLinkCommand);
        break;
    case PropertyListItem::kValueLink:
    case PropertyListItem::kPlain:
        break;
    // The colour kinds; the palette only opens here, and the chosen colour arrives later through
    // OnPaletteColor.
    default:
        OpenPalette(*record, swatch);
        break;
    }
    return FALSE;
}

void CPropertyListBox::EditFont(PropertyListItem& record) {
    FontItem* item = GetPublicData()->GetFontItem(record.ItemId());
    if (!item) return;
    LOGFONT look{};
    // The dialog starts from the present font, or from an empty description when there is none.
    if (item->GetFont()) item->GetFont()->GetLogFont(&look);
    CFontDialog dialog(&look, CF_SCREENFONTS | CF_EFFECTS, nullptr, this);
    if (dialog.DoModal() != IDOK) return;
    auto font = std::make_unique<CFont>();
    // The new font is made first, so the entry keeps its old one if that fails.
    if (!font->CreateFontIndirect(&dialog.m_lf)) return;
    item->font = std::move(font);
    // A name of "Title" with Arial at height -12 gives " Title ( Arial,-12. ) "; a negative height
    // is the character height without internal leading.
    record.text.Format(" %s ( %s,%i. ) ", item->name.GetString(), dialog.GetFaceName().GetString(),
                       static_cast<int>(dialog.m_lf.lfHeight));
    RepaintRow(GetCurSel());
    Broadcast();
}

void CPropertyListBox::ToggleOption(PropertyListItem& record) {
    CPublicData& settings = *GetPublicData();
    const OptionItem* option = settings.GetOptionById(record.ItemId());
    if (!option) return;
    const auto mask = static_cast<std::uint32_t>(option->key);
    // A reference into the shared settings, so the change counts at once. With mask 4, flags of 6
    // become 2 and the record's extra 0; the next click makes them 6 and 4 again.
    std::uint32_t& flags = settings.ChartFlags()[0];
    if (flags & mask) {
        flags &= ~mask;
        record.extra = 0;
    } else {
        flags |= mask;
        record.extra = mask;
    }
    RepaintRow(GetCurSel());
}

void CPropertyListBox::EditOptionDialog(PropertyListItem& record) {
    OptionItem* option = GetPublicData()->GetOptionById(record.ItemId());
    PropertyListHost* host = GetWidgetServices().propertyListHost;
    if (!option || !host) return;
    // The host runs the editing and says whether anything changed; the row is repainted either
    // way, but only a change is broadcast.
    const int changed = host->EditOption(*option, this);
    RepaintRow(GetCurSel());
    if (changed) Broadcast();
}

void CPropertyListBox::OpenPalette(PropertyListItem& record, const CRect& swatch) {
    // A palette left from an earlier row closes before the next one opens.
    m_palette.reset();
    const ColorItem* item = GetPublicData()->GetColorItem(record.ItemId());
    CRect anchor(swatch);
    // The palette is a popup window and is placed in screen coordinates.
    ClientToScreen(&anchor);
    auto palette = std::make_unique<CFODropColorPaletteWnd>();
    const COLORREF colour = item ? item->GetColor() : static_cast<COLORREF>(record.extra);
    // Stored before the window is made: if the palette takes the focus, OnKillFocus has to
    // recognise it, or the popup form of this list would destroy itself.
    m_palette = std::move(palette);
    if (!m_palette->CreatePopup(WS_POPUP | WS_VISIBLE | 1, anchor, this, colour, kPaletteWidth, kPaletteHeight)) {
        m_palette.reset();
        return;
    }
    // Line styles are offered only for entries that already describe a line.
    m_palette->ShowLineStyle(item && DescribesLine(*item), TRUE);
    RepaintRow(GetCurSel());
}

// --- Keys and clicks --------------------------------------------------------

void CPropertyListBox::OnLButtonDown(UINT nFlags, CPoint point) {
    CListBox::OnLButtonDown(nFlags, point);
    if (CWnd* parent = GetParent(); parent && GetSafeHwnd()) {
        parent->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, reinterpret_cast<LPARAM>(&point));
    }
}

BOOL CPropertyListBox::InDialog() const {
    CWnd* parent = GetParent();
    // The popup form does not count as part of a dialog, even when a dialog owns it.
    if (!parent || m_ppOwnerSlot) return FALSE;
    char name[16] = {};
    GetClassName(parent->GetSafeHwnd(), name, sizeof name);
    // "#32770" is the class name that Windows gives its dialog boxes.
    return std::strcmp(name, "#32770") == 0;
}

BOOL CPropertyListBox::OnDoubleClick() {
    PropertyListItem* record = CurrentRecord();
    if (!record) return FALSE;
    if (m_ppOwnerSlot) {
        // In the popup form a double click means choosing the row, so its text goes to the host.
        if (PropertyListHost* host = GetWidgetServices().propertyListHost) host->HandOverText(record->text);
    } else if (InDialog()) {
        // Inside a dialog a double click does the same as the Enter key, by way of OnKeyDown.
        SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    }
    return FALSE;
}

void CPropertyListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    PropertyListItem* record = CurrentRecord();
    if (!record) {
        CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // The popup form takes Enter as a double click and swallows Escape; neither key reaches the
    // list box.
    if (m_ppOwnerSlot && (nChar == VK_RETURN || nChar == VK_ESCAPE)) {
        if (nChar == VK_RETURN) OnDoubleClick();
        return;
    }
    // Only the two link kinds have keys of their own; other rows keep the list box's usual
    // handling.
    if (record->kind != PropertyListItem::kCommandLink && record->kind != PropertyListItem::kValueLink) {
        CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    PropertyListHost* host = GetWidgetServices().propertyListHost;
    if (nChar == VK_RETURN) {
        if (record->kind == PropertyListItem::kCommandLink) {
            if (host) host->SendChartCommand(kLinkCommand);
        } else if (CWnd* parent = GetParent(); parent && parent->GetParent()) {
            // The value goes to the parent's parent, with this list's window handle to tell where
            // it came from. Without such a window the key has no effect.
            parent->GetParent()->SendMessage(g_msgCommData, m_hWnd.value, record->value);
        }
        return;
    }
    // Up and Down only move the selection here. Other keys go to the host too, and the list box
    // still gets them afterwards.
    if (nChar != VK_UP && nChar != VK_DOWN && host) host->ForwardKey(nChar);
    CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}
