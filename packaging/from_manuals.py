#!/usr/bin/env python3
"""Makes what a desktop shows of the program, in every language, from the
manuals (help/Tolvane*.html.in, as the build fills them in):

  - the desktop entry: GenericName, Comment and Keywords of each language;
  - the AppStream metadata: its summary, description and keywords;
  - a manual page for each language: NAME, SYNOPSIS, then the manual.

Each manual says in its head what these need: its language (<html lang>),
"description", "generic-name", "keywords" and "synopsis" metas, and its
summary paragraphs (<p class="summary">). The English manual gives the
untranslated keys.

  from_manuals.py OUT_DIR VERSION RELEASE_DATE DESKTOP.in METAINFO.in MANUAL=LOCALE...

LOCALE is the name desktops and man look for the manual's language under
("de", "ja", "pt_BR", "zh_TW"). Writes OUT_DIR/tolvane.desktop,
OUT_DIR/<metainfo's name without .in> and OUT_DIR/man/LOCALE/Tolvane.1
(OUT_DIR/man/Tolvane.1 for English).
"""

import html.parser
import os
import re
import sys
import unicodedata
from xml.sax.saxutils import escape as xml_escape

# --- Reading a manual ---

# Where a button's name begins and ends; the manual's style sheet puts
# brackets there, which a manual page writes out.
UI_BEFORE = "\0ui-before\0"
UI_AFTER = "\0ui-after\0"


class Block:
    """A heading, a paragraph or a list item, as runs of (style, text)."""

    def __init__(self, kind, css_class=""):
        self.kind = kind  # "h1", "h2", "h3", "p", "li"
        self.css_class = css_class
        self.runs = []

    def text(self):
        return "".join(text for _, text in self.runs).strip()


class Manual(html.parser.HTMLParser):
    # Inline elements and the face a manual page sets them in.
    STYLES = {"code": "B", "kbd": "B", "var": "I"}

    def __init__(self, source):
        super().__init__(convert_charrefs=True)
        self.lang = ""
        self.meta = {}
        self.style_sheet = ""
        self.blocks = []
        self._block = None
        self._inline = []  # the open inline elements: (tag, style or None)
        self._skip = 0  # inside <nav>, <style> or <title>
        self._in_style = False
        self.feed(source)
        self.close()
        self.ui_before, self.ui_after = self._ui_brackets()

    def _ui_brackets(self):
        def content(pseudo):
            found = re.search(r"\.ui::" + pseudo + r"\s*\{\s*content:\s*\"([^\"]*)\"", self.style_sheet)
            return found.group(1) if found else ""

        return content("before"), content("after")

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "html":
            self.lang = attrs.get("lang", "")
        elif tag == "meta" and "name" in attrs:
            self.meta[attrs["name"]] = attrs.get("content", "")
        elif tag in ("nav", "title", "style"):
            self._skip += 1
            self._in_style = tag == "style"
        elif self._skip:
            return
        elif tag in ("h1", "h2", "h3", "p", "li"):
            self._block = Block(tag, attrs.get("class", ""))
            self.blocks.append(self._block)
        elif tag == "span" and "ui" in attrs.get("class", "").split():
            self._inline.append((tag, "B"))
            self._put(UI_BEFORE, None)
        elif tag in self.STYLES:
            self._inline.append((tag, self.STYLES[tag]))
        elif tag in ("span", "a"):
            self._inline.append((tag, None))

    def handle_endtag(self, tag):
        if tag in ("nav", "title", "style"):
            self._skip -= 1
            self._in_style = False
        elif self._skip:
            return
        elif tag in ("h1", "h2", "h3", "p", "li"):
            self._block = None
        elif tag in ("span", "a") or tag in self.STYLES:
            if self._inline and self._inline[-1][0] == tag:
                opened = self._inline.pop()
                if opened == ("span", "B"):
                    self._put(UI_AFTER, None)

    def handle_data(self, data):
        if self._in_style:
            self.style_sheet += data
            return
        if self._skip or self._block is None:
            return
        style = next((s for _, s in reversed(self._inline) if s), None)
        self._put(data, style)

    def _put(self, text, style):
        if self._block is not None and text:
            self._block.runs.append((style, text))


def read_manual(argument):
    path, _, locale = argument.rpartition("=")
    with open(path, encoding="utf-8") as f:
        manual = Manual(f.read())
    manual.locale = locale
    for block in manual.blocks:
        block.runs = [
            (style, text.replace(UI_BEFORE, manual.ui_before).replace(UI_AFTER, manual.ui_after))
            for style, text in block.runs
        ]
    for key in ("description", "generic-name", "keywords", "synopsis"):
        if not manual.meta.get(key):
            sys.exit(f"{path}: no <meta name=\"{key}\" content=\"…\">")
    if not manual.lang:
        sys.exit(f"{path}: no <html lang=\"…\">")
    return manual


# --- Text ---


def is_wide(c):
    return unicodedata.east_asian_width(c) in ("W", "F")


# Joins the runs of a block while its white space is collapsed; no text
# holds it.
RUN_BREAK = "\ue000"


def collapse(text):
    """White space as a browser shows it: each run one space, and none where
    a line was broken between two wide (CJK) characters. Run breaks are
    looked through."""

    def neighbour(index, step):
        while 0 <= index < len(text) and text[index] == RUN_BREAK:
            index += step
        return text[index] if 0 <= index < len(text) else ""

    out = []
    i = 0
    while i < len(text):
        if not text[i].isspace():
            out.append(text[i])
            i += 1
            continue
        j = i
        while j < len(text) and text[j].isspace():
            j += 1
        before, after = neighbour(i - 1, -1), neighbour(j, 1)
        if not ("\n" in text[i:j] and before and after and is_wide(before) and is_wide(after)):
            out.append(" ")
        i = j
    return "".join(out)


