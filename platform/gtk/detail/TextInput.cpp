/*
 * Wraps a GTK input method context and turns its signals into text for the input router. Filter
 * offers it a key and gathers what it commits meanwhile, for the caller to place; text committed
 * at other times goes straight to Deliver. Pre-edit changes are passed on as they come.
 */
#include "platform/gtk/detail/TextInput.h"

#include "platform/base/GbkText.h"
#include "platform/win/InputRouter.h"

#include <gtk/gtk.h>

namespace plat::detail {

TextInput::TextInput() : context_(gtk_im_multicontext_new()) {
    g_signal_connect(context_, "commit", G_CALLBACK(&TextInput::OnCommit), this);
    g_signal_connect(context_, "preedit-changed", G_CALLBACK(&TextInput::OnPreeditChanged), this);
}

TextInput::~TextInput() {
    gtk_im_context_set_client_window(context_, nullptr);
    // Dropping our reference need not destroy the context, so its handlers must not keep pointing
    // here.
    g_signal_handlers_disconnect_by_data(context_, this);
    g_object_unref(context_);
}

void TextInput::SetClientWindow(GdkWindow* window) { gtk_im_context_set_client_window(context_, window); }

void TextInput::FocusGained() { gtk_im_context_focus_in(context_); }

void TextInput::FocusLost() { gtk_im_context_focus_out(context_); }

void TextInput::SetCaret(const RECT& caret) {
    GdkRectangle area{caret.left, caret.top, caret.right - caret.left, caret.bottom - caret.top};
    gtk_im_context_set_cursor_location(context_, &area);
}

TextInput::Filtered TextInput::Filter(GdkEventKey& event) {
    Filtered filtered;
    // Noted before the key as well, since the key that ends a composition leaves composing_ false.
    filtered.composing = composing_;
    // Commit signals raised inside the filter call arrive synchronously; this flag makes OnCommit
    // collect them.
    filtering_ = true;
    committed_.clear();
    filtered.consumed = gtk_im_context_filter_keypress(context_, &event) != FALSE;
    filtering_ = false;
    filtered.composing = filtered.composing || composing_;
    filtered.committed = std::move(committed_);
    return filtered;
}

void TextInput::Deliver(const std::string& utf8) { InputRouter::Text(Utf8ToGbk(utf8)); }

void TextInput::OnCommit(GtkIMContext*, const char* text, void* self) {
    auto* input = static_cast<TextInput*>(self);
    if (input->filtering_) {
        input->committed_ += text;
    } else {
        Deliver(text);
    }
}

// The focus window hears the new pre-edit text, so it can show it at its
// caret.
void TextInput::OnPreeditChanged(GtkIMContext* context, void* self) {
    gchar* preedit = nullptr;
    gtk_im_context_get_preedit_string(context, &preedit, nullptr, nullptr);
    auto* input = static_cast<TextInput*>(self);
    input->composing_ = preedit && *preedit;
    const std::string text = Utf8ToGbk(preedit ? preedit : "");
    g_free(preedit);
    // The context may signal without a change of text; only a different GBK string is passed on.
    if (text != input->preedit_) {
        input->preedit_ = text;
        InputRouter::Composition(text);
    }
}

}  // namespace plat::detail
