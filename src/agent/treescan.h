#pragma once

#include "agent/requestsupport.h"

namespace velmora::agent {

// Answers Scan: for each folder, from the requested one down, Folder with its tree path and its
// entries in batches (files, links and, when asked, folders; FIFOs, sockets, devices and the
// temporaries of unfinished copies are left out), Unreadable for a folder that exists but cannot
// be listed, then ScanEnd. Folders are listed on several threads, so they come in no fixed order,
// each one whole and before the folders below it. Links are never followed. A Cancel stops the
// walk within moments with Failed ECANCELED.
Outcome ServeScan(FrameChannel& channel, const ServedTree& tree, const remote::Scan& request);

}  // namespace velmora::agent
