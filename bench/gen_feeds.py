#!/usr/bin/env python3
"""Writes realistic feeds of N items for the benchmarks.

    gen_feeds.py OUTDIR [N ...]     (default sizes 1000 10000 50000)

For every size N it writes OUTDIR/rss2-N.xml, OUTDIR/atom-N.xml, OUTDIR/rdf-N.xml and
OUTDIR/json-N.json. The output depends on N only (fixed seed), so runs on different days compare
the same bytes.
"""

import json
import os
import random
import sys
from datetime import datetime, timedelta, timezone
from xml.sax.saxutils import escape, quoteattr

NS = {
    "content": "http://purl.org/rss/1.0/modules/content/",
    "dc": "http://purl.org/dc/elements/1.1/",
    "itunes": "http://www.itunes.com/dtds/podcast-1.0.dtd",
    "wfw": "http://wellformedweb.org/CommentAPI/",
    "slash": "http://purl.org/rss/1.0/modules/slash/",
    "atom": "http://www.w3.org/2005/Atom",
    "rdf": "http://www.w3.org/1999/02/22-rdf-syntax-ns#",
    "rss1": "http://purl.org/rss/1.0/",
    "sy": "http://purl.org/rss/1.0/modules/syndication/",
    "media": "http://search.yahoo.com/mrss/",
    "xhtml": "http://www.w3.org/1999/xhtml",
}

WORDS = (
    "orbit signal harbour lantern quiet river copper meadow engine cedar vessel summit "
    "archive beacon canvas delta ember fable glacier horizon island journey kernel ledger "
    "marble nectar oasis prism quarry relay saddle timber umbra valley willow yonder zenith "
    "release patch update review budget council market weather season report interview "
    "garden festival library museum station bridge tunnel ferry orchard vineyard"
).split()
NAMES = ("Ada Varga", "Bruno Keller", "Chloé Martin", "Dmitri Orlov", "Eun-ji Park",
         "Farah Haddad", "Gustav Lind", "Hana Novák", "Ines Duarte", "Jonas Weber")
TOPICS = ("Technology", "Science", "Culture", "Politics", "Travel", "Sports", "Health",
          "Business", "Music", "Food")
# Entities as real feeds carry them: escaped markup plus named and numeric references.
ENTITY_BITS = ("&amp;", "&#8217;", "&#x2014;", "&quot;", "&eacute;", "&nbsp;", "&hellip;")

BASE_TIME = datetime(2024, 3, 1, 8, 0, 0, tzinfo=timezone.utc)


def words(rng, lo, hi):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(lo, hi)))


def sentence(rng, lo=8, hi=18):
    s = words(rng, lo, hi)
    return s[0].upper() + s[1:] + "."


def html_paragraphs(rng, n):
    """HTML as a publisher writes it, with links, emphasis and character references."""
    out = []
    for _ in range(n):
        parts = [sentence(rng)]
        parts.append("It&#8217;s <em>%s</em> &amp; <a href=\"https://example.org/%s?a=1&amp;b=2\">%s</a>"
                     % (words(rng, 1, 2), rng.choice(WORDS), words(rng, 1, 3)))
        parts.append(sentence(rng, 5, 12) + " " + rng.choice(ENTITY_BITS) + " " + sentence(rng, 4, 9))
        out.append("<p>" + " ".join(parts) + "</p>")
    return "\n".join(out)


def xhtml_paragraphs(rng, n):
    """Well-formed XHTML: only the predefined XML entities and numeric references."""
    out = []
    for _ in range(n):
        out.append("<p>%s It&#8217;s <em>%s</em> &amp; <a href=\"https://example.org/%s\">%s</a>. %s</p>"
                   % (sentence(rng), words(rng, 1, 2), rng.choice(WORDS), words(rng, 1, 3),
                      sentence(rng, 5, 12)))
    return "".join(out)


def title(rng):
    t = words(rng, 3, 8)
    t = t[0].upper() + t[1:]
    if rng.random() < 0.3:
        t += " &amp; " + words(rng, 1, 2)  # escaped text, as in most RSS titles
    if rng.random() < 0.2:
        t += " &#8211; " + rng.choice(TOPICS)
    return t


def rfc822(dt):
    return dt.strftime("%a, %d %b %Y %H:%M:%S +0000")


def iso(dt, rng):
    if rng.random() < 0.5:
        return dt.strftime("%Y-%m-%dT%H:%M:%SZ")
    local = dt.astimezone(timezone(timedelta(hours=2)))
    return local.strftime("%Y-%m-%dT%H:%M:%S+02:00")


def person(rng):
    name = rng.choice(NAMES)
    mail = name.split()[0].lower().replace("é", "e") + "@example.org"
    return name, mail


