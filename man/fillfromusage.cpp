// Writes a file made from velmo's usage text at build time (the man page, the shell
// completion), so that what they list and what "velmo --help" prints never differ.
//   fillfromusage TEMPLATE OUTPUT VERSION

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <cstdio>

#include "app/usage.h"
#include "usagetemplate.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: fillfromusage TEMPLATE OUTPUT VERSION\n", stderr);
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "fillfromusage: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString filled = velmora::FillFromUsage(
        QString::fromUtf8(source.readAll()), velmora::UsageText(), QString::fromLocal8Bit(argv[3]));
    QSaveFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly) || output.write(filled.toUtf8()) < 0 ||
        !output.commit()) {
        std::fprintf(stderr, "fillfromusage: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
