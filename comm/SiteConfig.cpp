/*
 * Blanks two byte ranges of the packed record in place, each running from one field's offset up
 * to, but not including, the next kept field.
 */
#include "comm/SiteConfig.h"

#include <cstring>

namespace {

void ZeroBytes(SiteConfig& site, std::size_t first, std::size_t end) {
    std::memset(reinterpret_cast<char*>(&site) + first, 0, end - first);
}

}  // namespace

SiteConfig& ClearServerManagedFields(SiteConfig& site) {
    ZeroBytes(site, offsetof(SiteConfig, oldBlockText1), offsetof(SiteConfig, siteLoginUser));
    ZeroBytes(site, offsetof(SiteConfig, blockText1), offsetof(SiteConfig, currentServer7));
    return site;
}
