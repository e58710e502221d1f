#pragma once
// An animation control ("SysAnimate32" class). Its members only send the
// control its messages.

#include "platform/afx/CWnd.h"
#include "platform/controls/AnimateConstants.h"

class CAnimateCtrl : public CWnd {
    DECLARE_DYNAMIC(CAnimateCtrl)
public:
    CAnimateCtrl() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // A frame sequence by resource id, or by name (which fails: clip files
    // cannot be played here).
    BOOL Open(UINT nID);
    BOOL Open(LPCTSTR lpszFileName);
    // nFrom and nTo as ACM_PLAY takes them; nRep -1 plays until stopped.
    BOOL Play(UINT nFrom, UINT nTo, UINT nRep);
    BOOL Seek(UINT nTo);
    BOOL Stop();
    BOOL Close();
    BOOL IsPlaying() const;
};
