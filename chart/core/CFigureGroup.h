#pragma once
// Sub-figures of a region that share one rectangle: a main figure and its
// overlays. The group names its members by instance id among the children
// of its parent region and moves them all to its rectangle. It is not
// stored with the page.

#include <vector>

#include "chart/core/CKxBase.h"

class CExpression;
class RegionParts;

class CFigureGroup : public CKxBase {
public:
    CFigureGroup();
    CFigureGroup(const RECT& rect, CKxView* view, CKxBase* parent);

    void Serialize(CArchive& ar) override { (void)ar; }
    // A rectangle that is not empty becomes the group's; then every member
    // moves to the group's rectangle.
    void MoveTo(const RECT& rect) override;

    // Appends the id; with unite, the group's rectangle becomes the union
    // of the first member's rectangle and the new member's.
    void AddMember(DWORD id, BOOL unite);
    // Drops every member of the id; with relayout the members follow the
    // group's rectangle again.
    void RemoveMember(DWORD id, BOOL relayout);
    BOOL Contains(DWORD id) const;
    BOOL IndexOf(DWORD id, short* index) const;
    // The member object among the parent's children; null for an index
    // out of range or a member not found.
    CKxBase* GetMember(short index) const;
    CKxBase* GetFirstMember() const { return GetMember(0); }
    CKxBase* GetLastMember() const { return GetMember(static_cast<short>(m_arrMembers.size()) - 1); }
    const std::vector<DWORD>& GetMemberIds() const { return m_arrMembers; }

    // The painter flags of the members that are minute figures.
    void SetPainterFlags(DWORD bits);
    void ClearPainterFlags(DWORD bits);
    // Sets (1), clears (-1) or updates (2) the bits of every member's
    // painter flags.
    void ChangeMemberPainterFlags(int operation, DWORD bits);

    // Toggles figure flag 8 of every member.
    void ToggleMemberFlag8();

    // Notices of the K-line members, by the notice's first byte.
    static constexpr BYTE kNoticeAll = 7;
    static constexpr BYTE kNoticeMain = 8;
    static constexpr BYTE kNoticeMainToo = 11;
    // Hands the notice to the K-line members it concerns: all for
    // kNoticeAll, those that are not overlays for kNoticeMain and
    // kNoticeMainToo, none for others. A member's failure ends the walk.
    void NotifyKLineMembers(void* target, int value, const BYTE* notice);
    // The id of the first K-line member whose analysis object has the
    // expression or, without exact, one with the same state of flag 8; -1
    // when none has or no expression is given.
    int FindMemberByExpression(const CExpression* expression, BOOL exact);
    // The id of the first K-line member whose analysis object's kind byte
    // shares a bit with bits; -1 when none.
    int FindMemberByKind(BYTE bits);
    // With two or more members: the main K-line members go to the head of
    // the view's object list, in member order, so that they are drawn
    // first; every K-line member's highlighted interval is cleared.
    void SendMembersToBack();

    // Takes the other group's members, rectangle and parent.
    void CopyFrom(const CFigureGroup* other);

private:
    CKxBase* FindMember(DWORD id) const;
    // The members found among the parent's children, in member order.
    std::vector<CKxBase*> FindMembers() const;
    // The members that are K-line figures.
    std::vector<CKxBase*> FindKLineMembers(RegionParts& parts) const;
    void ChangeMinuteFigureFlags(int operation, DWORD bits);

    std::vector<DWORD> m_arrMembers;
};
