#pragma once
// The step the application's start runs once the display settings' items
// and the current page style are loaded: it puts the saved colour and
// font schemes on the items. The settings layer above the shell installs
// it; without one the items keep their defaults.

using StartSchemesStep = void (*)();

// Null takes the step back.
void SetStartSchemesStep(StartSchemesStep step);
// Runs the installed step, if any.
void RunStartSchemesStep();
