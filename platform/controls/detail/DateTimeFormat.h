#pragma once
// A display format of the date and time picker, parsed into pieces:
// fields ("yyyy", "MM", "dddd", "HH"...) and the literal text between them
// (quoted 'text', or any character that is no field letter, GBK
// characters whole). Names are the Chinese ones whatever the locale:
// "dddd" gives "星期一", "ddd" "周一", "MMMM" "一月", "MMM" "1月", "tt"
// "上午".

#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/detail/DateTimeValue.h"

namespace plat::detail {

class DateTimeFormat {
public:
    enum class Field { Literal, Year, Month, Day, Weekday, Hour12, Hour24, Minute, Second, AmPm };
    struct Piece {
        Field field = Field::Literal;
        // How many times the field letter stands (yyyy: 4).
        int letters = 0;
        std::string literal;
    };

    explicit DateTimeFormat(std::string_view format);

    const std::vector<Piece>& Pieces() const { return pieces_; }
    // The text of one piece, and of the whole format, for a time.
    static std::string Text(const Piece& piece, const DateTimeValue& value);
    std::string Text(const DateTimeValue& value) const;
    // Whether the user edits the piece (weekdays follow the date).
    static bool Editable(const Piece& piece);

private:
    std::vector<Piece> pieces_;
};

}  // namespace plat::detail
