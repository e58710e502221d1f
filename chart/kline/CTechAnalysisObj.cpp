/*
 * Ties a chart series to a formula, looked up by name and kind, and keeps one line result per
 * formula symbol. SetFormula either binds at once through BindLines, which has StyleLine settle
 * the name, style and colour of each line, or marks the binding as pending. SetDataCount then
 * sizes the lines' values and records the bar count that range checks and text output rely on.
 * Line i belongs to symbol i throughout, so symbols that draw nothing still hold a place. The
 * functions at the end turn chart type names into series objects and command ids back into names.
 */
#include "chart/kline/CTechAnalysisObj.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>

#include "chart/core/CChartPainter.h"
#include "chart/kline/CTechAnalysisKLine.h"
#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CValue.h"
#include "formula/CZelMainLink.h"
#include "formula/FormulaLineStyles.h"
#include "formula/FormulaText.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"

IMPLEMENT_DYNCREATE(CTechAnalysisObj, CObject)

namespace {

// The formula kind sits in the low byte of m_ref.flags; SetFormula swaps that byte and keeps the
// bits above it.
constexpr std::uint16_t kSeriesKindMask = 0xFF;
// Argument positions of an output line's attributes.
enum LineArgument { kArgStyle, kArgColour, kArgPenStyle, kArgWidth, kArgWord, kArgCount };
constexpr std::uint32_t kArgumentNoDraw = kLineStyleNoDraw;
// ApplyArguments turns a pen style or width above its limit into 0 rather than cutting it down to
// the limit: width 10 stays, 11 becomes 0.
constexpr int kMaxPenStyle = 5;
constexpr int kMaxPenWidth = 10;

bool IsFormulaKind(int kind) {
    return kind == CExpression::kTechnical || kind == CExpression::kScreening || kind == CExpression::kSystem ||
           kind == CExpression::kColouredKLine;
}

bool IsOutputSymbol(const CObject* object) {
    const auto* symbol = dynamic_cast<const CValue*>(object);
    return symbol != nullptr && symbol->TestFlags(CValue::kOutputLine) != 0;
}

// The attributes after an output line ("A:X,COLORRED"), or null.
const CFormulaMap* LineArguments(CValue& symbol) {
    auto* line = dynamic_cast<CExpValue*>(&symbol);
    return line != nullptr ? line->Parameters() : nullptr;
}

int ArgumentCount(CValue& symbol) {
    const CFormulaMap* arguments = LineArguments(symbol);
    return arguments != nullptr ? arguments->Count() : 0;
}

double SymbolValue(CObject* object) {
    auto* symbol = dynamic_cast<CValue*>(object);
    return symbol != nullptr ? symbol->GetValue(nullptr) : kFormulaInvalid;
}

// The attribute an argument sets: a keyword's own (COLORRED the colour,
// LINETHICK2 the width, wherever it stands), a plain value by its place.
int ArgumentSlot(CObject* argument, int position) {
    auto* symbol = dynamic_cast<CValue*>(argument);
    const CExpression* expression = symbol != nullptr ? symbol->GetExpression() : nullptr;
    // An argument without an expression counts as no keyword and falls back to its place, which
    // may lie beyond the last slot; the caller skips those.
    switch (expression != nullptr ? FindLineKeyword(*expression) : LineKeyword::kNone) {
        case LineKeyword::kStyle:
            return kArgStyle;
        case LineKeyword::kColour:
            return kArgColour;
        case LineKeyword::kWidth:
            return kArgWidth;
        case LineKeyword::kNone:
            break;
    }
    return position;
}

// Three values of the random generator, each cut to 8 bits: blue, green,
// red.
COLORREF RandomLineColour() {
    // Drawn in separate statements to fix the order; inside one RGB expression the order of the
    // three calls would be unspecified.
    const int blue = std::rand() & 0xFF;
    const int green = std::rand() & 0xFF;
    const int red = std::rand() & 0xFF;
    return RGB(red, green, blue);
}

// The main chart types by name.
struct ChartTypeName {
    const char* name;
    int commandId;
};
// Read in both directions, by CreateSeriesObject from name to id and by ChartTypeNameOf from id to
// name, so names and ids must both stay unique.
constexpr std::array<ChartTypeName, 7> kChartTypeNames{{
    {"KLINE", CTechAnalysisKLine::kKLineChart},
    {"BAR", CTechAnalysisKLine::kBarChart},
    {"CLOSE", CTechAnalysisKLine::kCloseLineChart},
    {"TWR", CTechAnalysisKLine::kTowerChart},
    {"XO", CTechAnalysisKLine::kCircleCrossChart},
    {"CNDEQV", CTechAnalysisKLine::kCompressedChart},
    {"NEWPRICE", CTechAnalysisKLine::kNewPriceChart},
}};

}  // namespace

