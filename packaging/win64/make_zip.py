#!/usr/bin/env python3
"""Writes a zip whose bytes depend on the files' contents alone.

    make_zip.py ZIP EPOCH BASE PATH...

Each PATH (a file or folder, relative to BASE) becomes an entry under its
own name, in the order given; folders first as they appear in a path. Every
entry carries the time EPOCH (seconds since 1970, as SOURCE_DATE_EPOCH; zip
keeps it to two seconds, without a time zone), ordinary permissions, and no
owner: no extra fields at all, so neither the builder's account, umask,
time zone nor clock reaches the archive.
"""
import os
import sys
import time
import zipfile


def main():
    target, epoch, base = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # zip cannot go before 1980
    written = set()
    with zipfile.ZipFile(target + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for path in sys.argv[4:]:
            parts = path.split("/")
            for depth in range(1, len(parts)):
                folder = "/".join(parts[:depth]) + "/"
                if folder not in written:
                    entry = zipfile.ZipInfo(folder, stamp)
                    entry.create_system = 3
                    entry.external_attr = (0o40755 << 16) | 0x10
                    archive.writestr(entry, b"")
                    written.add(folder)
            entry = zipfile.ZipInfo(path, stamp)
            entry.create_system = 3
            entry.external_attr = 0o100644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(base, path), "rb") as source:
                archive.writestr(entry, source.read(), compresslevel=9)
    os.replace(target + ".part", target)


if __name__ == "__main__":
    main()
