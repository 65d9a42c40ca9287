/*
 * Tests AmountStream, which converts amounts line by line from a stream, against the display's own
 * conversion. Each line's answer must equal what the display writes after "= ", followed by a line
 * end. A refused line gives an empty line and a complaint with its line number and fault.
 * convertLine is checked on chosen rows and on 120,000 random lines seeded through testSeed.
 * convertAll is driven by read and write callbacks that hand over input in pieces. These cover
 * lines split across reads, answers written before the next read, read and write failures, lines
 * longer than longestAmount, and an answer function given by the caller.
 */
#include "calculator/amountstream.h"
#include "calculator/numbertext.h"
#include "finnishlocale.h"
#include "testseed.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

namespace {
// German and French bring other grouping and decimal signs into the row tests and the random test,
// as "1.234,5" read in German shows.
const QLocale finnish = finnishLocale();
const QLocale german(QLocale::German, QLocale::Germany);
const QLocale french(QLocale::French, QLocale::France);

// What the display writes after "= " for the same text, and a line end.
std::string displayLine(const std::string &amount, Direction direction, const QLocale &locale)
{
    const std::optional<QString> figure = convertAmount(QString::fromStdString(amount), direction, locale);
    return (figure ? figure->toStdString() : std::string()) + '\n';
}

using Fault = AmountStream::Fault;

// One call of the complaint callback: the line number counted from 1, the amount as text, and the
// fault. The == operator lets QCOMPARE compare whole lists.
struct Complaint

{
    qint64 line;
    QString amount;
    Fault fault;
    bool operator==(const Complaint &other) const
    {
        return line == other.line && amount == other.amount && fault == other.fault;
    }
};

// What convertInPieces gathers: the joined output, every complaint in order, the result of
// convertAll and the number of write calls.
struct Converted

{
    std::string out;
    QList<Complaint> complaints;
    AmountStream::Result result;
    int writes = 0;
};

// Feeds the input in pieces of the given sizes, in turn, as a pipe or a typing user would.
Converted convertInPieces(
    const std::string &input, const QList<int> &pieces, Direction direction = Direction::MarksToEuros)
{
    Converted converted;
    size_t at = 0;
    int piece = 0;
    const AmountStream stream(direction, finnish);
    converted.result = stream.convertAll(
        [&](char *buffer, qint64 size) {
            // Each read gives the least of the room offered, the input left and the next piece
            // size, cycling through pieces. For example, pieces {3, 1, 7} over "100\n\nsata\r\n"
            // give "100", then "\n", then "\nsata\r\n". Once the input is used up, a read returns
            // 0.
            const size_t count
                = std::min({size_t(size), input.size() - at, size_t(pieces.at(piece++ % pieces.size()))});
            std::copy_n(input.data() + at, count, buffer);
            at += count;
            return qint64(count);
        },
        [&](const char *data, qint64 size) {
            converted.out.append(data, size_t(size));
            ++converted.writes;
            // Writes never fail here; readAndWriteFailures covers a failing write.
            return true;
        },
        [&](qint64 line, std::string_view amount, Fault fault) {
            converted.complaints.append({line, QString::fromUtf8(amount.data(), qsizetype(amount.size())), fault});
        });
    return converted;
}
} // namespace

class TestAmountStream : public QObject

{
    Q_OBJECT

private slots:
    void lineIsWhatTheDisplayWrites_data();
    void lineIsWhatTheDisplayWrites();
    void faults_data();
    void faults();
    void randomLinesAreWhatTheDisplayWrites();
    void linesAcrossPieces_data();
    void linesAcrossPieces();
    void answersFollowEachPiece();
    void readAndWriteFailures();
    void hugeLineIsNotKept();
    void decimalPoint();
    void anotherAnswerKeepsLineForLine();
};

