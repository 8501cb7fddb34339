#pragma once

#include "fileops/fileoperationcontext.h"
#include "fileops/fileprimitives.h"

namespace velmora {

// Delete (to the trash) and Eliminate (permanently) the items of the selected rows: files row
// by row, then the collected directories deepest first. Run on a worker thread.
class DeleteCommands {
public:
    DeleteCommands(FileOperationContext& context, FilePrimitives& primitives);

    // The six handlers do nothing while a scan runs.
    void DeleteBinClick() { Guarded(true, true, true); }
    void DeleteSourceClick() { Guarded(true, true, false); }
    void DeleteTargetClick() { Guarded(true, false, true); }
    void EraseClick() { Guarded(false, true, true); }
    void EraseSourceClick() { Guarded(false, true, false); }
    void EraseTargetClick() { Guarded(false, false, true); }

    // `targetOnly`: on the target side only rows whose source is missing (Mirror selected).
    void RunDelete(bool recycle, bool sourceSide, bool targetSide, bool targetOnly = false);

private:
    void Guarded(bool recycle, bool sourceSide, bool targetSide);

    FileOperationContext& m_context;
    FilePrimitives& m_primitives;
};

}  // namespace velmora
