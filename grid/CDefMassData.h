#pragma once
// The large-order panel ("单"): a level button at its top left, the
// levels as caption beside it, and the grid (class "CGridMassData", made
// by name) 14 pixels below the top; Up and Down page the grid, and the
// keys that change page or stock go to the page view. The button opens
// the level dialog.

#include <memory>

#include "grid/CDefRightBase.h"

class CZelButton;

class CDefMassData : public CDefRightBase {
    DECLARE_DYNCREATE(CDefMassData)
public:
    static constexpr int kKind = 40033;
    static constexpr char kCaption[] = "[个股-右小图单]";
    static constexpr UINT kGridId = 1001;
    static constexpr int kCaptionHeight = 14;
    static constexpr UINT kLevelButtonId = 4097;
    static constexpr UINT kFirstLevelCommand = 4096;
    static constexpr UINT kLastLevelCommand = 4352;
    static constexpr UINT kLevelBitmap = 10105;
    static constexpr char kLevelTip[] = "大单级别设置";
    static constexpr char kCaptionFormat[] = " >= %i手 < %i手的大单";
    static constexpr int kCaptionLeft = 20;
    static constexpr int kCaptionTextHeight = 20;

    CDefMassData();
    ~CDefMassData() override;

    CKxGridTable* CreateGrid() override;
    LRESULT OnParentMsg(WPARAM wParam, LPARAM record) override;
    void LayoutGrid(const CRect& rect) override;
    // The levels as caption.
    void Draw(CDC* dc, const CRect& rect) override;
    // The level dialog; with OK the grid asks again with the new levels.
    void OnLevelCommand(UINT id);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The pane's answers are not handed on: the grid, a push receiver,
    // has every answer already.
    LRESULT OnPaneAnswer(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CZelButton> m_levelButton;
};
