#pragma once

#include <QString>

#include "platform/remote/remotehost.h"

namespace velmora {

// The program settings that the engine reads (it never writes them), with their defaults.
struct ComparisonOptions {
    // Time stamps and comparison.
    int Seconds = 2;
    bool Always = true;
    int DaylightHours = 1;
    bool IntTime = false;
    bool OnlyName = false;
    bool DifSizeNew = false;
    bool DifAttrNew = false;
    // Scanning.
    bool ListDirs = true;
    bool DriveReady = true;
    bool DirReady = true;
    bool ClearCD = false;
    // Folders read at the same time per device; 0 leaves the number to the scanner.
    int ScanThreads = 0;
    // How the agent of a root on another machine is started: the command that reaches the
    // machine (split into words, never run by a shell) and the agent's name there.
    QString RemoteShell = QString::fromLatin1(remote::kDefaultRemoteShell);
    QString RemoteAgent = QString::fromLatin1(remote::kDefaultRemoteAgent);
    // Result list.
    QString DTFormat;
    int SizeFormat = 0;  // 0 bytes, 1 kB, 2 MB, 3 GB, 4 variable
    bool SizeEven = false;
    QString SizeSep = DefaultSizeSep();

    // The locale's thousands separator, one character.
    static QString DefaultSizeSep();
};

}  // namespace velmora
