/*
 * Keeps one process-wide flag that a guard saves and clears, then restores, so nested guards must
 * end in reverse order.
 */
#include "widgets/PeriodPromptGuard.h"

namespace {

BOOL g_periodPromptAllowed = TRUE;

}  // namespace

PeriodPromptGuard::PeriodPromptGuard() : m_bWasAllowed(g_periodPromptAllowed) { g_periodPromptAllowed = FALSE; }

PeriodPromptGuard::~PeriodPromptGuard() { g_periodPromptAllowed = m_bWasAllowed; }

BOOL PeriodPromptGuard::IsPromptAllowed() { return g_periodPromptAllowed; }
