#pragma once
// How the main frame passes the registered messages on to the page frames
// it holds. Most go unchanged to the active child frame, whose result
// comes back; for "ZEL WINDOW DATA EXCHANGE", "ZEL_DOWNLOADDATA_Other_MSG"
// and "ZEL_ZiXun_Data_Request" the main frame answers 0 all the same.
// Without an active child frame, or when the lookup names the main frame
// itself, nothing is sent and the answer is 0. "Compile Data" with wParam
// 0 is the main frame's own; "Compile Update Data" goes to every other
// frame window, one after another; "WM_USER+6" and the plain 0x406 open a
// stock whose six code digits are the hexadecimal digits of wParam.
//
// The main frame derives from this class for its lookups and calls
// ForwardRegisteredMessage from its window procedure.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class MainFrameForwarding {
public:
    virtual ~MainFrameForwarding() = default;

    // True, with the result, for the messages above; the message numbers
    // are read as the message arrives.
    bool ForwardRegisteredMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The code text of a "WM_USER+6" wParam: hexadecimal digits, padded on
    // the left with "0" to six characters.
    static CString StockCodeText(WPARAM wParam);

protected:
    virtual HWND MainFrameWindow() const = 0;
    // The active child frame (the child frame created last when none is
    // active); null when there is none.
    virtual HWND ActiveChildFrame() const = 0;
    // Every frame window of the program, in frame-list order.
    virtual std::vector<HWND> FrameWindows() const = 0;
    // The answer to "Compile Data" with wParam 0.
    virtual LRESULT AnswerCompileData() = 0;
    // Opens the stock of the code text in the child frame, when it has one
    // of that code.
    virtual void ShowStock(const CString& code, HWND childFrame) = 0;

private:
    // 0 when there is no child frame to send to.
    LRESULT SendToActiveChild(UINT message, WPARAM wParam, LPARAM lParam) const;
    // The last frame's result, 0 when there is none.
    LRESULT SendToOtherFrames(UINT message, WPARAM wParam, LPARAM lParam) const;
    void OpenStockByNumber(WPARAM wParam);
};
