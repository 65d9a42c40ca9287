#include "indexupdate/updatemessage.h"

namespace {

// One pass, so that a figure holding "%1", as a server's text may, is left as
// it is.
QString fill(const QString &text, const QStringList &arguments)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('%') && i + 1 < text.size() && text[i + 1] >= QLatin1Char('1')
            && text[i + 1] <= QLatin1Char('9')) {
            const int index = text[i + 1].digitValue() - 1;
            if (index < arguments.size()) {
                result += arguments[index];
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

} // namespace

UpdateMessage::UpdateMessage(const Bilingual &text, const QStringList &arguments)
    : UpdateMessage(text, arguments, arguments)
{
}

UpdateMessage::UpdateMessage(
    const Bilingual &text, const QStringList &finnishArguments, const QStringList &englishArguments)
    : finnishText(fill(text.in(true), finnishArguments))
    , englishText(fill(text.in(false), englishArguments))
{
}
