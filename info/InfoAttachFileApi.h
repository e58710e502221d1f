#pragma once
// Attachment files on this machine: whether the desktop has a program
// that opens a file type, the folders kept per information item, and
// opening received attachment bytes from a temporary file.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// 1 when the file's type (its extension, or the name itself when it
// starts with ".") has a program that opens it: the desktop's default
// application for the type, or a file type under HKEY_CLASSES_ROOT whose
// "open" verb has a command of more than two bytes; 0 otherwise, also for
// a name without a "." and for types that run code (never opened here).
int FindShellOpenCommand(const CString& fileName);

// "<program folder>Temp\<folder name>\<id>\", created when missing; empty
// for an id below 1 or a folder name that is not a bare name.
CString GetAttachTempFolder(LONG infoId, const CString& folderName);

// The extension of a file name without its ".", empty without one.
CString AttachmentExtension(const CString& fileName);

// Writes the bytes to a new file of the temporary folder ("att….tmp" with
// "." and the extension appended when one is given) and opens it with the
// desktop's program for its type; its path, or empty when no file could
// be written. Programs and scripts are kept but never opened (logged).
CString SaveAttachmentToTemp(const BYTE* data, DWORD length, const CString& extension);
