#pragma once
// Server answers kept in the local files: the answer road hands each
// received answer here, and the offline provider installs it, so that
// later offline requests find it. A few files are treated apart: the
// site's notice, the information prompt and the news ticker's settings.
// Main thread only.

#include "platform/base/WinTypes.h"

// Information answers (0x0501-0x0505) and commentary (0x0A08) are always
// stored; other answers only while option 26209 is missing or begins with
// "1". Nothing without the offline provider. Of answers that hold a file
// name (at 224, the text length at 416 and the text from 420):
// - "Notice.cfg" of 451 bytes or more marks the run's notice as shown, and
//   the first one of a run is shown (the shower the notice window's layer
//   installs);
// - "InfoPrompt.cfg" is not stored: a text "id;address" with an id is
//   written to the settings folder's "InfoPrompt.cfg", and a new id whose
//   address is an http or https link opens the address on the desktop;
// - "dynnews.ini" of 451 bytes or more is not stored before the run's
//   notice was shown.
void StoreReceivedAnswer(const BYTE* answer, LONG length, LONG value);

// Shows the stored notice; an entry of FrameServices.
using RunNoticeShower = void (*)();

// The next notice counts as the run's first again.
void RearmRunNotice();
