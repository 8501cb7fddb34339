// Masks and job texts: a prepared filter answers as the one-off match does, and splitting a
// job text is a fixed point of joining it again.
#include "engine/pathlists.h"
#include "engine/wildcard.h"
#include "fuzzcheck.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora::fuzz::FuzzInput input(data, size);
    const QString filter = input.Text();
    const velmora::FilterPatterns prepared(filter);
    for (int i = 0; i < 8 && !input.AtEnd(); ++i) {
        const QString name = input.Text();
        FUZZ_CHECK(prepared.Matches(name) == velmora::MatchesFilter(name, filter));
        velmora::MatchesMask(name, filter);
    }
    const velmora::JobTextLists lists = velmora::SplitJobText(filter);
    for (const QString& entry : lists.roots + lists.excluded) {
        FUZZ_CHECK(!entry.isEmpty());
    }
    // Joining keeps the entries as they are; splitting again only normalizes them once more
    // (an entry that ended in "//" loses another "/").
    const auto normalized = [](const QStringList& entries) {
        QStringList out;
        for (const QString& entry : entries) {
            out.append(velmora::NormalizeRoot(entry));
        }
        return out;
    };
    const QString joined = velmora::JoinJobText(lists.roots, lists.excluded);
    const velmora::JobTextLists again = velmora::SplitJobText(joined);
    FUZZ_CHECK(again.roots == normalized(lists.roots));
    FUZZ_CHECK(again.excluded == normalized(lists.excluded));
    return 0;
}
