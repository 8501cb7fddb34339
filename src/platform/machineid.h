#pragma once

#include <string>

namespace velmora {

// This machine's id as the system keeps it (/etc/machine-id, else the D-Bus copy), without the
// line end; empty when there is none. Tells a tree "of another machine" that is this one.
std::string ThisMachineId();

}  // namespace velmora
