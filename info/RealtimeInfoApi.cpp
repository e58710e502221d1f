/*
 * Decides from the user's profile whether a commentary source is let through; without a profile,
 * each one is.
 */
#include "info/RealtimeInfoApi.h"

#include <cstdlib>
#include <vector>

#include "foundation/ApplicationProfile.h"
#include "foundation/TextSplit.h"
#include "platform/base/CString.h"
#include "platform/sys/AppProfile.h"

int IsRealtimeInfoSource(int source, BOOL force) {
    const plat::AppProfile* profile = GetApplicationProfile();
    if (!profile) return 1;
    // Forcing bypasses this switch only; the suppressed list below still applies.
    if (!force && profile->GetProfileInt("UserData", "RealtimeInfoOpen", 1) == 0) return 0;
    std::vector<CString> listed;
    SplitString(profile->GetProfileString("UserData", "实时解盘", ""), ";", listed);
    for (CString& id : listed) {
        id.Trim();
        // An empty piece would read as 0 and suppress source 0.
        if (!id.IsEmpty() && std::atoi(id.GetString()) == source) return 0;
    }
    return 1;
}