void TestAmountStream::lineIsWhatTheDisplayWrites_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("amount");
    QTest::addColumn<QByteArray>("expected");

    // Each row is also compared with displayLine in the test, so these rows fix the display's
    // reading as well as the stream's.
    QTest::newRow("100 marks") << finnish << QByteArray("100") << QByteArray("16,8187926461511\n");
    QTest::newRow("blanks, comma first") << finnish << QByteArray("  ,5\t") << QByteArray("0,0840939632307555\n");
    QTest::newRow("trailing comma") << finnish << QByteArray("7,") << QByteArray("1,17731548523058\n");
    QTest::newRow("negative") << finnish << QByteArray("-100") << QByteArray("-16,8187926461511\n");
    QTest::newRow("minus zero") << finnish << QByteArray("-0") << QByteArray("-0\n");
    // The carriage return of a Windows line end is ignored: "5,94573\r" reads as 5,94573 and
    // converts to 1.
    QTest::newRow("carriage return") << finnish << QByteArray("5,94573\r") << QByteArray("1\n");
    // A result too large to write in plain digits gets an exponent: 5945730000000000 becomes
    // 1E+15.
    QTest::newRow("exponent out") << finnish << QByteArray("5945730000000000") << QByteArray("1E+15\n");
    QTest::newRow("small") << finnish << QByteArray("0,00001") << QByteArray("1,68187926461511E-06\n");
    QTest::newRow("40 digits") << finnish << QByteArray(40, '9') << QByteArray("1,68187926461511E+39\n");
    QTest::newRow("41 digits, through the locale")
        << finnish << QByteArray(41, '9') << QByteArray("1,68187926461511E+40\n");
    QTest::newRow("grouped, through the locale") << finnish << QByteArray("1 000") << QByteArray("168,187926461511\n");
    QTest::newRow("German grouping") << german << QByteArray("1.234,5") << QByteArray("207,627995216735\n");
    QTest::newRow("exponent in") << finnish << QByteArray("1,5e3") << QByteArray("252,281889692267\n");
    QTest::newRow("Unicode minus") << finnish
                                   << QByteArray("\xe2\x88\x92"
                                                 "100")
                                   << QByteArray("-16,8187926461511\n");
    // 9,997 zeros followed by "12,5" make an amount of 10,001 characters that is still read as
    // 12,5.
    QTest::newRow("10,000 digits") << finnish << QByteArray(9997, '0') + "12,5" << QByteArray("2,10234908076889\n");
    // These rows from here down are refused, so each gives only the line end.
    QTest::newRow("empty") << finnish << QByteArray() << QByteArray("\n");
    QTest::newRow("blank") << finnish << QByteArray(" ") << QByteArray("\n");
    // In the Finnish locale a point is not the decimal sign, so "12.5" is refused.
    QTest::newRow("point") << finnish << QByteArray("12.5") << QByteArray("\n");
    QTest::newRow("two commas") << finnish << QByteArray("1,2,3") << QByteArray("\n");
    QTest::newRow("blank inside") << finnish << QByteArray("12 ,5") << QByteArray("\n");
    QTest::newRow("word") << finnish << QByteArray("sata") << QByteArray("\n");
    QTest::newRow("beyond double") << finnish << QByteArray(400, '9') << QByteArray("\n");
    QTest::newRow("not UTF-8") << finnish << QByteArray("1\xff") << QByteArray("\n");
}

void TestAmountStream::lineIsWhatTheDisplayWrites()
{
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, amount);
    QFETCH(QByteArray, expected);

    std::string out;
    const Fault fault = AmountStream(Direction::MarksToEuros, locale).convertLine(amount.toStdString(), out);
    QCOMPARE(QByteArray::fromStdString(out), expected);
    // A fault is reported exactly when the answer is an empty line: every refused row expects "\n"
    // and every read row has digits before it.
    QCOMPARE(fault == Fault::None, expected != "\n");
    QCOMPARE(out, displayLine(amount.toStdString(), Direction::MarksToEuros, locale));
}

