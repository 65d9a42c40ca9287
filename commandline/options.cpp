/*
 * Holds the one table of declarations for the command line's options, the pairs of options that
 * cannot be used together and the options that need another beside them, with helpers that spell
 * an option for messages and --help and find one by name. Each declaration sits at the index of
 * its id, which eachAtItsId checks at compile time, so declaration() is a plain array index.
 * findOption compares a name with every spelling, in both languages, of every declaration.
 * dashedName and synopsis share dashed(), which puts one dash before a one-letter name and two
 * before a longer one.
 */
#include "commandline/options.h"

#include "indexupdate/updatetexts.h"

#include <algorithm>

// Each entry gives its id, up to three names without dashes (the first is the one messages use),
// the value's name in both languages (left empty for a switch, so takesValue() is false) and the
// help line. The entries must follow the order of Id, or the static_assert below fails the build.
constexpr std::array<OptionDeclaration, OptionDeclaration::Version + 1> ourOptions = {{
    {OptionDeclaration::ToEuros, {"euroiksi", "to-euros"}, {}, {"muunna markat euroiksi", "convert marks to euros"}},
    {OptionDeclaration::ToMarks, {"markoiksi", "to-marks"}, {}, {"muunna eurot markoiksi", "convert euros to marks"}},
    {OptionDeclaration::FromYear, {"vuodesta", "from-year"}, {"VUOSI", "YEAR"},
        {"summien rahanarvo; summat ovat VUODEN rahaa: vanhoja markkoja %1 asti, markkoja %2–%3, euroja %4 alkaen",
            "tell the amounts' money value; they are money of YEAR: old marks up to %1, marks %2-%3, euros from %4"}},
    {OptionDeclaration::ToYear, {"vuoteen", "to-year"}, {"VUOSI", "YEAR"},
        {"minkä vuoden rahaksi (oletus: viimeisin)", "in the money of which year (default: the latest)"}},
    {OptionDeclaration::IndexFile, {"indeksi", "index-file"}, {"TIEDOSTO", "FILE"},
        {"käytä tätä elinkustannusindeksin taulukkoa", "use this table of the cost-of-living index"}},
    {OptionDeclaration::Round, {"pyorista", "pyöristä", "round"}, {},
        {"pyöristä muunnokset senteiksi tai penneiksi", "round conversions to cents or pennies"}},
    {OptionDeclaration::DecimalPoint, {"desimaalipiste", "decimal-point"}, {},
        {"kirjoita tulokset desimaalipisteellä", "write results with a decimal point"}},
    {OptionDeclaration::MoneyValueWindow, {"rahanarvo", "money-value"}, {},
        {"avaa Rahanarvo-ikkuna yksinään", "open the Rahanarvo (money value) window alone"}},
    {OptionDeclaration::InWindow, {"ikkunassa", "in-window"}, {},
        {"näytä yhden summan muunnos pääikkunassa tai rahanarvo Rahanarvo-ikkunassa",
            "show one amount's conversion in the main window or its money value in the Rahanarvo window"}},
    {OptionDeclaration::UpdateIndex, {"päivitä-indeksi", "paivita-indeksi", "update-index"}, {},
        UpdateTexts::optionHelp},
    {OptionDeclaration::UpdateUrl, {"osoite", "url"}, {"OSOITE", "URL"},
        {"hae taulukko Tilastokeskuksen sijaan tästä saman rajapinnan osoitteesta (peili tai välityspalvelin), "
         "myös Rahanarvo-ikkunan painikkeella",
            "fetch the table from this address of the same API (a mirror or proxy) instead of Statistics Finland's, "
            "also with the Rahanarvo window's button"}},
    {OptionDeclaration::Help, {"h", "help"}, {}, {"näytä tämä ohje ja lopeta", "show this help and exit"}},
    {OptionDeclaration::Version, {"v", "version"}, {}, {"näytä versio ja lopeta", "show the version and exit"}},
}};

using Id = OptionDeclaration::Id;

// In the order they are checked: the first conflict found is the one told.
constexpr std::array<OptionConflict, 14> optionConflicts = {{
    {Id::ToEuros, Id::ToMarks},
    {Id::FromYear, Id::ToEuros},
    {Id::FromYear, Id::ToMarks},
    {Id::MoneyValueWindow, Id::ToEuros},
    {Id::MoneyValueWindow, Id::ToMarks},
    {Id::MoneyValueWindow, Id::FromYear},
    {Id::MoneyValueWindow, Id::InWindow},
    // A window shows the answer as the program writes it.
    {Id::InWindow, Id::Round},
    {Id::InWindow, Id::DecimalPoint},
    // The update saves the user's table: no table of the command line's, and nothing to answer.
    {Id::UpdateIndex, Id::ToEuros},
    {Id::UpdateIndex, Id::ToMarks},
    {Id::UpdateIndex, Id::FromYear},
    {Id::UpdateIndex, Id::MoneyValueWindow},
    {Id::UpdateIndex, Id::IndexFile},
}};

// Each need lists its option, up to three others of which one must be given, and how many of those
// places are filled. For ToYear, {Id::FromYear} fills one place and the other two are
// zero-initialised to ToEuros, so its count of 1 marks them as unused.
constexpr std::array<OptionNeed, 5> optionNeeds = {{
    {Id::ToYear, {Id::FromYear}, 1},
    {Id::UpdateUrl, {Id::UpdateIndex, Id::MoneyValueWindow}, 2},
    {Id::Round, conversionOptions, 3},
    {Id::DecimalPoint, conversionOptions, 3},
    {Id::InWindow, conversionOptions, 3},
}};

namespace {
// Runs at compile time through the static_assert: an entry placed out of the order of Id stops the
// build, instead of letting declaration() quietly return the wrong option.
constexpr bool eachAtItsId()
{
    for (size_t i = 0; i < ourOptions.size(); ++i)
        if (size_t(ourOptions[i].id) != i)
            return false;
    return true;
}
static_assert(eachAtItsId(), "declaration() finds an option at the index of its id");
} // namespace

// Skips the null places: ToEuros gives two names, and Round gives three, "pyorista", "pyöristä"
// and "round".
QStringList OptionDeclaration::nameList() const
{
    QStringList list;
    for (const char *name : names)
        if (name)
            list.append(QString::fromUtf8(name));
    return list;
}

namespace {
QString dashed(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}
} // namespace

// Relies on every declaration having a first name: "euroiksi" gives "--euroiksi" and "h" gives
// "-h".
QString OptionDeclaration::dashedName() const
{
    return dashed(QString::fromUtf8(names.front()));
}

// Joins each name with its dashes and adds the value's name only for an option that takes one:
// ToYear in Finnish gives "--vuoteen, --to-year VUOSI", and Help gives "-h, --help".
QString OptionDeclaration::synopsis(bool finnish) const
{
    QStringList spelled;
    for (const QString &name : nameList())
        spelled.append(dashed(name));
    QString text = spelled.join(QStringLiteral(", "));
    if (takesValue())
        text += QLatin1Char(' ') + value.in(finnish);
    return text;
}

// The name comes without dashes and must match one spelling exactly, so "pyorista" and "pyöristä"
// both find Round. The pointer points into the constant table and stays valid for the program's
// whole run.
const OptionDeclaration *findOption(QStringView name)
{
    const auto named = [name](const OptionDeclaration &option) { return option.nameList().contains(name); };
    const auto found = std::find_if(ourOptions.begin(), ourOptions.end(), named);
    return found == ourOptions.end() ? nullptr : &*found;
}
