#!/usr/bin/env python3
"""Gives every member of a Debian package (an ar archive) the mode 0644.

    deb_member_modes.py PACKAGE.deb

cpack writes debian-binary, control.tar.gz and data.tar.gz as files of its
own before it puts them into the package, and their headers keep the modes
those files got, which follow the umask of whoever ran cpack. dpkg-deb
itself writes 0644. Only the eight bytes of each header's mode change.
"""
import sys

MAGIC = b"!<arch>\n"
HEADER = 60


def main():
    path = sys.argv[1]
    with open(path, "rb") as package:
        data = bytearray(package.read())
    if not data.startswith(MAGIC):
        sys.exit(f"{path} is not an ar archive")
    at = len(MAGIC)
    while at + HEADER <= len(data):
        header = data[at:at + HEADER]
        if header[58:60] != b"`\n":
            sys.exit(f"{path}: no member header at {at}")
        data[at + 40:at + 48] = b"100644  "
        size = int(header[48:58].decode("ascii").strip())
        at += HEADER + size + (size % 2)
    with open(path, "wb") as package:
        package.write(data)


if __name__ == "__main__":
    main()
