#pragma once

#include "calculator/bilingual.h"

#include <QList>
#include <QString>
#include <QStringList>

// A message with its figures filled in, kept in both languages so that the
// caller picks the language when it shows it.
class UpdateMessage {
public:
    UpdateMessage() = default;
    // The same figures in both languages; at most four.
    explicit UpdateMessage(const Bilingual &text, const QStringList &arguments = {});
    // Figures worded for each language, such as a decimal comma or point.
    UpdateMessage(const Bilingual &text, const QStringList &finnishArguments, const QStringList &englishArguments);

    // The messages one after another, as the sentences of one line.
    static UpdateMessage joined(const QList<UpdateMessage> &messages);

    QString in(bool finnish) const { return finnish ? finnishText : englishText; }
    bool isEmpty() const { return finnishText.isEmpty(); }

private:
    QString finnishText;
    QString englishText;
};
