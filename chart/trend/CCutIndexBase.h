#pragma once
// What the index regions share: their figures, which draw through the
// region's figure list; the figure under the mouse, which gets keys and
// mouse calls first; the zoom level that Up and Down step (the bar width
// of every figure, 0 to 7); and a new layout whenever the rectangle
// changes.

#include <memory>

#include "chart/core/CChartPainter.h"
#include "chart/core/CCutBase.h"
#include "chart/core/CPageRegion.h"
#include "chart/trend/TrendRegionHost.h"

class CCutIndexBase : public CCutBase, public CPageRegion, public TrendRegionHost {
public:
    static constexpr int kHighestZoom = 7;

    using CCutBase::CCutBase;

    int SetRect(const RECT& rect, CKxView* view) override;
    int GetZoomLevel() const { return m_nZoomLevel; }

protected:
    // Makes the figure the region's child.
    template <class Figure>
    Figure* AttachFigure(std::unique_ptr<Figure> figure, CKxView* view);
    // The zoom level one step up (1) or down (-1) for every figure; the
    // region repaints when it changed.
    void StepZoom(int delta);
    void RepaintRegion(CKxView* view);
    // The current child as a drawable object, or null.
    CKxDrawObj* CurrentChild() const;

    CKxBase* m_pCurrentChild = nullptr;
    int m_nZoomLevel = 0;
};

template <class Figure>
Figure* CCutIndexBase::AttachFigure(std::unique_ptr<Figure> figure, CKxView* view) {
    Figure* attached = figure.get();
    attached->SetParent(this);
    attached->GetPainter()->SetFigureLists(&m_arrFigures, nullptr);
    m_arrFigures.push_back(std::move(figure));
    attached->SetView(view);
    m_arrChildren.push_back(attached);
    return attached;
}
