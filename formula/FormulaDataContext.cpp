/*
 * Holds the current data source in one process-wide atomic pointer and chooses between it and the
 * source a record names by id. The release store pairs with the acquire load, so a thread that
 * reads the pointer also sees what was written to the source before it was set.
 */
#include "formula/FormulaDataContext.h"

#include <atomic>

#include "formula/CKxDataSource.h"
#include "formula/EvalValue.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/core/CObject.h"

namespace {

// Stands for the evaluator in job contexts; it has nothing of its own.
class FormulaEvaluatorMarker final : public CObject {};

std::atomic<CKxDataSource*>& CurrentFormulaDataSource() {
    static std::atomic<CKxDataSource*> source{nullptr};
    return source;
}

}  // namespace

CObject* SetFormulaDataSource(CKxDataSource* source) {
    static FormulaEvaluatorMarker marker;
    CurrentFormulaDataSource().store(source, std::memory_order_release);
    return &marker;
}

CKxDataSource* GetFormulaDataSource() { return CurrentFormulaDataSource().load(std::memory_order_acquire); }

// A nonzero id that is not found never falls back to the current source.
CKxDataSource* FormulaDataSourceOf(const EvalValue* record) {
    if (record == nullptr || record->lineContext == 0) return GetFormulaDataSource();
    return plat::ObjectIdTable::Instance().Find<CKxDataSource>(record->lineContext);
}
