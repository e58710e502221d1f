/*
 * Serves the built-in names of formulas by reading the data source that the evaluation record
 * leads to. GetValue finds the source and hands it with the record to the reader bound at
 * registration. A reader answers with a plain number or with the series marker, in which case the
 * values are in the record. Stored bar fields are lent, while dates and times of minute bars are
 * computed into a series the record prepares.
 */
#include "formula/FormulaPredefinedName.h"

#include <cmath>
#include <memory>

#include "comm/QuoteFields.h"
#include "formula/CFormulaMap.h"
#include "formula/CKxDataSource.h"
#include "formula/EvalValue.h"
#include "formula/FormulaDataContext.h"
#include "formula/FormulaMarkers.h"

namespace formula_predefined {

// Bar keys of minute periods: (year - 1990) * 10^8 + MMDDhhmm.
constexpr double kMinuteKeyYear = 1e8;
constexpr double kMinuteKeyDay = 1e4;

bool IsMinutePeriod(int period) { return (period >= 1 && period <= 5) || period == 10; }

// The series is lent to the record, not copied; in single-bar evaluation
// only the bar's element is read.
template <int Id>
double BarSeries(CKxDataSource& source, EvalValue* record) {
    FormulaSeries* series = source.GetSeries(Id);
    if (series == nullptr || record == nullptr) return kFormulaInvalid;
    // A bar index outside the series falls through to lending the whole series.
    if (record->TestFlags(EvalValue::kSingleBar) != 0 && record->barIndex >= 0 && record->barIndex < series->Count()) {
        return (*series)[record->barIndex];
    }
    record->BorrowSeries(series, series->Count());
    return kFormulaSeriesMarker;
}

// convert(key) of every bar key of the source into the record.
template <class Convert>
double KeySeries(CKxDataSource& source, EvalValue* record, Convert convert) {
    const FormulaSeries* keys = source.GetSeries(CKxDataSource::kDate);
    if (keys == nullptr || record == nullptr) return kFormulaInvalid;
    double* out = record->PrepareSeries(keys->Count());
    if (out == nullptr) return kFormulaInvalid;
    // An invalid key is passed on as the marker, since the arithmetic of convert would make an
    // ordinary number of it.
    for (int i = 0; i < keys->Count(); ++i) out[i] = IsFormulaValid((*keys)[i]) ? convert((*keys)[i]) : kFormulaInvalid;
    return kFormulaSeriesMarker;
}

// DATE: YYYYMMDD of every bar.
double BarDate(CKxDataSource& source, EvalValue* record) {
    // Outside minute periods the stored keys are handed out unchanged.
    if (!IsMinutePeriod(source.Period())) return BarSeries<CKxDataSource::kDate>(source, record);
    return KeySeries(source, record, [](double key) {
        // Key 3406151030 leaves 6151030 after the year is cut off, hence day 615; with year 34 +
        // 1990 the result is 20240615. A key below 10^8 has no year part and gives the month and
        // day alone.
        const double day = std::floor(std::fmod(key, kMinuteKeyYear) / kMinuteKeyDay);
        return key < kMinuteKeyYear ? day : (std::floor(key / kMinuteKeyYear) + 1990) * 1e4 + day;
    });
}

// TIME: hhmm of every minute bar; 0 for day bars.
double BarTime(CKxDataSource& source, EvalValue* record) {
    if (!IsMinutePeriod(source.Period())) return 0.0;
    // The last four digits are the time: 3406151030 gives 1030.
    return KeySeries(source, record, [](double key) { return std::fmod(key, kMinuteKeyDay); });
}

double CirculatingShares(CKxDataSource& source, EvalValue*) {
    const double shares = source.GetCirculatingShares();
    // The source has its own mark for a missing figure, which formulas would take for a number.
    return shares == kMissingValue ? kFormulaInvalid : shares;
}

}  // namespace formula_predefined

double FormulaPredefinedName::GetValue(EvalValue* record) {
    CKxDataSource* source = FormulaDataSourceOf(record);
    return source != nullptr ? reader_(*source, record) : kFormulaInvalid;
}

void AddPredefinedNames(CFormulaMap& names) {
    namespace p = formula_predefined;
    const struct {
        const char* name;
        FormulaPredefinedName::Reader reader;
    } predefined[] = {
        {"OPEN", &p::BarSeries<CKxDataSource::kOpen>},
        {"O", &p::BarSeries<CKxDataSource::kOpen>},
        {"HIGH", &p::BarSeries<CKxDataSource::kHigh>},
        {"H", &p::BarSeries<CKxDataSource::kHigh>},
        {"LOW", &p::BarSeries<CKxDataSource::kLow>},
        {"L", &p::BarSeries<CKxDataSource::kLow>},
        {"CLOSE", &p::BarSeries<CKxDataSource::kClose>},
        {"C", &p::BarSeries<CKxDataSource::kClose>},
        {"VOL", &p::BarSeries<CKxDataSource::kVolume>},
        {"V", &p::BarSeries<CKxDataSource::kVolume>},
        {"AMOUNT", &p::BarSeries<CKxDataSource::kAmount>},
        {"EXTRA", &p::BarSeries<CKxDataSource::kExtra>},
        {"DATE", &p::BarDate},
        {"TIME", &p::BarTime},
        {"CAPITAL", &p::CirculatingShares},
    };
    // Short and long forms get separate value objects that share a reader.
    for (const auto& entry : predefined) names.Set(entry.name, std::make_unique<FormulaPredefinedName>(entry.reader));
}
