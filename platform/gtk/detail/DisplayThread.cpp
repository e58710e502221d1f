/*
 * Hands requests from other threads to the GTK thread through a locked queue that an idle callback
 * empties, and reports through a promise whether that thread could open its display.
 */
#include "platform/gtk/detail/DisplayThread.h"

#include <future>
#include <thread>

#include <gtk/gtk.h>

namespace plat::detail {

DisplayThread* DisplayThread::Start(std::function<bool()> open) {
    std::promise<bool> opened;
    auto result = opened.get_future();
    // Never destroyed: the thread serves until the process ends.
    auto* display = new DisplayThread;
    std::thread([display, opened = std::move(opened), open = std::move(open)]() mutable {
        // Written before the promise is set, so the caller of Start already sees it when Call
        // compares thread ids.
        display->id_ = std::this_thread::get_id();
        const bool ok = open();
        opened.set_value(ok);
        if (ok) gtk_main();
    }).detach();
    if (result.get()) return display;
    delete display;
    return nullptr;
}

void DisplayThread::Post(std::function<void()> request) {
    std::lock_guard guard(lock_);
    posted_.push_back(std::move(request));
    if (scheduled_) return;
    scheduled_ = true;
    // Ahead of redrawing, so pixels presented together show together.
    g_idle_add_full(G_PRIORITY_DEFAULT, &DisplayThread::RunPosted, this, nullptr);
}

int DisplayThread::RunPosted(void* self) {
    auto* display = static_cast<DisplayThread*>(self);
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard guard(display->lock_);
        // The swap and the cleared flag share one lock, so a request that posts another while the
        // batch runs unlocked schedules a new idle call.
        batch.swap(display->posted_);
        display->scheduled_ = false;
    }
    for (auto& request : batch) request();
    return G_SOURCE_REMOVE;
}

}  // namespace plat::detail
