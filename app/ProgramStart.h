#pragma once
// What the program does at start, before it runs the application on a
// display or draws a snapshot: the process-wide objects in their order,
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

private:
    // The main data object the pickers and charts ask for stock lists
    // until the application's own answers "ZEL_GET_ZELMAIN".
    std::optional<CZelMainLink> mainLink_;
};
