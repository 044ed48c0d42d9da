#!/usr/bin/env python3
"""Writes the feeds that stress memory rather than time, into the folder given:
a million tiny items in each format, and 50 MB of empty elements in an RSS 2 channel and an
Atom feed. Measure each with `build-bench/orvelle_bench --peak FILE parse|read`."""

import os
import sys

ITEMS = 1000000
EMPTY_BYTES = 50 * 1024 * 1024


def write(path, head, body, tail):
    with open(path, "w", encoding="utf-8") as f:
        f.write(head)
        for chunk in body:
            f.write(chunk)
        f.write(tail)


def main(argv):
    if len(argv) != 2:
        print("usage: gen_extremes.py FOLDER", file=sys.stderr)
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, "rss2-tiny.xml"),
          '<?xml version="1.0"?><rss version="2.0"><channel><title>t</title>',
          ("<item><title>%d</title></item>" % i for i in range(ITEMS)), "</channel></rss>")
    write(os.path.join(out, "atom-tiny.xml"),
          '<?xml version="1.0"?><feed xmlns="http://www.w3.org/2005/Atom"><title>t</title>',
          ("<entry><id>%d</id></entry>" % i for i in range(ITEMS)), "</feed>")
    write(os.path.join(out, "rdf-tiny.xml"),
          '<?xml version="1.0"?><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"'
          ' xmlns="http://purl.org/rss/1.0/"><channel rdf:about="c"><title>t</title></channel>',
          ('<item rdf:about="%d"><title>x</title></item>' % i for i in range(ITEMS)),
          "</rdf:RDF>")
    write(os.path.join(out, "json-tiny.json"),
          '{"version":"https://jsonfeed.org/version/1.1","title":"t","items":[',
          ((',' if i else '') + '{"id":"%d"}' % i for i in range(ITEMS)), "]}")
    empty = ["<x/>" * 4096] * (EMPTY_BYTES // (4 * 4096))
    write(os.path.join(out, "rss2-empty.xml"),
          '<?xml version="1.0"?><rss version="2.0"><channel><title>t</title>', empty,
          "</channel></rss>")
    write(os.path.join(out, "atom-empty.xml"),
          '<?xml version="1.0"?><feed xmlns="http://www.w3.org/2005/Atom"><title>t</title>',
          empty, "</feed>")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
