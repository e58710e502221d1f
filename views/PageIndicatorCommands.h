#pragma once
// The indicator submenus of a K-line page's menus and their commands, a
// command target the page view routes to: the common indicators, the
// moving-average groups and the favourite indicator combinations.

#include "platform/afx/CCmdTarget.h"

class CMenu;
class CViewCutPage;

class PageIndicatorCommands : public CCmdTarget {
public:
    explicit PageIndicatorCommands(CViewCutPage& view) : m_view(view) {}

    // The submenus of a page menu that has a main region: "常用指标" (the
    // common indicators, 28827 on, fifteen to a column), "均线组切换" (the
    // moving-average groups whose formulas exist, the one shown checked;
    // "无均线" without any) and "指标图选择" (the favourite combinations,
    // 28858 on, "缺省" written first when missing).
    void AddIndicatorMenus(CMenu* menu);
    void FillIndicatorMenu(CMenu* menu);
    void FillMaGroupMenu(CMenu* menu);
    void FillCombinationMenu(CMenu* menu);

protected:
    // 29233-29243: the frame applies the group's formula; 29244 nothing.
    void OnMaGroupCommand(UINT id);
    // 28826 opens the common-indicator settings; 28827-28856 go to the
    // main region of the active page, which is switched to its stock's
    // technical page first.
    void OnCommonIndicatorCommand(UINT id);
    // 28858 on: the frame opens the favourite combination (28857 none).
    void OnFavouriteCommand(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    CViewCutPage& m_view;
};
