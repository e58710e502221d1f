/*
 * Hosts two child pages in one dialog, shows one at a time and saves the block at the end. Next
 * takes the name from the first page, checks it if it is new and loads the block's stocks into the
 * second; OK, enabled on the last page only, saves that page's list. m_pages and m_titles run in
 * parallel and are indexed by m_pageIndex. The block edits themselves are made in OnOK alone.
 */
#include "tools/blocks/QORBlockWIZDlg.h"

#include "comm/BlockEdits.h"
#include "foundation/BlockFolder.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "tools/blocks/BlockNameRules.h"

IMPLEMENT_DYNCREATE(QORBlockWIZDlg, CZelBaseDialog)

namespace {

constexpr int kWizardBackButton = 12323;
constexpr int kWizardNextButton = 12324;
constexpr int kWizardMargin = 10;
constexpr char kWizardNoBlockText[] = "请输入或选择维护的板块";
constexpr char kWizardBlockTitle[] = "选择板块";
constexpr char kWizardStocksTitle[] = "选择股票";
constexpr char kWizardMaintainSuffix[] = "维护";

}  // namespace

BEGIN_MESSAGE_MAP(QORBlockWIZDlg, CZelBaseDialog)
    ON_CONTROL(BN_CLICKED, kWizardBackButton, &QORBlockWIZDlg::OnBack)
    ON_CONTROL(BN_CLICKED, kWizardNextButton, &QORBlockWIZDlg::OnNext)
END_MESSAGE_MAP()

QORBlockWIZDlg::QORBlockWIZDlg(CWnd* owner) : CZelBaseDialog(IDD, owner) {}

BOOL QORBlockWIZDlg::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_pageIndex = 0;
    // Set before Create, since the page's OnInitDialog runs inside it and uses both values to
    // select the starting category and block.
    m_pageOne.m_blockName = m_blockName;
    m_pageOne.m_category = m_category;
    m_pageOne.Create(QORBlockPPageBlock::IDD, this);
    AddPage(m_pageOne, kWizardBlockTitle);
    m_pageTwo.Create(QORBlockPPageT::IDD, this);
    AddPage(m_pageTwo, kWizardStocksTitle);
    UpdateButtons();
    return TRUE;
}

// A client area of 500 by 400 gives a page of 480 by 350 at (10, 10), leaving 40 free below it.
// Only the first page added is shown.
void QORBlockWIZDlg::AddPage(CZelBaseDialog& page, const char* title) {
    CRect client;
    GetClientRect(&client);
    page.MoveWindow(kWizardMargin, kWizardMargin, client.Width() - 2 * kWizardMargin,
                    client.Height() - 5 * kWizardMargin);
    page.ShowWindow(m_pages.empty() ? SW_SHOW : SW_HIDE);
    m_pages.push_back(&page);
    m_titles.emplace_back(title);
    m_lastPage = static_cast<int>(m_pages.size()) - 1;
}

void QORBlockWIZDlg::ShowPage(int index) {
    m_pages[static_cast<std::size_t>(m_pageIndex)]->ShowWindow(SW_HIDE);
    m_pageIndex = index;
    m_pages[static_cast<std::size_t>(index)]->ShowWindow(SW_SHOW);
    SetWindowText(m_titles[static_cast<std::size_t>(index)]);
    UpdateButtons();
}

// With two pages, page 0 enables Next alone, and page 1 enables Back and OK.
void QORBlockWIZDlg::UpdateButtons() {
    GetDlgItem(kWizardBackButton)->EnableWindow(m_pageIndex != 0);
    GetDlgItem(kWizardNextButton)->EnableWindow(m_pageIndex != m_lastPage);
    GetDlgItem(IDOK)->EnableWindow(m_pageIndex == m_lastPage);
}

void QORBlockWIZDlg::OnBack() {
    if (m_pageIndex > 0) ShowPage(m_pageIndex - 1);
}

void QORBlockWIZDlg::OnNext() {
    if (m_pageIndex != 0) return;
    m_pageOne.UpdateData(TRUE);
    CString name = m_pageOne.m_blockName;
    name.Trim();
    if (name.IsEmpty()) {
        AfxMessageBox(kWizardNoBlockText);
        return;
    }
    // A typed name becomes a block file, as in the block manager.
    if (m_pageOne.m_newBlock && !AcceptsNewName(name)) return;
    // Going back and then Next with the same name keeps the edits made on the second page; another
    // name reloads it. The flag is needed because m_blockName may already hold the caller's name
    // before anything is loaded.
    if (!m_pageTwoLoaded || name != m_blockName) m_pageTwo.LoadBlock(name);
    m_pageTwoLoaded = true;
    m_blockName = name;
    // Has to come before ShowPage, which sets the window caption from this entry.
    m_titles[1] = name + kWizardMaintainSuffix;
    ShowPage(1);
}

// Tells the user the reason itself, so the caller only has to stay on the page when it gets false.
bool QORBlockWIZDlg::AcceptsNewName(const CString& name) {
    if (name.GetLength() > kMaxBlockNameBytes) {
        CString text;
        text.Format(kBlockNameTooLongFormat, kMaxBlockNameBytes);
        AfxMessageBox(text);
        return false;
    }
    if (IsUnsafeBlockName(name)) {
        AfxMessageBox(kUnsafeBlockNameText);
        return false;
    }
    return true;
}

void QORBlockWIZDlg::OnOK() {
    m_pageOne.UpdateData(TRUE);
    m_blockName = m_pageOne.m_blockName;
    m_blockName.Trim();
    m_category = m_pageOne.m_category;
    const std::vector<CStockInfo*> stocks = m_pageTwo.ChosenStocks();
    // With no stocks chosen nothing is written, neither the category entry nor the block, yet the
    // dialog still closes as OK with m_blockName and m_category updated.
    if (!stocks.empty()) {
        if (m_pageOne.m_newBlock) {
            // A new block of "全部板块" goes among the user's own blocks.
            const bool userCategory = m_category == kUserBlockSection || m_category == QORBlockPPageBlock::kAllBlocks;
            const CString category = m_category == QORBlockPPageBlock::kAllBlocks ? CString(kUserBlockSection) : m_category;
            // Under kAllBlocks the entry goes to kUserBlockSection with false as the last
            // argument; any category other than these two keeps its own name and passes true.
            ReadBlockDefinition(m_blockName, BlockEdit::AddToCategory, {}, category, !userCategory);
        }
        RewriteBlockKeepingUnknown(m_blockName, stocks);
    }
    CZelBaseDialog::OnOK();
}
