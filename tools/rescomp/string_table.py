"""All languages' strings, checked against the reference language: every
translation has exactly the reference's strings, with the same placeholders."""

from dataclasses import dataclass

from placeholders import placeholder_difference
from source_error import SourceError
from string_file import read_string_file

LANGUAGE_NAME_ID = 1


@dataclass(frozen=True)
class StringTable:
    ids: dict  # name -> id, in the reference file's order
    languages: list  # language codes, the reference first
    texts: dict  # language -> {id: text}


def _check_translation(reference, translation):
    known = {entry.name: entry for entry in reference.entries}
    for entry in translation.entries:
        if entry.name not in known:
            raise SourceError(translation.path, entry.line, f"string {entry.name} is not in {reference.path}")
        difference = placeholder_difference(known[entry.name].text, entry.text)
        if difference:
            raise SourceError(translation.path, entry.line, f"string {entry.name}: {difference}")
    present = {entry.name for entry in translation.entries}
    missing = [name for name in known if name not in present]
    if missing:
        raise SourceError(translation.path, 0, f"missing strings: {', '.join(missing)}")


def _check_languages(files):
    seen = {}
    for string_file in files:
        if string_file.language in seen:
            raise SourceError(string_file.path, 0, f"language {string_file.language} is also {seen[string_file.language]}")
        seen[string_file.language] = string_file.path


def load_string_table(reference_path, translation_paths):
    """Reads the reference file (with ids) and the translations (without)."""
    reference = read_string_file(reference_path, reference=True)
    if LANGUAGE_NAME_ID not in {entry.string_id for entry in reference.entries}:
        raise SourceError(reference.path, 0, f"string id {LANGUAGE_NAME_ID} must hold the language's own name")
    translations = [read_string_file(path, reference=False) for path in translation_paths]
    _check_languages([reference, *translations])
    for translation in translations:
        _check_translation(reference, translation)
    ids = {entry.name: entry.string_id for entry in reference.entries}
    texts = {reference.language: {entry.string_id: entry.text for entry in reference.entries}}
    for translation in translations:
        texts[translation.language] = {ids[entry.name]: entry.text for entry in translation.entries}
    return StringTable(ids=ids, languages=list(texts), texts=texts)
