#pragma once
// "外部程序" (template 10020), the sixth page of the system settings: the
// external programs of the 功能 menu, at most eleven. The list shows the
// titles; the edits below it show and change the selected entry as the
// user types. "浏览" picks the program file, filling title and start
// folder where they are not given; OK saves the list in its order
// (ExternalProgramProfileApi.h), refusing titles that two entries share
// or that hold "=", "[" or ";".

#include <memory>
#include <vector>

#include "foundation/ExternalProgramItem.h"
#include "platform/afx/CListBox.h"
#include "widgets/CKxPropertyPageBase.h"

class CDlgAddExpPro : public CKxPropertyPageBase {
    DECLARE_DYNAMIC(CDlgAddExpPro)
public:
    static constexpr UINT IDD = 10020;
    static constexpr UINT kProgramList = 10140;
    static constexpr UINT kTitleEdit = 10141;
    static constexpr UINT kCommandEdit = 10142;
    static constexpr UINT kStartEdit = 10143;
    static constexpr UINT kParametersEdit = 10062;
    static constexpr UINT kTagEdit = 10144;
    static constexpr UINT kAddButton = 10009;
    static constexpr UINT kDeleteButton = 10071;
    static constexpr UINT kUpButton = 10072;
    static constexpr UINT kDownButton = 10073;
    static constexpr UINT kBrowseButton = 10074;
    static constexpr char kLimitText[] = "最多只可以定义%d条！\t\n（建议您删除目前不常使用的快捷设置）";
    static constexpr char kSameTitleText[] = "菜单文本“%s”重复，请修改！";
    static constexpr char kBadTitleText[] = "菜单文本“%s”中不能有=、[或;，请修改！";
    static constexpr char kFileFilter[] =
        "Execute Files (*.exe *.bat *.com *.cmd)|*.exe;*.bat;*.com;*.cmd|Kx Interface DLL Files (*.dll)| *.dll|All "
        "Files (*.*)|*.*||";

    explicit CDlgAddExpPro(CWnd* pOwner = nullptr);

    BOOL OnInitDialog() override;
    // Refuses the titles a menu could not tell apart; the sheet stays open.
    BOOL OnApply() override;
    void OnOK() override;

    CListBox& Programs() { return m_programs; }
    // The entry of the list row.
    const ExternalProgramItem& Program(int row) const { return *m_items[static_cast<std::size_t>(row)]; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelectProgram();
    void OnEditChange();
    void OnAdd();
    void OnDelete();
    void OnUp();
    void OnDown();
    void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    ExternalProgramItem* Selected();
    // The selected entry's texts into the edits.
    void ShowSelected();
    // The edits' texts into the selected entry and its row.
    void StoreEdits();
    void MoveSelected(int step);
    void SetRowText(int row, const CString& text);
    void FocusTitle();
    // The message for the first title the menu could not take; empty when
    // every title will do.
    CString RefusedTitle() const;

    CListBox m_programs;
    // The rows' entries, in row order.
    std::vector<std::unique_ptr<ExternalProgramItem>> m_items;
    CString m_title;
    CString m_commandLine;
    CString m_startDirectory;
    CString m_parameters;
    CString m_tag;
    // Set while the page writes the edits itself.
    bool m_showing = false;
};
