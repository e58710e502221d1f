/*
 * Formats report text and collects it in the writer's own buffer. FormatReportText walks the
 * format, lets ReadSpec parse each conversion, fetches the argument and has PutField or PutNumber
 * emit it through an Output. Append formats straight into the free end of buffer_ and advances
 * pending_; Flush hands the collected bytes to write and starts the buffer again. Nothing flushes
 * on destruction, so the owner must call Flush after the last Append.
 */
#include "foundation/ReportWriter.h"

#include <unistd.h>

#include <cstdint>

namespace reportwriter {

// A bounded output that drops what does not fit.
struct Output {
    char* out;
    std::size_t size;
    std::size_t length = 0;

    // Keeps one byte of out free for the terminator: with size 4, only indexes 0 to 2 are stored.
    // length also counts dropped characters, so it must be clamped before it serves as an index.
    void Put(char c) {
        if (length + 1 < size) out[length] = c;
        ++length;
    }
    void Pad(int count, char c) {
        for (int i = 0; i < count; ++i) Put(c);
    }
};

struct Spec {
    bool left = false;
    bool zero = false;
    int width = 0;
    int longs = 0;
};

void PutField(Output& output, const Spec& spec, const char* text, int length) {
    const int pad = spec.width > length ? spec.width - length : 0;
    // Zeros are used only on the left, since zeros after the digits would change the number shown.
    if (!spec.left) output.Pad(pad, spec.zero ? '0' : ' ');
    for (int i = 0; i < length; ++i) output.Put(text[i]);
    if (spec.left) output.Pad(pad, ' ');
}

// Fills text from its end backwards, so the digits need no reversing. The 24 bytes hold the 20
// decimal digits of the largest 64-bit value and a sign.
void PutNumber(Output& output, Spec spec, std::uint64_t magnitude, bool negative, unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char text[24];
    int length = 0;
    // The body runs at least once, so that zero prints as "0".
    do {
        text[sizeof text - 1 - length++] = digits[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    if (negative) {
        // The sign has to precede padding zeros: -42 with "%05d" puts "-" first and pads to the
        // remaining width 4, giving "-0042". With "%5d" the sign joins the digits and the spaces
        // come first.
        if (spec.zero && !spec.left && spec.width > 0) {
            output.Put('-');
            --spec.width;
        } else {
            text[sizeof text - 1 - length++] = '-';
        }
    }
    PutField(output, spec, text + sizeof text - length, length);
}

// Takes the list by reference, so that the caller's position moves on with the argument read.
std::int64_t SignedArgument(va_list& args, int longs) {
    return longs > 0 ? va_arg(args, long long) : va_arg(args, int);
}

std::uint64_t UnsignedArgument(va_list& args, int longs) {
    return longs > 0 ? va_arg(args, unsigned long long) : va_arg(args, unsigned int);
}

// Reads the flags, width and length of a conversion; format is left on
// its letter.
Spec ReadSpec(const char*& format) {
    Spec spec;
    // A "0" counts as a flag only before the width: "%08lx" gives zero, width 8 and one long,
    // while in "%10d" the "1" ends the flags and the "0" belongs to the width.
    for (;; ++format) {
        if (*format == '-') {
            spec.left = true;
        } else if (*format == '0') {
            spec.zero = true;
        } else {
            break;
        }
    }
    while (*format >= '0' && *format <= '9') spec.width = spec.width * 10 + (*format++ - '0');
    while (*format == 'l') {
        ++spec.longs;
        ++format;
    }
    return spec;
}

}  // namespace reportwriter

int FormatReportText(char* out, std::size_t size, const char* format, va_list args) {
    namespace rw = reportwriter;
    rw::Output output{out, size};
    va_list walk;
    // Where va_list is an array type, the parameter is really a pointer and cannot bind to the
    // va_list& of the argument readers; the copy can.
    va_copy(walk, args);
    while (*format != '\0') {
        if (*format != '%') {
            output.Put(*format++);
            continue;
        }
        ++format;
        const rw::Spec spec = rw::ReadSpec(format);
        switch (*format) {
            case 's': {
                const char* text = va_arg(walk, const char*);
                if (text == nullptr) text = "(null)";
                int length = 0;
                while (text[length] != '\0') ++length;
                rw::PutField(output, spec, text, length);
                break;
            }
            case 'c': {
                const char c = static_cast<char>(va_arg(walk, int));
                rw::PutField(output, spec, &c, 1);
                break;
            }
            case 'd':
            case 'i': {
                const std::int64_t value = rw::SignedArgument(walk, spec.longs);
                // Negates in unsigned arithmetic, because the lowest 64-bit value has no positive
                // counterpart and negating it signed would overflow.
                const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
                rw::PutNumber(output, spec, magnitude, value < 0, 10, false);
                break;
            }
            case 'u': rw::PutNumber(output, spec, rw::UnsignedArgument(walk, spec.longs), false, 10, false); break;
            case 'x': rw::PutNumber(output, spec, rw::UnsignedArgument(walk, spec.longs), false, 16, false); break;
            case 'X': rw::PutNumber(output, spec, rw::UnsignedArgument(walk, spec.longs), false, 16, true); break;
            case '%': output.Put('%'); break;
            // Leaves format on the unknown character, which the loop then prints as plain text:
            // "%q" gives "q" and takes no argument. A format that ends inside a conversion stops
            // at its zero instead of being read past it.
            default: continue;
        }
        ++format;
    }
    va_end(walk);
    if (size > 0) out[output.length < size ? output.length : size - 1] = '\0';
    // Unlike snprintf, gives the characters stored, not those wanted: 2000 characters into 1024
    // bytes give 1023. Append relies on this when it advances pending_.
    return static_cast<int>(output.length < size ? output.length : size - 1);
}

void ReportWriter::Append(const char* format, ...) {
    // Afterwards at most 7168 bytes are pending, so the 1024 bytes offered to the formatter end at
    // 8192 at the latest, within the buffer.
    if (pending_ > kFlushThreshold) Flush();
    va_list args;
    va_start(args, format);
    pending_ += static_cast<std::size_t>(FormatReportText(buffer_ + pending_, kAppendSize, format, args));
    va_end(args);
}

void ReportWriter::Flush() {
    std::size_t written = 0;
    while (written < pending_) {
        // write may take only a part, so the loop goes on from the first byte not yet written.
        const ssize_t n = write(fd_, buffer_ + written, pending_ - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // Text left over after a failed write is dropped too; keeping it would leave the next Append
    // without room.
    pending_ = 0;
}
