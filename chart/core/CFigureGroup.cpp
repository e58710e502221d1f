#include "chart/core/CFigureGroup.h"

#include <algorithm>

#include "chart/core/RegionParts.h"
#include "platform/core/CRuntimeClass.h"

namespace {

// The base of the K-line and intraday figures, known by name: it lies
// above the chart core.
bool IsMinuteFigureObject(const CKxBase* object) {
    const CRuntimeClass* minuteFigure = CRuntimeClass::FromName("CKxMinuteFigure");
    return minuteFigure != nullptr && object->IsKindOf(minuteFigure);
}

}  // namespace

CFigureGroup::CFigureGroup() : CKxBase(CRect()) { AddType(kTypeFigureGroup); }

CFigureGroup::CFigureGroup(const RECT& rect, CKxView* view, CKxBase* parent) : CKxBase(rect) {
    AddType(kTypeFigureGroup);
    m_pView = view;
    m_pParent = parent;
}

CKxBase* CFigureGroup::FindMember(DWORD id) const { return m_pParent ? m_pParent->FindChild(id) : nullptr; }

void CFigureGroup::MoveTo(const RECT& rect) {
    if (!CRect(rect).IsRectEmpty()) m_rect = rect;
    for (DWORD id : m_arrMembers) {
        if (CKxBase* member = FindMember(id)) member->MoveTo(m_rect);
    }
}

void CFigureGroup::AddMember(DWORD id, BOOL unite) {
    CRect place;
    if (unite) {
        const CKxBase* added = FindMember(id);
        const CKxBase* first = GetFirstMember();
        const CRect addedRect = added ? added->GetRect() : CRect();
        const CRect firstRect = first ? first->GetRect() : CRect();
        place.UnionRect(&firstRect, &addedRect);
    }
    m_arrMembers.push_back(id);
    MoveTo(place);
}

void CFigureGroup::RemoveMember(DWORD id, BOOL relayout) {
    std::erase(m_arrMembers, id);
    if (relayout) MoveTo(CRect());
}

BOOL CFigureGroup::Contains(DWORD id) const { return std::ranges::find(m_arrMembers, id) != m_arrMembers.end(); }

BOOL CFigureGroup::IndexOf(DWORD id, short* index) const {
    const auto at = std::ranges::find(m_arrMembers, id);
    if (at == m_arrMembers.end()) return FALSE;
    if (index != nullptr) *index = static_cast<short>(at - m_arrMembers.begin());
    return TRUE;
}

CKxBase* CFigureGroup::GetMember(short index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_arrMembers.size()) return nullptr;
    return FindMember(m_arrMembers[static_cast<std::size_t>(index)]);
}

void CFigureGroup::ChangeMinuteFigureFlags(int operation, DWORD bits) {
    RegionParts* parts = GetRegionParts();
    if (parts == nullptr) return;
    for (DWORD id : m_arrMembers) {
        CKxBase* member = FindMember(id);
        if (member != nullptr && IsMinuteFigureObject(member)) parts->ChangePainterFlags(member, operation, bits);
    }
}

void CFigureGroup::SetPainterFlags(DWORD bits) { ChangeMinuteFigureFlags(RegionParts::kSetFlags, bits); }

void CFigureGroup::ClearPainterFlags(DWORD bits) { ChangeMinuteFigureFlags(RegionParts::kClearFlags, bits); }

void CFigureGroup::ChangeMemberPainterFlags(int operation, DWORD bits) {
    RegionParts* parts = GetRegionParts();
    if (parts == nullptr) return;
    for (DWORD id : m_arrMembers) {
        if (CKxBase* member = FindMember(id)) parts->ChangePainterFlags(member, operation, bits);
    }
}

void CFigureGroup::CopyFrom(const CFigureGroup* other) {
    if (other == nullptr || other == this) return;
    m_arrMembers = other->m_arrMembers;
    m_rect = other->m_rect;
    m_pParent = other->m_pParent;
}
