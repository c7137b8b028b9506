#!/usr/bin/python3
"""The six lot fields (id, category, name, price, bids, time_left) of the eBay
and Yahoo result pages that `bench_site_parse --write-pages DIR` writes, read
with lxml and timed per page, as a yardstick for the site parsers."""

import statistics
import sys
import timeit
from pathlib import Path

import lxml.html

YAHOO_ITEM_PAGE = "http://page.auctions.yahoo.com/auction/"


def query_values(href):
    query = href.partition("?")[2]
    return dict(pair.split("=", 1) for pair in query.split("&") if "=" in pair)


def lot(item, category, cells):
    name, price, bids, time_left = (cell.text_content() for cell in cells)
    return {"id": item, "category": category, "name": name, "price": price, "bids": bids, "time_left": time_left}


def ebay_lots(page):
    lots = []
    for row in lxml.html.fromstring(page).xpath('//tr[td[2]/a[contains(@href, "ViewItem&item=")]]'):
        cells = row.findall("td")
        values = query_values(cells[1].find("a").get("href"))
        lots.append(lot(values.get("item", ""), values.get("category", ""), cells[1:5]))
    return lots


def yahoo_lots(page):
    lots = []
    for row in lxml.html.fromstring(page).xpath(f'//tr[td[1]/a[starts-with(@href, "{YAHOO_ITEM_PAGE}")]]'):
        cells = row.findall("td")
        href = cells[0].find("a").get("href")
        item = href[len(YAHOO_ITEM_PAGE):].partition("?")[0]
        lots.append(lot(item, query_values(href).get("category", ""), cells[0:4]))
    return lots


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: lxml_extract.py PAGES_DIR")
    folder = Path(sys.argv[1])
    print(f"lxml {'.'.join(map(str, lxml.etree.LXML_VERSION))}, libxml2 "
          f"{'.'.join(map(str, lxml.etree.LIBXML_VERSION))}")
    for site, extract in (("ebay", ebay_lots), ("yahoo", yahoo_lots)):
        page = (folder / f"{site}-results.html").read_bytes()
        lots = extract(page)
        if len(lots) != 100 or not all(lots[0].values()):
            sys.exit(f"{site}: expected 100 complete lots, read {len(lots)}: {lots[:1]}")
        # The median of ten runs of 200 pages, like a repeated benchmark.
        runs = timeit.repeat(lambda: extract(page), repeat=10, number=200)
        per_page_ms = statistics.median(runs) / 200 * 1000
        print(f"lxml_extract/{site}: {per_page_ms:.3f} ms per page ({len(page)} bytes, {len(lots)} lots; "
              f"fastest run {min(runs) / 200 * 1000:.3f} ms)")


if __name__ == "__main__":
    main()
