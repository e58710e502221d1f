#pragma once
// One stock-selection condition: output line L of formula F, in period P,
// compared with one or two values, and the texts that describe it.

#include <cstdint>

#include "platform/base/CString.h"

class CArchive;

// How a line is compared: kinds 0 to 7, 255 for none.
struct SelectComparison {
    std::uint8_t kind = 255;
    CString first;
    CString second;
};

class CSelectCondition {
public:
    // The formula kind of a screening condition on a line.
    static constexpr int kLineCondition = 18;

    CSelectCondition() = default;
    CSelectCondition(const CSelectCondition&) = delete;
    CSelectCondition& operator=(const CSelectCondition&) = delete;
    virtual ~CSelectCondition() = default;

    void CopyFrom(const CSelectCondition* other);
    void Serialize(CArchive& ar);

    // "大于20", "介于10与20之间", "5周期后上穿20"; empty for other kinds.
    static CString ComparisonText(const SelectComparison& comparison);
    // "技术指标" for a technical formula, the label of a formula kind's
    // conditions; empty for other kinds.
    static LPCTSTR KindLabel(int kind);
    // "日线" for type 6; index receives type - 1 for types 1 to 9, else -1.
    static CString PeriodName(int type, int* index = nullptr);
    // The condition as condition lists show it; empty for kinds that need
    // a label when none is given.
    virtual void Describe(CString& text, LPCTSTR label) const;

    CString formulaName;
    std::int32_t formulaKind = -2147483647 - 1;
    std::uint16_t periodType = 64;
    CString lineName;
    SelectComparison comparison;

private:
    // "(12,26,9)" for a formula of the library with parameters, else empty.
    CString ParameterSuffix() const;
};
