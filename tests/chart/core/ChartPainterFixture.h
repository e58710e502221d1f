#pragma once
// Painters for tests: a concrete painter that maps data one to one, a
// figure that owns one and says whether it lays out compact, and a
// fixture with the display settings loaded and a recording DC to paint
// into.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxDrawObj.h"
#include "chart/core/ChartPainterOwner.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "platform/base/CString.h"
#include "platform/gdi/RecordingDC.h"

namespace charttest {

class TestPainter : public CChartPainter {
public:
    using CChartPainter::CChartPainter;
    void SetXYRange(double xMin, double yMin, double xMax, double yMax) override {
        m_dDataXMin = xMin, m_dDataYMin = yMin, m_dDataXMax = xMax, m_dDataYMax = yMax;
    }
};

class PaintedFigure : public CKxDrawObj, public ChartPainterOwner {
public:
    explicit PaintedFigure(int layoutOptions = 0) : painter(this), layout(layoutOptions) {}

    CKxBase& GetPainterFigure() override { return *this; }
    CChartPainter* GetChartPainter() override { return &painter; }
    int GetLayoutOptions() const override { return layout; }
    int GetTitleEnd() const override { return titleEnd; }
    BOOL GetAnalysisState(DWORD* value) override {
        *value = analysisState;
        return hasAnalysis;
    }
    ChartSeries* GetChartSeries() override { return series; }

    TestPainter painter;
    int layout;
    int titleEnd = 0;
    BOOL hasAnalysis = FALSE;
    DWORD analysisState = 0;
    ChartSeries* series = nullptr;
};

class ChartPainterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }
    void SetUp() override { savedFlags_ = GetPublicData()->ChartFlags(); }
    void TearDown() override { GetPublicData()->ChartFlags() = savedFlags_; }

    static COLORREF ItemColour(int id) { return CChartPainter::FindColorItem(id)->GetColor(); }
    static CString Gbk(const char* text) { return CString(text); }

    // A figure whose painter covers the DC with the chart rectangle
    // (40, 20) - (240, 220): margins of 40 on the left and right, 20 at
    // the top and bottom.
    PaintedFigure& MakeFigure(int layoutOptions = 0) {
        figures_.push_back(std::make_unique<PaintedFigure>(layoutOptions));
        PaintedFigure& figure = *figures_.back();
        figure.painter.AddFlags(CChartPainter::kTopMargin | CChartPainter::kBottomMargin);
        figure.painter.SetMargins(40, 20, 40, 20);
        figure.painter.SetXYRange(0, 0, 200, 200);
        figure.painter.SetDrawRect(CRect(0, 0, 280, 240));
        return figure;
    }

    // Texts drawn, in order, as UTF-8-free GBK strings.
    std::vector<plat::DrawRecord> Texts() const { return dc.RecordsOf(plat::DrawOp::Text); }
    std::vector<std::string> TextStrings() const {
        std::vector<std::string> texts;
        for (const plat::DrawRecord& record : Texts()) texts.push_back(record.text);
        return texts;
    }
    std::vector<plat::DrawRecord> Lines() const { return dc.RecordsOf(plat::DrawOp::Line); }
    // The pixels set at one column or row.
    int PixelsAtColumn(int x) const {
        const auto pixels = dc.RecordsOf(plat::DrawOp::SetPixel);
        return static_cast<int>(std::ranges::count_if(pixels, [x](const auto& r) { return r.points[0].x == x; }));
    }
    bool HasLine(POINT from, POINT to) const {
        return std::ranges::any_of(Lines(), [&](const plat::DrawRecord& r) {
            return r.points[0].x == from.x && r.points[0].y == from.y && r.points[1].x == to.x &&
                   r.points[1].y == to.y;
        });
    }

    plat::RecordingDC dc{320, 260};

private:
    std::array<std::uint32_t, 2> savedFlags_{};
    std::vector<std::unique_ptr<PaintedFigure>> figures_;
};

}  // namespace charttest
