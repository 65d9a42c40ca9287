#pragma once

#include <QLocale>

// The locale the program reads and writes numbers in for a Finnish user, and
// where a user's own locale writes no decimal comma.
inline QLocale finnishLocale()
{
    return QLocale(QLocale::Finnish, QLocale::Finland);
}
