/*
 * Builds each result page as one string: a fixed opening with the found count put in, one table
 * row per lot number, and a fixed footer. Varying cell values come by plain arithmetic from the
 * lot number, with no clock or random source, so equal arguments give equal bytes from run to run.
 * The two sites share the price and time helpers but differ in column order, item numbers and cell
 * attributes. The page number and the Next link in the footer stay the same whatever lots are
 * asked for.
 */
#include "result_pages.h"

namespace korrin::bench {

namespace {

// Both parts start at 10, so they have two digits without padding: 10 to 99 before the point and
// 10 to 98 after it. Lot 95 gives 15.16. The callers add the dollar sign.
std::string Cents(int i) { return std::to_string(10 + i % 90) + "." + std::to_string(10 + i % 89); }
// The three remainders are independent of each other: lot 100 gives "2d 4h 40m", and lot 0 gives
// "0d 0h 0m".
std::string TimeLeft(int i) {
  return std::to_string(i % 7) + "d " + std::to_string(i % 24) + "h " + std::to_string(i % 60) + "m";
}

}  // namespace

// With rows 100 and first 200 the lots are 200 to 299; with rows 0 only the header row is left in
// the table. The found text goes in unescaped and is not compared with the number of rows.
std::string EBayResultPage(int rows, int first, const std::string& found) {
  std::string page =
      "<html><head><title>lamp - eBay Search Results</title>"
      "<script type=\"text/javascript\">var pageName = 'ViewResults'; function go(u) { location = u; }</script>"
      "<style>td.price { font-weight: bold } a:link { color: #00c }</style></head>"
      "<body bgcolor=\"#ffffff\"><table width=\"100%\" border=0 cellpadding=0 cellspacing=0>"
      "<tr><td><a href=\"http://www.ebay.com/\"><img src=\"http://pics.ebay.com/aw/pics/logo.gif\" "
      "width=150 height=70 alt=\"eBay\"></a></td><td align=right><a href=\"http://pages.ebay.com/help/\">help"
      "</a> | <a href=\"http://pages.ebay.com/sitemap.html\">site map</a></td></tr></table>\n"
      "<table width=\"100%\"><tr><td><font size=2><b>" +
      found +
      "</b> items found for <b>lamp</b></font></td></tr>"
      "</table>\n<table width=\"100%\" cellpadding=3 cellspacing=0 border=0>\n"
      "<tr bgcolor=\"#ccccff\"><td width=\"12%\">Picture</td><td width=\"52%\"><b>Item Title</b></td>"
      "<td width=\"12%\">Price</td><td width=\"8%\">Bids</td><td width=\"16%\">Time Left</td></tr>\n";
  for (int i = first; i < first + rows; ++i) {
    // The LL suffixes are needed because 3,000,000,000 does not fit a 32-bit int. Lot 1 becomes
    // item 3000007919.
    const std::string item = std::to_string(3000000000LL + 7919LL * i);
    // Categories cycle through 1000 to 1036, so lot 40 falls in 1003.
    const std::string category = std::to_string(1000 + i % 37);
    const std::string link = "http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=" + item + "&category=" + category;
    // The std::string around the colour is needed, since two plain character pointers cannot be
    // added. Picture and title carry the same link.
    page += "<tr bgcolor=\"" + std::string(i % 2 ? "#efefef" : "#ffffff") + "\">\n  <td><a href=\"" + link +
            "\"><img src=\"http://thumbs.ebaystatic.com/pict/" + item +
            ".jpg\" width=64 height=48 border=0 alt=\"picture\"></a></td>\n  <td><a href=\"" + link +
            "\">Vintage brass table lamp no. " + std::to_string(i) +
            " with glass shade &amp; original cord</a><br><font size=-1>Free shipping &nbsp; "
            "<i>Buy It Now</i></font></td>\n  <td class=price><b>$" +
            Cents(i) + "</b></td>\n  <td align=center>" + std::to_string(i % 17) + "</td>\n  <td align=right>" +
            TimeLeft(i) + "</td>\n</tr>\n";
  }
  page +=
      "</table>\n<table width=\"100%\"><tr><td align=center>Page 1 of 25 <a href=\"http://search.ebay.com/"
      "search/search.dll?query=lamp&amp;skip=100\">Next</a></td></tr></table>\n"
      "<p><font size=1>Copyright &copy; 1995-2004 eBay Inc. All Rights Reserved.</font></p></body></html>\n";
  return page;
}

// Here the title comes first and the picture last, while the eBay page starts with the picture, so
// a column index valid for one site is wrong for the other.
std::string YahooResultPage(int rows, int first, const std::string& found) {
  std::string page =
      "<html><head><title>Yahoo! Auctions - lamp</title>"
      "<script type=\"text/javascript\">var ylt = 'auc'; function sw(u) { window.location = u; }</script>"
      "<style>td.bid { text-align: center } a:visited { color: #639 }</style></head>"
      "<body bgcolor=\"#ffffff\"><table width=\"100%\" border=0 cellpadding=0 cellspacing=0>"
      "<tr><td><a href=\"http://auctions.yahoo.com/\"><img src=\"http://us.i1.yimg.com/us.yimg.com/i/au/logo.gif\" "
      "width=232 height=44 alt=\"Yahoo! Auctions\"></a></td><td align=right><a href=\"http://my.yahoo.com/\">My "
      "Yahoo!</a> | <a href=\"http://help.yahoo.com/help/us/auct/\">Help</a></td></tr></table>\n"
      "<table width=\"100%\"><tr><td><font size=2>Found <b>" +
      found +
      "</b> items for <b>lamp</b> in all "
      "categories</font></td></tr></table>\n<table width=\"100%\" cellpadding=3 cellspacing=0 border=0>\n"
      "<tr bgcolor=\"#dcdcdc\"><td width=\"52%\"><b>Item</b></td><td width=\"12%\">Price</td>"
      "<td width=\"8%\">Bids</td><td width=\"16%\">Ends in</td><td width=\"12%\">Picture</td></tr>\n";
  for (int i = first; i < first + rows; ++i) {
    // Lot 2 becomes item 1140012014. The 64-bit arithmetic keeps large lot numbers from
    // overflowing.
    const std::string item = std::to_string(1140000000LL + 6007LL * i);
    const std::string category = std::to_string(2000 + i % 41);
    const std::string link = "http://page.auctions.yahoo.com/auction/" + item + "?aucview=1&category=" + category;
    // The class sits on the bids cell and the price cell has none, the reverse of the eBay rows.
    page += "<tr bgcolor=\"" + std::string(i % 2 ? "#f0f0f0" : "#ffffff") + "\">\n  <td><a href=\"" + link +
            "\">Vintage brass table lamp no. " + std::to_string(i) +
            " with glass shade &amp; original cord</a><br><font size=-1>Ships worldwide &nbsp; "
            "<i>Buy Price</i></font></td>\n  <td><b>$" +
            Cents(i) + "</b></td>\n  <td class=bid>" + std::to_string(i % 17) + "</td>\n  <td align=right>" +
            TimeLeft(i) + "</td>\n  <td><a href=\"" + link + "\"><img src=\"http://thumbs.auctions.yahoo.com/" + item +
            ".jpg\" width=64 height=48 border=0 alt=\"picture\"></a></td>\n</tr>\n";
  }
  page +=
      "</table>\n<table width=\"100%\"><tr><td align=center>Page 1 of 25 <a href=\"http://search.auctions.yahoo"
      ".com/search/auc?desc=lamp&amp;apg=2\">Next</a></td></tr></table>\n"
      "<p><font size=1>Copyright &copy; 2004 Yahoo! Inc. All rights reserved.</font></p></body></html>\n";
  return page;
}

}  // namespace korrin::bench
