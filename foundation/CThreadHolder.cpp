/*
 * Runs one worker at a time and ends it by cooperation: StartThread clears the stop event and
 * creates the thread, the worker watches the event or its flag, and Stop signals both and waits.
 */
#include "foundation/CThreadHolder.h"

// The event is manual-reset, so it stays signalled for every check until StartThread resets it.
CThreadHolder::CThreadHolder() : m_stopEvent(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {}

CThreadHolder::~CThreadHolder() {
    Stop();
    if (m_stopEvent != HANDLE()) CloseHandle(m_stopEvent);
}

int CThreadHolder::Stop() {
    if (m_thread == HANDLE()) return 0;
    // The flag belongs to the ending worker; a later thread brings its own.
    if (m_continue != nullptr) *m_continue = 0;
    m_continue = nullptr;
    SetEvent(m_stopEvent);
    m_state = kStopped;
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = HANDLE();
    return 1;
}

bool CThreadHolder::StartThread(LPTHREAD_START_ROUTINE routine, LPVOID parameter) {
    // A worker that ended by itself still leaves its handle, so Stop must come before the next
    // start.
    if (m_thread != HANDLE()) return false;
    ResetEvent(m_stopEvent);
    m_thread = CreateThread(nullptr, 0, routine, parameter, 0, nullptr);
    m_state = m_thread != HANDLE() ? kRunning : kIdle;
    return m_thread != HANDLE();
}

bool CThreadHolder::StopSignalled(DWORD waitMs) const {
    return m_stopEvent != HANDLE() && WaitForSingleObject(m_stopEvent, waitMs) == WAIT_OBJECT_0;
}
