#pragma once
// "导出文件": the format (a tab per format offered) and the file name of
// an export of the current screen. It only chooses; the page view that
// ran it asks for confirmation and writes the file.

#include <vector>

#include "views/ExportFileChoice.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelTabCtrl.h"

class CDataOutput : public CZelBaseDialog, public ExportFileChoice {
    DECLARE_DYNCREATE(CDataOutput)
public:
    static constexpr UINT IDD = 464;
    static constexpr UINT kFormatTabs = 1100;
    static constexpr UINT kFileNameEdit = 1379;
    static constexpr UINT kBrowseButton = 1603;
    // Format bits of the mask.
    static constexpr int kTextFormat = 1;
    static constexpr int kSpreadsheetFormat = 2;
    static constexpr int kBitmapFormat = 4;

    // Callers offer all formats (7) or the bitmap only (4).
    explicit CDataOutput(CWnd* parent = nullptr, int mask = kAllFormats);

    void SetFormats(int mask) override { m_nMask = mask; }
    // After OK: the full path, and the index of the chosen tab among the
    // tabs shown.
    CString GetExportFileName() const override { return m_strFileName; }
    int GetExportKind() const override { return m_nSelected; }

    void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBrowse();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    // The extension of the selected tab; null (and a run-log line naming
    // the source line) when no tab of that index is shown.
    const char* SelectedExtension(int logLine) const;
    static CString DefaultFileName(const char* extension);

    CString m_strFileName;
    CZelTabCtrl m_tabs;
    int m_nMask = kAllFormats;
    int m_nSelected = 0;
    std::vector<const char*> m_extensions;
};
