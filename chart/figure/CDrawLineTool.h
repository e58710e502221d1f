#pragma once
// The base of the user line tools drawn on the plotted figures (segments,
// Gann lines, golden sections, regression channels, texts, arrows ...):
// the tool's kind, the figure that holds it, its name, its two anchors in
// data form (the object rectangle holds them in pixels: left, top is point
// 1 and right, bottom point 2, not normalised), its pen, the extension
// flags and the stored record. The kinds derive from it, give their
// segments and shape, and register a maker by kind with LineToolRegistry
// so that a figure can create them. Nothing is cached: every paint and
// hit test recomputes the pixels from the anchors through the figure.

#include <array>
#include <cstdint>
#include <initializer_list>

#include "chart/core/CKxDrawObj.h"
#include "chart/core/LinePropertyRecord.h"
#include "chart/figure/PixelSegment.h"
#include "platform/base/CString.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiStructs.h"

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
    // The level lists of the kinds that have one.
    static constexpr int kLevelCount = 12;
    // Style flags: the segments run on beyond point 1 to the plot's edge,
    // and beyond point 2.
    static constexpr DWORD kStyleLeftOpen = 0x1000;
    static constexpr DWORD kStyleRightOpen = 0x2000;
    // The keyboard step's bounds.
    static constexpr int kMinStep = 4;
    static constexpr int kMaxStep = 30;
    // A position stored as a date key when at most these (point 1, point 2).
    static constexpr double kFirstDateThreshold = 19491001.0;
    static constexpr double kSecondDateThreshold = 19900803.0;

    // At the rectangle's two pixel points; with a figure the anchors are
    // taken from them and the figure's value range is recorded, unless the
    // figure is reading its drawings file (the record holds them).
    CDrawLineTool(const RECT& rect, CKxMinuteFigure* owner);

    // The base record, then each kind's fields.
    void Serialize(CArchive& ar) override;
    // Places the tool at new pixel points; 0 when the rectangle is the
    // current one or there is no view or no figure.
    int SetRect(const RECT& rect, CKxView* view) override;
    // Follows the anchors, then the kind's shape with the tool's pen and
    // the chart font; the handles when the tool is the figure's current.
    void Draw(CDC* dc, const RECT& clip) override;
    // Inverts 5 x 5 squares on the handles inside the plot, in modes 1-3.
    void DrawHandles(CDC* dc, int mode, const RECT& clip) override;
    // A handle number, the negated number of a segment near the point (the
    // whole tool moves), or 0.
    int HitTestHandle(int x, int y, CKxView* view, int selecting = 0, UINT extra = 0) override;
    // Never for a hidden tool; the extended rectangle widened by a pixel.
    BOOL IntersectsRect(const RECT& rect) const override;
    // The common two-point move.
    void MoveHandle(int handle, int x, int y, CKxView* view, UINT flags = 0) override;
    // Arrows move by the step (with Ctrl only point 2); plus and minus
    // change the step.
    int OnCursorKey(UINT key, int repeat, int flags, CKxView* view) override;

    // The kind's segment of that number in pixels; empty when none.
    virtual PixelSegment GetSegment(int index) const = 0;
    // The kind's geometry, the pen already selected.
    virtual void DrawShape(CDC* dc) = 0;
    // The shape in XOR with a pen of the tool's width in the inverse of the
    // chart background; style 5 keeps the tool's own.
    virtual void DrawXorPreview(CDC* dc, int penStyle, BOOL withHandles);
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
    const LOGPEN& GetPen() const { return m_pen; }
    int GetStep() const { return m_nStep; }
    CPoint GetLastPoint() const { return m_ptLast; }

    // The pen and the two extension flags from the INI section of the key
    // ("JolenStar.ini"); missing or empty values keep what is set. A tool
    // made while its figure reads the drawings file takes them from its
    // record instead, so the file is not read then.
    void LoadStyle(LPCTSTR key);
    void SaveStyle(LPCTSTR key) const;
    // The "Percent" levels of the section: all count levels are cleared
    // first when the key has a value. Not while the figure reads its file.
    void LoadPercents(LPCTSTR key, double* values, int count) const;
    // The positive levels, each "%lf;".
    static void SavePercents(LPCTSTR key, const double* values, int count);

    // Whether the DC's pen is one like the LOGPEN: a tool with that pen
    // draws with it and makes none of its own.
    static bool IsPenSelected(CDC* dc, const LOGPEN& pen);
    static bool IsSamePen(const LOGPEN& a, const LOGPEN& b);

    // The data-space segment clipped to the plot and extended to its edges
    // as the flags ask; empty when it misses the plot or both ends lie
    // outside without extension.
    PixelSegment MakePixelSegment(double x1, double y1, double x2, double y2, DWORD flags) const;
    // The pixel rectangle widened to the plot's edges by the extension
    // flags.
    CRect GetExtendedRect() const;

