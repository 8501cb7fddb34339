#pragma once

#include <QStringList>

#include "fileops/commandset.h"
#include "unattended/commandline.h"

namespace velmora {

// What one unattended sequence left behind.
struct SequenceResult {
    bool quit = false;     // close the program now
    QStringList problems;  // one short text per failed step (scan, copies, export, command)
    // "path: reason" of each failed item that no box has shown, and the folders kept on
    // purpose: a run without a window writes them to standard error, one per line.
    QStringList failures;
    QStringList notes;
};

// Carries out what the command line asked for, once: scan, export, archive, backup, update,
// synchronize, mirror, the command, quit. Drives the same commands a user would click, on the
// command set's copy of the job (configured by the caller).
class UnattendedSequencer {
public:
    UnattendedSequencer(CommandLineContext& commandLine, CommandSet& commands);

    // The idle handler: does its work the first time and nothing afterwards.
    SequenceResult RunUnattended();

private:
    CommandLineContext& m_commandLine;
    CommandSet& m_commands;
    FileOperationContext& m_operations;
    UpdateCommands& m_update;
    bool m_sequenceStarted = false;
};

}  // namespace velmora
