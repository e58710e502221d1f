#pragma once
// The MFC wrapper of an image list. It owns its list: destroying it
// destroys the list unless the handle was detached.

#include "platform/base/CPoint.h"
#include "platform/base/Handle.h"

class CBitmap;
class CDC;

class CImageList {
public:
    HIMAGELIST m_hImageList;

    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    virtual ~CImageList();

    // The wrapper the handle is attached to, or a temporary one.
    static CImageList* FromHandle(HIMAGELIST list);
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();

    BOOL Create(int width, int height, UINT flags, int initial, int grow);
    BOOL DeleteImageList();
    int GetImageCount() const;
    int Add(CBitmap* image, CBitmap* mask);
    int Add(CBitmap* image, COLORREF mask);
    int Add(HICON icon);
    BOOL Replace(int index, CBitmap* image, CBitmap* mask);
    int Replace(int index, HICON icon);
    BOOL Remove(int index);
    BOOL Draw(CDC* dc, int index, POINT p, UINT style);
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    HICON ExtractIcon(int index);
};
