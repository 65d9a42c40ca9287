#pragma once

#include "calculator/conversion.h"
#include "calculator/numbertext.h"

#include <QLocale>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Converts amounts written one a line (UTF-8) into one line each: the figure
// as the display writes it after "= " (or another answer), or an empty line
// for an amount that cannot be read, so that the output stays line for line
// beside the input.
class AmountStream
{
public:
    enum class Fault { None, Unreadable, TooLong, AmountOutOfRange, ResultOutOfRange };
    // Appends the answer for one amount, without a line end, to out; or
    // appends nothing and tells why not.
    using Answer = std::function<Fault(std::string_view amount, std::string &out)>;
    // Longer amounts are unreadable, so that reading stays within a fixed bound.
    static constexpr size_t longestAmount = 1 << 16;

    // Fills the buffer with up to size bytes: the count, 0 at the end, -1 on an error.
    using Reader = std::function<qint64(char *buffer, qint64 size)>;
    // Writes all of the bytes; false on an error.
    using Writer = std::function<bool(const char *data, qint64 size)>;
    // Told the line number (from 1), the text of each amount not converted and
    // why; of a line longer than any amount, its beginning.
    using Complaint = std::function<void(qint64 lineNumber, std::string_view amount, Fault fault)>;

    struct Result
    {
        qint64 lines = 0;
        qint64 unreadable = 0;
        bool readFailed = false;
        bool writeFailed = false;
    };

    // The display's figures; with decimalPoint, written with a '.' whatever
    // the locale's separator.
    AmountStream(Direction direction, const QLocale &locale, bool decimalPoint = false);
    // Another answer for each amount, read and written through the same lines.
    explicit AmountStream(Answer answer);

    // Appends the figure and a line end to out, or only the line end and tells why not.
    Fault convertLine(std::string_view amount, std::string &out) const;

    // Every line until the end of the input. Memory holds one chunk and one
    // amount, however many and however long the lines; what each chunk gives is
    // written before the next is read, so answers follow a typing user.
    Result convertAll(const Reader &read, const Writer &write, const Complaint &unreadable) const;

private:
    std::optional<double> quickRead(std::string_view amount) const;
    Fault displayFigure(std::string_view amount, std::string &out) const;

    Direction direction;
    QLocale locale;
    NumberSymbols symbols;
    // The common amount, digits with a comma, is read without QString where
    // the locale reads it the way C++ does.
    bool quick = false;
    // Empty for the display's figure.
    Answer answer;
};
