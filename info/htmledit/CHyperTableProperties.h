#pragma once
// "表格属性": the border, colours, spacing, padding, rules and size of a
// table of the HTML editor; for a new table also its rows and columns.

#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

class CHyperTableProperties : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 30871;
    static constexpr int IDC_BORDER = 1002;
    static constexpr int IDC_BORDER_COLOR = 1003;
    static constexpr int IDC_CELL_PADDING = 1004;
    static constexpr int IDC_CELL_SPACING = 1005;
    static constexpr int IDC_BACKGROUND = 1006;
    static constexpr int IDC_HEIGHT = 1007;
    static constexpr int IDC_ROWS = 1008;
    static constexpr int IDC_COLUMNS = 1009;
    static constexpr int IDC_WIDTH = 1012;
    static constexpr int IDC_RULES = 1389;

    explicit CHyperTableProperties(CWnd* pParent);

    CString m_strBorder;
    CString m_strBorderColor;
    CString m_strBackground;
    CString m_strCellPadding;
    CString m_strCellSpacing;
    // CHtmlTable's rules: 0 all lines, 1 rows, 2 columns, 3 border only.
    int m_nRules = 0;
    // Rows and columns may be given only for a new table.
    BOOL m_bNewTable = FALSE;
    CString m_strWidth;
    CString m_strHeight;
    CString m_strRows = "4";
    CString m_strColumns = "4";

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
