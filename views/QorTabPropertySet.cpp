/*
 * Edits a semicolon-separated tab definition through three combo boxes. On opening, the definition
 * is split into presets, which the fill methods then select in the lists. The page tag governs
 * which popup entries are offered, so that list is rebuilt whenever the tag changes. On OK the
 * definition is composed again from the selections, with the numbers kept as item data and the tab
 * name supplied by the caller.
 */
#include "views/QorTabPropertySet.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "foundation/TextSplit.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ComboBoxConstants.h"
#include "views/ReportTabMarketsApi.h"

IMPLEMENT_DYNAMIC(QorTabPropertySet, CZelBaseDialog)

BEGIN_MESSAGE_MAP(QorTabPropertySet, CZelBaseDialog)
    ON_CONTROL(CBN_SELCHANGE, QorTabPropertySet::kPageTagList, &QorTabPropertySet::OnPageTagChange)
    ON_CONTROL(CBN_SELCHANGE, QorTabPropertySet::kPopupList, &QorTabPropertySet::OnPopupChange)
END_MESSAGE_MAP()

namespace {

struct NumberText {
    int number;
    const char* text;
};

constexpr char kPageTagTable[] = "页面tag";
constexpr char kPopupTable[] = "弹出菜单掩码";
// In the order they are shown.
constexpr std::array<NumberText, 3> kPageTags{{{300, "自选股"}, {200, "板块股"}, {8100, "分类股"}}};
// The numbers are written with %d and read back with atoi, so the digits here are exactly those in
// the definition.
constexpr std::array<NumberText, 10> kPopupMasks{{{10, "外汇"},
                                                   {8, "外盘"},
                                                   {4, "期货"},
                                                   {2, "港股"},
                                                   {1, "沪深股票"},
                                                   {20, "板块"},
                                                   {40, "自选股"},
                                                   {80, "排名"},
                                                   {100, "自定义菜单"},
                                                   {200, "市场一级"}}};
constexpr char kBlockPopup[] = "板块";
constexpr char kOwnStocksPopup[] = "自选股";

// Returns the first entry with the number, or an empty string when the table has none.
template <std::size_t N>
CString TextOf(const std::array<NumberText, N>& table, int number) {
    for (const NumberText& entry : table) {
        if (entry.number == number) return entry.text;
    }
    return {};
}

// A block tab carries only the block button, an own-stocks tab only its
// own; a market tab every other.
bool OffersPopup(int pageTag, const CString& text) {
    if (pageTag == QorTabPropertySet::kBlockPageTag) return text == kBlockPopup;
    if (pageTag == QorTabPropertySet::kOwnStocksPageTag) return text == kOwnStocksPopup;
    return text != kBlockPopup && text != kOwnStocksPopup;
}

}  // namespace

QorTabPropertySet::QorTabPropertySet() : CZelBaseDialog(IDD, nullptr) {}

CString QorTabPropertySet::LookupText(const CString& table, const CString& number) {
    // Text that does not start with a number becomes 0, which neither table holds, so the result
    // is empty.
    const int value = std::atoi(number.GetString());
    if (table == kPageTagTable) return TextOf(kPageTags, value);
    if (table == kPopupTable) return TextOf(kPopupMasks, value);
    return {};
}

void QorTabPropertySet::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPageTagList, m_pageTags);
    DDX_Control(pDX, kMarketList, m_markets);
    DDX_Control(pDX, kPopupList, m_popups);
}

BOOL QorTabPropertySet::OnInitDialog() {
    // The base call comes first because the combo boxes must be attached through DoDataExchange
    // before they can be filled.
    CZelBaseDialog::OnInitDialog();
    // Parsing must precede the fill methods, which compare their entries with the presets it
    // stores.
    ParseDefinition();
    FillMarketList();
    FillPageTagList();
    // Setting a selection in code sends no CBN_SELCHANGE, so the popup list is filled here
    // explicitly, after the page tag list it depends on.
    FillPopupList(SelectedPageTag());
    SetWindowText(m_strTabName + "属性设置");
    return TRUE;
}

