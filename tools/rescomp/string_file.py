"""Reads one language's string file.

A string file is UTF-8 text, one entry a line:

    language en-US              the first entry: the RFC 4646 code of the file
    0x0003 SetupTitle "..."     reference language: numeric id, name, text
    SetupTitle "..."            translations: name and text; ids come from the
                                reference language

Blank lines and lines starting with '#' are ignored. Texts are in double
quotes and know the escapes \\n \\r \\t \\e (ESC) \\" \\\\ and \\uXXXX.
"""

import re
from dataclasses import dataclass

from source_error import SourceError

_NAME = r"[A-Za-z][A-Za-z0-9]*"
_TEXT = r'"((?:[^"\\]|\\.)*)"'
_LANGUAGE_LINE = re.compile(r"language\s+([A-Za-z]{2,3}(?:-[A-Za-z0-9]+)*)$")
_REFERENCE_LINE = re.compile(rf"(0x[0-9A-Fa-f]+|[0-9]+)\s+({_NAME})\s+{_TEXT}$")
_TRANSLATION_LINE = re.compile(rf"({_NAME})\s+{_TEXT}$")
_ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "e": "\x1b", '"': '"', "\\": "\\"}

MAX_STRING_ID = 0xFFFF


@dataclass(frozen=True)
class StringEntry:
    name: str
    text: str
    line: int
    string_id: int | None = None


@dataclass(frozen=True)
class StringFile:
    path: str
    language: str
    entries: list


def _unescape(raw, path, line):
    out = []
    i = 0
    while i < len(raw):
        char = raw[i]
        if char != "\\":
            out.append(char)
            i += 1
            continue
        code = raw[i + 1]
        if code in _ESCAPES:
            out.append(_ESCAPES[code])
            i += 2
        elif code == "u" and re.fullmatch(r"[0-9A-Fa-f]{4}", raw[i + 2 : i + 6]):
            out.append(chr(int(raw[i + 2 : i + 6], 16)))
            i += 6
        else:
            raise SourceError(path, line, f"unknown escape '\\{code}'")
    return "".join(out)


def _check_encodable(text, path, line, name):
    """Every character must fit one UCS-2 code unit."""
    for char in text:
        if ord(char) > 0xFFFF or 0xD800 <= ord(char) <= 0xDFFF:
            raise SourceError(path, line, f"string {name}: character U+{ord(char):X} is not UCS-2")
        if char == "\0":
            raise SourceError(path, line, f"string {name}: NUL inside a text")


def _parse_entry(content, path, line, reference):
    if reference:
        match = _REFERENCE_LINE.match(content)
        if not match:
            raise SourceError(path, line, 'expected: ID NAME "TEXT"')
        string_id = int(match.group(1), 0)
        if not 1 <= string_id <= MAX_STRING_ID:
            raise SourceError(path, line, f"string id {match.group(1)} is outside 1..0xFFFF")
        name, raw = match.group(2), match.group(3)
    else:
        match = _TRANSLATION_LINE.match(content)
        if not match:
            raise SourceError(path, line, 'expected: NAME "TEXT"')
        string_id = None
        name, raw = match.group(1), match.group(2)
    text = _unescape(raw, path, line)
    _check_encodable(text, path, line, name)
    return StringEntry(name=name, text=text, line=line, string_id=string_id)


def _check_unique(entries, path):
    names = {}
    ids = {}
    for entry in entries:
        if entry.name in names:
            raise SourceError(path, entry.line, f"string {entry.name} is already defined on line {names[entry.name]}")
        names[entry.name] = entry.line
        if entry.string_id is not None:
            if entry.string_id in ids:
                raise SourceError(
                    path, entry.line, f"string id 0x{entry.string_id:04X} is already used on line {ids[entry.string_id]}"
                )
            ids[entry.string_id] = entry.line


def read_string_file(path, reference):
    """Parses a string file; `reference` says whether its entries carry ids."""
    language = None
    entries = []
    with open(path, encoding="utf-8") as stream:
        for number, raw_line in enumerate(stream, start=1):
            content = raw_line.strip()
            if not content or content.startswith("#"):
                continue
            if language is None:
                match = _LANGUAGE_LINE.match(content)
                if not match:
                    raise SourceError(path, number, "the first entry must be: language CODE")
                language = match.group(1)
                continue
            entries.append(_parse_entry(content, path, number, reference))
    if language is None:
        raise SourceError(path, 0, "no language line")
    _check_unique(entries, path)
    return StringFile(path=str(path), language=language, entries=entries)
