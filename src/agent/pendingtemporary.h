#pragma once

#include <memory>
#include <string>

#include "agent/placement.h"
#include "platform/descriptor.h"
#include "platform/writablefolder.h"

namespace velmora::agent {

// The temporary file or link of a write that is not finished yet, made beside its target under a
// name the scanner never lists (platform/copytemporary.h). It is removed when the object goes
// unless it was renamed over the target, and also when the agent is ended by SIGTERM, SIGHUP or
// SIGINT (InstallTemporaryCleanup), so that a dropped connection leaves nothing behind. One at a
// time.
class PendingTemporary {
public:
    // Makes the temporary for `target` in the open folder `folder` (which must stay open while
    // this object lives). 0 or the errno.
    int Create(int folder, const std::string& target);
    // Makes a temporary link to `linkTarget` for `target` in `folder` instead; File() is -1.
    int CreateLink(int folder, const std::string& target, const std::string& linkTarget);
    ~PendingTemporary();
    PendingTemporary() = default;
    PendingTemporary(const PendingTemporary&) = delete;
    PendingTemporary& operator=(const PendingTemporary&) = delete;

    int File() const { return m_file.Get(); }
    // Closes the file; 0 or the errno of the close (a late write error).
    int Close();
    // The temporary's own name in the folder.
    const std::string& Name() const { return m_name; }
    // Renames the temporary over the target when what is there meets `expect` (PlaceItem); the
    // temporary is removed when it does not.
    Placement Commit(const remote::Expectation& expect);
    // Removes the temporary now.
    void Discard();

private:
    int m_folder = -1;
    // A read-only folder of ours is writable while the temporary waits in it.
    std::unique_ptr<WritableFolder> m_writable;
    std::string m_name;
    std::string m_target;
    FileDescriptor m_file;
};

// Removes the pending temporary, if any, when a signal ends the agent.
void InstallTemporaryCleanup();

}  // namespace velmora::agent
