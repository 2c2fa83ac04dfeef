#!/usr/bin/env python3
"""Fails when a Japanese text in the program's code outside the platform layer is shown without going
through Toolkit::Translate: every string literal with a non-ASCII character must be the text argument
of a Translate("context", "text") call (or continue one, as adjacent literals do), except the texts
that are the program's own names in every language, listed below."""

import pathlib
import re
import sys

# Texts that stay as they are in every language: the dialog's title, which the single-instance test of
# every start looks for, and the credit line's copyright sign.
KEPT = {
    ("src/process/captions.h", "Fendraの設定"),
    ("src/dialog/fendra_p.h", "  © Fendra"),
}
TRANSLATE_CALL = re.compile(r'Translate\(\s*"[^"]*"\s*,\s*$')


def literals(code):
    """The string literals of C++ code with the code before each, comments left out."""
    out, kept, i = [], [], 0
    while i < len(code):
        if code.startswith("//", i):
            i = code.find("\n", i)
            i = len(code) if i < 0 else i
        elif code.startswith("/*", i):
            i = code.index("*/", i) + 2
        elif code[i] == "'":
            end = i + 1
            while code[end] != "'":
                end += 2 if code[end] == "\\" else 1
            kept.append(code[i:end + 1])
            i = end + 1
        elif code[i] == '"':
            end = i + 1
            while code[end] != '"':
                end += 2 if code[end] == "\\" else 1
            out.append(("".join(kept), code[i + 1:end]))
            kept.append(code[i:end + 1])
            i = end + 1
        else:
            kept.append(code[i])
            i += 1
    return out


def main(root):
    root = pathlib.Path(root)
    faults = []
    for path in sorted(root.glob("src/**/*")):
        relative = path.relative_to(root).as_posix()
        if path.suffix not in (".cpp", ".h") or relative.startswith("src/platform/"):
            continue
        translated = False
        for before, text in literals(path.read_text(encoding="utf-8")):
            # A literal right after another continues it: "a" "b" is one text.
            continues = re.search(r'"\s*$', before) is not None
            translated = TRANSLATE_CALL.search(before) is not None or (continues and translated)
            if text.isascii() or translated or (relative, text) in KEPT:
                continue
            faults.append(f"{relative}: \"{text}\" is shown without Toolkit::Translate")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} untranslatable texts")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
