#include "chart/core/CDataReceiver.h"

int CDataReceiver::RelayCommData(const CommEvent* answer, CKxView* view, WPARAM, LPARAM) {
    OnCommData(answer, view);
    return -1;
}

int CDataReceiver::RelayCommDataEx(const CommEvent* answer, CKxView* view, WPARAM, LPARAM) {
    OnCommData(answer, view);
    return -1;
}
