/*
 * Gathers pointers to functions of WebKitGTK, and of the JavaScriptCore and libsoup libraries it
 * works with, in one table that callers use in place of the functions' own names. Each pointer
 * takes its type from the library's header through decltype, which does not evaluate its operand,
 * so naming a function here leaves no reference for the linker. LoadWebKit hands out the table as
 * a pointer to const, and a caller has to test that pointer for null before the first call.
 */
#pragma once
// The calls of the WebKitGTK library, which is loaded when the first web
// view is made: linked with the program, its loading and binding would
// cost every start a noticeable time and memory, pages shown or not.

#include <webkit2/webkit2.h>

namespace plat::detail {

// A call reads as calls->webViewReload(view), with the signature the header declares, so a wrong
// argument still fails at compile time. The pointers start as null, which tells an entry not yet
// bound from a bound one. A new entry needs the same form: decltype of the function's address, and
// nullptr.
struct WebKitCalls {
    // The string it returns belongs to the caller, who frees it with g_free.
    decltype(&jsc_value_to_string) jscValueToString = nullptr;
    decltype(&soup_message_headers_append) soupMessageHeadersAppend = nullptr;
    decltype(&webkit_back_forward_list_get_back_item) backForwardListGetBackItem = nullptr;
    decltype(&webkit_back_forward_list_get_forward_item) backForwardListGetForwardItem = nullptr;
    decltype(&webkit_back_forward_list_item_get_uri) backForwardListItemGetUri = nullptr;
    decltype(&webkit_hit_test_result_context_is_link) hitTestResultContextIsLink = nullptr;
    decltype(&webkit_hit_test_result_get_link_uri) hitTestResultGetLinkUri = nullptr;
    decltype(&webkit_navigation_action_get_frame_name) navigationActionGetFrameName = nullptr;
    decltype(&webkit_navigation_action_get_navigation_type) navigationActionGetNavigationType = nullptr;
    decltype(&webkit_navigation_action_get_request) navigationActionGetRequest = nullptr;
    decltype(&webkit_navigation_policy_decision_get_navigation_action) navigationPolicyDecisionGetNavigationAction =
        nullptr;
    // This returns the GObject type of the decision class, which the cast macro
    // WEBKIT_NAVIGATION_POLICY_DECISION needs. The kind of a navigation comes from
    // navigationActionGetNavigationType.
    decltype(&webkit_navigation_policy_decision_get_type) navigationPolicyDecisionGetType = nullptr;
    // The header's WEBKIT_NETWORK_ERROR macro expands to a direct call of this function; code that
    // goes through the table compares an error's domain with the result of this pointer. The same
    // holds for policyErrorQuark.
    decltype(&webkit_network_error_quark) networkErrorQuark = nullptr;
    decltype(&webkit_policy_decision_ignore) policyDecisionIgnore = nullptr;
    decltype(&webkit_policy_decision_use) policyDecisionUse = nullptr;
    decltype(&webkit_policy_error_quark) policyErrorQuark = nullptr;
    decltype(&webkit_print_operation_new) printOperationNew = nullptr;
    decltype(&webkit_print_operation_print) printOperationPrint = nullptr;
    decltype(&webkit_print_operation_set_print_settings) printOperationSetPrintSettings = nullptr;
    decltype(&webkit_security_manager_register_uri_scheme_as_local) securityManagerRegisterUriSchemeAsLocal = nullptr;
    decltype(&webkit_settings_new) settingsNew = nullptr;
    decltype(&webkit_settings_set_default_charset) settingsSetDefaultCharset = nullptr;
    decltype(&webkit_uri_request_get_http_headers) uriRequestGetHttpHeaders = nullptr;
    decltype(&webkit_uri_request_get_uri) uriRequestGetUri = nullptr;
    decltype(&webkit_uri_request_new) uriRequestNew = nullptr;
    decltype(&webkit_uri_response_get_status_code) uriResponseGetStatusCode = nullptr;
    decltype(&webkit_uri_scheme_request_finish) uriSchemeRequestFinish = nullptr;
    decltype(&webkit_uri_scheme_request_finish_error) uriSchemeRequestFinishError = nullptr;
    decltype(&webkit_uri_scheme_request_get_uri) uriSchemeRequestGetUri = nullptr;
    decltype(&webkit_web_context_get_security_manager) webContextGetSecurityManager = nullptr;
    decltype(&webkit_web_context_new) webContextNew = nullptr;
    decltype(&webkit_web_context_register_uri_scheme) webContextRegisterUriScheme = nullptr;
    decltype(&webkit_web_resource_get_response) webResourceGetResponse = nullptr;
    decltype(&webkit_web_view_evaluate_javascript) webViewEvaluateJavascript = nullptr;
    // Belongs in the callback given to webViewEvaluateJavascript, with that callback's result; the
    // value it returns must be unreferenced.
    decltype(&webkit_web_view_evaluate_javascript_finish) webViewEvaluateJavascriptFinish = nullptr;
    decltype(&webkit_web_view_execute_editing_command) webViewExecuteEditingCommand = nullptr;
    decltype(&webkit_web_view_get_back_forward_list) webViewGetBackForwardList = nullptr;
    decltype(&webkit_web_view_get_main_resource) webViewGetMainResource = nullptr;
    decltype(&webkit_web_view_get_title) webViewGetTitle = nullptr;
    // Stands in for the WEBKIT_TYPE_WEB_VIEW macro, which calls the function by name.
    decltype(&webkit_web_view_get_type) webViewGetType = nullptr;
    decltype(&webkit_web_view_get_uri) webViewGetUri = nullptr;
    decltype(&webkit_web_view_go_back) webViewGoBack = nullptr;
    decltype(&webkit_web_view_go_forward) webViewGoForward = nullptr;
    decltype(&webkit_web_view_load_alternate_html) webViewLoadAlternateHtml = nullptr;
    decltype(&webkit_web_view_load_bytes) webViewLoadBytes = nullptr;
    decltype(&webkit_web_view_load_request) webViewLoadRequest = nullptr;
    decltype(&webkit_web_view_reload) webViewReload = nullptr;
    decltype(&webkit_web_view_set_editable) webViewSetEditable = nullptr;
    decltype(&webkit_web_view_set_zoom_level) webViewSetZoomLevel = nullptr;
    decltype(&webkit_web_view_stop_loading) webViewStopLoading = nullptr;
};

// The library's calls, loaded once; null when the library is not
// installed or lacks one of them.
const WebKitCalls* LoadWebKit();

}  // namespace plat::detail
