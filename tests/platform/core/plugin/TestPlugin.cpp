// A real shared library for the named-library tests, loaded with dlopen
// like an information plug-in.

extern "C" int GetOutData(int value) { return value * 2; }