void TestAmountStream::faults_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QByteArray>("amount");
    QTest::addColumn<int>("fault");

    const int toEuros = int(Direction::MarksToEuros), toMarks = int(Direction::EurosToMarks);
    // Euros to marks, 1e307 still fits in a double after conversion, while 1e308 overflows only
    // after it, which makes it ResultOutOfRange rather than AmountOutOfRange.
    QTest::newRow("converted") << toMarks << QByteArray("1e307") << int(Fault::None);
    QTest::newRow("word") << toEuros << QByteArray("sata") << int(Fault::Unreadable);
    // "inf" is Unreadable, not out of range.
    QTest::newRow("infinity is no amount") << toEuros << QByteArray("inf") << int(Fault::Unreadable);
    QTest::newRow("amount beyond double") << toEuros << QByteArray("-1e309") << int(Fault::AmountOutOfRange);
    QTest::newRow("400 digits") << toEuros << QByteArray(400, '9') << int(Fault::AmountOutOfRange);
    QTest::newRow("result beyond double") << toMarks << QByteArray("1e308") << int(Fault::ResultOutOfRange);
    // A 1 followed by 308 zeros is 1e308 written in full, and it overflows the same way.
    QTest::newRow("result beyond double, 309 digits")
        << toMarks << "1" + QByteArray(308, '0') << int(Fault::ResultOutOfRange);
    // longestAmount − 3 zeros plus "12,5" is longestAmount + 1 characters, refused as Unreadable
    // although its value is 12,5.
    QTest::newRow("longer than the longest amount")
        << toEuros << QByteArray(int(AmountStream::longestAmount) - 3, '0') + "12,5" << int(Fault::Unreadable);
}

void TestAmountStream::faults()
{
    QFETCH(int, direction);
    QFETCH(QByteArray, amount);
    QFETCH(int, fault);

    std::string out;
    QCOMPARE(int(AmountStream(Direction(direction), finnish).convertLine(amount.toStdString(), out)), fault);
    // A refused line still ends its output with a line end, so the output keeps one line per input
    // line.
    QCOMPARE(out.back(), '\n');
}

void TestAmountStream::randomLinesAreWhatTheDisplayWrites()
{
    // Lines near the quick reader's shape: it must agree with the display's
    // reading on every one, taken or left to the locale.
    const char alphabet[] = "0123456789,,,--  \t\r.e+9";
    // Each run uses a fresh secure seed unless KOLIKKOMAT_TEST_SEED gives one, and a failure
    // message repeats the seed.
    const quint32 seed = testSeed(QRandomGenerator::securelySeeded().generate());
    QRandomGenerator random(seed);
    for (const QLocale &locale : {finnish, german, french}) {
        for (const Direction direction : {Direction::MarksToEuros, Direction::EurosToMarks}) {
            const AmountStream stream(direction, locale);
            for (int i = 0; i < 20000; ++i) {
                // Lines are 1 to 47 characters long, since the upper bound of bounded() is
                // excluded.
                std::string amount(random.bounded(1, 48), ' ');
                for (char &c : amount)
                    c = alphabet[random.bounded(int(sizeof alphabet - 1))];
                std::string out;
                stream.convertLine(amount, out);
                QVERIFY2(out == displayLine(amount, direction, locale),
                    qPrintable(QStringLiteral("seed %1, %2: \"%3\" gave \"%4\"")
                                   .arg(seed)
                                   .arg(locale.name(), QString::fromStdString(amount), QString::fromStdString(out))));
            }
        }
    }
}

void TestAmountStream::linesAcrossPieces_data()
{
    QTest::addColumn<QList<int>>("pieces");
    // 1 << 20 is larger than any read offered, so in this row the piece never limits a read.
    QTest::newRow("one piece") << QList<int> {1 << 20};
    QTest::newRow("a byte at a time") << QList<int> {1};
    QTest::newRow("uneven") << QList<int> {3, 1, 7, 2, 5};
}

void TestAmountStream::linesAcrossPieces()
{
    QFETCH(QList<int>, pieces);
    // The lines are "100", "", "sata\r", "12,5", "1e400", "1e308" and "5,94573". The last one has
    // no line end.
    const std::string input = "100\n\nsata\r\n12,5\n1e400\n1e308\n5,94573";

    const Converted converted = convertInPieces(input, pieces, Direction::EurosToMarks);

    // Every input line gets one output line: refused ones give an empty line, and the last line is
    // answered with a line end although it had none.
    QCOMPARE(QByteArray::fromStdString(converted.out), QByteArray("594,573\n\n\n74,321625\n\n\n35,3517052329\n"));
    const QList<Complaint> complaints {{2, QString(), Fault::Unreadable},
        {3, QStringLiteral("sata\r"), Fault::Unreadable}, {5, QStringLiteral("1e400"), Fault::AmountOutOfRange},
        {6, QStringLiteral("1e308"), Fault::ResultOutOfRange}};
    QCOMPARE(converted.complaints, complaints);
    QCOMPARE(converted.result.lines, 7);
    QCOMPARE(converted.result.unreadable, 4);
    QVERIFY(!converted.result.readFailed);
    QVERIFY(!converted.result.writeFailed);
}

