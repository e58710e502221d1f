/*
 * Both branches stream the four values in one order, so they must change together.
 */
#include "tools/settings/IndexBarSetting.h"

#include "platform/core/CArchive.h"

void IndexBarSetting::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << first << second << pair[0] << pair[1];
    } else {
        ar >> first >> second >> pair[0] >> pair[1];
    }
}