# --- Manual pages ---


def roff_escape(text):
    text = text.replace("\\", "\\e")
    return text


def roff_runs(runs):
    out = []
    for style, text in runs:
        text = roff_escape(text)
        if style:
            # A literal's hyphens are minus signs: options, file names.
            text = text.replace("-", "\\-")
            out.append(f"\\f{style}{text}\\fR")
        else:
            out.append(text)
    return "".join(out)


def roff_line(runs):
    """One input line for a block: its text, collapsed, set in its faces."""
    # The white space of the whole block is collapsed at once, each run
    # keeping its face.
    joined = RUN_BREAK.join(text for _, text in runs)
    texts = collapse(joined).strip().split(RUN_BREAK)
    line = roff_runs(list(zip((s for s, _ in runs), texts))).strip()
    if line.startswith((".", "'")):
        line = "\\&" + line
    return line


def man_page(manual, version, date):
    lines = ['.\\" Made by the build from the manual; do not edit.']
    language = manual.lang.split("-")[0]
    # groff breaks CJK lines only with its macros for them.
    if language == "ja":
        lines.append(".mso ja.tmac")
    elif language == "zh":
        lines.append(".mso zh.tmac")
    lines.append(f'.TH TOLVANE 1 "{date}" "Tolvane {version}"')
    if language in ("ja", "zh"):
        lines.append(".ad l")
    lines.append(".SH NAME")
    lines.append("Tolvane \\- " + roff_escape(manual.meta["description"]))
    lines.append(".SH SYNOPSIS")
    synopsis = manual.meta["synopsis"]
    rest = synopsis[len("Tolvane"):].strip() if synopsis.startswith("Tolvane") else synopsis
    lines.append(".B Tolvane")
    lines.append(roff_escape(rest).replace("-", "\\-"))
    for block in manual.blocks:
        if block.css_class == "languages":
            continue
        line = roff_line(block.runs)
        if not line:
            continue
        if block.kind in ("h1", "h2"):
            lines.append(".SH " + line.upper())
        elif block.kind == "h3":
            lines.append(".SS " + line)
        elif block.kind == "li":
            lines.append(".IP \\(bu 2")
            lines.append(line)
        else:
            lines.append(".PP")
            lines.append(line)
    return "\n".join(lines) + "\n"


# --- Desktop entry and AppStream metadata ---


def plain(block):
    return collapse(block.text()).strip()


def desktop_value(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n")


def keywords(manual):
    return [k.strip() for k in manual.meta["keywords"].split(",") if k.strip()]


def desktop_entry(template, english, others):
    def lines(key, value_of):
        out = [f"{key}={value_of(english)}"]
        for manual in others:
            out.append(f"{key}[{manual.locale}]={value_of(manual)}")
        return "\n".join(out)

    filled = template
    filled = filled.replace("@GenericName@", lines("GenericName", lambda m: desktop_value(m.meta["generic-name"])))
    filled = filled.replace("@Comment@", lines("Comment", lambda m: desktop_value(m.meta["description"])))
    filled = filled.replace(
        "@Keywords@", lines("Keywords", lambda m: "".join(desktop_value(k) + ";" for k in keywords(m)))
    )
    return filled


def metainfo(template, english, others, version, date):
    def summaries():
        out = [f"  <summary>{xml_escape(english.meta['description'])}</summary>"]
        for manual in others:
            out.append(
                f'  <summary xml:lang="{manual.locale}">{xml_escape(manual.meta["description"])}</summary>'
            )
        return "\n".join(out)

    def description():
        out = []
        for manual in [english] + others:
            lang = "" if manual is english else f' xml:lang="{manual.locale}"'
            for block in manual.blocks:
                if block.kind == "p" and "summary" in block.css_class.split():
                    out.append(f"    <p{lang}>{xml_escape(plain(block))}</p>")
        return "\n".join(out)

    def keyword_list():
        out = []
        for manual in [english] + others:
            lang = "" if manual is english else f' xml:lang="{manual.locale}"'
            for keyword in keywords(manual):
                out.append(f"    <keyword{lang}>{xml_escape(keyword)}</keyword>")
        return "\n".join(out)

    filled = template
    filled = filled.replace("@SUMMARIES@", summaries())
    filled = filled.replace("@DESCRIPTION@", description())
    filled = filled.replace("@KEYWORDS@", keyword_list())
    filled = filled.replace("@TOLVANE_VERSION@", version)
    filled = filled.replace("@TOLVANE_RELEASE_DATE@", date)
    return filled


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main(argv):
    if len(argv) < 7:
        sys.exit(__doc__)
    out_dir, version, date, desktop_in, metainfo_in = argv[1:6]
    manuals = [read_manual(path) for path in argv[6:]]
    english = next((m for m in manuals if m.lang == "en"), None)
    if english is None:
        sys.exit("no English manual among " + " ".join(argv[6:]))
    others = sorted((m for m in manuals if m is not english), key=lambda m: m.locale)

    with open(desktop_in, encoding="utf-8") as f:
        write(os.path.join(out_dir, "tolvane.desktop"), desktop_entry(f.read(), english, others))
    with open(metainfo_in, encoding="utf-8") as f:
        name = os.path.basename(metainfo_in)[: -len(".in")]
        write(os.path.join(out_dir, name), metainfo(f.read(), english, others, version, date))
    for manual in manuals:
        folder = "man" if manual is english else os.path.join("man", manual.locale)
        write(os.path.join(out_dir, folder, "Tolvane.1"), man_page(manual, version, date))


if __name__ == "__main__":
    main(sys.argv)