void TestAmountStream::answersFollowEachPiece()
{
    // A user typing one line at a time sees each answer before typing the next.
    const QList<QByteArray> typed {"100\n", "1", "2,5\n", "5,94573\n"};
    std::string out;
    int piece = 0;
    const AmountStream stream(Direction::MarksToEuros, finnish);
    const AmountStream::Result result = stream.convertAll(
        [&](char *buffer, qint64) {
            if (piece == typed.size())
                return qint64(0);
            const QByteArray &next = typed.at(piece++);
            std::copy_n(next.constData(), next.size(), buffer);
            return qint64(next.size());
        },
        [&](const char *data, qint64 size) {
            out.append(data, size_t(size));
            const std::string expected[] = {"16,8187926461511\n", "16,8187926461511\n2,10234908076889\n"};
            // Each write is tied to how many pieces have been read. After "100\n" only the first
            // answer may be there, and after "2,5\n" completes "12,5" both may be. A write after
            // the bare "1" would return false and show up as writeFailed.
            return piece == 1 ? out == expected[0] : piece == 3 ? out == expected[1] : piece == 4;
        },
        [](qint64, std::string_view, Fault) {});
    QVERIFY(!result.writeFailed);
    QCOMPARE(QByteArray::fromStdString(out), QByteArray("16,8187926461511\n2,10234908076889\n1\n"));
}

void TestAmountStream::readAndWriteFailures()
{
    const AmountStream stream(Direction::MarksToEuros, finnish);
    int reads = 0;
    std::string out;
    const AmountStream::Result readFailure = stream.convertAll(
        [&](char *buffer, qint64) {
            // The first read gives one whole line and the start of another; the second read fails
            // with −1.
            if (reads++ > 0)
                return qint64(-1);
            std::copy_n("100\n1", 5, buffer);
            return qint64(5);
        },
        [&](const char *data, qint64 size) {
            out.append(data, size_t(size));
            return true;
        },
        [](qint64, std::string_view, Fault) {});
    QVERIFY(readFailure.readFailed);
    // What was read in full is still answered; the line cut short is not.
    QCOMPARE(QByteArray::fromStdString(out), QByteArray("16,8187926461511\n"));

    // In the second run, every read gives a full line, but every write fails.
    reads = 0;
    const AmountStream::Result writeFailure = stream.convertAll(
        [&](char *buffer, qint64) {
            ++reads;
            std::copy_n("100\n", 4, buffer);
            return qint64(4);
        },
        [](const char *, qint64) { return false; }, [](qint64, std::string_view, Fault) {});
    QVERIFY(writeFailure.writeFailed);
    // The stream stops after the first failed write and does not read again.
    QCOMPARE(reads, 1);
}