void QorTabPropertySet::ParseDefinition() {
    std::vector<CString> pieces;
    // Fewer than three pieces leave all presets at their defaults, and each list then selects its
    // first entry.
    if (SplitString(m_strDefinition, ";", pieces) <= 2) return;
    m_nPageTag = std::atoi(pieces[1].GetString());
    m_strPageTagText.Format("%d", m_nPageTag);
    // The field is read as one hexadecimal market type, so "001a" is looked up as 26; a field with
    // a comma gives no market preset.
    if (pieces[2].Find(',') < 0) {
        m_strMarketName = ReportTabSubMarketName(static_cast<DWORD>(std::strtoul(pieces[2].GetString(), nullptr, 16)));
    }
    // The popup field is optional: OnOK leaves it out when no popup is chosen.
    if (pieces.size() > 4) m_strPopupText = LookupText(kPopupTable, pieces[4]);
}

void QorTabPropertySet::FillMarketList() {
    int selected = 0;
    for (const ListedSubMarket& market : ListReportTabSubMarkets(0)) {
        const int index = m_markets.AddString(market.name);
        m_markets.SetItemData(index, market.type);
        if (market.name == m_strMarketName && selected == 0) selected = index;
    }
    // Without a matching name the first market is selected; an empty list is left without a
    // selection.
    if (m_markets.GetCount() > 0) m_markets.SetCurSel(selected);
}

void QorTabPropertySet::FillPageTagList() {
    int selected = 0;
    for (const NumberText& tag : kPageTags) {
        const int index = m_pageTags.AddString(tag.text);
        m_pageTags.SetItemData(index, static_cast<DWORD_PTR>(tag.number));
        // A preset tag that is not in the table, such as the initial 0, leaves the first entry
        // selected.
        if (tag.number == m_nPageTag) selected = index;
    }
    m_pageTags.SetCurSel(selected);
}

int QorTabPropertySet::SelectedPageTag() const {
    const int selected = m_pageTags.GetCurSel();
    return selected < 0 ? 0 : static_cast<int>(m_pageTags.GetItemData(selected));
}

void QorTabPropertySet::FillPopupList(int pageTag) {
    // The method runs again on each tag change, so the old entries must go or they would pile up.
    m_popups.ResetContent();
    // The blank entry at the top means no popup, and OnOK relies on it standing at index 0.
    m_popups.SetItemData(m_popups.AddString(""), 0);
    int selected = 0;
    for (const NumberText& mask : kPopupMasks) {
        if (!OffersPopup(pageTag, mask.text)) continue;
        const int index = m_popups.AddString(mask.text);
        m_popups.SetItemData(index, static_cast<DWORD_PTR>(mask.number));
        // Compares with the preset from the definition, not with the user's latest choice, so a
        // tag change returns to the preset if it is offered and to the blank entry if not.
        if (m_strPopupText == mask.text) selected = index;
    }
    m_popups.SetCurSel(selected);
}

void QorTabPropertySet::OnPageTagChange() { FillPopupList(SelectedPageTag()); }

void QorTabPropertySet::OnPopupChange() {
    // Only warns and keeps the selection; OnOK writes the popup only together with a market.
    if (m_markets.GetCount() > 0 && m_markets.GetCurSel() < 0) {
        AfxMessageBox("请选择市场类别!", MB_OK | MB_ICONWARNING);
    }
}

void QorTabPropertySet::OnOK() {
    if (m_pageTags.GetCount() == 0 || m_pageTags.GetCurSel() < 0) {
        AfxMessageBox("请选择页面标志!", MB_OK | MB_ICONWARNING);
        return;
    }
    m_nPageTag = SelectedPageTag();
    CString definition;
    definition.Format("82;%d;", m_nPageTag);
    const int market = m_markets.GetCurSel();
    if (m_markets.GetCount() == 0 || market < 0) {
        // The extra semicolon keeps an empty market field, so the name stays in fourth place: tag
        // 200 and name X give "82;200;;X;".
        definition += ";" + m_strTabName + ";";
    } else {
        CString field;
        // The cast keeps the low 16 bits, so the field has exactly four hexadecimal digits, the
        // form ParseDefinition reads.
        field.Format("%04x;", static_cast<unsigned>(static_cast<WORD>(m_markets.GetItemData(market))));
        definition += field + m_strTabName + ";";
        const int popup = m_popups.GetCurSel();
        // Index 0 is the blank entry and -1 no selection; both end the definition after the name.
        // With tag 8100, market 0x1a, name X and mask 4 the result is "82;8100;001a;X;4;".
        if (popup > 0) {
            CString mask;
            mask.Format("%d;", static_cast<int>(m_popups.GetItemData(popup)));
            definition += mask;
        }
    }
    // Stored before the base closes the dialog, so the caller finds the result once the modal run
    // returns.
    m_strDefinition = definition;
    CZelBaseDialog::OnOK();
}
