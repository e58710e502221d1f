#pragma once
// Starting the programs and plug-in libraries that information items and
// menus name. A program that already runs is brought to the front instead
// of starting a second copy.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CInfoPluginLib;

// A "dll" file: with parameters and extra both given, the plug-in's
// "GetOutData" answer for the parameters' text and extra as a number, else
// 0. A program: 33 when a process of the same executable name (compared
// without regard to case) runs and was brought to the front, else the
// shell's result of opening it (above 32 on success). 0 for an empty file.
int LaunchExternalProgram(const CString& file, const CString& parameters, const CString& directory,
                          const CString& extra);

// The plug-in library of the file name, loaded on its first use and kept
// until the program ends; null while it cannot be loaded.
CInfoPluginLib* GetInfoPluginLib(const CString& fileName);
// Unloads and deletes every plug-in library loaded so far.
void ReleaseInfoPluginLibs();
