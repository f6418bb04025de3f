"""The string compiler: the package list it writes, read back by an
independent decoder, and the translations it refuses."""

import re
import struct
import uuid

import pytest

from conftest import STRINGS, TRANSLATIONS

OWN_NAMES = {
    "en-US": "English", "fr-FR": "Français", "de-DE": "Deutsch", "es-ES": "Español", "ru-RU": "Русский",
    "ja-JP": "日本語", "ko-KR": "한국어", "zh-Hans": "简体中文", "zh-Hant": "繁體中文",
}


def decode_string_blocks(blocks):
    texts, string_id, position = {}, 1, 0
    while True:
        kind = blocks[position]
        if kind == 0x00:
            return texts
        if kind == 0x14:
            end = position + 1
            while blocks[end:end + 2] != b"\0\0":
                end += 2
            texts[string_id] = blocks[position + 1:end].decode("utf-16-le")
            string_id, position = string_id + 1, end + 2
        elif kind == 0x22:  # SKIP1
            string_id, position = string_id + blocks[position + 1], position + 2
        elif kind == 0x21:  # SKIP2
            string_id += struct.unpack_from("<H", blocks, position + 1)[0]
            position += 3
        else:
            raise AssertionError(f"unexpected block type 0x{kind:02X}")


def decode_package_list(data):
    """Returns (GUID, [(language, language-name id, {id: text})]); checks lengths on the way."""
    guid = uuid.UUID(bytes_le=data[:16])
    assert struct.unpack_from("<I", data, 16)[0] == len(data)
    packages, position = [], 20
    while True:
        word = struct.unpack_from("<I", data, position)[0]
        length, kind = word & 0xFFFFFF, word >> 24
        if kind == 0xDF:
            assert length == 4 and position + 4 == len(data)
            return guid, packages
        assert kind == 0x04
        package = data[position:position + length]
        header_size, info_offset = struct.unpack_from("<II", package, 4)
        assert package[12:44] == bytes(32)  # language window
        name_id = struct.unpack_from("<H", package, 44)[0]
        language = package[46:package.index(b"\0", 46)].decode("ascii")
        assert header_size == info_offset == 46 + len(language) + 1
        packages.append((language, name_id, decode_string_blocks(package[info_offset:])))
        position += length


# The text-mode form browser's strings: help, exit items, weekdays,
# password prompts, error boxes and the navigation help.
BROWSER_IDS = [0x1A, 0x1B, 0x22, 0x25, 0x27, 0x28, 0x2A, 0x2B, 0x30, 0x32, *range(0x3C, 0x49), 0x4A, 0x4B, 0x97, 0x98,
               0x99]


def test_committed_strings_compile_to_nine_packages(compile_strings):
    result, hii, header = compile_strings(STRINGS / "en-US.txt", [STRINGS / f"{code}.txt" for code in TRANSLATIONS])
    assert result.returncode == 0, result.stderr
    guid, packages = decode_package_list(hii.read_bytes())
    assert [language for language, _, _ in packages] == ["en-US", *TRANSLATIONS]
    for language, name_id, texts in packages:
        assert name_id == 1 and texts[1] == OWN_NAMES[language]
        # Every language carries every string of the id file.
        assert sorted(texts) == sorted(packages[0][2])
        assert texts[0x12].endswith("\r\n\r\n\r") and not texts[0x12].endswith("\n\r\n\r\n\r")
        assert re.findall(r"%\w+", texts[4]) == ["%x", "%02x", "%04x", "%04x"]
    english = packages[0][2]
    assert english[3] == "Norv Setup Utility – © %04x Norv Systems"
    assert english[0x12] == "No option to boot to.\r\n\r\n\r"
    text = header.read_text()
    assert f"0x{guid.hex[:8].upper()}" in text
    for line in ("LanguageName = 0x0001,", "SetupTitle = 0x0003,", "VersionLine = 0x0004,",
                 "NoBootOption = 0x0012,", "BannerLine = 0x0016,", f"kStringCount = {len(english)};",
                 f"kHighestStringId = 0x{max(english):04X};"):
        assert line in text


def write(path, text):
    path.write_text(text, encoding="utf-8")
    return path


def test_wide_gaps_become_skip_blocks(compile_strings, tmp_path):
    reference = write(tmp_path / "en.txt", 'language en-US\n1 Name "English"\n0x0302 Far "far \\e[1;37;40m"\n')
    result, hii, _ = compile_strings(reference, [])
    assert result.returncode == 0, result.stderr
    _, [(_, _, texts)] = decode_package_list(hii.read_bytes())
    assert texts == {1: "English", 0x302: "far \x1b[1;37;40m"}


REFERENCE = 'language en-US\n1 Name "English"\n2 Count "%d of %s"\n3 Colour "\\e[1;33;40mNote\\e[0m"\n'
TRANSLATION_OK = {"Name": "Français", "Count": "%d sur %s", "Colour": "\\e[1;33;40mNote\\e[0m"}


def translation(**changes):
    entries = {**TRANSLATION_OK, **changes}
    body = "".join(f'{name} "{text}"\n' for name, text in entries.items() if text is not None)
    return "language fr-FR\n" + body


@pytest.mark.parametrize("reference, translated, message", [
    (REFERENCE, translation(Count="%s sur %d"), r"fr\.txt:3: string Count: placeholders"),
    (REFERENCE, translation(Count="%d sur"), r"fr\.txt:3: string Count: placeholders"),
    (REFERENCE, translation(Count="%d sur %02x"), r"string Count: placeholders"),
    (REFERENCE, translation(Colour="Note"), r"fr\.txt:4: string Colour: colour sequences"),
    (REFERENCE, translation(Colour=None), r"fr\.txt: missing strings: Colour"),
    (REFERENCE, translation() + 'Extra "x"\n', r"fr\.txt:5: string Extra is not in"),
    (REFERENCE, translation() + 'Name "again"\n', r"fr\.txt:5: string Name is already defined on line 2"),
    (REFERENCE + '2 Other "x"\n', translation(), r"en\.txt:5: string id 0x0002 is already used on line 3"),
    (REFERENCE + '9 Count "x"\n', translation(), r"en\.txt:5: string Count is already defined"),
    (REFERENCE.replace("1 Name", "7 Name"), translation(), r"string id 1 must hold the language's own name"),
    (REFERENCE + '5 Bad "\\q"\n', translation(), r"en\.txt:5: unknown escape"),
    (REFERENCE, translation().replace("fr-FR", "en-US"), r"language en-US is also"),
])
def test_malformed_strings_are_refused(compile_strings, tmp_path, reference, translated, message):
    result, hii, header = compile_strings(write(tmp_path / "en.txt", reference),
                                          [write(tmp_path / "fr.txt", translated)])
    assert result.returncode == 1
    assert re.search(message, result.stderr), result.stderr
    assert not hii.exists() and not header.exists()


def test_percent_sign_is_not_a_placeholder(compile_strings, tmp_path):
    reference = write(tmp_path / "en.txt", 'language en-US\n1 Name "English"\n2 Load "%d%% done"\n')
    translated = write(tmp_path / "fr.txt", 'language fr-FR\nName "Français"\nLoad "%d %% fait"\n')
    result, _, _ = compile_strings(reference, [translated])
    assert result.returncode == 0, result.stderr
