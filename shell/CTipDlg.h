#pragma once
// The tip of the day (dialog 113): one line of "tips.txt" in the settings
// folder per tip, shown in turn from run to run. The profile's section
// "Tip" keeps whether the tips show at start-up ("StartUp" 0), where the
// next tip starts ("FilePos") and the creation time of the file that
// position belongs to ("TimeStamp"); a replaced file starts at its first
// line. A line is "tip", "tip<TAB>header" or "tip<TAB>header<TAB>footer".

#include <memory>

#include "platform/base/CString.h"
#include "platform/gdi/CFont.h"
#include "platform/sys/CStdioFile.h"
#include "widgets/CZelBaseDialog.h"

class CTipDlg : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 113;

    // Reads the profile, opens the tips and takes the next tip.
    explicit CTipDlg(CWnd* pParent = nullptr);
    ~CTipDlg() override;

    // The next line of the file (the first after the last).
    void GetNextTip();

    BOOL m_bStartup = TRUE;
    CString m_strTip;
    CString m_strFooter;
    CString m_strHeader;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnNextTip();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    void OpenTips();
    // The next line of the open file, from its start again at the end.
    CString ReadTipLine();
    void SplitTipLine(const CString& line);
    void PaintPicture(CDC& dc);

    CStdioFile m_file;
    BOOL m_bFileOpen = FALSE;
    DWORD m_helpContext = 0;
    std::unique_ptr<CFont> m_headerFont;
};
