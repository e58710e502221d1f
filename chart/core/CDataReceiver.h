#pragma once
// The part of a chart object through which its view hands it the server's
// answers. The receiver alone knows no view; a chart object answers with
// its own.

#include "platform/base/WinTypes.h"

class CKxView;
struct CommEvent;

class CDataReceiver {
public:
    CDataReceiver() = default;
    CDataReceiver(const CDataReceiver&) = delete;
    CDataReceiver& operator=(const CDataReceiver&) = delete;
    virtual ~CDataReceiver() = default;

    virtual CKxView* GetView() const { return nullptr; }
    // Both hand the answer on to OnCommData and answer -1.
    virtual int RelayCommData(const CommEvent* answer, CKxView* view, WPARAM wParam, LPARAM lParam);
    virtual int RelayCommDataEx(const CommEvent* answer, CKxView* view, WPARAM wParam, LPARAM lParam);
    // The answer handlers; nothing here.
    virtual void OnCommData(const CommEvent* answer, CKxView* view) {
        (void)answer, (void)view;
    }
    virtual void OnCommDataEx(const CommEvent* answer, CKxView* view) {
        (void)answer, (void)view;
    }
};
