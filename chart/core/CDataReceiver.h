#pragma once
// The part of a chart object through which its view hands it the server's
// answers. The receiver alone knows no view; a chart object answers with
// its own.
//
// An answer is received one way: the view hands the report to ReceiveAnswer
// (ReceiveInfoAnswer for the information channel's), which checks it and
// calls OnAnswer (OnInfoAnswer) with the packet; a receiver overrides only
// those and switches on the packet's type.

#include "platform/base/WinTypes.h"

class CKxView;
class PacketReader;
struct CommEvent;

class CDataReceiver {
public:
    CDataReceiver() = default;
    CDataReceiver(const CDataReceiver&) = delete;
    CDataReceiver& operator=(const CDataReceiver&) = delete;
    virtual ~CDataReceiver() = default;

    virtual CKxView* GetView() const { return nullptr; }
    // The view's hand-off: OnAnswer gets the packet when the report carries
    // a complete answer with its whole header that belongs to the latest
    // request (TakesEveryRequestIndex lets a receiver match its own).
    void ReceiveAnswer(const CommEvent* report, CKxView* view);
    // The information channel's: OnInfoAnswer gets every complete answer
    // with its whole header (their request index is the channel's own).
    void ReceiveInfoAnswer(const CommEvent* report, CKxView* view);

    // The one way an answer is received; nothing here. A receiver that
    // hands answers on to its parts calls their OnAnswer: the answer is
    // checked already.
    virtual void OnAnswer(const PacketReader& answer, CKxView* view) { (void)answer, (void)view; }
    virtual void OnInfoAnswer(const PacketReader& answer, CKxView* view) { (void)answer, (void)view; }

protected:
    // True for a receiver that matches answers to the request index it
    // sent with, so that answers of earlier indexes reach it too.
    virtual bool TakesEveryRequestIndex() const { return false; }
};
