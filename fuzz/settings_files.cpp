// Any bytes as a settings file: loading it and saving what was loaded into a new file is a
// fixed point (loading that file and saving again gives the same bytes), so nothing a file can
// hold is changed by a save and a load.
#include <unistd.h>

#include <string>

#include "fuzzcheck.h"
#include "platform/fileio.h"
#include "platform/namecodec.h"
#include "scratchfolder.h"
#include "settings/settingsfiles.h"
#include "silentinteraction.h"

namespace {

struct Program {
    Program() : context{settings, model, ui} { model.RecentFiles = QStringList({"", "", "", ""}); }
    velmora::ProgramSettings settings;
    velmora::MainWindowModel model;
    velmora::fuzz::SilentInteraction ui;
    velmora::SettingsFileContext context;
};

// Loads `from` into a fresh program and saves it into a new file `to`; the bytes of `to`.
std::string LoadAndSave(const std::string& from, const std::string& to) {
    Program program;
    velmora::LoadSettingsFile(program.context, velmora::DecodeName(from));
    ::unlink(to.c_str());
    velmora::SaveSettingsFile(program.context, velmora::DecodeName(to), false);
    std::string bytes;
    velmora::ReadWholeFile(to, bytes);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = velmora::fuzz::ScratchPath("input.vmp");
    const std::string first = velmora::fuzz::ScratchPath("first.vmp");
    const std::string second = velmora::fuzz::ScratchPath("second.vmp");
    velmora::WriteFileAtomically(input, std::string(reinterpret_cast<const char*>(data), size));
    const std::string once = LoadAndSave(input, first);
    FUZZ_CHECK(!once.empty());
    const std::string twice = LoadAndSave(first, second);
    FUZZ_CHECK(once == twice);
    return 0;
}
