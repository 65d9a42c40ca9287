#pragma once

#include "moneyvalue/priceindex.h"

#include <QString>

#include <functional>

// The messages about the index that the window and the command line share,
// in Finnish or in English: whole sentences without a trailing newline.

// The table's years: "1860–2025 (paitsi 1914)", the exception only when
// the table spans 1914.
QString yearRangeText(const PriceIndex &index, bool finnish);
// "Taulukon vuodet ovat …"
QString tableYearsText(const PriceIndex &index, bool finnish);
// Why the year cannot be used, with the years that can; empty for Fine.
QString yearProblemText(YearCheck check, int year, const PriceIndex &index, bool finnish);
// For a year as typed that is not a whole number; asks for one when nothing
// was typed.
QString notAYearText(const QString &typed, bool finnish);
// Why the file was refused, naming it, the line and any limit it passed.
QString indexFileErrorText(const IndexFileError &error, const QString &path, bool finnish);
// Which table is in use and its years; for a refused file, why, and that the
// built-in table is used instead. Paths are written as shownPath gives them,
// by default with the system's separators.
QString indexChoiceText(
    const IndexChoice &choice, bool finnish, const std::function<QString(const QString &)> &shownPath = {});
// The credit the data's licence asks for, in Finnish whatever the language.
QString indexSourceText();
