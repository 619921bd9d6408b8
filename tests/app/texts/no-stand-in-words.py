#!/usr/bin/env python3
"""No text a user can meet holds the stand-in word "zavaruz".

The word is the settings file's key "zavaruzを実行する" (kept: every settings
file holds it) and nothing else. Scans the program's executable for the word
in UTF-8 and UTF-16 (the two forms the program's texts are built in) and every
file of the given folders (the content a new program folder starts with) in
UTF-8 and CP932. Prints each other occurrence with its surroundings; exit 1
when there is one.
"""
import os
import sys

WORD = "zavaruz"
KEY_TAIL = "を実行する"
# The word's bytes, the key's tails that may follow them, and how to show the
# surroundings. UTF-8 and CP932 spell the word alike.
FORMS = [
    (WORD.encode("ascii"), (KEY_TAIL.encode("utf-8"), KEY_TAIL.encode("cp932")), "utf-8"),
    (WORD.encode("utf-16-le"), (KEY_TAIL.encode("utf-16-le"),), "utf-16-le"),
]


def occurrences(data, name):
    found = []
    for word, tails, encoding in FORMS:
        at = data.find(word)
        while at >= 0:
            if not any(data.startswith(tail, at + len(word)) for tail in tails):
                around = data[max(0, at - 40):at + len(word) + 40]
                found.append("%s: %s at %d: %r" % (name, encoding, at, around.decode(encoding, "replace")))
            at = data.find(word, at + 1)
    return found


def main(paths):
    found = []
    for path in paths:
        if os.path.isdir(path):
            for root, _, files in os.walk(path):
                for f in sorted(files):
                    full = os.path.join(root, f)
                    with open(full, "rb") as h:
                        found += occurrences(h.read(), full)
        else:
            with open(path, "rb") as h:
                found += occurrences(h.read(), path)
    for line in found:
        print(line)
    print("occurrences=%d" % len(found))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
