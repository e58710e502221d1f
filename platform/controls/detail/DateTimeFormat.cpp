/*
 * Splits a date format string into pieces once, in the constructor, and then turns each piece into
 * text for a given time. A run of one field letter becomes a field piece whose length picks the
 * style; everything else gathers in literal pieces. The text of the whole format is the pieces'
 * texts joined in order, so a caller that measures or draws piece by piece gets the same result.
 */
#include "platform/controls/detail/DateTimeFormat.h"

#include <algorithm>
#include <cstdio>

namespace plat::detail {
namespace {

using Field = DateTimeFormat::Field;

// Sunday comes first in both weekday tables, as DayOfWeek() indexes them directly.
constexpr const char* kLongWeekdays[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
constexpr const char* kShortWeekdays[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
constexpr const char* kLongMonths[] = {"一月", "二月", "三月", "四月",   "五月",   "六月",
                                       "七月", "八月", "九月", "十月", "十一月", "十二月"};

Field FieldOf(char letter) {
    switch (letter) {
    case 'y': return Field::Year;
    case 'M': return Field::Month;
    case 'd': return Field::Day;
    case 'h': return Field::Hour12;
    case 'H': return Field::Hour24;
    case 'm': return Field::Minute;
    case 's': return Field::Second;
    case 't': return Field::AmPm;
    default: return Field::Literal;
    }
}

// The range of first bytes of two-byte GBK characters.
bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x81 && static_cast<unsigned char>(c) <= 0xFE; }

// The quoted text that starts at `open`, handed to `add` (two quotes,
// inside or outside, stand for one); where the format goes on.
template <class Add>
std::size_t QuotedText(std::string_view format, std::size_t open, Add&& add) {
    if (open + 1 < format.size() && format[open + 1] == '\'') {
        add("'");
        return open + 2;
    }
    std::size_t at = open + 1;
    while (at < format.size()) {
        if (format[at] != '\'') {
            add(format.substr(at, 1));
            ++at;
        } else if (at + 1 < format.size() && format[at + 1] == '\'') {
            add("'");
            at += 2;
        } else {
            return at + 1;
        }
    }
    // A quote that is never closed takes the rest of the format as literal text.
    return at;
}

// A number with at least `digits` digits.
std::string Number(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    return text;
}

}  // namespace

DateTimeFormat::DateTimeFormat(std::string_view format) {
    auto addLiteral = [this](std::string_view text) {
        // Neighbouring literal text joins the piece before it, so a new literal piece starts only
        // at the beginning or after a field.
        if (pieces_.empty() || pieces_.back().field != Field::Literal) pieces_.push_back({});
        pieces_.back().literal += text;
    };
    for (std::size_t at = 0; at < format.size();) {
        const char c = format[at];
        if (c == '\'') {
            at = QuotedText(format, at, addLiteral);
        } else if (IsLeadByte(c) && at + 1 < format.size()) {
            // The second byte of a GBK character can equal a field letter such as 'd', so both
            // bytes are taken together and never looked up in FieldOf.
            addLiteral(format.substr(at, 2));
            at += 2;
        } else if (const Field field = FieldOf(c); field != Field::Literal) {
            std::size_t end = at;
            while (end < format.size() && format[end] == c) ++end;
            int letters = static_cast<int>(end - at);
            Field kind = field;
            // The letter d serves two fields: "d" and "dd" are the day of the month, three or more
            // the weekday.
            if (field == Field::Day && letters >= 3) kind = Field::Weekday;
            pieces_.push_back({kind, letters, {}});
            at = end;
        } else {
            addLiteral(format.substr(at, 1));
            ++at;
        }
    }
}

std::string DateTimeFormat::Text(const Piece& piece, const DateTimeValue& value) {
    const int letters = piece.letters;
    switch (piece.field) {
    case Field::Literal: return piece.literal;
    case Field::Year:
        // For 2024, "yyy" and longer give 2024, "yy" gives 24 and "y" gives 4.
        if (letters >= 3) return Number(value.year, 4);
        return letters == 2 ? Number(value.year % 100, 2) : Number(value.year % 10, 1);
    case Field::Month:
        // The table starts at 0 and months at 1, so the month must be 1 to 12.
        if (letters >= 4) return kLongMonths[value.month - 1];
        if (letters == 3) return Number(value.month, 1) + "月";
        return Number(value.month, std::min(letters, 2));
    case Field::Day: return Number(value.day, std::min(letters, 2));
    case Field::Weekday: return (letters >= 4 ? kLongWeekdays : kShortWeekdays)[value.DayOfWeek()];
    // Hours 0 and 12 both show as 12, and 13 shows as 1. Letters beyond two add no more zeros.
    case Field::Hour12: return Number(value.hour % 12 == 0 ? 12 : value.hour % 12, std::min(letters, 2));
    case Field::Hour24: return Number(value.hour, std::min(letters, 2));
    case Field::Minute: return Number(value.minute, std::min(letters, 2));
    case Field::Second: return Number(value.second, std::min(letters, 2));
    case Field::AmPm: return value.hour < 12 ? "上午" : "下午";
    }
    return {};
}

std::string DateTimeFormat::Text(const DateTimeValue& value) const {
    std::string text;
    for (const Piece& piece : pieces_) text += Text(piece, value);
    return text;
}

bool DateTimeFormat::Editable(const Piece& piece) {
    return piece.field != Field::Literal && piece.field != Field::Weekday;
}

}  // namespace plat::detail
