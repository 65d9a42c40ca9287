// Writes the help with its figures filled in: fillhelp SOURCE OUTPUT.

#include "help/helpfigures.h"

#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: fillhelp SOURCE OUTPUT\n", stderr);
        // Status 2 marks wrong usage, 1 an unreadable source, an unfillable placeholder or a
        // failed write, and 0 success.
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "fillhelp: cannot read %s\n", argv[1]);
        return 1;
    }
    QString error;
    // The whole source is filled in memory first, so no output is opened when any placeholder
    // fails.
    const std::optional<QString> help = fillHelpFigures(QString::fromUtf8(source.readAll()), &error);
    if (!help) {
        std::fprintf(stderr, "fillhelp: %s: %s\n", argv[1], qPrintable(error));
        return 1;
    }
    QFile output(QString::fromLocal8Bit(argv[2]));
    // Truncate drops any longer earlier output; the flush makes a failed write show before success
    // is reported.
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(help->toUtf8()) < 0
        || !output.flush()) {
        std::fprintf(stderr, "fillhelp: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