CTechAnalysisObj::CTechAnalysisObj() {
    const ColorItem* background = GetPublicData()->GetColorItem(4);
    // The series starts in the inverse of this colour; without the item the defaults of m_ref
    // stay.
    if (background != nullptr) {
        m_ref.style.id = background->id;
        m_ref.style.colour = background->GetInverseColor();
    }
}

CTechAnalysisObj::~CTechAnalysisObj() = default;

// The formula's name and its kind byte, as the main data object's command
// operation reads them.
std::string CTechAnalysisObj::LinkReference() const {
    // Name, a zero byte, then the kind: "MA" takes four bytes. The string's length covers the
    // embedded zero, but a reader of data() has to step past the zero to reach the kind.
    std::string reference(m_ref.formulaName.GetString(), static_cast<std::size_t>(m_ref.formulaName.GetLength()));
    reference.push_back('\0');
    reference.push_back(static_cast<char>(m_ref.Kind()));
    return reference;
}

int CTechAnalysisObj::AdjustParameters() {
    CZelMainBase* main = GetZelMain();
    // The reference is a temporary that dies at the end of this statement, so its pointer is good
    // just for the duration of the call.
    return main != nullptr ? main->OnChartCommand(kAdjustParametersCommand, LinkReference().data()) : 0;
}

int CTechAnalysisObj::OnCommand(int id, LPARAM argument) {
    CZelMainBase* main = GetZelMain();
    if (main == nullptr) return 0;
    // Copying is handled by the series itself, yet it too answers 0 when there is no main object.
    if (id == kCopyAllCommand) return CopyAllToClipboard(id, argument);
    return main->OnChartCommand(static_cast<UINT>(id), LinkReference().data());
}

BOOL CTechAnalysisObj::DrawsLines() const {
    const int kind = GetKind();
    return kind != CExpression::kScreening && kind != CExpression::kSystem && kind != CExpression::kColouredKLine
               ? TRUE
               : FALSE;
}

CExpression* CTechAnalysisObj::GetExpression() const {
    return GetPublicFormulaObjects().FindFormula(m_ref.formulaName, m_ref.Kind());
}

bool CTechAnalysisObj::HasOutputLines(const CFormulaMap& symbols) {
    return std::ranges::any_of(symbols.Order(), IsOutputSymbol);
}

CFormulaMap* CTechAnalysisObj::FindSymbols() const {
    return GetPublicFormulaObjects().FindFormulaData(m_ref.formulaName, m_ref.Kind());
}

int CTechAnalysisObj::SetFormulaFrom(const CExpression& expression) {
    return SetFormula(expression.GetName(), expression.GetKind());
}

