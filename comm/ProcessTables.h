#pragma once
// Process-wide tables of server data, each held by a unique_ptr: absent
// until first created, deleted or emptied on request.

#include <memory>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// With destroy deletes the table, else empties it through clear(table).
template <class Table, class Clear>
void ClearProcessTable(std::unique_ptr<Table>& table, BOOL destroy, Clear clear) {
    if (destroy) {
        table.reset();
    } else if (table) {
        clear(*table);
    }
}

// Empties the table, creating it when there is none; the table.
template <class Table>
Table& EmptyProcessTable(std::unique_ptr<Table>& table) {
    if (!table) table = std::make_unique<Table>();
    table->Clear();
    return *table;
}

// The table, created and loaded from its default file on first use; a
// failed load is not retried.
template <class Table>
Table* GetLoadedProcessTable(std::unique_ptr<Table>& table) {
    if (!table) {
        table = std::make_unique<Table>();
        table->Load(CString());
    }
    return table.get();
}
