#pragma once
// The dialog "设置Tab属性" that composes the definition of one report tab
// ("82;page tag;market;name;popup mask;") from a page tag (block, own
// stocks or market tab), a sub-market and the market button its strip
// carries. The caller sets the tab name and a definition to start from,
// runs it and after OK reads the definition.

#include <map>

#include "platform/afx/CComboBox.h"
#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

class QorTabPropertySet : public CZelBaseDialog {
    DECLARE_DYNAMIC(QorTabPropertySet)
public:
    static constexpr UINT IDD = 30868;
    static constexpr int kPageTagList = 10008;
    static constexpr int kMarketList = 10407;
    static constexpr int kPopupList = 10010;
    static constexpr int kBlockPageTag = 200;
    static constexpr int kOwnStocksPageTag = 300;
    static constexpr int kMarketPageTag = 8100;

    QorTabPropertySet();

    // The table's ("页面tag" or "弹出菜单掩码") text of the decimal number;
    // empty for a number or table that is not there.
    static CString LookupText(const CString& table, const CString& number);

    CString m_strTabName;
    // Given by the caller; the result after OK.
    CString m_strDefinition;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPageTagChange();
    void OnPopupChange();

    DECLARE_MESSAGE_MAP()

private:
    // The presets of the given definition.
    void ParseDefinition();
    void FillMarketList();
    void FillPageTagList();
    void FillPopupList(int pageTag);
    int SelectedPageTag() const;

    CComboBox m_pageTags;
    CComboBox m_markets;
    CComboBox m_popups;
    CString m_strPageTagText;
    CString m_strMarketName;
    CString m_strPopupText;
    int m_nPageTag = 0;
};
