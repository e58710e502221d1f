/*
 * Holds what the line tools share: the copying of common state and a fixed-size name.
 */
#include "chart/paint/CDrawLineTool.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CDrawLineTool, CKxDrawObj)

CDrawLineTool::CDrawLineTool(const RECT& rect, CKxMinuteFigure* owner) : CKxDrawObj(rect), m_pOwner(owner) {}

void CDrawLineTool::CopyLine(const CDrawLineTool& source) {
    // The object id stays the copy's own.
    m_rect = source.m_rect;
    m_rcUpdate = source.m_rcUpdate;
    m_dwStyle = source.m_dwStyle;
    m_bVisible = source.m_bVisible;
    m_nDataKind = source.m_nDataKind;
    // View and owner are copied as plain pointers, so both tools refer to the same objects.
    m_pView = source.m_pView;
    m_anchors = source.m_anchors;
    m_name = source.m_name;
    m_nLineType = source.m_nLineType;
    m_pOwner = source.m_pOwner;
    SetStockInfo(source.GetStockInfo());
}

void CDrawLineTool::SetLineName(LPCTSTR text) {
    m_name.fill('\0');
    if (text == nullptr) return;
    // A name that fills the field has no terminator, which is why GetLineName bounds its length by
    // the field's size.
    std::memcpy(m_name.data(), text, std::min<std::size_t>(std::strlen(text), kNameSize));
}

CString CDrawLineTool::GetLineName() const {
    return CString(std::string_view(m_name.data(), strnlen(m_name.data(), m_name.size())));
}
