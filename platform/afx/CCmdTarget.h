#pragma once
// The root of every class that takes commands and messages through a
// message map: windows, documents, threads and the application.

#include "platform/afx/MessageMap.h"
#include "platform/core/CObject.h"

class CFrameWnd;

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Looks the command up in this object's map and its base maps and
    // calls the handler; FALSE when none takes it. nCode is CN_COMMAND,
    // CN_UPDATE_COMMAND_UI (pExtra: the CCmdUI), or a notification code
    // with its message in the high word (pExtra: AFX_NOTIFY). With
    // pHandlerInfo only reports who would take it. Frames, views and
    // documents extend it to route the command on.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The frame routing the command being handled on this thread (see
    // CPushRoutingFrame); null outside routing.
    static CFrameWnd* GetRoutingFrame_();

    // The application's wait cursor, counted (nothing without an application).
    static void BeginWaitCursor();
    static void EndWaitCursor();
    static void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The first entry of this class's maps, most derived first, for a
    // message (or, with pRegistered entries, a registered id), a code and
    // an id inside the entry's range.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, UINT code, UINT id) const;
    // Calls an entry's handler; FALSE when the handler declined.
    BOOL DispatchEntry(const AFX_MSGMAP_ENTRY& entry, plat::MessageCall& call);
};

#include "platform/afx/detail/MessageCrackers.h"
