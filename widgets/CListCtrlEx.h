#pragma once
// The report list of the ranking reports' dialogs: full-row selection,
// its own header object once SubclassHeader is called, and the frame's
// background colour behind its rows.

#include <memory>

#include "platform/afx/CListCtrl.h"
#include "platform/gdi/CImageList.h"

class CListHeaderCtrl;

class CListCtrlEx : public CListCtrl {
public:
    CListCtrlEx();
    ~CListCtrlEx() override;

    // Puts a CListHeaderCtrl holding nValue on the list's header (its
    // child 0).
    BOOL SubclassHeader(int nValue);
    CListHeaderCtrl* GetListHeader() const { return m_pHeader.get(); }

    // The frame background the lists made from now on show; the frame
    // sets it when it loads its colours.
    static void SetFrameBackground(COLORREF crBackground);
    static COLORREF GetFrameBackground();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnHeaderItemChanged(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

    CImageList m_imageList;

private:
    std::unique_ptr<CListHeaderCtrl> m_pHeader;
};