// Answers 1 when the formula was bound or left pending, and 0 for an empty name, a kind that is no
// formula kind, or a formula without output lines. In that last case the name is still taken over
// and the lines are emptied.
int CTechAnalysisObj::SetFormula(const CString& name, int kind) {
    m_bFullRange = FALSE;
    if (name.IsEmpty() || !IsFormulaKind(kind)) return 0;
    const auto kindBits = static_cast<std::uint16_t>(kind);
    // A series without a name, or one given its own formula again, is bound now; another name or
    // kind is only marked. Since name and kind are stored in the pending case too, repeating the
    // same call takes this branch and completes the binding. Case is ignored, so "ma" matches
    // "MA".
    const bool same = m_ref.formulaName.IsEmpty() || (m_ref.formulaName.CompareNoCase(name) == 0 && m_ref.Kind() == kind);
    CExpression* expression = GetPublicFormulaObjects().FindFormula(name, kind);
    if (same) {
        m_ref.ClearFlagBits(kBindingPending);
        m_dwKind = static_cast<DWORD>(kind);
        m_ref.ReplaceFlags(static_cast<std::uint16_t>((m_ref.flags & ~kSeriesKindMask) | kindBits));
        // Technical formulas also supply the second text, in the spelling of the formula found
        // rather than of the name passed in.
        if (expression != nullptr && expression->GetKind() == CExpression::kTechnical) {
            m_ref.secondText = expression->GetName();
            m_ref.SetFlagBits(kSecondTextValid);
        }
        if (CChartPainter* painter = OwnerPainter()) painter->AddAxisValue(0.0, TRUE);
        const CFormulaMap* symbols = GetPublicFormulaObjects().FindFormulaData(name, kind);
        if (symbols == nullptr || !HasOutputLines(*symbols)) {
            m_lines.clear();
            m_ref.formulaName = name;
            return 0;
        }
        BindLines(*symbols, expression);
    } else {
        // Bound at the next calculation; the kind goes with the name so
        // that the new binding asks for the formula given here.
        m_ref.SetFlagBits(kBindingPending);
        m_ref.ReplaceFlags(static_cast<std::uint16_t>((m_ref.flags & ~kSeriesKindMask) | kindBits));
    }
    m_ref.formulaName = name;
    if (expression != nullptr) m_bFullRange = expression->TestFlags(kFormulaFullRange) != 0 ? TRUE : FALSE;
    return 1;
}

// Line objects already there are reused and restyled, surplus ones are dropped and new ones
// appended. The answer is the number of symbols, including those that draw nothing.
int CTechAnalysisObj::BindLines(const CFormulaMap& symbols, const CExpression* expression) {
    const int count = symbols.Count();
    TruncateLines(count);
    // Random colours come in when the palette has no entry left, so the generator is seeded when
    // there are more symbols than palette colours. The seed is in whole seconds: binding twice
    // within one second repeats the colours.
    if (count > static_cast<int>(GetPublicData()->GetIndicatorLineColors().size())) {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
    }
    // Shared by the lines of one binding and advanced when a default colour is taken. If the
    // second of three lines names its own colour, the first gets palette entry 0 and the third
    // entry 1.
    int colourCounter = 0;
    for (int i = 0; i < count; ++i) {
        auto* symbol = dynamic_cast<CValue*>(symbols.Order()[static_cast<std::size_t>(i)]);
        if (symbol == nullptr) continue;
        // The first symbol's expression supplies the parameters for the third text: "5,10" becomes
        // "(5,10)", and no parameters leave it empty without brackets.
        if (i == 0 && symbol->GetExpression() != nullptr) {
            const CString parameters = GetParamText(*symbol->GetExpression());
            m_ref.thirdText = parameters.IsEmpty() ? CString() : "(" + parameters + ")";
        }
        if (static_cast<int>(m_lines.size()) <= i) m_lines.push_back(std::make_unique<FormulaLineResult>());
        StyleLine(*m_lines[static_cast<std::size_t>(i)], *symbol, symbols, expression, colourCounter);
    }
    return count;
}

