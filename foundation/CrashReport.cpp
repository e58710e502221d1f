/*
 * Writes the text report and the binary dump of a fault from inside the signal handler, using
 * values gathered while the process still worked. PrepareCrashReport fills g_setup through library
 * calls unfit for a handler; WriteCrashReport later reads it, writes the report, then the dump,
 * then starts the reporter. Facts about the address space come from /proc/self/maps through
 * ForEachMapping, and bytes at doubtful addresses through SafeRead, so a bad pointer gives a
 * failed read and not a second fault. Large work buffers are static to spare the signal stack, so
 * the writing functions must not run twice at once.
 */
#include "foundation/CrashReport.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "foundation/AppPath.h"
#include "foundation/ReportWriter.h"
#include "platform/core/ModuleVersion.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/PathApi.h"

extern char** environ;

namespace crashreport {

constexpr std::size_t kPathSize = 520;
constexpr std::size_t kHostPathSize = 4096;
// Counted in words of 4 bytes, not 8: users multiply by 4, so the text dump covers at most 12288
// bytes.
constexpr std::size_t kStackWords = 3072;
constexpr std::size_t kCodeBytes = 16;
constexpr std::size_t kDumpStackBytes = 64 * 1024;
constexpr int kProcessorType = 8664;
// The user part of the address space: 128 TiB.
constexpr std::uint64_t kUserAddressSpace = std::uint64_t{1} << 47;
constexpr DWORD kAccessViolation = 0xC0000005;
constexpr char kReportFile[] = "ERRORLOG.TXT";
constexpr char kDumpFile[] = "CRASH.DMP";
constexpr char kDumpMagic[] = "JLSDUMP1";

struct ExceptionName {
    DWORD code;
    const char* name;
};

// The names carry their article because WriteReport puts them directly after "caused ".
constexpr ExceptionName kExceptionNames[] = {
    {0x40010005, "a Control-C"},
    {0x40010008, "a Control-Break"},
    {0x80000002, "a Datatype Misalignment"},
    {0x80000003, "a Breakpoint"},
    {0xC0000005, "an Access Violation"},
    {0xC0000006, "an In Page Error"},
    {0xC0000017, "a No Memory"},
    {0xC000001D, "an Illegal Instruction"},
    {0xC0000025, "a Noncontinuable Exception"},
    {0xC0000026, "an Invalid Disposition"},
    {0xC000008C, "a Array Bounds Exceeded"},
    {0xC000008D, "a Float Denormal Operand"},
    {0xC000008E, "a Float Divide by Zero"},
    {0xC000008F, "a Float Inexact Result"},
    {0xC0000090, "a Float Invalid Operation"},
    {0xC0000091, "a Float Overflow"},
    {0xC0000092, "a Float Stack Check"},
    {0xC0000093, "a Float Underflow"},
    {0xC0000094, "an Integer Divide by Zero"},
    {0xC0000095, "an Integer Overflow"},
    {0xC0000096, "a Privileged Instruction"},
    {0xC00000FD, "a Stack Overflow"},
    {0xC0000142, "a DLL Initialization Failed"},
    {0xE06D7363, "a Microsoft C++ Exception"},
};

// What PrepareCrashReport takes in advance; zero until then.
struct Setup {
    char programPath[kPathSize];
    char userName[kPathSize];
    // The executable as the kernel names it, so that it can be compared with the paths in the
    // memory map; programPath is the one shown to the reader.
    char hostExecutable[kHostPathSize];
    char reporterPath[kHostPathSize];
    int processors;
    // Seconds to add to UTC to get local time.
    long utcOffset;
    unsigned version[4];
};

// Zero before PrepareCrashReport has run, so a fault that early still gets a report: the texts are
// empty, times are in UTC, and the empty reporterPath makes StartReporter answer false.
Setup g_setup;

// One line of the memory map: the range, its protection, the file offset
// and the file (empty for anonymous memory).
struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    bool readable = false;
    std::uint64_t offset = 0;
    // Points into the line buffer of ForEachMapping and holds only during the visit; FindMapping
    // redirects it to the caller's copy.
    const char* path = "";
};

