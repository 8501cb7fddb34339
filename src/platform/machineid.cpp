/*
 * Returns the first non-empty first line of the two machine-id files, tried in order; an empty
 * string when neither has one.
 */
#include "platform/machineid.h"

#include <fstream>

namespace velmora {

std::string ThisMachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream file(path);
        std::string id;
        if (std::getline(file, id) && !id.empty()) {
            return id;
        }
    }
    return {};
}

}  // namespace velmora
