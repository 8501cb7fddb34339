#pragma once

#include "agent/requestsupport.h"

namespace velmora::agent {

// Answers Scan: for each folder, depth first from the requested one, Folder with its tree path
// and its entries in batches (files, links and, when asked, folders; FIFOs, sockets, devices and
// the temporaries of unfinished copies are left out), Unreadable for a folder that exists but
// cannot be listed, then ScanEnd. Links are never followed. A Cancel stops the walk before the
// next folder with Failed ECANCELED.
Outcome ServeScan(FrameChannel& channel, const ServedTree& tree, const remote::Scan& request);

}  // namespace velmora::agent
