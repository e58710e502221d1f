#pragma once
// Stand-ins for the frames that the registered messages travel between: a
// page frame that records what it gets and answers with a fixed result,
// and a main frame that forwards as the real one does, over lookups the
// test sets.

#include <vector>

#include "messages/MainFrameForwarding.h"
#include "platform/afx/CWnd.h"
#include "platform/base/CString.h"

namespace messagestest {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class StandInPageFrame : public CWnd {
public:
    explicit StandInPageFrame(LRESULT answer = 0) : answer_(answer) {}
    bool Open();
    const std::vector<Received>& Got() const { return got_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT answer_;
    std::vector<Received> got_;
};

class StandInMainFrame : public CWnd, public MainFrameForwarding {
public:
    bool Open();

    HWND activeChild;
    std::vector<HWND> frames;
    LRESULT compileDataAnswer = 0;
    // The codes ShowStock was asked for, with the child frame asked.
    std::vector<CString> shownCodes;
    std::vector<HWND> shownIn;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HWND MainFrameWindow() const override { return m_hWnd; }
    HWND ActiveChildFrame() const override { return activeChild; }
    std::vector<HWND> FrameWindows() const override { return frames; }
    LRESULT AnswerCompileData() override { return compileDataAnswer; }
    void ShowStock(const CString& code, HWND childFrame) override;
};

}  // namespace messagestest
