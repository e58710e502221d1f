#pragma once
// "截图": the screen frozen as it was when the dialog was made, covered by
// the dialog (topmost, full size), on which the user draws and adjusts a
// rectangle, labels it with a title and a source line, and saves it as a
// bitmap file; the labelled picture also goes to the clipboard. ESC
// leaves without saving.

#include "data/CCatchHelpEdit.h"
#include "platform/afx/CRectTracker.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/gdi/CBitmap.h"
#include "widgets/CZelBaseDialog.h"

class CDC;

class CCatchScreenDlg : public CZelBaseDialog {
    DECLARE_DYNCREATE(CCatchScreenDlg)
public:
    static constexpr UINT IDD = 9;
    static constexpr int kHelpBox = 10036;
    static constexpr int kTitleEdit = 10037;
    static constexpr int kSourceEdit = 10038;
    static constexpr int kPrompt = 10186;
    static constexpr int kSaveButton = 1006;
    // A text band is this high per line its bytes fill at the width, plus one.
    static constexpr int kBandLineHeight = 25;

    // Grabs the whole screen now.
    CCatchScreenDlg();
    explicit CCatchScreenDlg(CWnd* pParent);

    BOOL OnInitDialog() override;

    // The height of a text band above or below a picture of the width.
    static int BandHeight(const CString& text, int width);
    // The rectangle cut to the screen: with texts, the title band, the
    // frozen picture and the source band, also put on the clipboard (then
    // the clipboard owns it, told by onClipboard); without, what the
    // display shows there. Null for an empty rectangle.
    HBITMAP CaptureRectBitmap(CRect rect, bool withTexts, bool* onClipboard = nullptr);
    // Writes the bitmap as a bitmap file at the display's depth (24 bits
    // above 8): 1 when written, 0 when the file cannot be made.
    static int SaveBitmapFile(HBITMAP bitmap, LPCTSTR path);
    // The same for a display of that many bits: 1, 4 or 8 bits with a
    // colour table up to 8 bits.
    static int SaveBitmapFile(HBITMAP bitmap, LPCTSTR path, int displayBits);

    const CRectTracker& Tracker() const { return m_tracker; }
    bool HasSelection() const { return m_hasSelection; }
    void SetTexts(const CString& title, const CString& source);

    void OnSave();

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    void UpdateHelpText();
    void ShowLabelControls(bool show);
    void PlaceLabelControls();
    // The picture, the selection and the information box paint again; the
    // help box too while a button is down.
    void InvalidatePicture();
    void DrawInfoBox(CDC& dc, CPoint cursor) const;
    void ClearSelection();

    CBitmap m_screen;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    CRectTracker m_tracker;
    bool m_buttonDown = false;
    bool m_drawing = false;
    bool m_hasSelection = false;
    CPoint m_start;
    HCURSOR m_cursor{};
    CString m_title;
    CString m_source;
    CCatchHelpEdit m_help;
};
