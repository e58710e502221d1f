#pragma once
// The step the application's start runs once the display settings' items
// and the current page style are loaded: it puts the saved colour and
// font schemes on the items. The step is the settings layer's, an entry of
// ShellServices; without it the items keep their defaults.

using StartSchemesStep = void (*)();

// Runs the step of ShellServices.
void RunStartSchemesStep();
