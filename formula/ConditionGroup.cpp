/*
 * Copies, stores and loads a group's conditions, and turns yyyymmdd dates into day numbers so that
 * a window can be tested across month and year ends.
 */
#include "formula/ConditionGroup.h"

#include "platform/core/CArchive.h"

long long ConditionGroup::DayNumber(int date) {
    long long year = date / 10000;
    long long month = date / 100 % 100;
    long long day = date % 100;
    // January and February count as the end of the previous year, so a leap day falls last in its
    // year; 20240301 thus has dayOfYear 0 and day number 19783.
    year -= month <= 2 ? 1 : 0;
    long long era = (year >= 0 ? year : year - 399) / 400;
    long long yearOfEra = year - era * 400;
    long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void ConditionGroup::CopyFrom(const ConditionGroup& other) {
    // Without this, a self-copy would clear the conditions it is about to read.
    if (&other == this) return;
    ClearConditions();
    name = other.name;
    windowA = other.windowA;
    windowB = other.windowB;
    mode = other.mode;
    for (const auto& condition : other.conditions) {
        auto copy = std::make_unique<CSelectCondition>();
        copy->CopyFrom(condition.get());
        conditions.push_back(std::move(copy));
    }
}

void ConditionGroup::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << name << windowA << windowB << word16 << word32 << mode << static_cast<LONG>(conditions.size());
        for (const auto& condition : conditions) condition->Serialize(ar);
        return;
    }
    LONG count = 0;
    // Reads the fields in the order they are written above; the two lists must change together, or
    // what follows the difference is misread.
    ar >> name >> windowA >> windowB >> word16 >> word32 >> mode >> count;
    for (LONG i = 0; i < count; ++i) {
        auto condition = std::make_unique<CSelectCondition>();
        condition->Serialize(ar);
        conditions.push_back(std::move(condition));
    }
}

bool ConditionGroup::InWindow(int firstDate, int laterDate) const {
    long long first = DayNumber(firstDate);
    long long later = DayNumber(laterDate);
    return first - windowB <= later && later <= first - windowA;
}