// Works in a fixed order: the style is reset first, so nothing drawn by an earlier binding
// lingers, then the name is set, which decides whether this is a reference line, then the
// arguments are applied, and last comes a default colour if none was given.
void CTechAnalysisObj::StyleLine(FormulaLineResult& line, CValue& symbol, const CFormulaMap& symbols,
                                 const CExpression* expression, int& colourCounter) {
    // The line keeps its place and just loses its drawn bit, which keeps the positions of lines
    // and symbols equal.
    if (symbol.TestFlags(CValue::kOutputLine) == 0) {
        line.ClearStyleBits(kLineStyleDrawn);
        return;
    }
    line.ReplaceStyle(kLineStyleDrawn);
    line.defaultColourSlot = -1;
    line.name = symbol.TestFlags(CValue::kAnonymousLine) != 0 ? CString() : symbols.KeyOf(&symbol);
    const bool referenceLine = line.name.CompareNoCase("REFLINE") == 0;
    const CFormulaMap* arguments = LineArguments(symbol);
    bool coloured = false;
    if (arguments != nullptr && !referenceLine) coloured = ApplyArguments(line, *arguments, colourCounter);
    if (referenceLine) {
        line.ClearStyleBits(kLineStyleDrawn);
        // A REFLINE is not drawn as a line; its numbers go to the painter's axis, except for
        // formulas on the main chart. With no expression to ask, they are added.
        if (expression == nullptr || expression->TestFlags(kFormulaOnMainChart) == 0) AddReferenceLines(symbol);
    }
    // For a REFLINE the arguments are further values, not attributes, so their number decides:
    // with two or more it uses up no palette entry. Other lines take a default colour unless
    // ApplyArguments reported one.
    if (referenceLine ? ArgumentCount(symbol) < 2 : !coloured) TakeDefaultColour(line, colourCounter);
}

// Answers true as soon as an argument addresses the colour, even with -1, because the default
// colour has then been taken here and taking another would waste a palette entry.
bool CTechAnalysisObj::ApplyArguments(FormulaLineResult& line, const CFormulaMap& arguments, int& colourCounter) {
    bool coloured = false;
    const auto& order = arguments.Order();
    for (std::size_t position = 0; position < order.size(); ++position) {
        CObject* argument = order[position];
        const int slot = ArgumentSlot(argument, static_cast<int>(position));
        if (slot >= kArgCount) continue;
        const int v = TruncateFormulaValue(SymbolValue(argument));
        if (slot == kArgColour) coloured = true;
        // -1 leaves style, pen style and width as they are and asks for a default colour in the
        // colour slot. The word alone stores it, as 65535 after the cut to 16 bits.
        if (v == -1) {
            if (slot == kArgColour) TakeDefaultColour(line, colourCounter);
            if (slot != kArgWord) continue;
        }
        switch (slot) {
            case kArgStyle: {
                auto flags = static_cast<std::uint32_t>(v);
                // No-draw wins when a value carries both bits.
                if ((flags & kArgumentNoDraw) != 0) flags &= ~kLineStyleDrawn;
                line.ReplaceStyle(flags);
                break;
            }
            case kArgColour:
                line.lineStyle.colour = static_cast<COLORREF>(v);
                // Marks the colour as the formula's own, so RetakeDefaultColours leaves it alone.
                line.defaultColourSlot = -1;
                break;
            case kArgPenStyle:
                line.lineStyle.penStyle = v > kMaxPenStyle ? 0 : v;
                break;
            case kArgWidth:
                line.lineStyle.penWidth = v > kMaxPenWidth ? 0 : v;
                break;
            default:
                line.word16 = static_cast<std::uint16_t>(v);
                break;
        }
    }
    return coloured;
}

void CTechAnalysisObj::AddReferenceLines(CValue& symbol) {
    CChartPainter* painter = OwnerPainter();
    if (painter == nullptr) return;
    // The first value is the symbol's own and the rest are its arguments: "REFLINE:20,50,80" adds
    // 20, then 50 and 80.
    painter->AddAxisValue(symbol.GetValue(nullptr), FALSE);
    if (const CFormulaMap* arguments = LineArguments(symbol)) {
        for (CObject* argument : arguments->Order()) painter->AddAxisValue(SymbolValue(argument), FALSE);
    }
}

