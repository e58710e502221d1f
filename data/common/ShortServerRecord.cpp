/*
 * Fills a download window's short server record from a full server record, whether read from the
 * settings or given by the caller.
 */
#include "data/common/ShortServerRecord.h"

#include "comm/CSiteSettingsBase.h"
#include "comm/CommDataManager.h"
#include "comm/FixedText.h"
#include "comm/ServerKinds.h"
#include "comm/ServerRecord.h"

BOOL LoadDefaultServerRecord(ShortServerRecord& record) {
    // Reading into a local record first means a failed read leaves the caller's record untouched.
    ServerRecord server;
    if (!GetSiteSettings().LoadChannelServer(server, GetMainServerKind(), nullptr, GetCommunicationIniName())) {
        return FALSE;
    }
    CopyServerAddress(server, record);
    return TRUE;
}

void CopyServerAddress(const ServerRecord& server, ShortServerRecord& record) {
    record.port = server.port;
    // The view is bounded by the source field's size, so a text filling its whole field is not
    // read past its end.
    CopyFixedText(record.host, sizeof record.host, FixedTextView(server.host, sizeof server.host));
    CopyFixedText(record.user, sizeof record.user, FixedTextView(server.loginUser, sizeof server.loginUser));
    CopyFixedText(record.password, sizeof record.password,
                  FixedTextView(server.loginPassword, sizeof server.loginPassword));
}
