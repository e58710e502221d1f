#pragma once
// The input method of one native window (fcitx, ibus or GTK's own): key
// presses pass through it first, what it composes reaches the focus
// window as WM_IME_COMPOSITION and what it commits arrives as GBK
// WM_CHARs.

#include <string>

#include "platform/base/WinStructs.h"

typedef struct _GtkIMContext GtkIMContext;
typedef struct _GdkWindow GdkWindow;
typedef struct _GdkEventKey GdkEventKey;

namespace plat::detail {

class TextInput {
public:
    struct Filtered {
        // The input method took the key.
        bool consumed = false;
        // It was composing before or after the key.
        bool composing = false;
        // UTF-8 it committed while taking the key.
        std::string committed;
    };

    TextInput();
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    void SetClientWindow(GdkWindow* window);
    void FocusGained();
    void FocusLost();
    // Where the caret is, in the client window's coordinates: the input
    // method shows its candidates there.
    void SetCaret(const RECT& caret);
    Filtered Filter(GdkEventKey& event);

    // What the input method commits on its own (not while filtering a key).
    static void Deliver(const std::string& utf8);

private:
    static void OnCommit(GtkIMContext* context, const char* text, void* self);
    static void OnPreeditChanged(GtkIMContext* context, void* self);

    GtkIMContext* context_;
    bool filtering_ = false;
    bool composing_ = false;
    std::string committed_;
    // The pre-edit text last handed on, in GBK.
    std::string preedit_;
};

}  // namespace plat::detail
