#pragma once
// A page frame for tests that only need the active frame to be one: every
// page-frame operation does nothing, and tests override the ones they
// watch. StubPageFrame stands outside the MDI client; over CMDIChildWnd it
// is one of the main frame's pages.

#include "platform/afx/CFrameWnd.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"

namespace shelltest {

template <class FrameBase>
class StubPageFrameOf : public FrameBase, public PageFrame {
public:
    void SetPageEntry(const PageEntry& entry) override { m_entry = entry; }
    const PageEntry& GetPageEntry() const override { return m_entry; }
    int GetPageId() const override { return -1; }
    DWORD GetStateFlags() const override { return 0; }
    void SetStateFlags(DWORD) override {}
    void OnFirstFrameCreated() override {}
    void ApplyPageEntry(BOOL) override {}
    void StartCommunicationOnce() override {}
    void RunPageCommand(UINT) override {}
    void OnFrameCommand(const UINT*, const DragDataRecord*) override {}
    void ShowReportCategory(WORD) override {}
    LRESULT SendCommRequest(const void*, int, UINT, int) override { return 0; }
    void TogglePageSettings() override {}
    int CurrentMarketType() override { return 0; }

private:
    PageEntry m_entry;
};

using StubPageFrame = StubPageFrameOf<CFrameWnd>;

}  // namespace shelltest
