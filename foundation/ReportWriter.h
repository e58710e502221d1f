#pragma once
// The text of a crash report, written from a signal handler of a process
// that is already broken: no heap, no locks, no library formatting. Text
// collects in one fixed buffer of 8192 bytes and reaches the file in
// writes of more than 7168 bytes (all but the last); each append formats
// at most 1024 bytes with a printf-like format of its own (%s %c %d %i %u
// %x %X %%, the flags "-" and "0", a width, and "l" or "ll" for 64-bit
// numbers).

#include <cstdarg>
#include <cstddef>

// printf-like formatting into out (size bytes with the zero); the length
// written. Safe in a signal handler.
int FormatReportText(char* out, std::size_t size, const char* format, va_list args);

class ReportWriter {
public:
    static constexpr std::size_t kBufferSize = 8192;
    static constexpr std::size_t kFlushThreshold = 7168;
    static constexpr std::size_t kAppendSize = 1024;

    // Writes to the open file descriptor; the writer does not close it.
    explicit ReportWriter(int fd) : fd_(fd) {}
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    // Formats and appends, first writing the pending text when more than
    // 7168 bytes wait.
    void Append(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes the pending text.
    void Flush();

private:
    int fd_;
    char buffer_[kBufferSize] = {};
    std::size_t pending_ = 0;
};
