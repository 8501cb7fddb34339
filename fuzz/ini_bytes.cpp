// Any bytes as an INI file: reading never fails, and a rewrite is a fixed point: writing what
// was read and reading that again gives the same file and the same values.
#include <string>

#include "fuzzcheck.h"
#include "platform/fileio.h"
#include "platform/namecodec.h"
#include "scratchfolder.h"
#include "settings/tini.h"

using velmora::TINI;

namespace {

std::string Rewritten(const std::string& path) {
    {
        TINI ini(velmora::DecodeName(path));
        // A write makes the store rewrite the file; this section is at the end or replaced.
        ini.WriteText(QStringLiteral("Fuzz"), QStringLiteral("k"), QStringLiteral("v"));
    }
    std::string bytes;
    velmora::ReadWholeFile(path, bytes);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = velmora::fuzz::ScratchPath("bytes.ini");
    velmora::WriteFileAtomically(path, std::string(reinterpret_cast<const char*>(data), size));
    QString firstValue;
    {
        const TINI ini(velmora::DecodeName(path));
        firstValue = ini.ReadText(QStringLiteral("Options"), QStringLiteral("Source"), "-");
        ini.ReadNumber(QStringLiteral("Config"), QStringLiteral("MaxMRU"), 4);
        FUZZ_CHECK(!ini.Modified());
    }
    const std::string once = Rewritten(path);
    const std::string twice = Rewritten(path);
    FUZZ_CHECK(once == twice);
    const TINI again(velmora::DecodeName(path));
    // Whatever encoding the file had, the rewrite in UTF-8 keeps the text that was read.
    FUZZ_CHECK(again.ReadText(QStringLiteral("Options"), QStringLiteral("Source"), "-") ==
               firstValue);
    return 0;
}