void TestAmountStream::hugeLineIsNotKept()
{
    // A line far longer than any amount, then a keyed amount of 10,000 digits,
    // in pieces as a pipe gives them: the long line is answered and reported
    // by its beginning alone, and what follows is still converted.
    const qint64 hugeLength = 8 << 20;
    const std::string after = '\n' + std::string(9997, '0') + "12,5\n";
    qint64 given = 0;
    const auto read = [&](char *buffer, qint64 size) {
        size = std::min<qint64>(size, 4093);
        if (given < hugeLength) {
            const qint64 count = std::min(size, hugeLength - given);
            std::fill_n(buffer, count, '7');
            given += count;
            return count;
        }
        // After the sevens, the reads continue with after, starting at given − hugeLength. Once it
        // is all given, the count is 0 and the input ends.
        const qint64 count = std::min<qint64>(size, qint64(after.size()) - (given - hugeLength));
        std::copy_n(after.data() + (given - hugeLength), count, buffer);
        given += count;
        return count;
    };
    std::string out;
    QList<Complaint> complaints;
    qint64 longestComplaint = 0;
    const AmountStream::Result result
        = AmountStream(Direction::MarksToEuros, finnish)
              .convertAll(
                  read,
                  [&](const char *data, qint64 size) {
                      out.append(data, size_t(size));
                      return true;
                  },
                  [&](qint64 line, std::string_view amount, Fault fault) {
                      longestComplaint = std::max(longestComplaint, qint64(amount.size()));
                      // Only the first eight bytes of the amount are kept; longestComplaint
                      // records the full length handed over, which must not exceed longestAmount.
                      complaints.append({line, QString::fromLatin1(amount.substr(0, 8).data(), 8), fault});
                  });

    // The huge line is answered with an empty line, and the 10,001-character amount that follows
    // converts to 2,10234908076889.
    QCOMPARE(QByteArray::fromStdString(out), QByteArray("\n2,10234908076889\n"));
    QCOMPARE(complaints, QList<Complaint>({{1, QStringLiteral("77777777"), Fault::Unreadable}}));
    QVERIFY2(longestComplaint <= qint64(AmountStream::longestAmount), QByteArray::number(longestComplaint));
    // The line end after the second line does not start a third, so there are two lines.
    QCOMPARE(result.lines, 2);
}

void TestAmountStream::decimalPoint()
{
    std::string out;
    for (const char *amount : {"100", "-0,5", "5945730000000000", "sata"})
        AmountStream(Direction::MarksToEuros, finnish, true).convertLine(amount, out);
    // German input "1.234,5" is still read with German grouping; only the output uses the point:
    // 7340.003685.
    AmountStream(Direction::EurosToMarks, german, true).convertLine("1.234,5", out);
    QCOMPARE(QByteArray::fromStdString(out), "16.8187926461511\n-0.0840939632307555\n1E+15\n\n7340.003685\n");
}

void TestAmountStream::anotherAnswerKeepsLineForLine()
{
    QStringList asked;
    // The stream gets its own answer function instead of a direction and locale. Here the function
    // records every line it is asked, refuses lines that do not begin with 'a', and writes
    // accepted ones in brackets.
    const AmountStream stream([&asked](std::string_view amount, std::string &out) {
        asked.append(QString::fromUtf8(amount.data(), qsizetype(amount.size())));
        if (amount.substr(0, 1) != "a")
            return Fault::Unreadable;
        out += '[';
        out += amount;
        out += ']';
        return Fault::None;
    });
    // One character over longestAmount, so the stream refuses this line itself.
    const std::string huge(AmountStream::longestAmount + 1, 'a');
    // Fed three bytes per read, the lines are "a1", "b", the huge line, "" and "a2".
    const std::string input = "a1\nb\n" + huge + "\n\na2";
    std::string out;
    QList<Complaint> complaints;
    const AmountStream::Result result = stream.convertAll(
        [&input, at = size_t(0)](char *buffer, qint64 size) mutable {
            const size_t count = std::min({size_t(size), input.size() - at, size_t(3)});
            std::copy_n(input.data() + at, count, buffer);
            at += count;
            return qint64(count);
        },
        [&out](const char *data, qint64 size) {
            out.append(data, size_t(size));
            return true;
        },
        [&complaints](qint64 line, std::string_view amount, Fault fault) {
            complaints.append({line, QString::fromUtf8(amount.data(), qsizetype(amount.size())).left(3), fault});
        });
    // The line longer than any amount never reaches the answer.
    QCOMPARE(asked, QStringList({"a1", "b", "", "a2"}));
    // Each of the five lines gets one output line; the three refused ones are empty.
    QCOMPARE(out, "[a1]\n\n\n\n[a2]\n");
    QCOMPARE(complaints,
        QList<Complaint>({{2, "b", Fault::Unreadable}, {3, "aaa", Fault::Unreadable}, {4, "", Fault::Unreadable}}));
    QCOMPARE(result.lines, 5);
    // All three refused lines count as unreadable, whichever of the stream or the answer function
    // refused them.
    QCOMPARE(result.unreadable, 3);
}

QTEST_GUILESS_MAIN(TestAmountStream)
#include "tst_amountstream.moc"
