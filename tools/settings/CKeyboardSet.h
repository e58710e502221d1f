#pragma once
// "自定义键盘" (template 30851), the last page of the system settings:
// the keyboard layouts of the keyboard folder (one file per layout, named
// by the layout) and the keys of the table in force. Choosing a layout
// makes it the page style's and loads it; "设置..." (or a double click)
// edits a key; "保存" and OK write the keys under the chosen name (asked
// for when there is none), "另存为" under a new one; "删除" removes the
// layout's file.

#include <vector>

#include "platform/afx/CComboBox.h"
#include "platform/afx/CListCtrl.h"
#include "platform/gdi/CImageList.h"
#include "widgets/CKxPropertyPageBase.h"

class CKeyboardSet : public CKxPropertyPageBase {
    DECLARE_DYNAMIC(CKeyboardSet)
public:
    static constexpr UINT IDD = 30851;
    static constexpr UINT kLayoutBox = 10219;
    static constexpr UINT kKeyList = 10158;
    static constexpr UINT kEditButton = 10070;
    static constexpr UINT kSaveButton = 10060;
    static constexpr UINT kDeleteButton = 10057;
    static constexpr UINT kSaveAsButton = 10213;
    static constexpr char kNameCaption[] = "请输入名称...";
    static constexpr char kNamePrompt[] = "键盘名称：";
    static constexpr char kBadName[] = "键盘名称中不能有\\、/、:或..";
    static constexpr char kSaveFailed[] = "保存失败";

    CKeyboardSet();

    BOOL OnInitDialog() override;
    void OnOK() override;

    CComboBox& Layouts() { return m_layouts; }
    CListCtrl& Keys() { return m_keys; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelectLayout();
    void OnEdit();
    void OnKeyDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSave();
    void OnSaveAs();
    void OnDelete();
    DECLARE_MESSAGE_MAP()

private:
    static CString LayoutPath(const CString& name);
    void ShowTable();
    // The name of a new layout, added to the box and chosen; empty when
    // none was given or it was refused.
    CString AskName();
    // Makes the layout the style's and writes the keys into its file.
    void SaveLayout(const CString& name);
    CString ChosenName() const;

    CComboBox m_layouts;
    CListCtrl m_keys;
    CImageList m_images;
};
