/*
 * Wraps an image list handle and forwards drawing and editing to the ImageList functions. Attach
 * and Detach keep m_hImageList and the wrapper map in step, and Create, DeleteImageList and the
 * destructor go through them. FromHandle uses the same map to get from a bare handle to its
 * wrapper.
 */
#include "platform/gdi/CImageList.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/detail/WrapperMap.h"

namespace plat::detail {

using ImageListWrapperMap = detail::WrapperMap<CImageList>;

// Lets callers pass a null CBitmap, such as an absent mask, without dereferencing it; it becomes a
// null handle.
HBITMAP BitmapHandleOf(const CBitmap* bitmap) { return bitmap != nullptr ? HBITMAP(*bitmap) : HBITMAP(); }

}  // namespace plat::detail

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST list) {
    return plat::detail::ImageListWrapperMap::Find(
        list.value,
        [list] {
            auto* wrapper = new CImageList;
            // Written directly instead of through Attach, so the factory itself registers nothing
            // in the map.
            wrapper->m_hImageList = list;
            return wrapper;
        },
        [](DWORD handle) {
            int width = 0, height = 0;
            // The size is discarded; the call serves only to test whether the handle still names
            // an image list.
            return ::ImageList_GetIconSize(HIMAGELIST(handle), &width, &height) != FALSE;
        });
}

BOOL CImageList::Attach(HIMAGELIST list) {
    // Refuses a null handle and refuses to replace a list already held, so Create fails on a
    // wrapper in use.
    if (!list || m_hImageList) return FALSE;
    m_hImageList = list;
    plat::detail::ImageListWrapperMap::Attach(list.value, this);
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    HIMAGELIST list = m_hImageList;
    plat::detail::ImageListWrapperMap::Detach(list.value, this);
    m_hImageList = nullptr;
    return list;
}

BOOL CImageList::Create(int width, int height, UINT flags, int initial, int grow) {
    return Attach(::ImageList_Create(width, height, flags, initial, grow));
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList) return FALSE;
    // Detach clears the map entry and the member before the list goes away, so a second call finds
    // no handle and returns FALSE.
    return ::ImageList_Destroy(Detach());
}

int CImageList::GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }

int CImageList::Add(CBitmap* image, CBitmap* mask) {
    using plat::detail::BitmapHandleOf;
    return ::ImageList_Add(m_hImageList, BitmapHandleOf(image), BitmapHandleOf(mask));
}

int CImageList::Add(CBitmap* image, COLORREF mask) {
    return ::ImageList_AddMasked(m_hImageList, plat::detail::BitmapHandleOf(image), mask);
}

int CImageList::Add(HICON icon) { return ::ImageList_AddIcon(m_hImageList, icon); }

BOOL CImageList::Replace(int index, CBitmap* image, CBitmap* mask) {
    using plat::detail::BitmapHandleOf;
    return ::ImageList_Replace(m_hImageList, index, BitmapHandleOf(image), BitmapHandleOf(mask));
}

// Returns the int from ImageList_ReplaceIcon, whereas the bitmap overload returns a BOOL; the two
// results can't be tested alike.
int CImageList::Replace(int index, HICON icon) { return ::ImageList_ReplaceIcon(m_hImageList, index, icon); }

BOOL CImageList::Remove(int index) { return ::ImageList_Remove(m_hImageList, index); }

BOOL CImageList::Draw(CDC* dc, int index, POINT p, UINT style) {
    // A null DC returns FALSE before its m_hDC is read.
    return dc != nullptr && ::ImageList_Draw(m_hImageList, index, dc->m_hDC, p.x, p.y, style);
}

COLORREF CImageList::SetBkColor(COLORREF color) { return ::ImageList_SetBkColor(m_hImageList, color); }

COLORREF CImageList::GetBkColor() const { return ::ImageList_GetBkColor(m_hImageList); }

HICON CImageList::ExtractIcon(int index) { return ::ImageList_GetIcon(m_hImageList, index, 0); }