// The slot stored with the line is what lets RetakeDefaultColours find the same palette entry
// later. A random colour has no entry behind it and gets -1. The counter moves on in both cases,
// so the next line tries the next entry.
void CTechAnalysisObj::TakeDefaultColour(FormulaLineResult& line, int& colourCounter) {
    const ColorItem* item = GetPublicData()->GetIndicatorLineColor(colourCounter);
    if (item != nullptr) {
        line.lineStyle.colour = item->GetColor();
        line.defaultColourSlot = colourCounter++;
        return;
    }
    ++colourCounter;
    line.defaultColourSlot = -1;
    line.lineStyle.penStyle = 0;
    line.lineStyle.colour = RandomLineColour();
}

// Lines with a colour of their own or a random one are passed over, and a line whose palette entry
// is gone keeps its present colour.
void CTechAnalysisObj::RetakeDefaultColours() {
    for (const auto& line : m_lines) {
        if (line->defaultColourSlot < 0) continue;
        if (const ColorItem* item = GetPublicData()->GetIndicatorLineColor(line->defaultColourSlot)) {
            line->lineStyle.colour = item->GetColor();
        }
    }
}

CString CTechAnalysisObj::GetParamText(const CExpression& expression) {
    CString text;
    const CFormulaMap* parameters = expression.ParameterMap();
    if (parameters == nullptr) return text;
    // Parameters are joined by commas in the map's order, each formatted with three decimals
    // before trimming.
    for (CObject* parameter : parameters->Order()) {
        CString number;
        number.Format("%.3f", SymbolValue(parameter));
        if (!text.IsEmpty()) text += ",";
        text += TrimNumberText(number);
    }
    return text;
}

// Shortens only; a negative or larger n changes nothing.
void CTechAnalysisObj::TruncateLines(int n) {
    if (n >= 0 && n < static_cast<int>(m_lines.size())) m_lines.resize(static_cast<std::size_t>(n));
}

FormulaLineResult* CTechAnalysisObj::GetLine(int index) const {
    return index >= 0 && index < static_cast<int>(m_lines.size()) ? m_lines[static_cast<std::size_t>(index)].get()
                                                                   : nullptr;
}

// The pointers stay owned by m_lines and go stale once lines are truncated, cleared or bound to
// fewer symbols.
std::vector<const FormulaLineResult*> CTechAnalysisObj::GetLines() const {
    std::vector<const FormulaLineResult*> lines;
    for (const auto& line : m_lines) lines.push_back(line.get());
    return lines;
}

void CTechAnalysisObj::FitLines(const CFormulaMap& symbols) {
    const int count = symbols.Count();
    TruncateLines(count);
    while (static_cast<int>(m_lines.size()) < count) m_lines.push_back(std::make_unique<FormulaLineResult>());
}

// Three outcomes: with no symbols found the count is merely recorded, with symbols but no output
// line the lines go and the count becomes 0, which makes IsRangeValid refuse any range, and
// otherwise the lines are matched to the symbols and resized.
void CTechAnalysisObj::SetDataCount(int n) {
    const CFormulaMap* symbols = FindSymbols();
    if (symbols == nullptr) {
        m_nBarCount = n;
        return;
    }
    if (!HasOutputLines(*symbols)) {
        m_lines.clear();
        m_nBarCount = 0;
        return;
    }
    FitLines(*symbols);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        // Resize is told both the new and the old count, so m_nBarCount must not be updated before
        // the loop is done.
        if (symbols->Order()[i] != nullptr) m_lines[i]->Resize(n, m_nBarCount);
    }
    m_nBarCount = n < 1 ? 0 : n;
}

void CTechAnalysisObj::GetRange(FormulaValue& minimum, FormulaValue& maximum) const {
    minimum = m_minimum;
    maximum = m_maximum;
}

void CTechAnalysisObj::ResetRange() {
    m_maximum = FormulaValue(kFormulaLowStart);
    m_minimum = FormulaValue(kFormulaInvalid);
}

