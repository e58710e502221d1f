#pragma once
// Marks a data source as used by one calculation for the scope's life.

#include <cstdint>

#include "formula/CKxDataSource.h"

class DataSourceOwnerScope {
public:
    DataSourceOwnerScope(CKxDataSource& source, std::uint32_t owner) : source_(source) { source_.SetOwner(owner); }
    ~DataSourceOwnerScope() { source_.SetOwner(0); }
    DataSourceOwnerScope(const DataSourceOwnerScope&) = delete;
    DataSourceOwnerScope& operator=(const DataSourceOwnerScope&) = delete;

private:
    CKxDataSource& source_;
};
