#pragma once
// The line tools' fixture: a figure whose pixels are its data (bar
// position x, value 200 - y, over a 200 x 200 plot) with the bars the
// test gives, a view object that records the properties requests, and
// the stored record of a tool.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CDrawLineTool.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "disk/files/KLineRecord.h"
#include "foundation/AppPath.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CMemFile.h"
#include "platform/sys/ProfileApi.h"
#include "platform/win/WinMessages.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/support/ui/UiTest.h"

namespace linestest {

using charttest::RecordingView;

// A figure whose pixels are its data: bar position x, value 200 - y, over
// a 200 x 200 plot; the bars user lines bind to are the test's.
class PlainFigure : public CKxMinuteFigure {
public:
    PlainFigure() : CKxMinuteFigure(CRect(0, 0, 200, 200), CRect()) {
        m_minValue.value = 0.0;
        m_maxValue.value = 200.0;
        m_pPainter->SetFlags(0);
        m_pPainter->SetMargins(0, 0, 0, 0);
        m_pPainter->SetDrawRect(CRect(0, 0, 200, 200));
        SetFixedId(kMainFigureId, kDragBoth);
    }
    CPoint DataToPixel(double index, double value) override {
        return CPoint(static_cast<int>(index), static_cast<int>(200 - value));
    }
    DataPoint PixelToData(int x, int y) override { return {static_cast<double>(x), 200.0 - y}; }
    std::span<const KLineRecord> GetLineBars(int* period) const override {
        *period = barPeriod;
        return bars;
    }
    std::vector<KLineRecord> bars;
    int barPeriod = 6;
};

class LineView : public RecordingView {
public:
    using RecordingView::RecordingView;
    CStockInfo* GetPageStockInfo() override { return stock; }
    CWnd* GetWnd() override { return window; }
    // With a confirmed pen the sheet ends with OK and that pen.
    int ShowLineProperties(LinePropertyRecord* const* records) override {
        kinds.clear();
        for (; *records != nullptr; ++records) {
            kinds.push_back((*records)->kind);
            if ((*records)->kind == kLinePropertyPen && confirmedPen) *static_cast<LOGPEN*>((*records)->data) = *confirmedPen;
        }
        return 0;
    }
    CStockInfo* stock = nullptr;
    std::optional<LOGPEN> confirmedPen;
    CWnd* window = nullptr;
    std::vector<int> kinds;
};

// The stored record of a tool.
inline std::string Stored(CDrawLineTool& tool) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        tool.Serialize(ar);
        ar.Close();
    }
    std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

inline void LoadInto(CDrawLineTool& tool, const std::string& bytes) {
    CMemFile file(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    tool.Serialize(ar);
}

inline CString StyleFile() { return GetAppPath(kPathSetting) + "JolenStar.ini"; }

class LineToolTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        view.reset(new LineView());
        figure.SetView(view.get());
        for (const char* key : {"trendline", "LongLine", "prline", "dwrect", "ArcLine1", "ArcLine2", "Text"}) {
            WritePrivateProfileString(key, nullptr, nullptr, StyleFile());
        }
    }
    // A tool of the kind made by the figure as a press with it pending
    // makes it, then dragged by point 2 to the end.
    CDrawLineTool* Draw(int type, CPoint start, CPoint end) {
        view->SetCurrentTool(type);
        view->SetLastMouseMessage(WM_LBUTTONDOWN);
        figure.HitTestHandle(start.x, start.y, view.get(), 1, 0);
        view->SetCurrentTool(0);
        view->SetLastMouseMessage(WM_MOUSEMOVE);
        figure.MoveHandle(CKxMinuteFigure::kLineTakesMouse, end.x, end.y, view.get(), 0);
        return figure.GetCurrentLine();
    }

    std::unique_ptr<LineView> view;
    PlainFigure figure;
};

}  // namespace linestest
