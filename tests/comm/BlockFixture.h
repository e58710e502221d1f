#pragma once
// Block files and a stand-in frame for the block tests.

#include <string>
#include <vector>

#include "comm/BlockEditFrame.h"
#include "comm/StockCode.h"
#include "platform/base/CString.h"
#include "tests/comm/MarketFixture.h"

namespace commtest {

// The magic word followed by the codes.
std::string BlockBytes(const std::vector<StockCode>& codes, std::int32_t magic = 888);
// A file of the block folder, written or read ("<missing>" when absent).
void WriteBlockFolderFile(const char* name, std::string_view bytes);
std::string ReadBlockFolderFile(const char* name);
// Sets a file's modification time (seconds since 1970).
void SetModifiedTime(const CString& path, std::int64_t seconds);

// A frame with a window that counts the block-edit notices it hears and
// an active page whose selection the test sets (none: no page).
class TestBlockFrame : public BlockEditFrame {
public:
    TestBlockFrame();
    ~TestBlockFrame() override;

    HWND GetFrameWindow() const override { return window_; }
    int GetSelectedStocks(std::vector<CStockInfo*>& stocks) const override;

    int notices = 0;
    bool hasPage = true;
    std::vector<CStockInfo*> selection;

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_{};
};

// Market tables and no frame before and after each test.
class BlockTest : public MarketTablesTest {
protected:
    void TearDown() override;
};

}  // namespace commtest