// Cuts a text that does not fit and terminates it in every case, so size must be at least 1.
void CopyText(char* out, std::size_t size, const char* text) {
    std::size_t n = 0;
    while (text[n] != '\0' && n + 1 < size) {
        out[n] = text[n];
        ++n;
    }
    out[n] = '\0';
}

// Reads memory through the kernel: false, and nothing touched, when any of
// it is not readable.
bool SafeRead(std::uintptr_t address, void* out, std::size_t size) {
    iovec local{out, size};
    iovec remote{reinterpret_cast<void*>(address), size};
    // A range that is readable only in part gives a short count or -1. Both differ from size, so
    // the caller gets true only for the complete range.
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

int FormatLine(char* out, std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int length = FormatReportText(out, size, format, args);
    va_end(args);
    return length;
}

// write may accept fewer bytes than asked, so the loop goes on from where it stopped. An error
// ends it silently: the file is then shorter, but the rest of the crash handling still runs.
void WriteAll(int fd, const void* bytes, std::size_t size) {
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = write(fd, at, size);
        if (n <= 0) return;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
}

void DebugOutput(const char* text) { WriteAll(STDERR_FILENO, text, std::strlen(text)); }

// Moves the caller's pointer to the first character that is not a lower-case hex digit, the form
// the kernel prints. "7f10-" gives 0x7f10 and leaves the pointer on the '-'; without digits the
// value is 0 and the pointer stays.
std::uint64_t ParseHex(const char*& text) {
    std::uint64_t value = 0;
    for (;; ++text) {
        const char c = *text;
        if (c >= '0' && c <= '9') {
            value = value * 16 + static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value = value * 16 + static_cast<unsigned>(c - 'a' + 10);
        } else {
            return value;
        }
    }
}

// "start-end perms offset device inode   path".
Mapping ParseMapping(char* line) {
    Mapping mapping;
    const char* at = line;
    mapping.start = ParseHex(at);
    ++at;
    mapping.end = ParseHex(at);
    ++at;
    mapping.readable = *at == 'r';
    // Passes the four permission letters and the blank after them, as in "r-xp ", to reach the
    // first digit of the offset.
    at += 5;
    mapping.offset = ParseHex(at);
    // Skips the device and the inode, as in "08:02 173521". After the padding the rest of the line
    // is the path, blanks inside it included, or the empty string for anonymous memory.
    for (int field = 0; field < 2 && *at != '\0'; ++field) {
        while (*at == ' ') ++at;
        while (*at != ' ' && *at != '\0') ++at;
    }
    while (*at == ' ') ++at;
    mapping.path = at;
    return mapping;
}

// Calls visit with every mapping of the memory map until it answers false.
template <class Visit>
void ForEachMapping(Visit visit) {
    // Shared by all calls: visit must not start another ForEachMapping, which would overwrite the
    // line it is looking at.
    static char chunk[4096];
    static char line[kHostPathSize + 256];
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::size_t length = 0;
    bool going = true;
    ssize_t n;
    // A read can end in the middle of a line, so line and length carry the unfinished part over to
    // the next chunk.
    while (going && (n = read(fd, chunk, sizeof chunk)) > 0) {
        for (ssize_t i = 0; i < n && going; ++i) {
            if (chunk[i] != '\n') {
                // An overlong line loses its tail, but its characters are still consumed up to the
                // newline, so the next line starts correctly.
                if (length + 1 < sizeof line) line[length++] = chunk[i];
                continue;
            }
            line[length] = '\0';
            length = 0;
            going = visit(ParseMapping(line));
        }
    }
    close(fd);
}

// The mapping that holds the address, its path copied into path.
bool FindMapping(std::uintptr_t address, Mapping& found, char* path, std::size_t size) {
    bool hit = false;
    ForEachMapping([&](const Mapping& mapping) {
        // The end is exclusive: an address equal to it belongs to the next mapping, if one follows
        // directly.
        if (address < mapping.start || address >= mapping.end) return true;
        found = mapping;
        CopyText(path, size, mapping.path);
        found.path = path;
        hit = true;
        return false;
    });
    // After a miss neither found nor path has been written, so callers must test the result before
    // using them.
    return hit;
}

// A kilobyte value ("Key:   123 kB") of a /proc file; 0 when missing.
std::uint64_t ReadKilobytes(const char* file, const char* key) {
    static char text[8192];
    const int fd = open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    // There is a single read, so a key beyond the first 8191 bytes counts as missing.
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return 0;
    text[n] = '\0';
    const char* at = std::strstr(text, key);
    if (at == nullptr) return 0;
    at += std::strlen(key);
    while (*at == ' ' || *at == '\t') ++at;
    std::uint64_t value = 0;
    while (*at >= '0' && *at <= '9') value = value * 10 + static_cast<unsigned>(*at++ - '0');
    return value;
}

// Rounds up to whole megabytes: 1 kB gives 1, 2048 kB gives exactly 2, 2049 kB gives 3.
int MegaBytes(std::uint64_t kilobytes) { return static_cast<int>((kilobytes * 1024 + 0xFFFFF) >> 20); }

// Null when there is no fault or no context. RegisterOf turns that null into zeros, so the writers
// need no branch of their own for it.
const greg_t* Registers(const CrashException* exception) {
    if (exception == nullptr || exception->context == nullptr) return nullptr;
    return static_cast<const ucontext_t*>(exception->context)->uc_mcontext.gregs;
}

std::uintptr_t RegisterOf(const greg_t* registers, int index) {
    return registers != nullptr ? static_cast<std::uintptr_t>(registers[index]) : 0;
}

void WriteSystemInfo(ReportWriter& writer) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char time[64];
    FormatFileTime(time, sizeof time, now.tv_sec);
    writer.Append("Error occurred at %s.\r\n", time);
    writer.Append("%s, run by %s.\r\n", g_setup.programPath, g_setup.userName);
    utsname system{};
    if (uname(&system) == 0) writer.Append("Operating system:  %s (%s).\r\n", system.sysname, system.release);
    writer.Append("%d processor(s), type %d.\r\n", g_setup.processors, kProcessorType);
    const std::uint64_t total = ReadKilobytes("/proc/meminfo", "MemTotal:");
    const std::uint64_t available = ReadKilobytes("/proc/meminfo", "MemAvailable:");
    const std::uint64_t swapTotal = ReadKilobytes("/proc/meminfo", "SwapTotal:");
    const std::uint64_t swapFree = ReadKilobytes("/proc/meminfo", "SwapFree:");
    const std::uint64_t used = ReadKilobytes("/proc/self/status", "VmSize:");
    // The test for 0 avoids a division by zero when /proc/meminfo could not be read. With 16000000
    // kB in total and 4000000 available the line says 75%.
    writer.Append("%d%% memory in use.\r\n", total > 0 ? static_cast<int>((total - available) * 100 / total) : 0);
    writer.Append("%d MBytes physical memory.\r\n", MegaBytes(total));
    writer.Append("%d MBytes physical memory free.\r\n", MegaBytes(available));
    writer.Append("%d MBytes paging file.\r\n", MegaBytes(swapTotal));
    writer.Append("%d MBytes paging file free.\r\n", MegaBytes(swapFree));
    // Divided by 1024 because MegaBytes expects kilobytes: 2^47 bytes are 2^37 kB and come out as
    // 134217728 MBytes, which still fits an int.
    writer.Append("%d MBytes user address space.\r\n", MegaBytes(kUserAddressSpace / 1024));
    writer.Append("%d MBytes user address space free.\r\n", MegaBytes(kUserAddressSpace / 1024 - used));
}

