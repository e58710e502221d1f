#include "platform/html/detail/WebKitCalls.h"

#include <dlfcn.h>

namespace plat::detail {
namespace {

// The library's own name; its script engine and network library come with it.
constexpr const char* kWebKitLibrary = "libwebkit2gtk-4.1.so.0";

template <class Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

const WebKitCalls* LoadWebKit() {
    static const WebKitCalls* calls = []() -> const WebKitCalls* {
        // Kept loaded for the rest of the process.
        void* library = dlopen(kWebKitLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        auto* loaded = new WebKitCalls;
        const bool complete =
                              Resolve(library, "jsc_value_to_string", loaded->jscValueToString) &&
                              Resolve(library, "soup_message_headers_append", loaded->soupMessageHeadersAppend) &&
                              Resolve(library, "webkit_back_forward_list_get_back_item", loaded->backForwardListGetBackItem) &&
                              Resolve(library, "webkit_back_forward_list_get_forward_item", loaded->backForwardListGetForwardItem) &&
                              Resolve(library, "webkit_back_forward_list_item_get_uri", loaded->backForwardListItemGetUri) &&
                              Resolve(library, "webkit_hit_test_result_context_is_link", loaded->hitTestResultContextIsLink) &&
                              Resolve(library, "webkit_hit_test_result_get_link_uri", loaded->hitTestResultGetLinkUri) &&
                              Resolve(library, "webkit_navigation_action_get_frame_name", loaded->navigationActionGetFrameName) &&
                              Resolve(library, "webkit_navigation_action_get_navigation_type", loaded->navigationActionGetNavigationType) &&
                              Resolve(library, "webkit_navigation_action_get_request", loaded->navigationActionGetRequest) &&
                              Resolve(library, "webkit_navigation_policy_decision_get_navigation_action", loaded->navigationPolicyDecisionGetNavigationAction) &&
                              Resolve(library, "webkit_navigation_policy_decision_get_type", loaded->navigationPolicyDecisionGetType) &&
                              Resolve(library, "webkit_network_error_quark", loaded->networkErrorQuark) &&
                              Resolve(library, "webkit_policy_decision_ignore", loaded->policyDecisionIgnore) &&
                              Resolve(library, "webkit_policy_decision_use", loaded->policyDecisionUse) &&
                              Resolve(library, "webkit_policy_error_quark", loaded->policyErrorQuark) &&
                              Resolve(library, "webkit_print_operation_new", loaded->printOperationNew) &&
                              Resolve(library, "webkit_print_operation_print", loaded->printOperationPrint) &&
                              Resolve(library, "webkit_print_operation_set_print_settings", loaded->printOperationSetPrintSettings) &&
                              Resolve(library, "webkit_security_manager_register_uri_scheme_as_local", loaded->securityManagerRegisterUriSchemeAsLocal) &&
                              Resolve(library, "webkit_settings_new", loaded->settingsNew) &&
                              Resolve(library, "webkit_settings_set_default_charset", loaded->settingsSetDefaultCharset) &&
                              Resolve(library, "webkit_uri_request_get_http_headers", loaded->uriRequestGetHttpHeaders) &&
                              Resolve(library, "webkit_uri_request_get_uri", loaded->uriRequestGetUri) &&
                              Resolve(library, "webkit_uri_request_new", loaded->uriRequestNew) &&
                              Resolve(library, "webkit_uri_response_get_status_code", loaded->uriResponseGetStatusCode) &&
                              Resolve(library, "webkit_uri_scheme_request_finish", loaded->uriSchemeRequestFinish) &&
                              Resolve(library, "webkit_uri_scheme_request_finish_error", loaded->uriSchemeRequestFinishError) &&
                              Resolve(library, "webkit_uri_scheme_request_get_uri", loaded->uriSchemeRequestGetUri) &&
                              Resolve(library, "webkit_web_context_get_security_manager", loaded->webContextGetSecurityManager) &&
                              Resolve(library, "webkit_web_context_new", loaded->webContextNew) &&
                              Resolve(library, "webkit_web_context_register_uri_scheme", loaded->webContextRegisterUriScheme) &&
                              Resolve(library, "webkit_web_resource_get_response", loaded->webResourceGetResponse) &&
                              Resolve(library, "webkit_web_view_evaluate_javascript", loaded->webViewEvaluateJavascript) &&
                              Resolve(library, "webkit_web_view_evaluate_javascript_finish", loaded->webViewEvaluateJavascriptFinish) &&
                              Resolve(library, "webkit_web_view_execute_editing_command", loaded->webViewExecuteEditingCommand) &&
                              Resolve(library, "webkit_web_view_get_back_forward_list", loaded->webViewGetBackForwardList) &&
                              Resolve(library, "webkit_web_view_get_main_resource", loaded->webViewGetMainResource) &&
                              Resolve(library, "webkit_web_view_get_title", loaded->webViewGetTitle) &&
                              Resolve(library, "webkit_web_view_get_type", loaded->webViewGetType) &&
                              Resolve(library, "webkit_web_view_get_uri", loaded->webViewGetUri) &&
                              Resolve(library, "webkit_web_view_go_back", loaded->webViewGoBack) &&
                              Resolve(library, "webkit_web_view_go_forward", loaded->webViewGoForward) &&
                              Resolve(library, "webkit_web_view_load_alternate_html", loaded->webViewLoadAlternateHtml) &&
                              Resolve(library, "webkit_web_view_load_bytes", loaded->webViewLoadBytes) &&
                              Resolve(library, "webkit_web_view_load_request", loaded->webViewLoadRequest) &&
                              Resolve(library, "webkit_web_view_reload", loaded->webViewReload) &&
                              Resolve(library, "webkit_web_view_set_editable", loaded->webViewSetEditable) &&
                              Resolve(library, "webkit_web_view_set_zoom_level", loaded->webViewSetZoomLevel) &&
                              Resolve(library, "webkit_web_view_stop_loading", loaded->webViewStopLoading);
        return complete ? loaded : nullptr;
    }();
    return calls;
}

}  // namespace plat::detail
