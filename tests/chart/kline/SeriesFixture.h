#pragma once
// Formulas installed in the settings' formula table for the series
// objects, and the current data source fed with a few day bars.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "disk/files/KLineRecord.h"
#include "formula/CExpression.h"
#include "formula/FormulaLibrary.h"
#include "platform/base/CString.h"

class SeriesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Compiles source as the formula name of kind, with the parameters
    // (name, value), the disabled periods word and the flags given, and
    // files it in the formula table.
    CExpression& AddFormula(const char* name, int kind, const char* source,
                            const std::vector<std::pair<const char*, double>>& parameters = {},
                            std::uint16_t disabledPeriods = 0, std::uint32_t flags = 0);
    // Day bars with these closes (open 1 below, high 2 above, low 2 below).
    void FeedCloses(const std::vector<double>& closes);
    const std::vector<KLineRecord>& Bars() const { return bars_; }

private:
    FormulaLibrary library_;
    std::vector<std::pair<CString, int>> added_;
    std::vector<KLineRecord> bars_;
};
