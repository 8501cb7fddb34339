#pragma once

#include <QString>

#include "engine/rows.h"
#include "fileops/deletecommands.h"
#include "fileops/fileoperationcontext.h"
#include "fileops/fileprimitives.h"

namespace velmora {

// Update, synchronize, mirror and send-to: copy the items of the rows from the newer side to
// the other. The row's symbol is the whole decision; the files' dates are not looked at again.
// Run on a worker thread; the progress window's buttons set the flags in the context.
class UpdateCommands {
public:
    UpdateCommands(FileOperationContext& context, FilePrimitives& primitives,
                   DeleteCommands& deletion);

    // The four handlers do nothing while a scan runs.
    void UpdateClick() { GuardedUpdate(false, false); }
    void UpdateAllClick() { GuardedUpdate(true, false); }
    void SynchronizeClick() { GuardedUpdate(false, true); }
    void SynchronizeAllClick() { GuardedUpdate(true, true); }
    // Eliminates the target-only items, then updates everything.
    void MirrorClick();
    // Eliminates the selected target-only items, then updates the selected rows.
    void Mirrorselected1Click();
    // Copies the selected items of a side into `folder`, keeping their relative folders. With
    // `holdFailedRows` (the archive and backup copies of an unattended run), a row whose copy
    // failed is held: later commands neither copy nor delete it.
    void SendTo(Side side, const QString& folder, bool holdFailedRows = false);

    void RunUpdate(bool allRows, bool bothWays);

private:
    void GuardedUpdate(bool allRows, bool bothWays);
    void UpdatePass(bool allRows, ResultSymbol direction, bool firstPass);
    void RescanIfWanted();

    FileOperationContext& m_context;
    FilePrimitives& m_primitives;
    DeleteCommands& m_deletion;
};

}  // namespace velmora
