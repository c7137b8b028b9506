/*
 * Holds the fixed word lists and price ranges for the catalogue's kinds of goods, joined into one
 * table of themes. The table's spans point at the arrays above it instead of copying them, and
 * three themes share the same prefix and suffix lists. Callers reach the data through one accessor
 * that hands out a read-only view. Everything is constant, so no set-up call is needed and
 * concurrent reads need no lock.
 */
#include "demo/lot_themes.h"

namespace korrin::demo {

namespace {

// The array takes its length from the initializer and the theme's span picks that length up, so a
// name can be added or removed without changing a count elsewhere.
constexpr std::string_view kCameras[] = {"Canon AE-1 35mm SLR Camera",        "Nikon FM2 SLR Camera Body",
                                         "Nikon Coolpix 5700 Digital Camera", "Canon EOS 300D Digital SLR",
                                         "Olympus OM-1 35mm Camera",          "Pentax K1000 35mm Camera",
                                         "Leica M3 Rangefinder Camera",       "Canon 50mm f/1.8 Lens",
                                         "Minolta X-700 SLR Camera",          "Sony Cyber-shot Digital Camera"};
constexpr std::string_view kGuitars[] = {"Fender Stratocaster Electric Guitar",
                                         "Gibson Les Paul Standard Guitar",
                                         "Ibanez RG Electric Guitar",
                                         "Yamaha Acoustic Guitar",
                                         "Epiphone Les Paul Special Guitar",
                                         "Martin D-28 Acoustic Guitar",
                                         "Fender Precision Bass Guitar",
                                         "Yamaha Classical Guitar",
                                         "Fender Telecaster Guitar",
                                         "Marshall Guitar Amplifier 30W"};
constexpr std::string_view kWatches[] = {
    "Seiko Automatic Diver Watch",   "Omega Seamaster Wristwatch",   "Casio G-Shock Watch",
    "Citizen Eco-Drive Chronograph", "Rolex Oyster Perpetual Watch", "Timex Ironman Watch",
    "Swatch Chronograph Watch",      "Hamilton Khaki Field Watch",   "Elgin Pocket Watch"};
constexpr std::string_view kBooks[] = {"Tolkien The Hobbit Hardcover",
                                       "Dickens Great Expectations Book",
                                       "Austen Pride and Prejudice Book",
                                       "Hemingway The Old Man and the Sea",
                                       "Orwell Nineteen Eighty-Four Paperback",
                                       "Christie Murder on the Orient Express",
                                       "Harry Potter Book Set",
                                       "Lord of the Rings Paperback Set",
                                       "Oxford English Dictionary"};
constexpr std::string_view kPlayers[] = {
    "Apple iPod 20GB",          "Apple iPod Nano 4GB",          "Apple iPod Mini 6GB",
    "Apple iPod Shuffle 512MB", "Apple iPod Video 30GB",        "Creative Zen Micro MP3 Player",
    "Sony Walkman MP3 Player",  "SanDisk Sansa 2GB MP3 Player", "iRiver H10 MP3 Player"};

// The empty string is listed twice to give it double weight in an even pick: two of eight entries
// here, a quarter, mean no prefix. Changing this list affects the camera, instrument and watch
// themes together.
constexpr std::string_view kGoodsPrefixes[] = {"", "", "Vintage", "New", "Boxed", "Mint", "Used", "Rare"};
constexpr std::string_view kGoodsSuffixes[] = {"", "", "with Case", "- Excellent", "+ Strap", "Bundle", "No Reserve"};
// Used by the book theme alone, so wording that suits just books belongs here and not in the goods
// list.
constexpr std::string_view kBookPrefixes[] = {"", "", "Rare", "Signed", "First Edition", "Used"};
constexpr std::string_view kBookSuffixes[] = {"", "", "- Good Condition", "Illustrated", "No Reserve"};
constexpr std::string_view kPlayerPrefixes[] = {"", "", "New", "Boxed", "Used", "Refurbished"};
constexpr std::string_view kPlayerSuffixes[] = {"", "", "with Charger", "+ Earphones", "Black", "White", "No Reserve"};

// The values are positional, in the order of LotTheme's fields. Neighbours often share a type,
// such as the two category numbers, the prefix and suffix lists and the two prices, so a swapped
// pair would still compile. Prices are whole units, not cents: 15 here corresponds to 1500 in a
// lot's priceCents.
constexpr LotTheme kThemes[] = {
    {625, 23336, "Cameras & Photo", kCameras, kGoodsPrefixes, kGoodsSuffixes, 15, 900},
    {619, 24100, "Musical Instruments", kGuitars, kGoodsPrefixes, kGoodsSuffixes, 40, 1500},
    {14324, 24430, "Jewelry & Watches", kWatches, kGoodsPrefixes, kGoodsSuffixes, 10, 2500},
    {267, 21600, "Books", kBooks, kBookPrefixes, kBookSuffixes, 1, 120},
    {73839, 25910, "iPods & MP3 Players", kPlayers, kPlayerPrefixes, kPlayerSuffixes, 10, 300},
};

}  // namespace

// The view refers to static storage, so it stays valid for the whole run and callers may keep it.
std::span<const LotTheme> AllLotThemes() { return kThemes; }

}  // namespace korrin::demo
