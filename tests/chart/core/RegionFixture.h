/*
 * Lets a test see what a region does by writing it into counters and vectors that the test
 * compares. TestRegion takes ownership of the figures and objects given to it and lists each as a
 * child by bare pointer, so child order is the order of adding. Probe figures hold pointers to the
 * test's log and counter, which therefore have to outlive the region that owns the figures.
 * FakeRegionParts is tied to the charts' region parts entry, and its boxes count their destruction
 * in it, so it has to outlive any region holding such boxes.
 */
#pragma once
// Regions for tests: a view that counts relayouts, figures that log
// what reaches them, a region whose figures the test adds, and region
// parts that make plain boxes and record what is asked of painters.

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "chart/core/CCutBase.h"
#include "chart/core/ChartServices.h"
#include "chart/core/RegionParts.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/support/TestWiring.h"

namespace charttest {

// Counts the page relayouts a zoom asks for.
class ListView : public RecordingView {
public:
    using RecordingView::RecordingView;

    void RelayoutPage() override { ++relayouts; }

    const ObjectList& Objects() { return *GetObjectList(); }
    bool Holds(const CKxBase* object) { return std::ranges::find(Objects(), object) != Objects().end(); }

    int relayouts = 0;
};

// Logs "<name> <call>" for every call a region hands on, and answers a
// click with its result.
class ProbeFigure : public CKxDrawObj {
public:
    ProbeFigure(std::string name, const RECT& rect, std::vector<std::string>* log, int* destroyed = nullptr)
        : CKxDrawObj(rect), name_(std::move(name)), log_(log), destroyed_(destroyed) {}
    // The counter is optional; a figure made without one dies uncounted.
    ~ProbeFigure() override {
        if (destroyed_ != nullptr) ++*destroyed_;
    }

    // The comma operator logs first and then yields result, so a test can set result on one figure
    // and tell from the returned value whose answer came back.
    int OnLButtonDown(UINT, int, int) override { return Log("down"), result; }
    int OnLButtonDblClk(UINT, int, int) override { return Log("double"), result; }
    int OnSetCursor(UINT, int, int) override { return Log("cursor"), result; }
    int OnContextMenu(int, int) override { return Log("menu"), result; }
    void OnAnswer(const PacketReader&, CKxView*) override { Log("answer"); }
    void OnInfoAnswer(const PacketReader&, CKxView*) override { Log("answer ex"); }
    void OnCompileUpdate(CKxView* view, WPARAM, LPARAM) override { Log("compiled"), compiledOn = view; }
    void RecalcLayout() override { Log("layout"); }
    void RemoveAll() override { Log("remove all"); }

    int result = 1;
    CKxView* compiledOn = nullptr;

private:
    void Log(const char* call) {
        // Boxes made by FakeRegionParts pass no log, so calls on them leave no trace.
        if (log_ != nullptr) log_->push_back(name_ + " " + call);
    }

    std::string name_;
    std::vector<std::string>* log_;
    int* destroyed_;
};

class TestRegion : public CCutBase {
public:
    TestRegion(const RECT& rect, CKxView* view) : CCutBase(rect, view) {}

