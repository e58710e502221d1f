/*
 * Loads the WebKitGTK library at run time and fills a table of function pointers, through which it
 * can be called without being linked in. The program can therefore start on a system that lacks
 * the library, and callers learn of that from a null table. LoadWebKit does the work on its first
 * call and gives the same answer from then on. The table is all or nothing: one name that cannot
 * be resolved makes the whole result null, so callers need a single null check and none for each
 * function.
 */
#include "platform/html/detail/WebKitCalls.h"

#include <dlfcn.h>

#include "platform/sys/LibraryCalls.h"

namespace plat::detail {
namespace {

// The library's own name; its script engine and network library come with it.
constexpr const char* kWebKitLibrary = "libwebkit2gtk-4.1.so.0";

}  // namespace

// Callers must test the result before reaching through it. The table is shared by the whole
// process and handed out as const, so nobody can swap an entry under another caller.
const WebKitCalls* LoadWebKit() {
    // A local static is initialised once even when several threads arrive together; the others
    // wait for the lambda to finish. Failure is remembered like success: after a null result the
    // library is not tried again, even if it is installed while the process runs.
    static const WebKitCalls* const loadedCalls = []() -> const WebKitCalls* {
        // Kept loaded for the rest of the process.
        void* library = dlopen(kWebKitLibrary, RTLD_NOW | RTLD_LOCAL);
        // RTLD_NOW binds the library's own symbols during the load, so a broken or missing
        // dependency shows up here as null instead of ending the process at some later call.
        // RTLD_LOCAL keeps its symbols out of the global scope, which is why each function has to
        // be looked up through this handle.
        if (!library) return nullptr;
        // Allocated with new and not destroyed at exit, so the pointers still hold for code that
        // runs late in shutdown.
        auto* loaded = new WebKitCalls;
        WebKitCalls& calls = *loaded;
        // The chain stops at the first name that fails, leaving the entries after it unresolved.
        // To add a function, give the table a member and add a line here; keep in mind that a
        // library without that name then counts as not available at all. The jsc_ and soup_ names
        // can be asked of the same handle because a lookup through it also searches the libraries
        // it depends on.
        const bool complete =
            ResolveCall(library, "jsc_value_to_string", calls.jscValueToString) &&
            ResolveCall(library, "soup_message_headers_append", calls.soupMessageHeadersAppend) &&
            ResolveCall(library, "webkit_back_forward_list_get_back_item", calls.backForwardListGetBackItem) &&
            ResolveCall(library, "webkit_back_forward_list_get_forward_item", calls.backForwardListGetForwardItem) &&
            ResolveCall(library, "webkit_back_forward_list_item_get_uri", calls.backForwardListItemGetUri) &&
            ResolveCall(library, "webkit_hit_test_result_context_is_link", calls.hitTestResultContextIsLink) &&
            ResolveCall(library, "webkit_hit_test_result_get_link_uri", calls.hitTestResultGetLinkUri) &&
            ResolveCall(library, "webkit_navigation_action_get_frame_name", calls.navigationActionGetFrameName) &&
            ResolveCall(library, "webkit_navigation_action_get_navigation_type",
                        calls.navigationActionGetNavigationType) &&
            ResolveCall(library, "webkit_navigation_action_get_request", calls.navigationActionGetRequest) &&
            ResolveCall(library, "webkit_navigation_policy_decision_get_navigation_action",
                        calls.navigationPolicyDecisionGetNavigationAction) &&
            ResolveCall(library, "webkit_navigation_policy_decision_get_type", calls.navigationPolicyDecisionGetType) &&
            ResolveCall(library, "webkit_network_error_quark", calls.networkErrorQuark) &&
            ResolveCall(library, "webkit_policy_decision_ignore", calls.policyDecisionIgnore) &&
            ResolveCall(library, "webkit_policy_decision_use", calls.policyDecisionUse) &&
            ResolveCall(library, "webkit_policy_error_quark", calls.policyErrorQuark) &&
            ResolveCall(library, "webkit_print_operation_new", calls.printOperationNew) &&
            ResolveCall(library, "webkit_print_operation_print", calls.printOperationPrint) &&
            ResolveCall(library, "webkit_print_operation_set_print_settings", calls.printOperationSetPrintSettings) &&
            ResolveCall(library, "webkit_security_manager_register_uri_scheme_as_local",
                        calls.securityManagerRegisterUriSchemeAsLocal) &&
            ResolveCall(library, "webkit_settings_new", calls.settingsNew) &&
            ResolveCall(library, "webkit_settings_set_default_charset", calls.settingsSetDefaultCharset) &&
            ResolveCall(library, "webkit_uri_request_get_http_headers", calls.uriRequestGetHttpHeaders) &&
            ResolveCall(library, "webkit_uri_request_get_uri", calls.uriRequestGetUri) &&
            ResolveCall(library, "webkit_uri_request_new", calls.uriRequestNew) &&
            ResolveCall(library, "webkit_uri_response_get_status_code", calls.uriResponseGetStatusCode) &&
            ResolveCall(library, "webkit_uri_scheme_request_finish", calls.uriSchemeRequestFinish) &&
            ResolveCall(library, "webkit_uri_scheme_request_finish_error", calls.uriSchemeRequestFinishError) &&
            ResolveCall(library, "webkit_uri_scheme_request_get_uri", calls.uriSchemeRequestGetUri) &&
            ResolveCall(library, "webkit_web_context_get_security_manager", calls.webContextGetSecurityManager) &&
            ResolveCall(library, "webkit_web_context_new", calls.webContextNew) &&
            ResolveCall(library, "webkit_web_context_register_uri_scheme", calls.webContextRegisterUriScheme) &&
            ResolveCall(library, "webkit_web_resource_get_response", calls.webResourceGetResponse) &&
            ResolveCall(library, "webkit_web_view_evaluate_javascript", calls.webViewEvaluateJavascript) &&
            ResolveCall(library, "webkit_web_view_evaluate_javascript_finish", calls.webViewEvaluateJavascriptFinish) &&
            ResolveCall(library, "webkit_web_view_execute_editing_command", calls.webViewExecuteEditingCommand) &&
            ResolveCall(library, "webkit_web_view_get_back_forward_list", calls.webViewGetBackForwardList) &&
            ResolveCall(library, "webkit_web_view_get_main_resource", calls.webViewGetMainResource) &&
            ResolveCall(library, "webkit_web_view_get_title", calls.webViewGetTitle) &&
            ResolveCall(library, "webkit_web_view_get_type", calls.webViewGetType) &&
            ResolveCall(library, "webkit_web_view_get_uri", calls.webViewGetUri) &&
            ResolveCall(library, "webkit_web_view_go_back", calls.webViewGoBack) &&
            ResolveCall(library, "webkit_web_view_go_forward", calls.webViewGoForward) &&
            ResolveCall(library, "webkit_web_view_load_alternate_html", calls.webViewLoadAlternateHtml) &&
            ResolveCall(library, "webkit_web_view_load_bytes", calls.webViewLoadBytes) &&
            ResolveCall(library, "webkit_web_view_load_request", calls.webViewLoadRequest) &&
            ResolveCall(library, "webkit_web_view_reload", calls.webViewReload) &&
            ResolveCall(library, "webkit_web_view_set_editable", calls.webViewSetEditable) &&
            ResolveCall(library, "webkit_web_view_set_zoom_level", calls.webViewSetZoomLevel) &&
            ResolveCall(library, "webkit_web_view_stop_loading", calls.webViewStopLoading);
        // A partly filled table stays inside this lambda, since a call through one of its
        // unresolved entries could not work.
        return complete ? loaded : nullptr;
    }();
    return loadedCalls;
}

}  // namespace plat::detail
