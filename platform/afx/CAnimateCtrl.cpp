/*
 * Turns each call into one animation control message; the control holds the playback state.
 */
#include "platform/afx/CAnimateCtrl.h"

IMPLEMENT_DYNAMIC(CAnimateCtrl, CWnd)

BOOL CAnimateCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(ANIMATE_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CAnimateCtrl::Open(UINT nID) { return Open(MAKEINTRESOURCE(static_cast<WORD>(nID))); }

BOOL CAnimateCtrl::Open(LPCTSTR lpszFileName) {
    return static_cast<BOOL>(SendMessage(ACM_OPEN, 0, reinterpret_cast<LPARAM>(lpszFileName)));
}

// Going through int keeps nRep -1 negative when widened to WPARAM. MAKELPARAM keeps the low 16
// bits of each frame number.
BOOL CAnimateCtrl::Play(UINT nFrom, UINT nTo, UINT nRep) {
    return static_cast<BOOL>(
        SendMessage(ACM_PLAY, static_cast<WPARAM>(static_cast<int>(nRep)), MAKELPARAM(nFrom, nTo)));
}

// Plays a range of one frame, once.
BOOL CAnimateCtrl::Seek(UINT nTo) { return Play(nTo, nTo, 1); }

BOOL CAnimateCtrl::Stop() { return static_cast<BOOL>(SendMessage(ACM_STOP)); }

// A null name makes ACM_OPEN close the current clip.
BOOL CAnimateCtrl::Close() { return Open(LPCTSTR()); }

BOOL CAnimateCtrl::IsPlaying() const { return static_cast<BOOL>(SendMessage(ACM_ISPLAYING)); }
