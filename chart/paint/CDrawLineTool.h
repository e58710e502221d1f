#pragma once
// The base of the user line tools drawn on the plotted figures (segments,
// Gann lines, golden sections, regression channels, texts, arrows ...):
// the tool's kind, the figure that holds it, its name and its two anchors
// in data form. The kinds derive from it, draw, hit-test and store
// themselves, and register a maker by kind with LineToolRegistry so that
// a figure can create them.

#include <array>
#include <cstdint>

#include "chart/core/CKxDrawObj.h"
#include "platform/base/CString.h"

class CKxMinuteFigure;

// The two anchor points of a line: the dates of their bars and the
// period the line was drawn on (0: unbound), then point index and value
// of each point.
struct LineAnchors {
    std::int32_t date1 = 0;
    std::int32_t period = 0;
    std::int32_t date2 = 0;
    std::int32_t reserved = 0;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

class CDrawLineTool : public CKxDrawObj {
    DECLARE_DYNAMIC(CDrawLineTool)
public:
    static constexpr int kNameSize = 32;

    // At the rectangle, held by the owner figure.
    CDrawLineTool(const RECT& rect, CKxMinuteFigure* owner);

    // Becomes a member-wise copy of a tool of the same kind; kinds with
    // fields of their own copy them too.
    virtual void CopyLine(const CDrawLineTool& source);

    // Copies at most kNameSize bytes of the text; a name that long is not
    // terminated inside the field.
    void SetLineName(LPCTSTR text);
    CString GetLineName() const;
    int GetLineType() const { return m_nLineType; }
    void SetLineType(int type) { m_nLineType = type; }
    CKxMinuteFigure* GetOwnerFigure() const { return m_pOwner; }
    void SetOwnerFigure(CKxMinuteFigure* owner) { m_pOwner = owner; }
    LineAnchors& GetAnchors() { return m_anchors; }
    const LineAnchors& GetAnchors() const { return m_anchors; }

protected:
    LineAnchors m_anchors;
    std::array<char, kNameSize> m_name{};
    int m_nLineType = 0;
    CKxMinuteFigure* m_pOwner = nullptr;
};
