#pragma once
// The borderless topmost window that shows a grid cell under the pointer
// while a grid column is dragged. The grid makes it with new and Create;
// it keeps the pointer inside the grid's band of rows meanwhile, and lets
// it go and deletes itself once its window is destroyed.

#include "platform/afx/CWnd.h"

class CDragImageWnd : public CWnd {
public:
    static constexpr char kClassName[] = "ZELDragWnd";

    CDragImageWnd();
    ~CDragImageWnd() override;

    // window: where it shows (screen); band: the rows the pointer may
    // move over (screen; its top and bottom count) unless bNoClip.
    BOOL Create(const RECT& window, const RECT& band, CWnd* pGrid, int nRow, int nColumn, BOOL bNoClip, int nExtra);

protected:
    // The dragged cell, when the grid can draw one (a CDragImageSource).
    virtual void DrawContent(CDC* pDC);

    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

    CWnd* m_pGrid = nullptr;
    int m_nRow = 0;
    int m_nColumn = 0;
    BOOL m_bNoClip = FALSE;
    int m_nExtra = 0;
};