def duration(rng):
    s = rng.randint(30, 7200)
    if rng.random() < 0.5:
        return "%d:%02d:%02d" % (s // 3600, (s % 3600) // 60, s % 60)
    return "%d:%02d" % (s // 60, s % 60)


def item_time(i):
    return BASE_TIME - timedelta(minutes=17 * i)


def write_rss2(f, n, rng):
    w = f.write
    w('<?xml version="1.0" encoding="UTF-8"?>\n')
    w('<rss version="2.0" xmlns:content="%(content)s" xmlns:dc="%(dc)s" xmlns:itunes="%(itunes)s" '
      'xmlns:wfw="%(wfw)s" xmlns:slash="%(slash)s" xmlns:atom="%(atom)s">\n' % NS)
    w("<channel>\n")
    w("<title>Orvelle Daily &amp; Weekly</title>\n<link>https://news.example.org/</link>\n")
    w("<description>News, reviews &amp; interviews from the Orvelle desk</description>\n")
    w('<atom:link href="https://news.example.org/feed.xml" rel="self" type="application/rss+xml"/>\n')
    w("<language>en-gb</language>\n<copyright>&#169; 2024 Orvelle Media</copyright>\n")
    w("<managingEditor>editor@example.org (Ada Varga)</managingEditor>\n")
    w("<webMaster>web@example.org (Gustav Lind)</webMaster>\n")
    w("<pubDate>%s</pubDate>\n<lastBuildDate>%s</lastBuildDate>\n" % (rfc822(BASE_TIME), rfc822(BASE_TIME)))
    w('<category domain="https://news.example.org/sections">News</category>\n<category>Reviews</category>\n')
    w("<generator>gen_feeds.py</generator>\n<docs>https://example.org/docs/rss</docs>\n")
    w("<ttl>60</ttl>\n<itunes:author>Orvelle Media</itunes:author>\n<itunes:explicit>no</itunes:explicit>\n")
    w("<image><url>https://news.example.org/logo.png</url><title>Orvelle Daily &amp; Weekly</title>"
      "<link>https://news.example.org/</link><width>144</width><height>48</height></image>\n")
    for i in range(n):
        dt = item_time(i)
        slug = "%s-%d" % (rng.choice(WORDS), i)
        link = "https://news.example.org/%d/%02d/%s" % (dt.year, dt.month, slug)
        name, mail = person(rng)
        cats = rng.sample(TOPICS, 2)
        w("<item>\n")
        w("<title>%s</title>\n<link>%s</link>\n" % (title(rng), link))
        w("<description>%s</description>\n" % escape(html_paragraphs(rng, 1)))
        w("<content:encoded><![CDATA[%s]]></content:encoded>\n" % html_paragraphs(rng, rng.randint(2, 3)))
        if rng.random() < 0.8:
            w("<pubDate>%s</pubDate>\n" % rfc822(dt))
        else:
            w("<dc:date>%s</dc:date>\n" % iso(dt, rng))  # some generators only give a DC date
        r = rng.random()
        if r < 0.6:
            w('<guid isPermaLink="false">urn:uuid:%08x-%04x-4%03x-a%03x-%012x</guid>\n'
              % (rng.getrandbits(32), rng.getrandbits(16), rng.getrandbits(12), rng.getrandbits(12),
                 rng.getrandbits(48)))
        elif r < 0.85:
            w("<guid>%s</guid>\n" % link)
        # else: no guid, the id is generated from the item's texts
        if rng.random() < 0.7:
            w("<author>%s (%s)</author>\n" % (mail, name))
        else:
            w("<dc:creator>%s</dc:creator>\n" % name)
        w('<category domain="https://news.example.org/topics">%s</category>\n<category>%s</category>\n'
          % (cats[0], cats[1]))
        w('<enclosure url="https://cdn.example.org/audio/%s.mp3" length="%d" type="audio/mpeg"/>\n'
          % (slug, rng.randint(1000000, 90000000)))
        w("<itunes:duration>%s</itunes:duration>\n" % duration(rng))
        w("<comments>%s#comments</comments>\n" % link)
        w("<slash:comments>%d</slash:comments>\n" % rng.randint(0, 250))
        w("<wfw:commentRss>%s/comments/feed</wfw:commentRss>\n" % link)
        w("</item>\n")
    w("</channel>\n</rss>\n")


def write_atom(f, n, rng):
    w = f.write
    w('<?xml version="1.0" encoding="utf-8"?>\n')
    w('<feed xmlns="%(atom)s" xmlns:slash="%(slash)s" xmlns:wfw="%(wfw)s" xmlns:media="%(media)s" '
      'xml:lang="en" xml:base="https://blog.example.org/">\n' % NS)
    w('<title type="html">Orvelle &amp;amp; Friends</title>\n')
    w('<subtitle type="text">Notes, releases &amp; essays</subtitle>\n')
    w("<id>tag:blog.example.org,2024:feed</id>\n<updated>%s</updated>\n" % iso(BASE_TIME, rng))
    w('<link rel="alternate" type="text/html" href="/"/>\n')
    w('<link rel="self" type="application/atom+xml" href="/feed.atom"/>\n')
    w("<author><name>Ada Varga</name><email>ada@example.org</email><uri>/about/ada</uri></author>\n")
    w("<contributor><name>Jonas Weber</name></contributor>\n")
    w('<category term="software" scheme="https://blog.example.org/tags" label="Software"/>\n')
    w('<category term="essays" label="Essays"/>\n')
    w('<generator uri="https://example.org/gen" version="1.0">gen_feeds.py</generator>\n')
    w("<icon>/favicon.ico</icon>\n<logo>/logo.png</logo>\n<rights>&#169; 2024 Orvelle</rights>\n")
    for i in range(n):
        dt = item_time(i)
        slug = "%s-%d" % (rng.choice(WORDS), i)
        path = "%d/%02d/%s" % (dt.year, dt.month, slug)
        name, mail = person(rng)
        cats = rng.sample(TOPICS, 2)
        w("<entry>\n")
        if rng.random() < 0.5:
            w('<title type="html">%s</title>\n' % escape(title(rng)))
        else:
            w("<title>%s</title>\n" % title(rng))
        if rng.random() < 0.9:
            w("<id>tag:blog.example.org,2024:%s</id>\n" % path)
        w('<link rel="alternate" type="text/html" href="/%s"/>\n' % path)
        w('<link rel="replies" type="application/atom+xml" href="/%s/comments.atom"/>\n' % path)
        w('<link rel="enclosure" type="audio/mpeg" length="%d" href="https://cdn.example.org/%s.mp3"/>\n'
          % (rng.randint(1000000, 90000000), slug))
        w("<published>%s</published>\n<updated>%s</updated>\n"
          % (iso(dt, rng), iso(dt + timedelta(hours=rng.randint(0, 48)), rng)))
        w("<author><name>%s</name><email>%s</email></author>\n" % (name, mail))
        w('<category term="%s" scheme="https://blog.example.org/topics" label="%s"/>\n'
          % (cats[0].lower(), cats[0]))
        w('<category term="%s"/>\n' % cats[1].lower())
        w('<summary type="html">%s</summary>\n' % escape(html_paragraphs(rng, 1)))
        if i % 2 == 0:
            w('<content type="html">%s</content>\n' % escape(html_paragraphs(rng, rng.randint(2, 3))))
        else:
            w('<content type="xhtml"><div xmlns="%s">%s</div></content>\n'
              % (NS["xhtml"], xhtml_paragraphs(rng, rng.randint(2, 3))))
        w("<slash:comments>%d</slash:comments>\n" % rng.randint(0, 250))
        w("<wfw:commentRss>https://blog.example.org/%s/comments.atom</wfw:commentRss>\n" % path)
        w('<media:thumbnail url="https://cdn.example.org/%s.jpg" width="320" height="180"/>\n' % slug)
        w("</entry>\n")
    w("</feed>\n")


def write_rdf(f, n, rng):
    w = f.write
    base = "https://journal.example.org/"
    w('<?xml version="1.0" encoding="UTF-8"?>\n')
    w('<rdf:RDF xmlns:rdf="%(rdf)s" xmlns="%(rss1)s" xmlns:dc="%(dc)s" xmlns:sy="%(sy)s" '
      'xmlns:content="%(content)s" xmlns:slash="%(slash)s" xmlns:wfw="%(wfw)s">\n' % NS)
    w('<channel rdf:about="%sindex.rdf">\n' % base)
    w("<title>Orvelle Journal</title>\n<link>%s</link>\n" % base)
    w("<description>Essays &amp; short notes</description>\n")
    w("<dc:language>en</dc:language>\n<dc:rights>&#169; 2024 Orvelle</dc:rights>\n")
    w("<dc:creator>Ada Varga (mailto:ada@example.org)</dc:creator>\n")
    w("<dc:publisher>Orvelle Media</dc:publisher>\n<dc:date>%s</dc:date>\n" % iso(BASE_TIME, rng))
    w("<sy:updatePeriod>hourly</sy:updatePeriod>\n<sy:updateFrequency>1</sy:updateFrequency>\n")
    w('<image rdf:resource="%slogo.png"/>\n' % base)
    w("<items>\n<rdf:Seq>\n")
    links = []
    for i in range(n):
        dt = item_time(i)
        links.append("%s%d/%02d/%s-%d" % (base, dt.year, dt.month, rng.choice(WORDS), i))
        w('<rdf:li rdf:resource="%s"/>\n' % links[-1])
    w("</rdf:Seq>\n</items>\n</channel>\n")
    w('<image rdf:about="%slogo.png"><title>Orvelle Journal</title><url>%slogo.png</url>'
      "<link>%s</link></image>\n" % (base, base, base))
    for i in range(n):
        dt = item_time(i)
        name, mail = person(rng)
        w('<item rdf:about="%s">\n' % links[i])
        w("<title>%s</title>\n<link>%s</link>\n" % (title(rng), links[i]))
        w("<description>%s</description>\n" % escape(html_paragraphs(rng, 1)))
        w("<content:encoded><![CDATA[%s]]></content:encoded>\n" % html_paragraphs(rng, rng.randint(2, 3)))
        w("<dc:date>%s</dc:date>\n" % iso(dt, rng))
        w("<dc:creator>%s &lt;%s&gt;</dc:creator>\n" % (name, mail))
        if rng.random() < 0.3:
            w("<dc:contributor>%s</dc:contributor>\n" % rng.choice(NAMES))
        w("<dc:subject>%s</dc:subject>\n<dc:language>en</dc:language>\n" % rng.choice(TOPICS))
        w("<slash:comments>%d</slash:comments>\n" % rng.randint(0, 250))
        w("<wfw:commentRss>%s/comments.rdf</wfw:commentRss>\n" % links[i])
        w("</item>\n")
    w("</rdf:RDF>\n")


def write_json(f, n, rng):
    """JSON Feed 1.1: HTML or plain-text content, authors, tags, attachments, an extension."""
    base = "https://notes.example.org/"
    items = []
    for i in range(n):
        dt = item_time(i)
        name, _ = person(rng)
        link = "%s%d/%02d/%s-%d" % (base, dt.year, dt.month, rng.choice(WORDS), i)
        item = {"id": link if rng.random() < 0.85 else i, "url": link,
                "title": words(rng, 3, 8).capitalize() + " & " + words(rng, 1, 2)}
        if rng.random() < 0.7:
            item["content_html"] = html_paragraphs(rng, rng.randint(2, 3))
        else:
            item["content_text"] = "\n\n".join(sentence(rng) for _ in range(rng.randint(3, 6)))
        item["summary"] = sentence(rng)
        item["date_published"] = iso(dt, rng)
        if rng.random() < 0.5:
            item["date_modified"] = iso(dt + timedelta(hours=1), rng)
        item["authors"] = [{"name": name, "url": "https://notes.example.org/people/%d" % rng.randint(1, 9)}]
        item["tags"] = [rng.choice(TOPICS), rng.choice(WORDS)]
        if rng.random() < 0.3:
            item["image"] = link + "/cover.jpg"
        if rng.random() < 0.4:
            item["attachments"] = [{"url": link + "/episode.mp3", "mime_type": "audio/mpeg",
                                    "size_in_bytes": rng.randint(10 ** 6, 10 ** 8),
                                    "duration_in_seconds": rng.randint(30, 7200)}]
        if rng.random() < 0.2:
            item["_orvelle"] = {"rank": rng.randint(1, 100), "pinned": rng.random() < 0.5}
        items.append(item)
    feed = {"version": "https://jsonfeed.org/version/1.1", "title": "Orvelle Notes & Letters",
            "home_page_url": base, "feed_url": base + "feed.json",
            "description": "Short notes from the Orvelle desk", "icon": base + "icon.png",
            "favicon": base + "favicon.ico", "language": "en",
            "authors": [{"name": "Ada Varga", "url": base + "ada"}],
            "hubs": [{"type": "WebSub", "url": "https://hub.example.org/"}], "items": items}
    json.dump(feed, f, ensure_ascii=False, indent=1)


WRITERS = {"rss2": write_rss2, "atom": write_atom, "rdf": write_rdf, "json": write_json}


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out = argv[1]
    sizes = [int(a) for a in argv[2:]] or [1000, 10000, 50000]
    os.makedirs(out, exist_ok=True)
    for n in sizes:
        for fmt, writer in WRITERS.items():
            path = os.path.join(out, "%s-%d.%s" % (fmt, n, "json" if fmt == "json" else "xml"))
            tmp = path + ".tmp"
            with open(tmp, "w", encoding="utf-8", newline="\n") as f:
                writer(f, n, random.Random("%s-%d" % (fmt, n)))
            os.replace(tmp, path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