void WriteRegisters(ReportWriter& writer, const greg_t* r) {
    const auto reg = [r](int index) { return static_cast<unsigned long>(RegisterOf(r, index)); };
    // One slot packs four 16-bit selectors, CS in the lowest bits and SS in the highest:
    // 0x002b000000000033 prints SegCs 0x00000033 and SegSs 0x0000002b.
    const auto segments = static_cast<std::uint64_t>(RegisterOf(r, REG_CSGSFS));
    writer.Append("\r\nContext:\r\n");
    writer.Append("RDI:    0x%016lx  RSI: 0x%016lx  RAX:   0x%016lx\r\n", reg(REG_RDI), reg(REG_RSI), reg(REG_RAX));
    writer.Append("RBX:    0x%016lx  RCX: 0x%016lx  RDX:   0x%016lx\r\n", reg(REG_RBX), reg(REG_RCX), reg(REG_RDX));
    writer.Append("RIP:    0x%016lx  RBP: 0x%016lx  SegCs: 0x%08x\r\n", reg(REG_RIP), reg(REG_RBP),
                  static_cast<unsigned>(segments & 0xFFFF));
    writer.Append("EFlags: 0x%08x  RSP: 0x%016lx  SegSs: 0x%08x\r\n", static_cast<unsigned>(reg(REG_EFL)),
                  reg(REG_RSP), static_cast<unsigned>((segments >> 48) & 0xFFFF));
    writer.Append("R8:     0x%016lx  R9:  0x%016lx  R10:   0x%016lx\r\n", reg(REG_R8), reg(REG_R9), reg(REG_R10));
    writer.Append("R11:    0x%016lx  R12: 0x%016lx  R13:   0x%016lx\r\n", reg(REG_R11), reg(REG_R12), reg(REG_R13));
    writer.Append("R14:    0x%016lx  R15: 0x%016lx\r\n", reg(REG_R14), reg(REG_R15));
}

