#include <ostream>

#include "platform/base/CString.h"
#include "platform/base/GbkText.h"

// Shows GBK text in test failures as readable UTF-8 followed by its bytes.
void PrintTo(const CString& text, std::ostream* os) {
    *os << '"' << plat::GbkToUtf8(text.str()) << "\" [";
    static const char digits[] = "0123456789ABCDEF";
    for (unsigned char c : text.str()) *os << digits[c >> 4] << digits[c & 15];
    *os << ']';
}
