/*
 * Splits the job's source and target texts into root and excluded-folder lists, then regroups the
 * four lists as a ParsedJob.
 */
#include "engine/comparejob.h"

#include "engine/pathlists.h"

namespace velmora {

ParsedJob ParseJob(const CompareJob& job) {
    JobTextLists source = SplitJobText(job.Source);
    JobTextLists target = SplitJobText(job.Target);
    return {std::move(source.roots), std::move(target.roots), std::move(source.excluded),
            std::move(target.excluded)};
}

}  // namespace velmora