void WriteCodeBytes(ReportWriter& writer, std::uintptr_t address) {
    writer.Append("\r\nBytes at CS:EIP:\r\n");
    // Reads byte by byte so that the end of a mapping costs only the bytes behind it: 6 bytes
    // before unreadable memory, 6 values and 10 error texts appear. Failures here do not end the
    // report.
    for (std::size_t i = 0; i < kCodeBytes; ++i) {
        unsigned char byte = 0;
        if (SafeRead(address + i, &byte, 1)) {
            writer.Append("%02x ", byte);
        } else {
            writer.Append("write log error ");
        }
    }
}

// One module of the memory map: its first mapping of offset 0 up to the
// last one of the same file.
struct Module {
    // A copy, because the path of a Mapping is gone when the next line is read.
    char path[kHostPathSize];
    std::uintptr_t base;
    std::uintptr_t end;
};

// Writes the module when it is an ELF image; whether it did.
bool WriteModuleInfo(ReportWriter& writer, const Module& module, int number) {
    char magic[4] = {};
    // Mapped data files also begin at offset 0; the ELF signature keeps them out of the list.
    // Nothing has been written yet at this point, so a refusal leaves no half entry.
    if (!SafeRead(module.base, magic, sizeof magic) || std::memcmp(magic, "\x7F" "ELF", 4) != 0) return false;
    struct stat file {};
    char time[64] = "";
    // The file may be gone or replaced since it was mapped. If stat fails, the entry still
    // appears, with size 0 and no time.
    if (stat(module.path, &file) == 0) {
        FormatFileTime(time, sizeof time, file.st_mtime);
    } else {
        file.st_size = 0;
    }
    // Only the program's own version was gathered in advance; the other modules show 0.0.0.0.
    const bool program = std::strcmp(module.path, g_setup.hostExecutable) == 0;
    const unsigned* version = g_setup.version;
    const unsigned none[4] = {};
    if (!program) version = none;
    writer.Append("Module %d\r\n", number);
    writer.Append("%s\r\n", module.path);
    writer.Append("Image Base: 0x%016lx  Image Size: 0x%08lx\r\n", static_cast<unsigned long>(module.base),
                  static_cast<unsigned long>(module.end - module.base));
    writer.Append("File Size:  %-10ld  File Time:  %s\r\n", static_cast<long>(file.st_size), time);
    writer.Append("Version Information:\r\n");
    writer.Append("   Company:    %s\r\n", "");
    writer.Append("   Product:    %s\r\n", "");
    writer.Append("   FileDesc:   %s\r\n", "");
    writer.Append("   FileVer:    %d.%d.%d.%d\r\n", version[0], version[1], version[2], version[3]);
    writer.Append("   ProdVer:    %d.%d.%d.%d\r\n", version[0], version[1], version[2], version[3]);
    writer.Append("\r\n");
    return true;
}

