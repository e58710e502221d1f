#pragma once
// "新建名称" (dialog 223): asks for the name of a new block or category.
// The block manager takes a new block's name as entered (validation off);
// with validation on (its new categories) a self-select name must begin
// with "自选", another must not, and the name of an existing block file
// asks before it is overwritten.

#include "platform/afx/CEdit.h"
#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

class CDlgNewName : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 223;
    static constexpr int kSelfSelectKind = 0;
    static constexpr int kBlockKind = 1;

    explicit CDlgNewName(CWnd* owner);

    CString m_name;
    // Non-zero: OK closes with the name as entered.
    int m_noValidation = 0;
    int m_kind = kBlockKind;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void OnSelfSelectKind();
    void OnBlockKind();

    DECLARE_MESSAGE_MAP()

private:
    void ChooseKind(int kind, const char* name);
    // The edit holds the name, all of it selected.
    void ShowName(const CString& name);
    // False when the name breaks the rule of its kind (the user told, the
    // edit corrected).
    bool FollowsKindRule();
    // The block file name the owner would make of the name.
    CString FileBlockName() const;

    CEdit m_edit;
};
