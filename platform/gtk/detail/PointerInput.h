#pragma once
// Pointer events of the display passed to the window manager at their
// screen points: buttons, motion, the wheel, and the pointer entering or
// leaving a window (a move, so the window manager sees where it went).

typedef struct _GdkEventButton GdkEventButton;
typedef struct _GdkEventMotion GdkEventMotion;
typedef struct _GdkEventScroll GdkEventScroll;
typedef struct _GdkEventCrossing GdkEventCrossing;

namespace plat::detail {

void RouteButton(const GdkEventButton& event);
void RouteMotion(const GdkEventMotion& event);
void RouteScroll(const GdkEventScroll& event);
void RouteCrossing(const GdkEventCrossing& event);

}  // namespace plat::detail