protected:
    CRect PlotRect() const;
    bool IsBeingRead() const;
    BOOL IsCurrent() const;
    // The pixel rectangle from the anchors.
    void PlaceFromAnchors();
    // The anchors from the pixel points, the value range with them when
    // asked.
    void SetAnchorsFromRect(const RECT& rect, bool recordRange);
    void RepaintOwner(CKxView* view) const;
    // The pen with its width within the widths the properties sheet
    // offers, which a damaged drawings file or style may not hold: every
    // pen a tool draws with is made from it.
    LOGPEN BoundedPen() const;
    // The pen, the shape, the handles for the current tool.
    void DrawWithPen(CDC* dc, const RECT& clip);
    // SetRect's form for tools that keep no range: the view repaints its
    // main region, and with snap the points move to whole bars at once.
    int PlaceWithoutRange(const RECT& rect, CKxView* view, bool snap);
    // The common move: point 1 or 2 to the mouse, or the whole rectangle
    // by the mouse delta for a negative handle (the mouse point becomes
    // the last one); false for other handles.
    bool TwoPointMove(int handle, int x, int y, CRect* rect);
    // The common move placed through SetRect; 0 for other handles.
    int MoveTwoPoints(int handle, int x, int y, CKxView* view);
    // The whole rectangle by the mouse delta for handles 1 to 8 and
    // negative ones; 0 before a first hit or for other handles.
    int MoveWholeBox(int handle, int x, int y, CKxView* view);
    // Inside the pixel rectangle: the point is kept as the last one and the
    // answer is -1; else 0.
    int HitTestBox(CPoint point);
    // The base hit test's steps: the handles, then the segments.
    int HitTestHandles(CPoint point, CKxView* view) const;
    int HitTestSegments(CPoint point) const;
    // The rectangle's edges in data space: 1 top, 3 right, 5 bottom, 7
    // left; empty otherwise.
    PixelSegment EdgeSegment(int index) const;
    // Segment and arc cursors: sizing on the points, moving on the body.
    static HCURSOR TwoPointCursor(int handle);
    static HCURSOR StandardCursor(LPCSTR id);
    // The tool, its figure, its pen and its key, then the kind's entries,
    // handed to the view's property pages; nothing without figure or view.
    void RequestProperties(CKxView* view, LPCTSTR key, std::initializer_list<LinePropertyRecord> more);
    void DrawSegment(CDC* dc, const PixelSegment& segment) const;

    LineAnchors m_anchors;
    LOGPEN m_pen{PS_SOLID, {1, 0}, RGB(255, 0, 0)};
    CPoint m_ptLast{-1, -1};
    int m_nStep = kMinStep;
    std::array<char, kNameSize> m_name{};
    int m_nLineType = 0;
    std::array<int, 2> m_range{};
    CKxMinuteFigure* m_pOwner = nullptr;

private:
    void StoreRecord(CArchive& ar);
    void LoadRecord(CArchive& ar);
};
