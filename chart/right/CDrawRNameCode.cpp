/*
 * Draws the code and the name of the panel's stock on one line, followed by a framed box of status
 * letters when the stock has any. StatusChanged stores the packed status and repaints, Draw lays
 * out the box and remembers its rectangle, and OnLButtonDown tests clicks against that rectangle
 * to show an explanation. In cost mode a click near the right edge sends a command to the main
 * object instead.
 */
#include "chart/right/CDrawRNameCode.h"

#include "chart/core/CKxView.h"
#include "chart/core/ChartFontSelection.h"
#include "chart/core/ChartPenSelection.h"
#include "chart/right/RTableColours.h"
#include "chart/right/RightPanelData.h"
#include "comm/MarketCategoryNames.h"
#include "formula/CZelMainBase.h"
#include "foundation/AppPath.h"
#include "foundation/DataTipHost.h"
#include "foundation/FontItem.h"
#include "foundation/IniFile.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/WindowPosApi.h"

IMPLEMENT_DYNCREATE(CDrawRNameCode, CDrawRTable)

namespace {

constexpr int kSettingsPathType = 4;
constexpr int kTipFlags = 0x1010000;
constexpr int kPositions = 4;
constexpr const char* kPositionSections[kPositions] = {"第一位", "第二位", "第三位", "第四位"};
// The codes of the cost-mode areas, rightmost first.
constexpr int kCostCodes[kPositions] = {27, 59, 58, 57};

// Position 0 is the lowest byte: 0x2E2E2E52 gives 'R' at position 0 and '.' at the other three.
char StatusChar(std::uint32_t code, int position) { return static_cast<char>((code >> (8 * position)) & 0xFF); }

}  // namespace

CDrawRNameCode::CDrawRNameCode() : CDrawRNameCode(CRect()) {}

CDrawRNameCode::CDrawRNameCode(const RECT& rect) : CDrawRTable(rect) {
    AddStyle(kStyleRowLabels | kStyleFixedRows);
}

BOOL CDrawRNameCode::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRNameCode)); }

// Builds a table of one row and one column in which the row label holds the code and the single
// cell holds the name. SetStocks replaces both placeholder texts.
int CDrawRNameCode::BuildRows(CKxView* view) {
    RTableLineDef column;
    column.Set(0, "股票名称", RTableLineDef::kStretch | RTableLineDef::kEqualShare, DT_RIGHT,
               rtable::ColourOf(rtable::kNameTextItem), nullptr);
    RTableLineDef row;
    row.Set(0, "股票代码", RTableLineDef::kKeepPrefix | RTableLineDef::kShown | RTableLineDef::kEqualShare, DT_LEFT,
            rtable::ColourOf(rtable::kNameTextItem), rtable::ColourOf(rtable::kCodeTextItem));
    m_nRowCount = 1;
    const Setup setup = PanelSetup(1, 1, 1, rtable::kNameFontItem);
    const int result = SetupTable(setup, {column}, {row}, view);
    CRect content = m_rect;
    // The view's rectangle takes precedence over the table's own, which serves when there is no
    // view; the label gets half of that width.
    if (CKxView* target = ViewOr(view)) target->GetViewRect(&content);
    m_nLabelWidth = content.Width() / 2;
    return result;
}

void CDrawRNameCode::SetStocks(const CStockInfo* records, int count, CKxView* view) {
    CDrawRTable::SetStocks(records, count, view);
    // Stocks can be set before BuildRows has run, and then there is no row to write to.
    if (m_rowDefs.empty()) return;
    const CStockInfo* stock = GetStockInfo();
    if (stock != nullptr) {
        m_rowDefs[0].SetLabel(std::string_view(StockInfo::GetCodeText(*stock)));
        SetCellText(0, 0, CString(stock->NameView()));
    } else {
        m_rowDefs[0].SetLabel({});
        SetCellText(0, 0, CString());
    }
    RepaintWhole(view);
}

CString CDrawRNameCode::StatusText() const {
    CString text;
    bool shown = false;
    for (int position = 0; position < kPositions; ++position) {
        const char c = StatusChar(m_statusCode, position);
        // A dot, a blank or a zero byte does not count as a status. If nothing else is found, the
        // result is empty and Draw leaves out the box.
        shown = shown || (c != '.' && c != ' ' && c != '\0');
        // A dot becomes a blank so that the letters after it keep their position.
        text += c == '.' ? ' ' : c;
    }
    return shown ? text : CString();
}

