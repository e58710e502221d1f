#pragma once
// "板块向导" (dialog 10263): two pages that maintain one block. The first
// chooses a block of a category or names a new one, the second composes
// its stocks; "完成(&F)" enters a new block in its category and writes the
// list into the block (codes the code table does not know are kept); an
// empty list writes nothing.

#include <vector>

#include "platform/base/CString.h"
#include "tools/blocks/QORBlockPPageBlock.h"
#include "tools/blocks/QORBlockPPageT.h"
#include "views/BlockWizardApi.h"
#include "widgets/CZelBaseDialog.h"

class QORBlockWIZDlg : public CZelBaseDialog, public BlockWizardResult {
    DECLARE_DYNCREATE(QORBlockWIZDlg)

public:
    static constexpr UINT IDD = 10263;

    explicit QORBlockWIZDlg(CWnd* owner = nullptr);

    CString ChosenBlockName() const override { return m_blockName; }

    // Set by the caller before it runs the wizard.
    CString m_blockName;
    CString m_category;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnBack();
    void OnNext();
    // Refuses, with its message, a typed name no block file may have.
    bool AcceptsNewName(const CString& name);

    DECLARE_MESSAGE_MAP()

private:
    void AddPage(CZelBaseDialog& page, const char* title);
    void ShowPage(int index);
    void UpdateButtons();

    int m_pageIndex = 0;
    int m_lastPage = 0;
    QORBlockPPageBlock m_pageOne;
    QORBlockPPageT m_pageTwo;
    std::vector<CZelBaseDialog*> m_pages;
    std::vector<CString> m_titles;
    // The block whose stocks page two holds; none before the first visit.
    bool m_pageTwoLoaded = false;
};
