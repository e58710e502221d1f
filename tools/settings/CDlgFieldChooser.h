#pragma once
// "显示字段" and its relatives: fields (report columns, by field id) or
// pages are picked from the available list on the left into the chosen
// list on the right and ordered there; an available field already chosen
// shows "*" after its title. The template is the mode:
// - 10002 the report grid's field groups of "TableColGroup.cfg";
// - 10138 the star-field chart's X and Y axis fields (20 each);
// - 30842 the ranking menu's items with their two menu labels;
// - 30850 the pages a split view's unit is linked to, picked from the
//   page's other views (the unit is the parent).
// The dialog writes its own results when it closes with OK.

#include <array>

#include "frame/NamedDialogApi.h"
#include "platform/afx/CComboBox.h"
#include "widgets/CDragListBoxEx.h"
#include "widgets/CDragListOwner.h"
#include "widgets/CZelBaseDialog.h"

class CKxSplitViewBase;
namespace plat {
class ProfileText;
}

class CDlgFieldChooser : public CZelBaseDialog, public CDragListOwner, public NamedDialogMode {
    DECLARE_DYNCREATE(CDlgFieldChooser)
public:
    static constexpr UINT kFieldGroupsTemplate = 10002;
    static constexpr UINT kStarAxesTemplate = 10138;
    static constexpr UINT kRankingTemplate = 30842;
    static constexpr UINT kPageLinksTemplate = 30850;

    static constexpr UINT kColumnGroupCombo = 10007;
    static constexpr UINT kAvailableList = 10004;
    static constexpr UINT kChosenList = 10008;
    static constexpr UINT kFieldGroupCombo = 10013;
    static constexpr UINT kAddButton = 10009;
    static constexpr UINT kAddAllButton = 10139;
    static constexpr UINT kRemoveButton = 1218;
    static constexpr UINT kRemoveAllButton = 1219;
    static constexpr UINT kUpButton = 10010;
    static constexpr UINT kDownButton = 10011;
    static constexpr UINT kNewFieldButton = 10012;
    static constexpr UINT kDeleteFieldButton = 10006;
    static constexpr UINT kFieldFormatButton = 10005;
    static constexpr UINT kSaveAsButton = 10015;
    static constexpr UINT kDeleteGroupButton = 10016;
    static constexpr UINT kSaveGroupButton = 10017;
    static constexpr UINT kAxisXRadio = 10291;
    static constexpr UINT kAxisYRadio = 10292;
    static constexpr UINT kDownNameEdit = 10185;
    static constexpr UINT kUpNameEdit = 10186;

    // What FillFieldList puts into its list.
    enum FillKind {
        kFillFieldGroup = 1,
        kFillColumnGroup = 2,
        kFillRankingItems = 4,
        kFillLinkedPages = 5,
    };

    // The star-field axes: 20 fields each.
    static constexpr int kAxisFields = 20;

    // The block manager's chooser: field groups.
    CDlgFieldChooser();
    CDlgFieldChooser(CWnd* pParent, UINT nTemplate);

    // The template to open; 0 keeps the field groups.
    void SetDialogMode(int mode) override;
    UINT GetMode() const { return m_nMode; }

    // Fills the list from the source (a group's name; an item whose title
    // the other list holds gets the "*" mark; for the linked pages, the
    // owner's page views, those it is linked to going into the other list
    // as well) and selects the item titled select, or item 0 when select
    // is empty. The list's number of items.
    int FillFieldList(FillKind kind, CListBox& target, const CString& source, CListBox* other, const CString& select,
                      CKxSplitViewBase* owner = nullptr);
    // Combo 10007 gets the column groups but the left-out one (in mode
    // 10138 only the four that serve the axes) and selects `select`.
    void FillGroupCombo(const CString& select, const CString& leftOut);
    // The add or remove step of the buttons and double clicks: the selected
    // item of the list goes over to the other one. 1 when it moved.
    int MoveItem(CListBox& source);
    // The selected chosen item changes places with its neighbour.
    void MoveUpDown(bool up);
    // 序 or 雷, then 代码 and 名称 first in the chosen list, 代码 and 名称
    // taken from "股票行情字段" when the list has neither. 0 when the list is
    // empty or they cannot be found.
    int PlaceFixedColumns();
    // Writes the chosen list as the group named in combo 10013, unless that
    // is a system group and the list is empty.
    void SaveFieldGroup();
    // "股票", "期货" and "财务" (an empty name: combo 10013's selection).
    BOOL IsSystemFieldGroup(const CString& name);

    CDragListBoxEx& AvailableList() { return m_available; }
    CDragListBoxEx& ChosenList() { return m_chosen; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDragListDoubleClick(CDragListBoxEx* pList, const CString& strText) override;

    void OnFieldGroupChanged();
    void OnColumnGroupChanged();
    void UpdateButtons();
    void OnAdd();
    void OnAddAll();
    void OnRemove();
    void OnRemoveAll();
    void OnUp();
    void OnDown();
    void OnNewField();
    void OnDeleteField();
    void OnFieldFormat();
    void OnSaveAs();
    void OnDeleteGroup();
    void OnChosenSelected();
    void OnAxisChanged();
    DECLARE_MESSAGE_MAP()

private:
    static CString ItemText(const CListBox& list, int index);
    // "%i" of the value: profile keys, unit ids.
    static CString DecimalKey(int value);
    CString ColumnGroupText() const;
    CString FieldGroupText() const;
    void EnableItem(UINT id, bool enable);
    // The available list again from the group in combo 10007.
    void RefillAvailable();
    void AfterMove();

    // "TableColGroup.cfg" read once when the dialog opens: the names of
    // combo 10013 and the group shown first come from that one read.
    void OpenFieldGroups();
    static plat::ProfileText ReadFieldGroups();
    int FillFromFieldGroup(CListBox& target, const CString& name);
    int FillFromRankingItems(CListBox& target);
    // Mode 30850: "1、title", "2、title", ... for the frame's views but the
    // owner, by window handle.
    int FillFromLinkedPages(CListBox& target, CListBox* other, CKxSplitViewBase* owner);
    // The field group the report grid of the active page shows.
    CString ActiveGridFieldGroup() const;
    // The report grid the dialog was opened over takes the group the
    // dialog closes on as its own, so that it shows that group (one saved
    // under a new name too) when it shows its group again.
    void HandGroupToGrid();

    // Mode 10138: shows the axis of the checked radio button, keeping the
    // list shown before in its axis's buffer; saving keeps only.
    void SwitchStarAxis(bool saving);
    void SaveStarAxes();
    // Mode 30842: the edits' names go to the record of the item selected
    // before, and show the selected item's.
    void SyncSortNames();
    void SaveRankingItems();
    // Mode 30850: the parent unit, or none when the parent is no unit.
    CKxSplitViewBase* LinkedUnit() const;
    // The caption with the unit's title, the lists with the page's views;
    // nothing without a unit.
    void OpenPageLinks();
    // The chosen pages' unit ids, "%i," each, kept under the unit's id.
    void SavePageLinks();

    UINT m_nMode = kFieldGroupsTemplate;
    CComboBox m_columnGroups;
    CComboBox m_fieldGroups;
    CDragListBoxEx m_available;
    CDragListBoxEx m_chosen;
    // The chosen field whose names the edits show, 0 for none.
    WORD m_nSortField = 0;
    // The field groups' file as read while the dialog opens; null after.
    const plat::ProfileText* m_openingGroups = nullptr;
    // The axis shown: -1 none loaded yet, 0 X, 1 Y.
    int m_nAxis = -1;
    std::array<std::array<WORD, kAxisFields>, 2> m_axisFields{};
};
