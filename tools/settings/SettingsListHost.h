#pragma once
// The program's host of the settings' property lists: what a list asks of
// the page frames goes to the main window's active child frame (every
// frame, for a broadcast), an option's dialog is the basic parameter page
// run alone and a line colour's pen is picked in "设置线条风格".

#include "widgets/PropertyListHost.h"

class CKxChildFrame;

class SettingsListHost : public PropertyListHost {
public:
    // The program's host, for the whole run.
    static SettingsListHost& Instance();

    void BroadcastSettingsChanged() override;
    BOOL EditLineStyle(ColorItem& item, CWnd* pParent) override;
    int EditOption(OptionItem& option, CWnd* pParent) override;
    void SendChartCommand(UINT nCommand) override;
    void ForwardKey(UINT nChar) override;
    void HandOverText(const CString& text) override;

private:
    // The main window's active page frame; null without one.
    static CKxChildFrame* ActiveFrame();
};