void WriteModuleList(ReportWriter& writer) {
    static Module module;
    module.path[0] = '\0';
    int number = 1;
    // Closes the module being collected; an empty path means that none is open. The number
    // advances only for modules really written, so skipped files leave no gap in the numbering.
    const auto emit = [&] {
        if (module.path[0] != '\0' && WriteModuleInfo(writer, module, number)) ++number;
        module.path[0] = '\0';
    };
    ForEachMapping([&](const Mapping& mapping) {
        // Neighbouring mappings of one file are joined: 0x1000-0x2000 followed by 0x2000-0x5000 of
        // the same path gives base 0x1000 and end 0x5000. A mapping with another path, anonymous
        // memory included, closes the module.
        if (module.path[0] != '\0' && std::strcmp(mapping.path, module.path) == 0) {
            module.end = mapping.end;
            return true;
        }
        emit();
        // The leading slash rules out anonymous memory and names such as "[heap]" or "[stack]";
        // offset 0 is where a file's ELF header lies.
        if (mapping.path[0] == '/' && mapping.offset == 0) {
            CopyText(module.path, sizeof module.path, mapping.path);
            module.base = mapping.start;
            module.end = mapping.end;
        }
        return true;
    });
    // No further mapping comes to close the last module, so it is written here.
    emit();
}

// The stack's top: the end of the mapping that holds the stack pointer;
// for a pointer off its stack as far as the dump reaches, which it then
// cannot read.
std::uintptr_t StackBase(std::uintptr_t stackPointer) {
    static char path[kHostPathSize];
    Mapping mapping;
    if (FindMapping(stackPointer, mapping, path, sizeof path) && mapping.readable) return mapping.end;
    return stackPointer + kStackWords * 4;
}

// O_TRUNC drops what an earlier crash left under the same name, so a file never mixes two faults.
// O_SYNC makes each write wait until the data has been passed to storage.
int CreateCrashFile(const char* name) {
    return open(name, O_WRONLY | O_CREAT | O_TRUNC | O_SYNC | O_CLOEXEC, 0644);
}

