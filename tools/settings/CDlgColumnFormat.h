#pragma once
// "设置列格式" (template 10003): the title, width, value type, number
// decoration, alignments, colour and flags of report columns, edited on
// the program-wide column definitions of the fields it lists (a column
// group's, or the report grid's columns) and written to "ColProperty.cfg"
// as each is applied. With "选中以上全部字段" checked, OK applies the
// choices to every listed field and the dialog stays open.

#include <vector>

#include "frame/NamedDialogApi.h"
#include "platform/afx/CComboBox.h"
#include "widgets/CDragListBoxEx.h"
#include "widgets/CDragListOwner.h"
#include "widgets/CLineColorCombo.h"
#include "widgets/CZelBaseDialog.h"

class ColumnDef;

class CDlgColumnFormat : public CZelBaseDialog, public CDragListOwner, public NamedDialogColumns {
    DECLARE_DYNCREATE(CDlgColumnFormat)
public:
    static constexpr UINT IDD = 10003;
    static constexpr UINT kGroupCombo = 10007;
    static constexpr UINT kFieldList = 10004;
    static constexpr UINT kTitleEdit = 10018;
    static constexpr UINT kWidthEdit = 10020;
    static constexpr UINT kTypeCombo = 10031;
    static constexpr UINT kHeaderLeftRadio = 10022;
    static constexpr UINT kTextLeftRadio = 10025;
    static constexpr UINT kDecorationCombo = 10034;
    static constexpr UINT kColourCombo = 10032;
    static constexpr UINT kFixedCheck = 10028;
    static constexpr UINT kSharedColourCheck = 10033;
    static constexpr UINT kAbsoluteSortCheck = 10035;
    static constexpr UINT kApplyAllCheck = 10131;
    static constexpr UINT kBestWidthRadio = 10029;
    static constexpr UINT kNewFieldButton = 10005;
    static constexpr UINT kDeleteFieldButton = 10006;

    explicit CDlgColumnFormat(CWnd* pParent = nullptr);

    // The group whose fields are listed, the title of the field to select
    // and, when given, the grid's columns listed instead of a group.
    void SetColumns(const CString& group, const CString& title, const std::vector<NamedDialogColumn>* columns) override;

    // The field's definition into the controls (-1: the selection; with
    // apply-to-all checked, the controls emptied).
    void LoadField(int index);
    // The controls into the field's definition and its file entry (-1: the
    // selection, or every listed field with apply-to-all checked).
    void ApplyField(int index);

    CDragListBoxEx& FieldList() { return m_fields; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void CommitRow(int nIndex) override;

    void OnTypeChanged();
    void OnTitleChanged();
    void OnFieldSelected();
    void OnFieldSelectCancelled();
    void OnGroupChanged();
    void OnApplyAllToggled();
    DECLARE_MESSAGE_MAP()

private:
    // What the controls show; -1 for a choice not made.
    struct Values {
        CString title;
        CString width;
        int type = -1;
        int decoration = -1;
        int headerAlign = -1;
        int textAlign = -1;
        int colour = -1;
        int bestFit = -1;
        bool fixed = false;
        bool sharedColour = false;
        bool absoluteSort = false;
        bool applyAll = false;
    };

    void ReadValues();
    void ShowValues();
    void ApplyTo(int row);
    void FillFromColumns();
    void FillColours();
    // The colour entry of the definition's colour item, 0 ("自动") for none.
    int ColourEntry(int colorId) const;
    void EnableItem(UINT id, bool enable);
    static int TypeIndex(int flags);
    static int DecorationIndex(int flags);

    CString m_strGroup;
    CString m_strTitle;
    std::vector<NamedDialogColumn> m_columns;
    bool m_bColumnList = false;
    Values m_values;

    CComboBox m_groups;
    CDragListBoxEx m_fields;
    CComboBox m_types;
    CComboBox m_decorations;
    CLineColorCombo m_colours;
};
