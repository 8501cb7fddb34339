#pragma once

#include "platform/sidefilesystem.h"

namespace velmora {

// A side on this machine. Its walk reads one folder per task; the roots on one device share a
// pool of threads and roots on different devices are walked by pools of their own: a scan waits
// for the disks far more than it computes. Each folder's entries are read in inode order
// (DirectoryReader).
class LocalSide : public SideFileSystem {
public:
    explicit LocalSide(QString root);

    int ProbeRoot() const override;
    QString Location(const QString& relativePath) const override;
    std::string WalkGroup() const override;
    void Walk(const std::vector<WalkRoot>& roots, WalkClient& client,
              unsigned threads) const override;

private:
    QString m_root;
    std::string m_rootBytes;
};

}  // namespace velmora