// Paints the line itself, from left to right, with place.left moving past each text. The text
// colour and background mode of the device context are put back at the end.
void CDrawRNameCode::Draw(CDC* dc, const RECT& clip) {
    const CStockInfo* stock = GetStockInfo();
    if (m_rowDefs.empty() || stock == nullptr) return;
    CRect r(clip.left, m_rect.top, clip.right, m_rect.bottom);
    r.DeflateRect(4, 0);
    dc->FillSolidRect(&r, *rtable::ColourOf(rtable::kBackgroundItem));
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF textColour = dc->GetTextColor();
    CRect place = r;
    {
        FontItem* codeFont = rtable::FontOf(rtable::kCodeFontItem);
        const ChartFontSelection font(dc, codeFont != nullptr ? codeFont->GetFont() : nullptr);
        const CString code = GetStockCodeText(&stock->code);
        dc->SetTextColor(rtable::ColourValue(m_rowDefs[0].cellColour));
        dc->DrawText(code, &place, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        // The width has to be measured inside this block, while the code font is in use; the
        // name's font would give another width.
        place.left += dc->GetTextExtent(code).cx + 4;
    }
    const ChartFontSelection font(dc, m_pFont != nullptr ? m_pFont->GetFont() : nullptr);
    const CString name(stock->NameView());
    dc->SetTextColor(*rtable::ColourOf(rtable::kNameTextItem));
    dc->DrawText(name, &place, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    place.left += dc->GetTextExtent(name).cx;
    const CString status = StatusText();
    // The box needs a status code, a market type whose top four bits are 1, and at least one
    // visible letter. Otherwise its rectangle is emptied, so that a click where an earlier box
    // stood does not hit.
    if (m_statusCode == 0 || (stock->code.marketType & 0xF000) != 0x1000 || status.IsEmpty()) {
        m_statusBox.SetRectEmpty();
    } else {
        const CString shown = " " + status;
        const int width = dc->GetTextExtent(shown).cx;
        // The 8 extra pixels leave room for the frame: a text 20 wide gets an area of 28, and
        // after shrinking by 2 on each side a box of 24.
        CRect area(place.left, r.top, place.left + width + 8, r.bottom);
        dc->SetTextColor(kStatusColour);
        dc->DrawText(shown, &area, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        m_statusBox = area;
        m_statusBox.DeflateRect(2, 2);
        CPen pen(PS_SOLID, 1, kStatusColour);
        // Declared after the pen, so it is destroyed first and the pen is not deleted during its
        // selection.
        const ChartPenSelection selection(dc, &pen, nullptr);
        // The text is already drawn, and a filled rectangle would cover it.
        CGdiObject* brush = dc->SelectStockObject(HOLLOW_BRUSH);
        dc->Rectangle(&m_statusBox);
        dc->SelectObject(brush);
    }
    dc->SetTextColor(textColour);
    dc->SetBkMode(mode);
}

// Looks up each letter in the settings file, where each position has its own section and the
// letter is the key. The same letter can therefore mean different things at different positions.
CString CDrawRNameCode::ExplainStatus() const {
    const CString file = GetAppPath(kSettingsPathType) + "sjsxxn.ini";
    CString text;
    for (int position = 0; position < kPositions; ++position) {
        const char c = StatusChar(m_statusCode, position);
        if (c == '.') continue;
        const CString key(std::string_view(&c, 1));
        CString value;
        IniReadString(kPositionSections[position], key, value, file);
        text += "[" + key + "] " + value + "\r\n";
    }
    return text;
}

int CDrawRNameCode::OnLButtonDown(UINT flags, int x, int y) {
    // Clicks are ignored in the history style. Otherwise the status box is tested first, so it
    // wins over the cost areas where they overlap.
    if (HasStyle(kStyleHistory)) return 0;
    const CPoint point(x, y);
    if (m_statusCode != 0 && m_statusBox.PtInRect(point)) {
        CPoint screen = point;
        if (m_pView != nullptr) {
            // The tip is placed in screen coordinates, so the point goes from logical to client
            // units and then to the screen.
            m_pView->LPtoDP(&screen);
            ::ClientToScreen(m_pView->GetSafeHwnd(), &screen);
        }
        ShowDialogTip(screen, CString("信息提示"), ExplainStatus(), kTipFlags);
        return 1;
    }
    if (flags != kCostMode || !m_rect.PtInRect(point)) return 0;
    // Areas are counted from the right edge, and the -1 makes the last pixel inside belong to area
    // 0. With areas 20 wide and right at 300, x = 299 gives 0 and x = 279 gives 20 / 20 = 1.
    const int area = (m_rect.right - 1 - x) / kCostAreaWidth;
    if (area < 0 || area >= kPositions) return 0;
    // The command receives a pointer into a constant table, which stays valid after this method
    // returns. The click counts as handled even when there is no main object.
    if (CZelMainBase* main = GetMainData(m_pView)) main->OnChartCommand(kCostCommand, &kCostCodes[area]);
    return 1;
}

void CDrawRNameCode::StatusChanged(CKxView* view) {
    if (!ShowsPanelStock()) return;
    // The code is stored before the repaint because Draw reads it to decide on the box.
    m_statusCode = m_pData->GetStatus();
    RepaintWhole(view != nullptr ? view : GetView());
}