void WriteReport(int fd, const CrashException* exception, const char* place) {
    // The writer's buffer is too large for the signal stack.
    alignas(ReportWriter) static unsigned char storage[sizeof(ReportWriter)];
    // Built in static storage because the fault may have left the heap unusable. The destructor is
    // never run, so the Flush at the end has to send out what is still buffered.
    ReportWriter* writer = new (storage) ReportWriter(fd);
    const greg_t* registers = Registers(exception);
    const DWORD code = exception != nullptr ? exception->code : 0;
    const std::uintptr_t address = exception != nullptr ? exception->address : 0;
    static char modulePath[kHostPathSize];
    Mapping mapping;
    // FindMapping must come first, as it fills modulePath. An address outside the map and one in
    // anonymous memory, whose path is empty, both give "Unknown".
    const char* module = FindMapping(address, mapping, modulePath, sizeof modulePath) && modulePath[0] != '\0'
                             ? FindFileNamePart(modulePath)
                             : "Unknown";
    writer->Append("%s caused %s (0x%08x) \r\nin module %s at %04x:%016lx.\r\n\r\n", g_setup.programPath,
                   GetExceptionName(code), code, module,
                   static_cast<unsigned>(RegisterOf(registers, REG_CSGSFS) & 0xFFFF),
                   static_cast<unsigned long>(address));
    writer->Append("Exception handler called in %s.\r\n", place);
    WriteSystemInfo(*writer);
    // Without an exception the code is 0, so this comparison also keeps the null pointer from
    // being followed.
    if (code == kAccessViolation && exception->parameterCount >= 2) {
        char line[128];
        FormatLine(line, sizeof line, "%s location %08lx caused an access violation.\r\n",
                   exception->parameters[0] != 0 ? "Write to" : "Read from",
                   static_cast<unsigned long>(exception->parameters[1]));
        writer->Append("%s", line);
    }
    WriteRegisters(*writer, registers);
    WriteCodeBytes(*writer, address);
    const std::uintptr_t stackPointer = RegisterOf(registers, REG_RSP);
    // A stack that cannot be read ends the report there.
    if (WriteStackDump(*writer, stackPointer, StackBase(stackPointer))) {
        WriteModuleList(*writer);
        writer->Append("\r\n===== [end of %s] =====\r\n", kReportFile);
    }
    // Reached by the complete report and by the one that ended at the stack, so both arrive in the
    // file.
    writer->Flush();
}

// Writes signature, code, context size, context, stack pointer, stack size, stack bytes and the
// memory map as text, without padding between them. The two sizes are the only guide to what
// follows, so a reader must change together with this order.
void WriteDump(int fd, const CrashException* exception) {
    DebugOutput("writing minidump\r\n");
    WriteAll(fd, kDumpMagic, sizeof kDumpMagic - 1);
    const DWORD code = exception != nullptr ? exception->code : 0;
    WriteAll(fd, &code, sizeof code);
    // A size of 0 tells the reader that no context follows.
    const std::uint32_t contextSize = exception != nullptr && exception->context != nullptr ? sizeof(ucontext_t) : 0;
    WriteAll(fd, &contextSize, sizeof contextSize);
    if (contextSize > 0) WriteAll(fd, exception->context, contextSize);
    static unsigned char stack[kDumpStackBytes];
    const std::uintptr_t stackPointer = RegisterOf(Registers(exception), REG_RSP);
    const std::uintptr_t base = StackBase(stackPointer);
    // Starts at the stack pointer and takes what is left up to the stack's base, at most 64 KiB:
    // with 20480 bytes left all are taken, with 200000 only the first 65536.
    std::uint32_t stackSize = static_cast<std::uint32_t>(base - stackPointer < kDumpStackBytes ? base - stackPointer
                                                                                               : kDumpStackBytes);
    // The read succeeds for the whole range or not at all. On failure the size becomes 0 but is
    // still written, so the layout stays the same.
    if (!SafeRead(stackPointer, stack, stackSize)) stackSize = 0;
    WriteAll(fd, &stackPointer, sizeof stackPointer);
    WriteAll(fd, &stackSize, sizeof stackSize);
    WriteAll(fd, stack, stackSize);
    // The map has no size before it and runs to the end of the file, so it must stay last.
    ForEachMapping([fd](const Mapping& mapping) {
        char line[kHostPathSize + 64];
        const int length = FormatLine(line, sizeof line, "%016lx-%016lx %s\n", static_cast<unsigned long>(mapping.start),
                                      static_cast<unsigned long>(mapping.end), mapping.path);
        WriteAll(fd, line, static_cast<std::size_t>(length));
        return true;
    });
}

