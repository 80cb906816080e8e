#!/usr/bin/env python3
"""Writes the seed corpus under fuzz/corpus/, one folder per target.

A seed is the setting byte (bits 0-1: code page 932, UTF-8, 1252; bit 2:
POSIX paths instead of Windows ones; bits 3-7: the target's choice) and the
target's bytes. Run it again after adding a case; it rewrites every seed.
"""
import hashlib
import pathlib
import shutil

CP932, UTF8, CP1252 = 0, 1, 2
WINDOWS, POSIX = 0, 4

HYOU = b"\x95\x5c"      # 表 in code page 932: its second byte is that of "\"
SO = b"\x83\x5c"        # ソ, the same
TEKISUTO = b"\x83\x65\x83\x4c\x83\x58\x83\x67"  # テキスト
LONG = b"n" * 300 + b".txt"


def setting(code_page, style, choice=0):
    return bytes([code_page | style | (choice << 3)])


def name_rules():
    listed = [
        b"C:\\data\\report.final.doc", b"C:\\data\\README", b"C:\\data\\.profile", b"C:\\old.data\\notes",
        b"C:\\docs\\" + HYOU + b".txt", b"C:\\docs\\" + SO + b"\\a.txt", b"C:\\" + HYOU + b"\\b.c",
        b"C:\\data\\a\x81", b"C:\\d\x81\\a.txt", b"C:\\data\\\x81.txt", b"C:\\data\\", b"report.doc",
        b"C:\\data\\" + LONG, b"C:\\data\\nul.txt", b"C:\\data\\a b .txt",
    ]
    posix = [
        b"/data/report.final.doc", b"/data/README", b"/data/.profile", b"/data/\xe8\xa1\xa8.txt",
        b"/data/\xff\xfe.txt", b"/data/\xe8\xa1.txt", b"/data/a\\b.txt", b"/data/" + LONG, b"/d\x81/a.txt",
    ]
    seeds = [setting(cp, WINDOWS, i) + path for i, path in enumerate(listed) for cp in (CP932, CP1252)]
    seeds += [setting(cp, POSIX, i) + path for i, path in enumerate(posix) for cp in (UTF8, CP932)]
    # A chosen folder, a NUL, the listed path.
    seeds += [
        setting(CP932, WINDOWS) + b"D:\\\x00C:\\a\\report.doc",
        setting(CP932, WINDOWS) + b"D:\\out\x95\x00C:\\a\\report.doc",
        setting(CP932, WINDOWS) + b"D:\\" + HYOU + b"\x00C:\\a\\" + HYOU + b".doc",
        setting(UTF8, POSIX) + b"/\x00/a/report.doc",
        setting(UTF8, POSIX) + b"/out\xe8\x00/a/report.doc",
    ]
    return seeds


def typed_extension():
    typed = [
        b"txt", b".txt", b"TXT", b"tar.gz", b"txt.", b"..txt", b" .txt", b"", b" ", b".", b"..",
        b"/../x", b"\\..\\x", b"txt:stream", b"txt ", b"t*t", b"t\x01t", b"/", TEKISUTO, b"\xe3\x83\x86",
        HYOU, SO + b"txt", b"\x81", b"txt\x81", b"\x81/x", b"\xff\xfe", LONG, b"txt\x00x",
    ]
    seeds = []
    for i, text in enumerate(typed):
        for cp in (CP932, UTF8, CP1252):
            for style in (WINDOWS, POSIX):
                seeds.append(setting(cp, style, (i + cp) % 12) + text)
    return seeds


def code_page():
    texts = [
        b"report.txt", HYOU + TEKISUTO, "表テキスト".encode(), b"\xed\x40", b"\xfa\x5c", b"\x87\x90",
        b"a\xc2\xa5b", b"a\xe2\x80\xbeb", b"\x81", b"a\x95", b"\x85\x40", b"\xff\xfex", b"\xe8\xa1",
        b"\xed\xa0\x80", b"\xc0\xaf", b"\xef\xbf\xbd", b"caf\xe9", b"\x80\x81\x8d", b"\xf0\x9f\x98\x80",
        b"\xa5", b"\\", b"~", LONG,
    ]
    return [setting(cp, WINDOWS) + text for text in texts for cp in (CP932, UTF8, CP1252)]


def main():
    root = pathlib.Path(__file__).resolve().parent / "corpus"
    for target, seeds in (("name_rules", name_rules()), ("typed_extension", typed_extension()),
                          ("code_page", code_page())):
        folder = root / target
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        for seed in seeds:
            (folder / hashlib.sha1(seed).hexdigest()).write_bytes(seed)


if __name__ == "__main__":
    main()
