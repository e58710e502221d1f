#pragma once
// The fixture of the grid control's tests: the settings' items, an
// application profile in the test's program folder, and grid windows in
// top-level test windows.

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "grid/CKxGridCtrl.h"
#include "grid/CKxGridTable.h"
#include "grid/GridSetup.h"
#include "grid/ColumnDefApi.h"
#include "platform/sys/AppProfile.h"
#include "tests/support/ui/UiTest.h"

namespace gridtest {

// Writes a value's bytes into a packet at the offset.
template <class T>
void Put(std::string& packet, std::size_t offset, const T& value) {
    std::memcpy(packet.data() + offset, &value, sizeof value);
}

class GridFixture : public testsupport::UiTest {
protected:
    static void SetUpTestSuite() { [[maybe_unused]] static const int registered = GetPublicData()->InitDefaultItems(); }
    void SetUp() override {
        UiTest::SetUp();
        profile_ = std::make_unique<plat::AppProfile>(GetAppPath(kPathSetting) + "JolenStar.ini");
        SetApplicationProfile(profile_.get());
    }
    void TearDown() override {
        UiTest::TearDown();
        SetApplicationProfile(nullptr);
        ReleaseColumnDefTable();
    }

    // A grid window (rows 20 and columns 49 pixels by default), sized by
    // its parent once made, as tables are; it deletes itself with it.
    template <typename Grid = CKxGridCtrl>
    Grid* MakeGrid(int rows, int columns, int fixedRows, int fixedColumns, int width = 300, int height = 200,
                   UINT id = 0) {
        parent_ = CWnd::FromHandle(MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 800, 600}));
        auto* grid = new Grid(rows, columns, fixedRows, fixedColumns);
        EXPECT_NE(grid->Create(CRect(0, 0, 10, 10), parent_, id, WS_CHILD | WS_VISIBLE), 0);
        grid->MoveWindow(0, 0, width, height);
        return grid;
    }

    // The table's columns set up with one header row.
    static void SetUpHeaderRow(CKxGridTable& table) {
        GridSetup setup;
        setup.flags = GridSetup::kColumns;
        setup.rowCount = 1;
        setup.fixedRowCount = 1;
        setup.items = &table.GetColumnItems();
        table.SetupGrid(setup);
    }
    // Columns of the fields in order, set up with one header row.
    static void SetUpColumns(CKxGridTable& table, std::initializer_list<WORD> fields) {
        for (WORD field : fields) table.AddFieldColumn(field);
        SetUpHeaderRow(table);
    }

    std::unique_ptr<plat::AppProfile> profile_;
    CWnd* parent_ = nullptr;
};

}  // namespace gridtest
