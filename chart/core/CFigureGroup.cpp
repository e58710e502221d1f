/*
 * Keeps a list of figure ids and works on the figures through the parent's children, so no member
 * pointer is held between calls. Actions first turn the ids into objects and then move them or
 * hand them to RegionParts, which knows the figure types, flags and expressions. Without region
 * parts those actions do nothing and the searches answer -1. Adding and removing members leads
 * back to MoveTo, which keeps the members on one rectangle.
 */
#include "chart/core/CFigureGroup.h"

#include <algorithm>

#include "chart/core/CKxView.h"
#include "chart/core/RegionParts.h"
#include "formula/CExpression.h"

namespace {

// The expression flag a search without exact compares.
constexpr std::uint32_t kGroupExpressionFlag = 8;
constexpr WORD kGroupFigureFlag8 = 8;

}  // namespace

// The rectangle constructor of the base is chosen here, so the view is not taken from the stock
// holder as the base's default constructor would do.
CFigureGroup::CFigureGroup() : CKxBase(CRect()) { AddType(kTypeFigureGroup); }

CFigureGroup::CFigureGroup(const RECT& rect, CKxView* view, CKxBase* parent) : CKxBase(rect) {
    AddType(kTypeFigureGroup);
    m_pView = view;
    m_pParent = parent;
}

CKxBase* CFigureGroup::FindMember(DWORD id) const { return m_pParent ? m_pParent->FindChild(id) : nullptr; }

// An id without a child under the parent is skipped, so the result can be shorter than
// m_arrMembers and its positions need not agree with IndexOf or GetMember.
std::vector<CKxBase*> CFigureGroup::FindMembers() const {
    std::vector<CKxBase*> found;
    for (DWORD id : m_arrMembers) {
        if (CKxBase* member = FindMember(id)) found.push_back(member);
    }
    return found;
}

std::vector<CKxBase*> CFigureGroup::FindKLineMembers(RegionParts& parts) const {
    std::vector<CKxBase*> found = FindMembers();
    std::erase_if(found, [&](CKxBase* member) { return !parts.IsKLineFigure(member); });
    return found;
}

void CFigureGroup::MoveTo(const RECT& rect) {
    // An empty rectangle means "keep the present one": RemoveMember passes CRect() just to lay the
    // remaining members out again.
    if (!CRect(rect).IsRectEmpty()) m_rect = rect;
    for (CKxBase* member : FindMembers()) member->MoveTo(m_rect);
}

void CFigureGroup::AddMember(DWORD id, BOOL unite) {
    CRect place;
    if (unite) {
        const CKxBase* added = FindMember(id);
        // Looked up before the id is appended: in an empty group there is no first member, and the
        // union is the new member's rectangle alone. With a first member at (0,0,100,50) and a new
        // one at (0,50,100,80) the union is (0,0,100,80).
        const CKxBase* first = GetFirstMember();
        const CRect addedRect = added ? added->GetRect() : CRect();
        const CRect firstRect = first ? first->GetRect() : CRect();
        place.UnionRect(&firstRect, &addedRect);
    }
    // Appended before MoveTo so that the new member is moved too. An id that is already listed is
    // listed a second time.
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
    // The negative test also serves GetLastMember, which asks for index -1 when the group is
    // empty.
    if (index < 0 || static_cast<std::size_t>(index) >= m_arrMembers.size()) return nullptr;
    return FindMember(m_arrMembers[static_cast<std::size_t>(index)]);
}

void CFigureGroup::ChangeMinuteFigureFlags(int operation, DWORD bits) {
    RegionParts* parts = GetRegionParts();
    if (parts == nullptr) return;
    for (CKxBase* member : FindMembers()) {
        if (parts->IsMinuteFigure(member)) parts->ChangePainterFlags(member, operation, bits);
    }
}

void CFigureGroup::SetPainterFlags(DWORD bits) { ChangeMinuteFigureFlags(RegionParts::kSetFlags, bits); }

void CFigureGroup::ClearPainterFlags(DWORD bits) { ChangeMinuteFigureFlags(RegionParts::kClearFlags, bits); }

void CFigureGroup::ChangeMemberPainterFlags(int operation, DWORD bits) {
    RegionParts* parts = GetRegionParts();
    if (parts == nullptr) return;
    for (CKxBase* member : FindMembers()) parts->ChangePainterFlags(member, operation, bits);
}

void CFigureGroup::ToggleMemberFlag8() {
    RegionParts* parts = GetRegionParts();
    if (parts == nullptr) return;
    for (CKxBase* member : FindMembers()) parts->ToggleFigureFlags(member, kGroupFigureFlag8);
}

void CFigureGroup::NotifyKLineMembers(void* target, int value, const BYTE* notice) {
    RegionParts* parts = GetRegionParts();
    if (parts == nullptr || notice == nullptr) return;
    const BYTE kind = notice[0];
    if (kind != kNoticeAll && kind != kNoticeMain && kind != kNoticeMainToo) return;
    for (CKxBase* member : FindKLineMembers(*parts)) {
        // Overlays are passed over for the two main notices; the kinds were narrowed to three
        // above, so this one comparison is enough.
        if (kind != kNoticeAll && parts->IsOverlayFigure(member)) continue;
        try {
            parts->NotifyFigure(member, target, value, notice);
        } catch (...) {
            return;
        }
    }
}

int CFigureGroup::FindMemberByExpression(const CExpression* expression, BOOL exact) {
    RegionParts* parts = GetRegionParts();
    if (parts == nullptr || expression == nullptr) return -1;
    const bool flagged = expression->TestFlags(kGroupExpressionFlag) != 0;
    for (CKxBase* member : FindKLineMembers(*parts)) {
        const CExpression* own = parts->GetFigureExpression(member);
        if (own == nullptr) continue;
        // Expressions are compared by address, not by content. Without exact, an earlier member
        // whose flag 8 merely agrees is taken before a later one that holds this very expression.
        if (own == expression || (!exact && (own->TestFlags(kGroupExpressionFlag) != 0) == flagged)) {
            return static_cast<int>(member->GetId());
        }
    }
    return -1;
}

int CFigureGroup::FindMemberByKind(BYTE bits) {
    RegionParts* parts = GetRegionParts();
    if (parts == nullptr) return -1;
    for (CKxBase* member : FindKLineMembers(*parts)) {
        if ((parts->GetFigureKind(member) & bits) != 0) return static_cast<int>(member->GetId());
    }
    return -1;
}

void CFigureGroup::SendMembersToBack() {
    RegionParts* parts = GetRegionParts();
    if (parts == nullptr || m_pView == nullptr || m_arrMembers.size() < 2) return;
    std::vector<CKxBase*> mains;
    for (CKxBase* member : FindKLineMembers(*parts)) {
        if (!parts->IsOverlayFigure(member)) {
            m_pView->RemoveObject(member);
            mains.push_back(member);
        }
        parts->ClearSelectRect(member);
    }
    CKxView::ObjectList* objects = m_pView->GetObjectList();
    for (CKxBase* member : mains) objects->insert(objects->begin(), member);
}

void CFigureGroup::CopyFrom(const CFigureGroup* other) {
    if (other == nullptr || other == this) return;
    m_arrMembers = other->m_arrMembers;
    m_rect = other->m_rect;
    // The ids have meaning only among the children of the other group's parent, so the parent must
    // come along with them. The group's own id and view stay.
    m_pParent = other->m_pParent;
}
