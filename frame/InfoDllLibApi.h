#pragma once
// The program's information plug-in library, "infoDll.dll": loaded on the
// first use that finds it and kept until the program ends. The regions
// hand it whole information answers and take back dated information.

class CInfoPluginLib;

// Null while the library is absent.
CInfoPluginLib* GetInfoDllLib();