    // A sub-figure that is also a child.
    ProbeFigure* AddProbeFigure(std::string name, const RECT& rect, std::vector<std::string>* log,
                                int* destroyed = nullptr) {
        auto figure = std::make_unique<ProbeFigure>(std::move(name), rect, log, destroyed);
        // The bare pointer is taken before the move empties figure. Moving a unique_ptr leaves the
        // object where it is, so added stays valid as long as the region owns it.
        ProbeFigure* added = Adopt(*figure);
        m_arrFigures.push_back(std::move(figure));
        return added;
    }
    // One of the region's other objects, also a child.
    template <class Object>
    Object* AddObjectChild(std::unique_ptr<Object> object) {
        Object* added = Adopt(*object);
        m_arrObjects.push_back(std::move(object));
        return added;
    }
    void SetLinkState(int state) { m_nLinkState = state; }
    // Two entries for each call, first then second, so one call with -1 and -1 leaves {-1, -1}.
    std::vector<int> linkResets;
    void OnLinkReset(int first, int second, CKxView*) override {
        linkResets.push_back(first);
        linkResets.push_back(second);
    }

private:
    template <class Object>
    Object* Adopt(Object& object) {
        object.SetParent(this);
        // The view is the region's at this moment: a region built without one hands on null, and
        // the child has to wait for AttachToView.
        object.SetView(m_pView);
        m_arrChildren.push_back(&object);
        return &object;
    }
};

struct PainterCall {
    CKxBase* figure;
    int operation;
    DWORD bits;
    // Lets a test compare a whole vector of calls, order included, in one expectation.
    bool operator==(const PainterCall&) const = default;
};

// The charts' region parts while it lives.
class FakeRegionParts : public RegionParts {
public:
    std::unique_ptr<CKxDrawObj> MakeHintBox() override {
        ++hintsMade;
        return std::make_unique<ProbeFigure>("hint", CRect(), nullptr, &boxesDestroyed);
    }
    std::unique_ptr<CKxDrawObj> MakeDataBox(CKxView* view, int kind) override {
        dataBoxKinds.push_back(kind);
        setUpViews.push_back(view);
        // Only the height is set, so a region that places the box has to supply left, top and
        // width: 40 high with its top at 30 ends at 70.
        auto box = std::make_unique<ProbeFigure>("data", CRect(0, 0, 0, dataBoxHeight), nullptr, &boxesDestroyed);
        return box;
    }
    void FillDataBox(CKxDrawObj* box, int position, void* data) override { fills.push_back({box, position, data}); }
    void ChangePainterFlags(CKxBase* figure, int operation, DWORD bits) override {
        painterCalls.push_back({figure, operation, bits});
    }
    BOOL HasFigureMarks(CKxBase* figure) override { return std::ranges::find(marked, figure) != marked.end(); }
    void ClearFigureMarks(CKxBase* figure) override {
        cleared.push_back(figure);
        // Taking the figure out makes HasFigureMarks answer FALSE for it from now on.
        std::erase(marked, figure);
    }

    BOOL IsMinuteFigure(CKxBase* figure) override { return Holds(minuteFigures, figure); }
    BOOL IsKLineFigure(CKxBase* figure) override { return Holds(klineFigures, figure); }
    BOOL IsOverlayFigure(CKxBase* figure) override { return Holds(overlays, figure); }
    void NotifyFigure(CKxBase* figure, void*, int value, const BYTE*) override {
        notified.push_back(figure);
        // The figure is recorded before the throw, so a failing one still shows in notified. A
        // value of 0 or more never throws, even for the failing figure.
        if (value < 0 && figure == failing) throw std::runtime_error("notice failed");
    }
    const CExpression* GetFigureExpression(CKxBase* figure) override {
        const auto found = expressions.find(figure);
        return found != expressions.end() ? found->second : nullptr;
    }
    BYTE GetFigureKind(CKxBase* figure) override {
        const auto found = kinds.find(figure);
        return found != kinds.end() ? found->second : 0;
    }
    void ClearSelectRect(CKxBase* figure) override { selectCleared.push_back(figure); }
    void ToggleFigureFlags(CKxBase* figure, WORD bits) override { toggled.push_back({figure, bits}); }

    struct Fill {
        CKxDrawObj* box;
        int position;
        void* data;
    };
    int dataBoxHeight = 40;
    int hintsMade = 0;
    int boxesDestroyed = 0;
    std::vector<int> dataBoxKinds;
    std::vector<CKxView*> setUpViews;
    std::vector<Fill> fills;
    std::vector<PainterCall> painterCalls;
    std::vector<CKxBase*> marked;
    std::vector<CKxBase*> cleared;
    std::vector<CKxBase*> minuteFigures;
    std::vector<CKxBase*> klineFigures;
    std::vector<CKxBase*> overlays;
    std::map<CKxBase*, const CExpression*> expressions;
    std::map<CKxBase*, BYTE> kinds;
    CKxBase* failing = nullptr;
    std::vector<CKxBase*> notified;
    std::vector<CKxBase*> selectCleared;
    std::vector<std::pair<CKxBase*, WORD>> toggled;

private:
    static bool Holds(const std::vector<CKxBase*>& set, CKxBase* figure) {
        return std::ranges::find(set, figure) != set.end();
    }

    // Declared last, so the entry is bound after the records exist and released before they are
    // destroyed.
    testsupport::WiredEntry<RegionParts*> wired_{GetChartServices().regionParts, this};
};

}  // namespace charttest
