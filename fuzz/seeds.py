#!/usr/bin/env python3
"""Writes the seed corpus under fuzz/corpus/, one folder per target.

A seed is the setting byte (bits 0-1: code page 932, UTF-8, 1252; bit 2:
POSIX paths instead of Windows ones; bits 3-7: the target's choice) and the
target's bytes. Run it again after adding a case; it rewrites every seed.
"""
import hashlib
import pathlib
import shutil
import struct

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


# The dialog template target's input (see dialog_template_fuzz.cpp).
WS_POPUP, WS_CHILD, WS_VISIBLE, WS_CAPTION = 0x80000000, 0x40000000, 0x10000000, 0x00C00000
WS_BORDER, WS_VSCROLL, WS_SYSMENU, WS_GROUP, WS_TABSTOP = 0x00800000, 0x00200000, 0x00080000, 0x00020000, 0x00010000
WS_MINIMIZEBOX, DS_SETFONT, DS_MODALFRAME, WS_EX_APPWINDOW = 0x00020000, 0x40, 0x80, 0x00040000
SS_LEFT, SS_ICON, SS_NOPREFIX, BS_DEFPUSHBUTTON = 0, 3, 0x80, 1
BUTTON, EDIT, STATIC, LISTBOX, PROGRESS = range(5)
FONT = "ＭＳ Ｐゴシック"
NO_TEXT = None


def text(value):
    if value is None:
        return b"\xff"
    data = value.encode() if isinstance(value, str) else value
    return bytes([len(data)]) + data


def dialog(extended, style, rect, caption, items, ex_style=0, help_id=0, font=(9, 0, 1, FONT), italic=False):
    out = bytes([int(extended) | (2 if italic else 0)])
    out += struct.pack("<III", help_id, style, ex_style) + struct.pack("<4h", *rect)
    out += struct.pack("<HHB", *font[:3]) + text(caption) + text(font[3]) + bytes([len(items)])
    for control, item_id, value, item_rect, item_style, *icon in items:
        out += bytes([control]) + struct.pack("<I4h", item_style, *item_rect)
        out += struct.pack("<i" if extended else "<h", item_id) + struct.pack("<H", icon[0] if icon else 0)
        out += text(value)
    return out


def dialog_template():
    label = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT
    button = WS_CHILD | WS_VISIBLE | WS_TABSTOP
    default_button = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON
    list_box = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | 0x0103
    edit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | 0x0080
    info = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX
    about = dialog(False, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, (0, 0, 186, 55),
                   "Tolvane ﾊﾞｰｼﾞｮﾝ情報", [
                       (STATIC, -1, "", (11, 17, 20, 20), WS_CHILD | WS_VISIBLE | SS_ICON, 130),
                       (STATIC, -1, "Tolvane Ver 1.0.0", (40, 10, 119, 8), info | WS_GROUP),
                       (STATIC, -1, "Copyright (C) 2026", (40, 25, 119, 8), label),
                       (BUTTON, 1, "OK", (127, 34, 50, 14), default_button),
                   ])
    main = dialog(True, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT,
                  (0, 0, 279, 155), "Tolvane", [
                      (LISTBOX, 1001, "", (7, 22, 174, 125), list_box),
                      (LISTBOX, 1002, "", (186, 22, 33, 97), list_box),
                      (BUTTON, 1003, "ファイル選択", (226, 22, 46, 17), button),
                      (BUTTON, 1004, "変換して保存", (226, 97, 46, 17), button),
                      (STATIC, -1, "変換ファイル", (71, 7, 48, 10), label),
                      (STATIC, -1, "拡張子", (189, 7, 23, 11), label),
                      (BUTTON, 1005, "取り消し", (226, 47, 46, 17), button),
                      (BUTTON, 1006, "終了", (226, 122, 46, 17), button),
                      (BUTTON, 1007, "全て取り消し", (226, 72, 46, 17), button),
                      (EDIT, 1008, "", (186, 135, 33, 13), edit),
                      (STATIC, -1, "指定", (195, 123, 15, 11), label),
                  ], ex_style=WS_EX_APPWINDOW)
    progress = dialog(False, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                      (0, 0, 220, 78), "コピー中", [
                          (STATIC, 1010, "", (7, 7, 206, 9), info),
                          (STATIC, 1011, "", (7, 19, 206, 9), info),
                          (PROGRESS, 1012, "", (7, 31, 206, 10), WS_CHILD | WS_VISIBLE | WS_BORDER),
                          (STATIC, 1013, "", (7, 46, 150, 9), info),
                          (BUTTON, 2, "キャンセル", (163, 58, 50, 14), default_button),
                      ])
    # Texts the conversion has to mend (a stray byte, a cut character, a
    # surrogate's bytes, U+FFFF first, a character above U+FFFF), no texts,
    # no font, negative and extreme coordinates.
    odd = [
        (STATIC, -1, b"\xef\xbf\xbfA", (0, 0, 1, 1), SS_LEFT),
        (BUTTON, 7, b"a\x81\xe8\xa1b\xed\xa0\x80", (-32768, 32767, -1, 0), WS_CHILD),
        (EDIT, -2, NO_TEXT, (1, 2, 3, 4), 0xFFFFFFFF),
        (PROGRESS, 0, "\U0001F600", (0, 0, 0, 0), 0),
        (STATIC, 3, "x", (5, 5, 5, 5), SS_ICON, 0),
    ]
    return [about, main, progress,
            dialog(True, WS_POPUP, (-1, -32768, 32767, 0), NO_TEXT, odd, help_id=0xFFFFFFFF, font=(0, 0, 0, NO_TEXT)),
            dialog(False, 0xFFFFFFFF, (1, 1, 1, 1), b"\xc0\xaf\xf4\x90\x80\x80", odd, font=(65535, 0, 0, b"\xff")),
            dialog(True, DS_SETFONT, (0, 0, 0, 0), "", [], font=(12, 700, 128, "Tahoma"), italic=True)]


def main():
    root = pathlib.Path(__file__).resolve().parent / "corpus"
    for target, seeds in (("name_rules", name_rules()), ("typed_extension", typed_extension()),
                          ("code_page", code_page()), ("dialog_template", dialog_template())):
        folder = root / target
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        for seed in seeds:
            (folder / hashlib.sha1(seed).hexdigest()).write_bytes(seed)


if __name__ == "__main__":
    main()
