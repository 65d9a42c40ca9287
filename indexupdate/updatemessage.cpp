/*
 * Fills each language's text of an UpdateMessage with its own figures, and joins messages into one
 * line, sentence by sentence.
 */
#include "indexupdate/updatemessage.h"

namespace {

// In one pass, so that a figure holding "%1", as a server's text may, is left
// as it is.
QString filled(const QString &text, const QStringList &figures)
{
    // Passing several strings to one arg call replaces every marker at once, whereas chained calls
    // would also replace a "%1" that an earlier figure brought in. With more than four figures,
    // the assertion fails in a debug build; otherwise only the first four are used.
    switch (figures.size()) {
    case 0:
        return text;
    case 1:
        return text.arg(figures[0]);
    case 2:
        return text.arg(figures[0], figures[1]);
    case 3:
        return text.arg(figures[0], figures[1], figures[2]);
    default:
        Q_ASSERT(figures.size() == 4);
        return text.arg(figures[0], figures[1], figures[2], figures[3]);
    }
}

} // namespace

UpdateMessage::UpdateMessage(const Bilingual &text, const QStringList &arguments)
    : UpdateMessage(text, arguments, arguments)
{
}

UpdateMessage::UpdateMessage(
    const Bilingual &text, const QStringList &finnishArguments, const QStringList &englishArguments)
    : finnishText(filled(text.in(true), finnishArguments))
    , englishText(filled(text.in(false), englishArguments))
{
}

UpdateMessage UpdateMessage::joined(const QList<UpdateMessage> &messages)
{
    QStringList finnish;
    QStringList english;
    for (const UpdateMessage &message : messages) {
        finnish.append(message.finnishText);
        english.append(message.englishText);
    }
    // Starts empty, so an empty list gives a message that isEmpty reports as empty.
    UpdateMessage all;
    all.finnishText = finnish.join(QLatin1Char(' '));
    all.englishText = english.join(QLatin1Char(' '));
    return all;
}
