#pragma once
// The memo browser ("备忘录浏览器"): dated personal notes per stock. It
// lists the memos of the current stock, edits one at a time (subject,
// date and text), saves, creates and deletes them, switches the stock
// from the stocks that have memos or to a stock dragged onto it, and
// takes text chosen in an information text as a new memo. One at a time,
// made through OpenMemoBrowseDialog.

#include <vector>

#include "comm/StockCode.h"
#include "info/MemoFileApi.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "platform/base/CString.h"
#include "widgets/CMemoBrowseDialogBase.h"
#include "widgets/CZelListCtrlBase.h"

class CRichEditViewExt;

class CMemoInfoDataBrowseDlg : public CMemoBrowseDialogBase {
public:
    static constexpr UINT IDD = 10093;
    static constexpr int IDC_SUBJECT_EDIT = 2001;
    static constexpr int IDC_DATE = 10259;
    static constexpr int IDC_CONTENT_PLACE = 10260;
    static constexpr int IDC_SAVE = 10241;
    static constexpr int IDC_MORE = 10261;
    static constexpr int IDC_NEW = 10191;
    static constexpr int IDC_LIST = 10158;
    static constexpr int IDC_DELETE = 10190;
    static constexpr int IDC_PREVIOUS = 10193;
    static constexpr int IDC_NEXT = 10194;
    static constexpr int IDC_STOCKS = 10264;
    static constexpr int IDC_CONTENT = 256;
    static constexpr int IDC_SUBJECT = 512;
    static constexpr char kEmptyText[] = "请输入";

    CMemoInfoDataBrowseDlg(CWnd* pParent, const StockCode* pStock);
    ~CMemoInfoDataBrowseDlg() override;

    // The maker OpenMemoBrowseDialog uses.
    static CMemoBrowseDialogBase* Make(CWnd* pParent, CMemoBrowseDialogBase** ppSlot, const StockCode* pStock,
                                       int nReserved);

    // Shows the memos of the stock (null: the current one); mode 0 lists
    // them, another mode leaves the list empty.
    void SetStock(const StockCode* pStock, int nMode) override;
    // A new memo of today with the text, not yet saved; an empty subject
    // is taken from the text's first line.
    void AddMemoFromText(const CString& subject, const CString& text);
    // Saves the editors as the selected memo, or as a new one without a
    // selection; the picker's date unless bKeepDate. FALSE when the content
    // file cannot be written.
    BOOL SaveMemo(BOOL bKeepDate);
    // Writes the index of the listed memos.
    void SaveIndex();
    const StockCode& GetStock() const { return m_stock; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    CZelListCtrlBase m_list;
    CDateTimeCtrl m_date;
    CComboBox m_stocks;
    CRichEditViewExt* m_pContent = nullptr;
    CRichEditViewExt* m_pSubject = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Saves what is being edited and the index, then closes.
    void OnCancel() override;
    void OnSave();
    void OnMore();
    void OnNew();
    void OnDelete();
    void OnPrevious();
    void OnNext();
    void OnStockChange();
    void OnEditChange();
    void OnDateChange(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnListNotice(WPARAM wParam, LPARAM lParam);
    LRESULT OnDragData(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    CString Name() const { return MemoStockName(&m_stock); }
    std::vector<MemoRecord*> RowRecords() const;
    MemoRecord* SelectedRecord() const;
    MemoRecord* RecordOfRow(int row) const;
    // The row of the record, updated or appended; its index.
    int UpdateMemoRow(MemoRecord* record, int row = -1);
    void SelectRow(int row);
    // Shows the memo (null: empties the editors).
    void ShowMemo(MemoRecord* record);
    // The memo of the list being left is saved when it changed or is new.
    void SaveEditedMemo();
    void ResetAndLoad();
    void FillStockList();
    void AddStockEntry(const CString& code);
    void UpdateButtons();
    void RelayOut();
    MemoRecord& AppendRecord();
    LONG PickerDate() const;
    CString ContentText() const;
    CString SubjectText() const;
    void SetEditors(const CString& subject, const CString& text);

    BYTE m_nMode = 0;
    StockCode m_stock;
    std::vector<std::unique_ptr<MemoRecord>> m_records;
    short m_nMoreRecords = 0;
    CString m_strShownText;
};
