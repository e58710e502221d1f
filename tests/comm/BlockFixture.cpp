/*
 * Builds block files and sets their times for the block tests, and stands in for the block-edit
 * frame with a small window. Notices sent to that window reach the frame object through one static
 * pointer, so a second TestBlockFrame alive at the same time would take over the counting. The
 * constructor also publishes the object in the comm services, and the destructor withdraws it
 * before the window is destroyed.
 */
#include "tests/comm/BlockFixture.h"
#include "comm/CommServices.h"

#include "foundation/BlockFolder.h"
#include "messages/RegisteredMessages.h"
#include "platform/base/ByteWriter.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"

namespace commtest {
namespace {

constexpr LPCSTR kTestFrameClass = "TestBlockFrame";

TestBlockFrame*& ActiveFrame() {
    static TestBlockFrame* frame = nullptr;
    return frame;
}

}  // namespace

std::string BlockBytes(const std::vector<StockCode>& codes, std::int32_t magic) {
    plat::ByteWriter writer;
    writer.I32(magic);
    // The raw bytes of StockCode are the record format here, so two codes give 4 + 2 *
    // sizeof(StockCode) bytes.
    for (const StockCode& code : codes) writer.Bytes(&code, sizeof code);
    return writer.Take();
}

void WriteBlockFolderFile(const char* name, std::string_view bytes) {
    WriteProgramFile(GetBlockFolderFile(name), bytes);
}

std::string ReadBlockFolderFile(const char* name) {
    return plat::ReadFileContents(GetBlockFolderFile(name).str()).value_or("<missing>");
}

void SetModifiedTime(const CString& path, std::int64_t seconds) {
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path, status)) << path.str();
    status.m_ctime = 0;
    status.m_atime = 0;
    status.m_mtime = seconds;
    CFile::SetStatus(path, status);
}

TestBlockFrame::TestBlockFrame() {
    // The static runs the registration once per process; later frames reuse the class.
    static const bool registered = [] {
        WNDCLASS windowClass;
        windowClass.lpfnWndProc = &TestBlockFrame::Procedure;
        windowClass.lpszClassName = kTestFrameClass;
        return RegisterClass(&windowClass) != 0;
    }();
    (void)registered;
    // Set before CreateWindow, so Procedure can already find this frame when the window gets its
    // first messages.
    ActiveFrame() = this;
    window_ = CreateWindow(kTestFrameClass, "", 0, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    GetCommServices().blockEditFrame = this;
}

TestBlockFrame::~TestBlockFrame() {
    GetCommServices().blockEditFrame = nullptr;
    DestroyWindow(window_);
    ActiveFrame() = nullptr;
}

int TestBlockFrame::GetSelectedStocks(std::vector<CStockInfo*>& stocks) const {
    // With no page the result is -1, while a page with nothing selected gives 0. Stocks are
    // appended, so what the caller's vector already holds stays.
    if (!hasPage) return -1;
    stocks.insert(stocks.end(), selection.begin(), selection.end());
    return static_cast<int>(selection.size());
}

LRESULT TestBlockFrame::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileData && wParam == 45 && lParam == 0 && ActiveFrame() != nullptr) {
        ++ActiveFrame()->notices;
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void BlockTest::TearDown() {
    GetCommServices().blockEditFrame = nullptr;
    MarketTablesTest::TearDown();
}

}  // namespace commtest
