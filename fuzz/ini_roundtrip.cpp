// Writes made through the store, read back by a new store from the file: every write that was
// taken reads back exactly, bytes that are not UTF-8 included; refused writes leave the file.
#include <unistd.h>
#include <map>
#include <string>
#include <utility>

#include "fuzzcheck.h"
#include "fuzzinput.h"
#include "platform/namecodec.h"
#include "scratchfolder.h"
#include "settings/tini.h"

using velmora::TINI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora::fuzz::FuzzInput input(data, size);
    const QString path = velmora::DecodeName(velmora::fuzz::ScratchPath("roundtrip.ini"));
    ::unlink(velmora::EncodeName(path).c_str());
    // What a reader must see: (section, key as stored) -> value, and the sections in use.
    std::map<std::pair<QString, QString>, QString> expected;
    QStringList sections;
    {
        TINI ini(path);
        for (int op = 0; op < 64 && !input.AtEnd(); ++op) {
            const uint8_t kind = input.Byte();
            const QString section = input.Text();
            if (kind % 8 == 7) {
                const bool removed = ini.RemoveSection(section);
                FUZZ_CHECK(removed == sections.contains(section));
                if (removed) {
                    sections.removeOne(section);
                    std::erase_if(expected,
                                  [&](const auto& e) { return e.first.first == section; });
                }
                continue;
            }
            const QString key = input.Text();
            const QString value = input.Text();
            const qsizetype refusedBefore = ini.RefusedWrites().size();
            const bool taken = ini.WriteText(section, key, value);
            const bool refused = ini.RefusedWrites().size() > refusedBefore;
            FUZZ_CHECK(!(taken && refused));
            const bool lineBreak = section.contains(u'\n') || section.contains(u'\r') ||
                                   key.contains(u'\n') || key.contains(u'\r') ||
                                   value.contains(u'\n') || value.contains(u'\r');
            FUZZ_CHECK(!(taken && lineBreak));
            if (!taken) {
                // Full table or a refusal; nothing else makes a write fail.
                FUZZ_CHECK(refused || sections.size() == TINI::kMaxSections);
                continue;
            }
            if (!sections.contains(section)) {
                sections.append(section);
            }
            QString name = key;
            name.replace(u'=', u'"');
            expected[{section, name}] = value;
            FUZZ_CHECK(ini.ReadText(section, key, QStringLiteral("\x01")) == value);
        }
    }
    const TINI reread(path);
    for (const auto& [where, value] : expected) {
        const auto& [section, name] = where;
        // A line under three characters ("a=") is not read: the default comes back.
        const bool tooShort = name.size() + 1 + value.size() < 3;
        const QString read = reread.ReadText(section, name, QStringLiteral("\x01"));
        FUZZ_CHECK(read == (tooShort ? QStringLiteral("\x01") : value));
        FUZZ_CHECK(velmora::EncodeName(read) == velmora::EncodeName(tooShort ? "\x01" : value));
    }
    return 0;
}
