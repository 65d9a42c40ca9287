/*
 * Turns a stream of amounts, one per line, into one output line each, using either the locale's
 * reader and the display's writer or a given Answer. convertAll splits each chunk it reads at line
 * ends and passes whole lines to convertLine. It copies an unfinished tail into a bounded buffer
 * and hands each chunk's output to the Writer before reading again.
 */
#include "calculator/amountstream.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

namespace {
// Each read asks for up to 1 MiB, into one buffer that is reused for every read.
constexpr qint64 chunkSize = 1 << 20;
// Of a line longer than any amount, enough for a message to quote its beginning.
constexpr size_t keptOfLongLine = 256;
// Far below where reading by Qt and by C++ could round differently.
constexpr size_t quickDigits = 40;

bool isBlank(char c)
{
    // CR counts as a blank so that a line ending in CR LF reads like one ending in LF, since lines
    // are split on LF alone.
    return c == ' ' || c == '\t' || c == '\r';
}
} // namespace

AmountStream::AmountStream(Direction direction, const QLocale &locale, bool decimalPoint)
    : direction(direction)
    , locale(locale)
    , symbols(locale)
{
    if (decimalPoint) {
        symbols.point = ".";
        symbols.ascii = symbols.digits[0] == "0";
    }
    if (locale.decimalPoint() != QLatin1String(",") || locale.zeroDigit() != QLatin1String("0"))
        return;
    // The shapes the quick reader accepts must read the same through the locale.
    quick = true;
    // Each probe must give the same bits from both readers. memcmp, unlike ==, also tells -0 from
    // 0, so a locale that reads "-0" as plus zero turns the quick path off. So does any probe that
    // either reader rejects.
    for (const char *probe : {" -12,5 ", ",5", "7,", "-0", "\t0012,50\r"}) {
        const std::optional<double> mine = quickRead(probe);
        const std::optional<double> locales = readNumber(QString::fromLatin1(probe), locale);
        quick = quick && mine && locales && std::memcmp(&*mine, &*locales, sizeof(double)) == 0;
    }
}

std::optional<double> AmountStream::quickRead(std::string_view amount) const
{
    size_t begin = 0, end = amount.size();
    while (begin < end && isBlank(amount[begin]))
        ++begin;
    while (end > begin && isBlank(amount[end - 1]))
        --end;

    // Room for a sign, 40 digits and one point; the digit cap keeps every write inside it.
    char text[quickDigits + 3];
    size_t length = 0, digits = 0;
    bool comma = false;
    if (begin < end && amount[begin] == '-')
        text[length++] = amount[begin++];
    for (size_t i = begin; i < end; ++i) {
        const char c = amount[i];
        // A 41st digit, a second comma, a plus or any other character rejects the amount, which
        // then goes to the locale's reader. For example, " -12,5 " becomes "-12.5" and reads as
        // -12.5.
        if (c >= '0' && c <= '9' && digits < quickDigits) {
            ++digits;
        } else if (c == ',' && !comma) {
            comma = true;
        } else {
            return std::nullopt;
        }
        text[length++] = c == ',' ? '.' : c;
    }
    if (digits == 0)
        return std::nullopt;
    double value = 0;
    const auto [ptr, error] = std::from_chars(text, text + length, value);
    if (error != std::errc() || ptr != text + length)
        return std::nullopt;
    return value;
}

// The locale is default-constructed and quick stays false; the direction is set, but convertLine
// hands every amount to the answer instead.
AmountStream::AmountStream(Answer answer)
    : direction(Direction::MarksToEuros)
    , symbols(locale)
    , answer(std::move(answer))
{
}

AmountStream::Fault AmountStream::displayFigure(std::string_view amount, std::string &out) const
{
    std::optional<double> value = quick ? quickRead(amount) : std::nullopt;
    if (!value) {
        const QString text = QString::fromUtf8(amount.data(), qsizetype(amount.size()));
        value = readNumber(text, locale);
        if (!value)
            return isBeyondRange(text, locale) ? Fault::AmountOutOfRange : Fault::Unreadable;
    }
    const std::optional<double> result = convert(*value, direction);
    if (!result)
        return Fault::ResultOutOfRange;
    NumberBuffer buffer;
    out += writeNumber(*result, symbols, buffer);
    return Fault::None;
}

AmountStream::Fault AmountStream::convertLine(std::string_view amount, std::string &out) const
{
    Fault fault = Fault::Unreadable;
    // An amount over longestAmount bytes is never read and counts as unreadable; the line end is
    // added in every case, so the output stays line for line.
    if (amount.size() <= longestAmount)
        fault = answer ? answer(amount, out) : displayFigure(amount, out);
    out += '\n';
    return fault;
}

AmountStream::Result AmountStream::convertAll(
    const Reader &read, const Writer &write, const Complaint &unreadable) const
{
    Result result;
    std::vector<char> chunk(chunkSize);
    // A line begun in an earlier chunk; of one longer than any amount, only its beginning.
    std::string partial;
    bool overlong = false;
    std::string out;
    const auto line = [&](std::string_view amount, bool cut) {
        ++result.lines;
        // A cut line was kept only in part, so it is reported unreadable without being read, and
        // its empty output line keeps the count aligned.
        const Fault fault = cut ? (out += '\n', Fault::Unreadable) : convertLine(amount, out);
        if (fault != Fault::None) {
            ++result.unreadable;
            unreadable(
                result.lines, cut || amount.size() > longestAmount ? amount.substr(0, keptOfLongLine) : amount, fault);
        }
    };
    const auto keep = [&](std::string_view data) {
        if (overlong)
            return;
        // The next read overwrites the chunk, so a line's unfinished tail is copied here. A
        // 100-byte tail followed by 70000 bytes without a line end keeps 256 bytes and sets
        // overlong, and later bytes of that line are dropped until its end.
        if (partial.size() + data.size() <= longestAmount) {
            partial.append(data);
            return;
        }
        partial.append(data.substr(0, keptOfLongLine - std::min(partial.size(), keptOfLongLine)));
        partial.resize(std::min(partial.size(), keptOfLongLine));
        overlong = true;
    };
    for (;;) {
        const qint64 count = read(chunk.data(), chunkSize);
        if (count <= 0) {
            result.readFailed = count < 0;
            break;
        }
        const std::string_view data(chunk.data(), size_t(count));
        size_t start = 0;
        for (size_t end = data.find('\n'); end != std::string_view::npos; end = data.find('\n', start)) {
            // With nothing pending, the line lies wholly in this chunk and is read in place,
            // without a copy.
            if (partial.empty() && !overlong) {
                line(data.substr(start, end - start), false);
            } else {
                keep(data.substr(start, end - start));
                line(partial, overlong);
                partial.clear();
                overlong = false;
            }
            start = end + 1;
        }
        keep(data.substr(start));
        // This chunk's output is written before the next read; if the write fails, the rest of the
        // input is left unread.
        if (!out.empty() && !write(out.data(), qint64(out.size()))) {
            result.writeFailed = true;
            return result;
        }
        out.clear();
    }
    // The last line may have no line end; one cut short by a failed read is not converted.
    if ((!partial.empty() || overlong) && !result.readFailed)
        line(partial, overlong);
    if (!out.empty() && !write(out.data(), qint64(out.size())))
        result.writeFailed = true;
    return result;
}
