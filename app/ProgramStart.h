#pragma once
// What the program does at start, before it runs the application on a
// display or draws a snapshot: first, on the user's program folder, the
// day of a killed session of the quote server undone; then the
// process-wide objects in their order, an update killed half way undone,
// the services tables filled (ProgramWiringApi.h), the module files, the
// settings files it ships and the standard pages it is given, and the
// start-up check in the run log. The main data link lives as long as the
// object.

#include <optional>
#include <span>

#include "app/pages/ShippedPages.h"
#include "formula/CZelMainLink.h"

class ProgramStart {
public:
    // The pages go into the page folder and the page registry where the
    // user has none of their names.
    explicit ProgramStart(std::span<const ShippedPage> pages);
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    // The first thing the program does with the user's program folder: a
    // session of the quote server killed half way is undone before
    // anything reads market data, or copies it for a snapshot.
    static void UndoKilledSession();
    // The settings files the program ships and the keyboard layout their
    // page styles name, each where the user has none: a start killed
    // between two of them leaves the rest to the next.
    static void InstallSettings();
    // The pages the user lacks go into the page folder, and their sections
    // into the page registry in one write.
    static void InstallPages(std::span<const ShippedPage> pages);

private:
    // The main data object the pickers and charts ask for stock lists
    // until the application's own answers "ZEL_GET_ZELMAIN".
    std::optional<CZelMainLink> mainLink_;
};
