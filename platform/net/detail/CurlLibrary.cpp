/*
 * Loads libcurl at run time and fills a table of function pointers for the transfers. Get makes
 * the table on its first call and returns the same pointer from then on; Load succeeds only when
 * every function was found and the global initialisation worked.
 */
#include "platform/net/detail/CurlLibrary.h"

#include <dlfcn.h>

namespace plat::detail {

namespace {

template <class Function>
bool Bind(void* library, const char* name, Function*& function) {
    // dlsym returns an untyped address; the cast gives it the type of the member it is stored in,
    // so each name must be paired with the member of the matching signature.
    function = reinterpret_cast<Function*>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    // The initialiser of a local static runs once even when several threads arrive together, so
    // libcurl is not initialised twice. A failure is remembered as well: later calls return null
    // without another attempt.
    static const CurlLibrary* const loaded = [] {
        auto* curl = new CurlLibrary;
        if (curl->Load()) return const_cast<const CurlLibrary*>(curl);
        delete curl;
        return static_cast<const CurlLibrary*>(nullptr);
    }();
    return loaded;
}

// The library stays loaded for the program's life.
bool CurlLibrary::Load() {
    // RTLD_NOW resolves the library's symbols here, so an unresolvable one fails the load and not
    // a later transfer.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    CURLcode (*globalInit)(long) = nullptr;
    const bool bound =
        Bind(library, "curl_global_init", globalInit) && Bind(library, "curl_easy_init", easy_init) &&
        Bind(library, "curl_easy_cleanup", easy_cleanup) && Bind(library, "curl_easy_setopt", easy_setopt) &&
        Bind(library, "curl_easy_getinfo", easy_getinfo) && Bind(library, "curl_easy_strerror", easy_strerror) &&
        Bind(library, "curl_multi_init", multi_init) && Bind(library, "curl_multi_cleanup", multi_cleanup) &&
        Bind(library, "curl_multi_add_handle", multi_add_handle) &&
        Bind(library, "curl_multi_remove_handle", multi_remove_handle) &&
        Bind(library, "curl_multi_perform", multi_perform) && Bind(library, "curl_multi_timeout", multi_timeout) &&
        Bind(library, "curl_multi_poll", multi_poll) && Bind(library, "curl_multi_wakeup", multi_wakeup) &&
        Bind(library, "curl_multi_info_read", multi_info_read) && Bind(library, "curl_share_init", share_init) &&
        Bind(library, "curl_share_cleanup", share_cleanup) && Bind(library, "curl_share_setopt", share_setopt) &&
        Bind(library, "curl_slist_append", slist_append) && Bind(library, "curl_slist_free_all", slist_free_all);
    // The chain above stops at the first missing name, so globalInit is called only when it is
    // known to be set.
    return bound && globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace plat::detail
