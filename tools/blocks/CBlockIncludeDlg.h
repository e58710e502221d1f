#pragma once
// "所属板块" (dialog 10069): the blocks holding one stock, "自选板块" and
// every block file of the blocks folder, each with its number of known
// stocks. The program's one modeless window of it: "关闭" only hides it,
// its command shows it again for the active page's stock; a double click
// on a block opens that block's quote page in the active page frame.

#include "frame/NamedDialogApi.h"
#include "platform/afx/CListCtrl.h"
#include "platform/gdi/CImageList.h"
#include "widgets/CZelBaseDialog.h"

class CStockInfo;
struct NMHDR;

class CBlockIncludeDlg : public CZelBaseDialog, public NamedDialogReshow {
    DECLARE_DYNCREATE(CBlockIncludeDlg)

public:
    static constexpr UINT IDD = 10069;

    // The frame's command makes it by name: it shows the active page's
    // stock once its window is made.
    CBlockIncludeDlg();
    // Made modeless over the owner at once and shown for the stock.
    CBlockIncludeDlg(CStockInfo* stock, CWnd* owner);

    // 1, or 0 for a null record (the shown stock stays).
    int SetStock(CStockInfo* stock);
    // Lists the shown stock's blocks under its caption; 0 without a stock.
    int Refresh();
    // Its command again: the active page's stock, listed and shown.
    void Reshow() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // No OK button: Enter leaves the window as it is.
    void OnOK() override {}
    // "关闭": hidden, kept for the next use.
    void OnCancel() override;

    void OnRefreshButton();
    void OnRowDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    CStockInfo* m_stock = nullptr;
    CListCtrl m_list;
    CImageList m_images;
};
