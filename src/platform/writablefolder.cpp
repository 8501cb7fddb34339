/*
 * Adds owner write permission to a folder we own for an object's lifetime. Open saves the mode and
 * sets S_IWUSR through the handle's /proc path, and the destructor restores the saved permission
 * bits only when Open changed them.
 */
#include "platform/writablefolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/treefolder.h"

namespace velmora {

WritableFolder::~WritableFolder() {
    if (m_changed) {
        ::chmod(HandlePath(m_folder).c_str(), m_mode & 07777);
    }
}

bool WritableFolder::Open() {
    struct stat st;
    if (m_changed || ::fstat(m_folder, &st) != 0 || st.st_uid != ::geteuid() ||
        (st.st_mode & S_IWUSR) != 0) {
        return false;
    }
    m_mode = st.st_mode;
    m_changed = ::chmod(HandlePath(m_folder).c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
    return m_changed;
}

}  // namespace velmora