struct ReporterStart {
    char* const* arguments;
};

int RunReporter(void* start) {
    execve(g_setup.reporterPath, static_cast<ReporterStart*>(start)->arguments, environ);
    // Reached only when execve fails. _exit skips exit handlers and stdio flushing, which in this
    // child would act on the memory it shares with the parent.
    _exit(127);
}

// Starts the reporter in the current directory with the program's file
// name; whether it started. The child shares our memory until it runs
// the reporter, on a stack of its own (no fork of a broken process).
bool StartReporter() {
    // Tested beforehand because clone reports only that the child exists, not whether its execve
    // worked.
    if (g_setup.reporterPath[0] == '\0' || access(g_setup.reporterPath, X_OK) != 0) return false;
    char* const arguments[] = {g_setup.reporterPath, const_cast<char*>(FindFileNamePart(g_setup.programPath)),
                               nullptr};
    // These locals are used by the child. CLONE_VFORK holds the parent here until the child has
    // started the reporter or exited, so they outlive that use.
    ReporterStart start{arguments};
    alignas(16) static char childStack[64 * 1024];
    // The stack grows downwards on x86-64, so clone is given the end of the buffer. SIGCHLD makes
    // the child end like one made by fork.
    return clone(RunReporter, childStack + sizeof childStack, CLONE_VM | CLONE_VFORK | SIGCHLD, &start) > 0;
}

}  // namespace crashreport

void PrepareCrashReport() {
    namespace cr = crashreport;
    cr::Setup& setup = cr::g_setup;
    char path[cr::kPathSize] = {};
    cr::CopyText(setup.programPath, sizeof setup.programPath,
                 GetModuleFileName(HMODULE(), path, sizeof path) > 0 ? path : "Unknown");
    const passwd* user = getpwuid(getuid());
    // The password entry is preferred, then the environment, then "Unknown".
    const char* name = user != nullptr ? user->pw_name : std::getenv("USER");
    cr::CopyText(setup.userName, sizeof setup.userName, name != nullptr ? name : "Unknown");
    // readlink adds no terminator, so one byte is kept free and the returned length places it; a
    // failure leaves an empty path, which matches no module.
    const ssize_t length = readlink("/proc/self/exe", setup.hostExecutable, sizeof setup.hostExecutable - 1);
    setup.hostExecutable[length > 0 ? length : 0] = '\0';
    const std::string reporter = plat::HostPath((GetAppFolder() + "Reporter.exe").str()).string();
    cr::CopyText(setup.reporterPath, sizeof setup.reporterPath, reporter.c_str());
    setup.processors = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    const std::time_t now = std::time(nullptr);
    // localtime_r may take locks and read zone files, so the offset is determined here and
    // FormatFileTime merely adds it.
    std::tm local{};
    localtime_r(&now, &local);
    setup.utcOffset = local.tm_gmtoff;
    unsigned* version = setup.version;
    // A version with fewer than four numbers leaves the others unchanged, which means 0 on the
    // first call.
    std::sscanf(plat::ModuleVersion::ProgramVersion().GetString(), "%u.%u.%u.%u", &version[0], &version[1], &version[2],
                &version[3]);
}

LONG WriteCrashReport(const CrashException* exception, const char* place, BOOL startReporter, LONG result) {
    namespace cr = crashreport;
    const int report = cr::CreateCrashFile(cr::kReportFile);
    // Without a report neither the dump nor the reporter is attempted.
    if (report < 0) {
        cr::DebugOutput("Error creating exception report\r\n");
        return 0;
    }
    cr::WriteReport(report, exception, place);
    close(report);
    const int dump = cr::CreateCrashFile(cr::kDumpFile);
    // A dump that cannot be created changes neither the result nor the reporter's start.
    if (dump >= 0) {
        cr::WriteDump(dump, exception);
        close(dump);
    }
    // Both files are closed by now, so the reporter finds them finished.
    if (!startReporter) return result;
    return cr::StartReporter() ? result : 0;
}

