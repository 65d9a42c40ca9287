#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

// A property the fuzz target holds; a broken one aborts, which libFuzzer
// reports with the input that broke it.
inline void require(bool condition, const char *what, const QString &detail = QString())
{
    if (condition)
        return;
    std::fprintf(stderr, "property broken: %s [%s]\n", what, detail.toUtf8().constData());
    std::abort();
}
