#pragma once
// The window `--snapshot FILE --window formulas` draws: the formula editor
// of the formula manager library on the MACD indicator.

#include <memory>

#include "platform/base/Handle.h"

class FormulaLibrary;

class SnapshotFormulaEditor {
public:
    SnapshotFormulaEditor();
    ~SnapshotFormulaEditor();
    SnapshotFormulaEditor(const SnapshotFormulaEditor&) = delete;
    SnapshotFormulaEditor& operator=(const SnapshotFormulaEditor&) = delete;

    // The editor's window; null when it could not be made.
    HWND Window() const;

private:
    std::unique_ptr<FormulaLibrary> library_;
    HWND owner_;
};
