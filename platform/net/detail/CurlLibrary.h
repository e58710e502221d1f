#pragma once
// libcurl, loaded at the first transfer instead of with the program: it
// brings some twenty libraries of its own (TLS, Kerberos, LDAP, SSH) that
// a start without network use never needs. The functions the transfers
// call, under their names without "curl_"; libcurl is started once
// (curl_global_init) as it is loaded.

#include <curl/curl.h>

namespace plat::detail {

class CurlLibrary {
public:
    // Null when libcurl cannot be loaded or lacks one of the functions.
    static const CurlLibrary* Get();

    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    const char* (*easy_strerror)(CURLcode);
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM*);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMcode (*multi_timeout)(CURLM*, long*);
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*);
    CURLMcode (*multi_wakeup)(CURLM*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLSH* (*share_init)();
    CURLSHcode (*share_cleanup)(CURLSH*);
    CURLSHcode (*share_setopt)(CURLSH*, CURLSHoption, ...);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);

private:
    CurlLibrary() = default;
    bool Load();
};

}  // namespace plat::detail
