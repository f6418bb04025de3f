#!/usr/bin/python3
"""The resource compiler: turns the committed resource descriptions into the
files that the firmware build embeds.

    rescomp.py strings --reference en-US.txt --translations fr-FR.txt ...
                       --hii strings.hii --header string_ids.h
                       [--guid GUID --enum NAME --packages-include FILE]
    rescomp.py setup-data --description setup_data.toml --strings en-US.txt
                          --output setup_data.bin
"""

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from hii_package import package_list, string_package  # noqa: E402
from source_error import SourceError  # noqa: E402
from string_ids_header import string_ids_header  # noqa: E402
from string_table import LANGUAGE_NAME_ID, load_string_table  # noqa: E402

# The package list of the driver's own strings.
STRING_PACKAGE_LIST_GUID = "2A2337D3-8C30-43F1-BD96-5311B23B79CF"


def _write(path, data):
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def _byte_list(data):
    """The bytes as a C initializer list, sixteen a line."""
    lines = [", ".join(f"0x{b:02X}" for b in data[i : i + 16]) for i in range(0, len(data), 16)]
    return (",\n".join(lines) + "\n").encode()


def compile_strings(args):
    table = load_string_table(args.reference, args.translations)
    packages = [string_package(language, LANGUAGE_NAME_ID, table.texts[language]) for language in table.languages]
    _write(args.hii, package_list(args.guid, packages))
    if args.packages_include:
        # The string packages alone, for code that puts them into a package
        # list of its own beside other packages.
        _write(args.packages_include, _byte_list(b"".join(packages)))
    source = args.source or f"resources/strings/{Path(args.reference).name}"
    _write(args.header, string_ids_header(table, args.guid, source, args.enum).encode())


def compile_setup_data(args):
    from setup_data.blob import build_blob
    from setup_data.description import load_description

    table = load_string_table(args.strings, [])
    description = load_description(args.description, table.ids)
    _write(args.output, build_blob(description))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    strings = commands.add_parser("strings")
    strings.add_argument("--reference", required=True)
    strings.add_argument("--translations", nargs="*", default=[])
    strings.add_argument("--hii", required=True)
    strings.add_argument("--header", required=True)
    strings.add_argument("--guid", default=STRING_PACKAGE_LIST_GUID)
    strings.add_argument("--enum", default="StringId")
    strings.add_argument("--source")
    strings.add_argument("--packages-include")
    strings.set_defaults(run=compile_strings)
    setup_data = commands.add_parser("setup-data")
    setup_data.add_argument("--description", required=True)
    setup_data.add_argument("--strings", required=True)
    setup_data.add_argument("--output", required=True)
    setup_data.set_defaults(run=compile_setup_data)
    args = parser.parse_args(argv)
    try:
        args.run(args)
    except SourceError as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
