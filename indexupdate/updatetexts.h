#pragma once

// Every text of the index update, each in both languages. The ones the window
// and the command line show of their own come first; the rest are the
// outcomes that IndexUpdate fills in.

#include "calculator/bilingual.h"

namespace UpdateTexts {

// For the window and the command line.
inline constexpr Bilingual button {"Päivitä taulukko", "Update table"};
inline constexpr Bilingual cancelButton {"Peruuta", "Cancel"};
inline constexpr Bilingual fetching {"Haetaan uusinta elinkustannusindeksiä Tilastokeskukselta…",
    "Fetching the newest cost-of-living index from Statistics Finland…"};
inline constexpr Bilingual optionHelp {
    "hae uusin elinkustannusindeksi Tilastokeskukselta ja tallenna se käyttäjän taulukoksi",
    "fetch the newest cost-of-living index from Statistics Finland and save it as the user's table"};
// Said before anything is fetched, as the network is used only on request.
inline constexpr Bilingual networkNotice {"Päivitys ottaa yhteyden osoitteeseen %1.", "The update connects to %1."};
// Why the window's button is disabled when the window reads a table given
// with --indeksi: the update writes the user's table, which that window does not read.
inline constexpr Bilingual givenTable {
    "Ikkuna käyttää valitsimella --indeksi annettua taulukkoa %1, jota päivitys ei muuta; päivitys tallentaa "
    "käyttäjän taulukon.",
    "The window uses the table given with --indeksi, %1, which the update does not change; the update saves the "
    "user's table."};
// The update's own part of the program is missing or from another build.
// %1 where it was looked for.
inline constexpr Bilingual moduleMissing {"Päivitysosaa ei voitu ladata, joten taulukkoa ei päivitetty: %1: %2",
    "The update module could not be loaded, so the table was not updated: %1: %2"};
inline constexpr Bilingual otherBuild {"se on toisesta koontiversiosta", "it is of another build"};

// Kept: what changed, each count a sentence of its own, where it was saved
// and where it was fetched from.
inline constexpr Bilingual updated {"Taulukko päivitetty: vuodet %1.", "Table updated: years %1."};
inline constexpr Bilingual newYear {"Uusi vuosi %1, pisteluku %2.", "New year %1, value %2."};
inline constexpr Bilingual newYears {"Uusia vuosia %1: %2.", "%1 new years: %2."};
inline constexpr Bilingual valueChanged {"Vuoden %1 pisteluku muuttui.", "The value for %1 changed."};
inline constexpr Bilingual valuesChanged {"Pisteluvut muuttuivat %1 vuodelta: %2.", "%1 values changed: %2."};
inline constexpr Bilingual yearDropped {"Vuosi %1 poistui.", "The year %1 was dropped."};
inline constexpr Bilingual yearsDropped {"Vuosia poistui %1: %2.", "%1 years were dropped: %2."};
inline constexpr Bilingual alreadyCurrent {
    "Taulukko on jo ajan tasalla: vuodet %1.", "The table is already current: years %1."};
inline constexpr Bilingual savedTo {"Tallennettu tiedostoon %1.", "Saved to %1."};
inline constexpr Bilingual fetchedFrom {"Haettu osoitteesta %1.", "Fetched from %1."};
// The table's address answered 400 or 404 and the folder's table list named another.
inline constexpr Bilingual movedTo {"Taulukko on siirtynyt; se haettiin taulukkoluettelon mukaan osoitteesta %1.",
    "The table has moved; as the table list says, it was fetched from %1."};

// Refused on the way.
inline constexpr Bilingual cancelled {
    "Päivitys keskeytettiin; taulukko ei muuttunut.", "The update was cancelled; the table did not change."};
// %1 the server asked, Statistics Finland's or the one the user named.
inline constexpr Bilingual connectionFailed {
    "Yhteys palvelimeen %1 epäonnistui: %2", "The connection to the server %1 failed: %2"};
inline constexpr Bilingual tlsRefused {
    "Palvelimen %1 salattu yhteys hylättiin: %2", "The secure connection to the server %1 was refused: %2"};
inline constexpr Bilingual httpStatus {
    "Palvelin %1 vastasi tilakoodilla %2 %3.", "The server %1 answered with status %2 %3."};
inline constexpr Bilingual tooLarge {"Vastaus on yli %1 tavua, mikä on liikaa vuositaulukoksi; se hylättiin.",
    "The answer is over %1 bytes, too much for a yearly table; it was refused."};
inline constexpr Bilingual stalled {
    "Palvelimelta %1 ei tullut mitään %2 sekuntiin.", "Nothing came from the server %1 for %2 seconds."};
// The table's address answered 400 or 404, and the folder's table list
// (%1) did not lead to it; said after why, with what the user can do.
inline constexpr Bilingual listUnreadable {
    "Taulukkoluetteloa %1 ei voitu lukea: %2", "The table list at %1 could not be read: %2"};
inline constexpr Bilingual notListed {
    "Taulukkoluettelossa %1 ei ole taulukkoa %2.", "The table list at %1 holds no table %2."};
inline constexpr Bilingual listedFailed {
    "Taulukkoluettelo %1 nimeää sille osoitteen %2, mutta: %3", "The table list at %1 names %2 for it, but: %3"};
inline constexpr Bilingual otherAddress {
    "Toisen osoitteen voi antaa valitsimella --osoite.", "--osoite takes another address."};
inline constexpr Bilingual cutShort {
    "Vastaus katkesi: tuli %1 tavua %2:sta.", "The answer was cut short: %1 of %2 bytes came."};

// Refused for what the answer holds.
inline constexpr Bilingual notJson {
    "Vastaus ei ole JSON-muotoinen (%1, kohta %2).", "The answer is not JSON (%1, at offset %2)."};
inline constexpr Bilingual notTableMetadata {
    "Taulukon kuvaus ei ole odotetun muotoinen: %1.", "The table's description is not of the expected form: %1."};
inline constexpr Bilingual noTimeVariable {
    "Taulukon kuvauksessa ei ole aikamuuttujaa.", "The table's description has no time variable."};
inline constexpr Bilingual noPointFigure {"Taulukossa ei ole pistelukua; muuttujassa %1 on vain: %2.",
    "The table holds no point figure (pisteluku); its variable %1 holds only: %2."};
inline constexpr Bilingual notJsonStat {
    "Vastaus ei ole JSON-stat 2.0 -taulukko: %1.", "The answer is not a JSON-stat 2.0 dataset: %1."};
inline constexpr Bilingual noTimeDimension {
    "Vastauksessa ei ole aikaulottuvuutta.", "The answer has no time dimension."};
inline constexpr Bilingual valueCount {"Vastauksessa on %1 arvoa, mutta sen ulottuvuuksiin kuuluu %2.",
    "The answer holds %1 values, but its dimensions call for %2."};
inline constexpr Bilingual notWholeYear {"Ajanjakso %1 ei ole kokonainen vuosi.", "The period %1 is not a whole year."};
inline constexpr Bilingual repeatedYear {"Vuosi %1 on vastauksessa kahdesti.", "The year %1 is in the answer twice."};
inline constexpr Bilingual notPositive {
    "Vuoden %1 pisteluku %2 ei ole positiivinen.", "The value %2 for %1 is not positive."};
inline constexpr Bilingual notANumber {
    "Vuoden %1 pisteluku %2 ei ole tavallinen desimaaliluku.", "The value %2 for %1 is not a plain decimal number."};
inline constexpr Bilingual tooManyDigits {
    "Vuoden %1 pisteluvussa %2 on yli %3 merkitsevää numeroa.", "The value %2 for %1 has over %3 significant digits."};
inline constexpr Bilingual yearMissing {"Vuodelta %1 ei ole pistelukua; jokaisen vuoden %2 alkaen pitää olla mukana.",
    "The year %1 has no value; every year from %2 must be there."};
inline constexpr Bilingual differentSeries {
    "Vuoden %1 pisteluku %2 ei pyöristettynä vastaa ohjelman omaa pistelukua %3, joten taulukko ei ole sama sarja.",
    "The value %2 for %1, rounded, does not match the program's own value %3, so the table is not the same "
    "series."};
inline constexpr Bilingual cannotWrite {"Tiedostoa %1 ei voitu kirjoittaa: %2", "The file %1 could not be written: %2"};

} // namespace UpdateTexts
