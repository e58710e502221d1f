#pragma once
// The places, sizes and visibility of a frame's control bars
// (CFrameWnd::GetDockState, SetDockState), stored in the application's
// profile or in an archive. A bar is known by its id: whether it shows,
// floats, lies horizontally, where it is (in its dock site, or its
// floating frame's top left on the screen), where it was last docked
// and floated, and the sizes of a resizable bar; a dock site lists its
// bars row by row, 0 ending each row.

#include <vector>

#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/core/CObject.h"

class CArchive;

struct CControlBarInfo {
    UINT m_nBarID = 0;
    BOOL m_bVisible = TRUE;
    BOOL m_bFloating = FALSE;
    BOOL m_bHorz = TRUE;
    BOOL m_bDockBar = FALSE;
    CPoint m_pointPos;
    UINT m_uMRUDockID = 0;
    CRect m_rectMRUDockPos;
    DWORD m_dwMRUFloatStyle = 0;
    CPoint m_ptMRUFloatPos;
    // A resizable bar's sizes docked along a horizontal and a vertical
    // edge and floating; empty for other bars.
    CSize m_sizeDockedH;
    CSize m_sizeDockedV;
    CSize m_sizeFloat;
    // A dock site's bars by rows.
    std::vector<UINT> m_arrBarID;

    friend bool operator==(const CControlBarInfo&, const CControlBarInfo&) = default;
};

class CDockState : public CObject {
    DECLARE_SERIAL(CDockState)
public:
    std::vector<CControlBarInfo> m_arrBarInfo;

    // Sections "<name>-Bar<n>" for each bar and "<name>-Summary" with the
    // count; nothing without an application object.
    void SaveState(LPCTSTR lpszProfileName) const;
    // Empty when the profile has no state (or no application object).
    void LoadState(LPCTSTR lpszProfileName);
    void Clear() { m_arrBarInfo.clear(); }
    // A count or list longer than a state can hold is refused as damaged
    // (the archive's bad-index exception).
    void Serialize(CArchive& ar) override;
};
