/*
 * Turns fatal signals into crash reports. InstallCrashGuard prepares the report, sets up a
 * separate signal stack and hooks the signals. When one arrives, OnFault lets a single thread
 * through, translates the signal into an exception record, has the report written and then raises
 * the signal again with its default action. The place text and the reporting flag are shared by
 * the whole process.
 */
#include "foundation/CrashGuard.h"

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <ctime>

#include "foundation/CrashReport.h"

namespace crashguard {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
constexpr std::size_t kAlternateStackSize = 256 * 1024;
// A fault this close to the stack pointer ran off the stack.
constexpr std::uintptr_t kStackOverflowReach = 64 * 1024;
// What abort() stands for; no name of the report's table.
constexpr DWORD kFatalAppExit = 0x40000015;

// After a stack overflow the normal stack has no room for the handler, so it runs on this one. It
// serves only the thread that installs the guard, as sigaltstack works per thread.
alignas(16) char g_alternateStack[kAlternateStackSize];
const char* g_place = "";
std::atomic<bool> g_reporting{false};

DWORD FloatingPointCode(int code) {
    switch (code) {
        case FPE_INTDIV: return 0xC0000094;
        case FPE_INTOVF: return 0xC0000095;
        case FPE_FLTDIV: return 0xC000008E;
        case FPE_FLTOVF: return 0xC0000091;
        case FPE_FLTUND: return 0xC0000093;
        case FPE_FLTRES: return 0xC000008F;
        case FPE_FLTSUB: return 0xC000008C;
        // Invalid operations and codes not listed above share this value.
        default: return 0xC0000090;
    }
}

// The exception a signal stands for.
CrashException Translate(int signal, const siginfo_t* info, const ucontext_t* context) {
    CrashException exception;
    exception.context = context;
    const greg_t* registers = context->uc_mcontext.gregs;
    exception.address = static_cast<std::uintptr_t>(registers[REG_RIP]);
    const auto faultAddress = reinterpret_cast<std::uintptr_t>(info->si_addr);
    switch (signal) {
        case SIGSEGV: {
            const auto stackPointer = static_cast<std::uintptr_t>(registers[REG_RSP]);
            // The distance is taken in both directions. With the stack pointer at 0x7000, a fault
            // at 0x6FF0 is 0x10 away and counts as an overflow, while a null access usually lies
            // far off and becomes an access violation.
            const std::uintptr_t distance =
                faultAddress > stackPointer ? faultAddress - stackPointer : stackPointer - faultAddress;
            if (distance < kStackOverflowReach) {
                exception.code = 0xC00000FD;
                break;
            }
            exception.code = 0xC0000005;
            exception.parameterCount = 2;
            // Bit 1 of the page fault's error code: a write.
            exception.parameters[0] = (registers[REG_ERR] & 2) != 0 ? 1 : 0;
            exception.parameters[1] = faultAddress;
            break;
        }
        case SIGBUS: exception.code = info->si_code == BUS_ADRALN ? 0x80000002 : 0xC0000006; break;
        case SIGFPE: exception.code = FloatingPointCode(info->si_code); break;
        case SIGILL:
            exception.code = info->si_code == ILL_PRVOPC || info->si_code == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
            break;
        case SIGTRAP: exception.code = 0x80000003; break;
        default: exception.code = kFatalAppExit; break;
    }
    return exception;
}

void OnFault(int signal, siginfo_t* info, void* context) {
    // The exchange sets the flag and reads its old value in one step, so two threads faulting
    // together cannot both go on.
    if (g_reporting.exchange(true)) {
        // Another thread writes the report and ends the process.
        for (;;) pause();
    }
    const CrashException exception = Translate(signal, info, static_cast<const ucontext_t*>(context));
    WriteCrashReport(&exception, g_place, TRUE, 1);
    // The default action ends the process when the handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // The signal is blocked while its handler runs, so the raised one stays pending until the
    // return.
    raise(signal);
}

}  // namespace crashguard

void InstallCrashGuard(const char* place) {
    namespace cg = crashguard;
    // This comes before the handlers are hooked, so that a fault right after finds the report
    // prepared.
    PrepareCrashReport();
    // Only the pointer is kept, so the text must last as long as the process, as a literal does.
    cg::g_place = place;
    stack_t stack{};
    stack.ss_sp = cg::g_alternateStack;
    stack.ss_size = sizeof cg::g_alternateStack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = cg::OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : cg::kFaultSignals) sigaction(signal, &action, nullptr);
}
