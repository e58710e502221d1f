#pragma once
// Where printed documents go. The printer writes each document as a PDF
// file; one that names no file goes into the program's print folder under
// its title, and the user is told which file was written (or that it could
// not be).

#include "platform/base/CString.h"

// "C:\JolenStar\Print\<title>.pdf", the folder made; characters a file
// name cannot hold become "_", an empty title is "Print".
CString DefaultPrintFile(const CString& title);

// After the document ended: the file's place on disk when it was written,
// else that it could not be written, in the application's message box.
void TellPrintedFile(const CString& output, bool written);
