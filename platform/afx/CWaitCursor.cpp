/*
 * Passes construction, destruction and Restore on to CCmdTarget's static wait-cursor functions,
 * pairing each begin with an end.
 */
#include "platform/afx/CWaitCursor.h"

#include "platform/afx/CCmdTarget.h"

CWaitCursor::CWaitCursor() { CCmdTarget::BeginWaitCursor(); }

CWaitCursor::~CWaitCursor() { CCmdTarget::EndWaitCursor(); }

void CWaitCursor::Restore() { CCmdTarget::RestoreWaitCursor(); }