// Returns string literals, so the result needs no buffer and stays valid.
const char* GetExceptionName(DWORD code) {
    for (const crashreport::ExceptionName& entry : crashreport::kExceptionNames) {
        if (entry.code == code) return entry.name;
    }
    return "an Unknown exception type";
}

const char* FindFileNamePart(const char* path) {
    const char* part = path;
    for (const char* at = path; *at != '\0'; ++at) {
        // Both separators count, whichever style the path uses. A path that ends in one gives the
        // empty string.
        if (*at == '\\' || *at == '/') part = at + 1;
    }
    return part;
}

void FormatFileTime(char* out, std::size_t size, std::int64_t seconds) {
    // Days to a civil date (the proleptic Gregorian calendar).
    const std::int64_t local = seconds + crashreport::g_setup.utcOffset;
    // Rounds down for times before 1970 too: -1 gives day -1 and, below, 86399 seconds into it,
    // where plain division would give day 0 and a negative time.
    const std::int64_t days = (local >= 0 ? local : local - 86399) / 86400;
    const std::int64_t inDay = local - days * 86400;
    // Counts from 1 March of year 0, so a leap day falls at the end of its counted year. For 1
    // January 1970 days is 0 and shifted 719468; era is 4, dayOfEra 135080, yearOfEra 369,
    // dayOfYear 306 and monthIndex 10. That gives day 1, month 1 and, with the 1 added for January
    // and February, year 369 + 1600 + 1 = 1970.
    const std::int64_t shifted = days + 719468;
    const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const std::int64_t dayOfEra = shifted - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    // Dividing by 2 and multiplying again drops an odd second: 59 is shown as 58.
    crashreport::FormatLine(out, size, "%d/%d/%d %02d:%02d:%02d", month, day, year, static_cast<int>(inDay / 3600),
                            static_cast<int>(inDay % 3600 / 60), static_cast<int>(inDay % 60 / 2 * 2));
}

bool WriteStackDump(ReportWriter& writer, std::uintptr_t start, std::uintptr_t end) {
    namespace cr = crashreport;
    writer.Append("\r\n\r\nStack:\r\n");
    // Keeps to the stretch nearest the stack pointer, the most recent part of the stack.
    if (end > start + cr::kStackWords * 4) end = start + cr::kStackWords * 4;
    for (std::uintptr_t at = start; at + 4 <= end;) {
        // The last line may hold fewer than four words. With 10 bytes left it takes 2 words; the
        // remaining 2 bytes are less than a word and end the loop.
        const std::size_t words = end - at >= 16 ? 4 : (end - at) / 4;
        unsigned char bytes[16];
        // One unreadable line ends the dump; WriteReport then leaves out the module list and the
        // closing line.
        if (!cr::SafeRead(at, bytes, words * 4)) {
            writer.Append("dump error ");
            return false;
        }
        writer.Append("0x%016lx: ", static_cast<unsigned long>(at));
        for (std::size_t word = 0; word < words; ++word) {
            std::uint32_t value;
            // The words appear as numbers in the machine's byte order: the bytes 01 02 03 04 print
            // as 04030201, while the characters beside them keep memory order.
            std::memcpy(&value, bytes + word * 4, sizeof value);
            writer.Append("%08x ", value);
        }
        // Nine blanks stand for the eight digits and the blank of a missing word, which keeps the
        // character column aligned.
        for (std::size_t missing = words; missing < 4; ++missing) writer.Append("         ");
        for (std::size_t i = 0; i < words * 4; ++i) writer.Append("%c", bytes[i] < 32 || bytes[i] >= 127 ? '.' : bytes[i]);
        writer.Append("\r\n");
        at += words * 4;
    }
    writer.Append("\r\n");
    return true;
}