BOOL CTechAnalysisObj::IsRangeValid(int from, int to) const {
    // The range is half open: with 100 bars, 0 to 100 is accepted while an empty range such as 5
    // to 5 is not.
    return from < to && from >= 0 && to <= m_nBarCount ? TRUE : FALSE;
}

// The extremes start at the low start and the invalid marker, so any
// value widens them.
void CTechAnalysisObj::Widen(double minimum, double maximum) {
    // The maximum needs the validity test because the invalid marker lies above real values and
    // would win; for the same reason it cannot undercut the minimum.
    if (IsFormulaValid(maximum) && maximum > m_maximum.value) m_maximum.value = maximum;
    if (minimum < m_minimum.value) m_minimum.value = minimum;
}

// The last title is followed by a separator too, and an anonymous line shows the formula name
// alone: formula "MA" with a line "A" and an unnamed one gives "MA.A,MA," for a comma.
CString CTechAnalysisObj::GetColumnTitles(LPCTSTR separator) const {
    CString titles;
    for (const auto& line : m_lines) {
        titles += m_ref.formulaName;
        if (!line->name.IsEmpty()) titles += "." + line->name;
        titles += separator;
    }
    return titles;
}

CString CTechAnalysisObj::GetBarText(int bar, LPCTSTR separator) const {
    CString text;
    if (bar < 0 || bar >= m_nBarCount) return text;
    for (const auto& line : m_lines) {
        // A line may hold fewer values than the bar count. A missing or invalid value leaves its
        // field empty, but the separator still follows, so columns stay under the titles of
        // GetColumnTitles.
        if (!line->IsEmpty() && bar < line->Count() && IsFormulaValid(line->values[bar])) {
            text.AppendFormat("%-.3f", line->values[bar]);
        }
        text += separator;
    }
    return text;
}

int CTechAnalysisObj::UpdatePeriodFlag(int periodCode) {
    // Cleared first, so the early returns below leave the period enabled.
    m_ref.ClearFlagBits(kPeriodDisabled);
    const CExpression* expression = GetExpression();
    if (periodCode == 0 || expression == nullptr) return 0;
    // Bit n disables period n, for n from 1 to 9: a mask of 10 (bits 1 and 3) disables periods 1
    // and 3 and leaves 2 enabled. Read as a signed 16-bit number, a mask with its top bit set is
    // negative and disables nothing.
    const auto disabled = static_cast<std::int16_t>(expression->GetDisabledPeriods());
    if (disabled <= 0 || periodCode < 1 || periodCode > 9) return 0;
    if ((disabled & (1 << periodCode)) == 0) return 0;
    m_ref.SetFlagBits(kPeriodDisabled);
    return 1;
}

void CTechAnalysisObj::SetPainterRange(CChartPainter* painter, double min, double max, double perRow,
                                       double reference, int divisor, int decimals, int spare) {
    if (painter != nullptr) painter->SetValueRange(min, max, perRow, reference, divisor, decimals, spare);
}

// A chart type name in either case gives a K-line series switched to that type. Any other name
// gives a plain series, or null when strict, so strict callers must test the result; a null name
// gives a plain series even then.
std::unique_ptr<CTechAnalysisObj> CreateSeriesObject(LPCTSTR name, BOOL strict) {
    if (name == nullptr) return std::make_unique<CTechAnalysisObj>();
    const CString text(name);
    for (const ChartTypeName& type : kChartTypeNames) {
        if (text.CompareNoCase(type.name) != 0) continue;
        auto series = std::make_unique<CTechAnalysisKLine>();
        series->SetChartType(type.commandId);
        return series;
    }
    return strict ? nullptr : std::make_unique<CTechAnalysisObj>();
}

// The way back from a K-line series to its type name, since the constructor names the formula
// "KLINE" whatever the type. An id outside the table gives null.
LPCTSTR ChartTypeNameOf(int commandId) {
    for (const ChartTypeName& type : kChartTypeNames) {
        if (type.commandId == commandId) return type.name;
    }
    return nullptr;
}
