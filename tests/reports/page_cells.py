"""Reads a page as a browser would: the bytes must decode as UTF-8, then
Python's html.parser yields the text of every table cell in order and the set
of tag names met. Prints both as JSON for the page tests."""
import json
import sys
from html.parser import HTMLParser


class Cells(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.cells = []
        self.current = None
        self.tags = set()

    def handle_starttag(self, tag, attrs):
        self.tags.add(tag)
        if tag in ("td", "th"):
            self.current = []

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.current is not None:
            self.cells.append("".join(self.current))
            self.current = None

    def handle_data(self, data):
        if self.current is not None:
            self.current.append(data)


def main():
    with open(sys.argv[1], "rb") as page:
        text = page.read().decode("utf-8")
    parser = Cells()
    parser.feed(text)
    parser.close()
    print(json.dumps({"cells": parser.cells, "tags": sorted(parser.tags)}))


if __name__ == "__main__":
    main()
