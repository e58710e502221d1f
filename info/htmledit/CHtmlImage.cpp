/*
 * Reads the image's src through the DOM as a full address.
 */
#include "info/htmledit/CHtmlImage.h"

CString CHtmlImage::GetHref() const { return m_pDom ? m_pDom->FullAddress(m_id, "src") : CString(); }
