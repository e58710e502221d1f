#pragma once
// The data import and export driver: installs day bars from ".vtq" and
// ".dad" files, zip archives and data folders into the local bar files,
// installs finance statement data files, and exports local bars to a
// ".vtq" file. It runs on the job thread that a page frame starts for a
// page's request, writes a log of what happened, and reports progress and
// the log to the page's window, which can stop a job through its continue
// flag. The progress window of the first job stays the progress window
// of later jobs while it lives.

#include "disk/jobs/DataJobRequest.h"

// Runs one job; does nothing for a null request.
void RunDataJob(const DataJobRequest* request);
