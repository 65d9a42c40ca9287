#pragma once

#include <QString>

// One message in both of the program's languages, the two written side by
// side so that neither can be added or changed without the other being in
// view. The texts are UTF-8; %1, %2 … are filled in with QString::arg.
struct Bilingual
{
    const char *finnish;
    const char *english;

    QString in(bool inFinnish) const { return QString::fromUtf8(inFinnish ? finnish : english); }
};
