// Writes velmo's man page at build time: the template's prose with the switch list of
// "velmo --help", so that the page and the program's own usage text never differ.
//   makemanpage TEMPLATE OUTPUT VERSION

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <cstdio>

#include "app/usage.h"
#include "usageroff.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: makemanpage TEMPLATE OUTPUT VERSION\n", stderr);
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "makemanpage: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString page = velmora::FillManPage(
        QString::fromUtf8(source.readAll()), velmora::UsageText(), QString::fromLocal8Bit(argv[3]));
    QSaveFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly) || output.write(page.toUtf8()) < 0 || !output.commit()) {
        std::fprintf(stderr, "makemanpage: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
