#pragma once
// What the property list asks of the page frames above the widget
// library: the active child frame re-reads colours and fonts, opens the
// settings' line-style and option dialogs, passes commands and keys to
// its active views and takes a picked text. The program names its host in
// WidgetServices::propertyListHost; without one these requests do nothing.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CWnd;
class ColorItem;
class OptionItem;

class PropertyListHost {
public:
    virtual ~PropertyListHost() = default;

    // Every window re-reads colours and fonts.
    virtual void BroadcastSettingsChanged() = 0;
    // The line-style dialog for a colour item; TRUE on OK.
    virtual BOOL EditLineStyle(ColorItem& item, CWnd* pParent) = 0;
    // The option's dialog; non-zero when something changed.
    virtual int EditOption(OptionItem& option, CWnd* pParent) = 0;
    // A command to the chart object of the active content view.
    virtual void SendChartCommand(UINT nCommand) = 0;
    // Activates the active page view and hands it the key.
    virtual void ForwardKey(UINT nChar) = 0;
    // Hands a picked text to the active child frame ("Compile Drag Data").
    virtual void HandOverText(const CString& text) = 0;
};
