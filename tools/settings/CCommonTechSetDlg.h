#pragma once
// "定义常用指标" (template 30849), a page of the system settings: every
// technical indicator on the left ("*" after the common ones), the common
// indicators on the right in their order. Rows move between the lists and
// up and down the right one; OK makes the right list the common
// indicators, marks their formulas and tells the formula manager.

#include <memory>
#include <vector>

#include "widgets/CDragListBoxEx.h"
#include "widgets/CDragListOwner.h"
#include "widgets/CKxPropertyPageBase.h"

class CValue;

class CCommonTechSetDlg : public CKxPropertyPageBase, public CDragListOwner {
    DECLARE_DYNAMIC(CCommonTechSetDlg)
public:
    static constexpr UINT IDD = 30849;
    static constexpr UINT kCommonList = 10008;
    static constexpr UINT kAllList = 10004;
    static constexpr UINT kAddButton = 10009;
    static constexpr UINT kAddAllButton = 10139;
    static constexpr UINT kRemoveButton = 1218;
    static constexpr UINT kRemoveAllButton = 1219;
    static constexpr UINT kUpButton = 10010;
    static constexpr UINT kDownButton = 10011;
    static constexpr BYTE kDragMode = 3;

    explicit CCommonTechSetDlg(CWnd* pOwner);
    ~CCommonTechSetDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The display name of an indicator: "name-full name", or the name.
    static CString DisplayName(const CValue& node);

    CDragListBoxEx& CommonList() { return m_common; }
    CDragListBoxEx& AllList() { return m_all; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAdd();
    void OnAddAll();
    void OnRemove();
    void OnRemoveAll();
    void OnUp();
    void OnDown();
    void OnCommonSelected();
    void OnAllSelected();
    DECLARE_MESSAGE_MAP()

private:
    // A row's record: the indicator's formula node and the row's text.
    struct IdTextEntry : DragListRow {
        CValue* node = nullptr;
    };

    IdTextEntry* NewEntry(CValue* node, const CString& text);
    // The row of the list at index shows text (with its entry).
    static void PutRow(CDragListBoxEx& list, int index, const CString& text, IdTextEntry* entry, bool insert);
    static CString RowText(CDragListBoxEx& list, int index);
    // The first left row whose text holds the name shows the name alone.
    void Unmark(const CString& name);
    void AddRow(int row);
    void MoveCommon(int offset);
    void EnableButton(UINT id, bool enable);

    CDragListBoxEx m_common;
    CDragListBoxEx m_all;
    std::vector<std::unique_ptr<IdTextEntry>> m_entries;
};
