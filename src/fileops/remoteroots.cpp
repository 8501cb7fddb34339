/*
 * Refuses commands that would hand a remote root's items to local programs, turning the first
 * remote root of the last scan into a counted failure, a stored text and an error box.
 */
#include "fileops/remoteroots.h"

#include "engine/pathchecks.h"

namespace velmora {

QString FirstRemoteRoot(const ScanResults& results) {
    // Sources come first, so with remote roots on both sides the message names a source root.
    for (const QStringList* roots : {&results.LastSourceList, &results.LastTargetList}) {
        for (const QString& root : *roots) {
            if (IsRemoteRoot(root)) {
                return root;
            }
        }
    }
    return {};
}

bool RefusedForRemoteRoot(FileOperationContext& context) {
    const QString root = FirstRemoteRoot(context.Results());
    if (root.isEmpty()) {
        return false;
    }
    const QString text =
        QStringLiteral(
            "%1 is on another machine: opening its items in programs of this machine is "
            "not supported yet")
            .arg(root);
    ++context.FailureCount;
    context.FailureTexts.append(text);
    context.User.ShowMessage(ErrorBox(QStringLiteral("Not supported yet"), text));
    return true;
}

}  // namespace velmora
