"""Reads and checks the setup data description (TOML). Every record names
all its fields; a missing, unknown or out-of-range field stops the build with
a message that says which record is wrong."""

import tomllib
import uuid
from dataclasses import dataclass

from setup_data.layout import MAX_VARIABLES, VARIABLE_NAME_UNITS
from source_error import SourceError

SETUP_VARIABLE_NAME = "Setup"

_FORM_SET_FIELDS = {"name", "guid", "class", "subclass"}
_PAGE_FIELDS = {"index", "form_set", "form_id", "title_line", "title", "parent", "flags"}
_VARIABLE_FIELDS = {"index", "name", "guid", "attributes", "varstore_id", "flags", "size"}
_SPECIAL_FIELDS = {"name", "guid", "flags", "kind"}


@dataclass
class Description:
    root_form_set_guid: bytes
    screen_strings: dict  # field -> string id
    form_sets: list  # dicts; row 0 is the root form set
    pages: list  # dicts, in page-index order
    variables: list  # dicts, one per index, fillers included
    special_variables: list


class _Checker:
    def __init__(self, path):
        self.path = path

    def fail(self, what, message):
        raise SourceError(self.path, 0, f"{what}: {message}")

    def fields(self, what, record, required, optional=frozenset()):
        if not isinstance(record, dict):
            self.fail(what, "must be a table")
        missing = required - set(record)
        unknown = set(record) - required - optional
        if missing:
            self.fail(what, f"missing fields {sorted(missing)}")
        if unknown:
            self.fail(what, f"unknown fields {sorted(unknown)}")

    def integer(self, what, value, bits):
        if not isinstance(value, int) or isinstance(value, bool) or not 0 <= value < (1 << bits):
            self.fail(what, f"{value!r} is not a {bits}-bit unsigned number")
        return value

    def guid(self, what, text):
        try:
            return uuid.UUID(text).bytes_le
        except (ValueError, AttributeError, TypeError):
            self.fail(what, f"{text!r} is not a GUID")

    def variable_name(self, what, text):
        if not isinstance(text, str) or len(text) >= VARIABLE_NAME_UNITS or not text.isascii():
            self.fail(what, f"name {text!r} must be ASCII of at most {VARIABLE_NAME_UNITS - 1} characters")
        return text


def _form_sets(check, raw, root_guid):
    if not raw:
        check.fail("form_sets", "row 0, the root form set, is required")
    rows = []
    for position, row in enumerate(raw):
        what = f"form_sets[{position}]"
        optional = frozenset() if position == 0 else frozenset({"package_length"})
        check.fields(what, row, _FORM_SET_FIELDS, optional)
        if position > 0 and "package_length" not in row:
            check.fail(what, "missing fields ['package_length']")
        rows.append({
            "name": row["name"],
            "guid": check.guid(what, row["guid"]),
            "class_": check.integer(what, row["class"], 16),
            "subclass": check.integer(what, row["subclass"], 16),
            "package_length": check.integer(what, row.get("package_length", 0), 24),
        })
    if rows[0]["guid"] != root_guid:
        check.fail("form_sets[0]", "the root form set must carry root_form_set_guid")
    names = [row["name"] for row in rows]
    if len(set(names)) != len(names):
        check.fail("form_sets", "names must be unique")
    return rows


def _pages(check, raw, form_sets):
    index_of_form_set = {row["name"]: position for position, row in enumerate(form_sets)}
    pages = []
    for position, page in enumerate(raw):
        what = f"pages[{position}]"
        check.fields(what, page, _PAGE_FIELDS)
        if page["index"] != position:
            check.fail(what, f"index {page['index']} must equal the page's position {position}")
        if page["form_set"] not in index_of_form_set:
            check.fail(what, f"unknown form set {page['form_set']!r}")
        if check.integer(what, page["parent"], 16) >= len(raw):
            check.fail(what, f"parent {page['parent']} is not a page")
        pages.append({
            "form_set_index": index_of_form_set[page["form_set"]],
            "form_id": check.integer(what, page["form_id"], 16),
            "title_line": check.integer(what, page["title_line"], 16),
            "title": check.integer(what, page["title"], 16),
            "page_index": position,
            "parent": check.integer(what, page["parent"], 16),
            "flags": check.integer(what, page["flags"], 32),
        })
    if not pages:
        check.fail("pages", "page 0, the root page, is required")
    return pages


def _variable(check, what, record):
    return {
        "guid": check.guid(what, record["guid"]),
        "name": check.variable_name(what, record["name"]),
        "attributes": check.integer(what, record["attributes"], 32),
        "varstore_id": check.integer(what, record["varstore_id"], 32),
        "flags": check.integer(what, record["flags"], 32),
        "size": check.integer(what, record["size"], 16),
    }


def _variables(check, raw):
    check.fields("variables", raw, {"count", "filler_flags", "record"})
    count = check.integer("variables.count", raw["count"], 16)
    if not 1 <= count <= MAX_VARIABLES:
        check.fail("variables.count", f"{count} is outside 1..{MAX_VARIABLES}")
    filler = {"guid": bytes(16), "name": "", "attributes": 0, "varstore_id": 0,
              "flags": check.integer("variables.filler_flags", raw["filler_flags"], 32), "size": 0}
    table = [None] * count
    for position, record in enumerate(raw["record"]):
        what = f"variables.record[{position}]"
        check.fields(what, record, _VARIABLE_FIELDS)
        index = record["index"]
        if not isinstance(index, int) or not 0 <= index < count:
            check.fail(what, f"index {index!r} is outside 0..{count - 1}")
        if table[index] is not None:
            check.fail(what, f"index {index} is already used")
        table[index] = _variable(check, what, record)
    return [dict(filler) if entry is None else entry for entry in table]


def _special_variables(check, raw, variables):
    setup_guids = {entry["guid"] for entry in variables if entry["name"] == SETUP_VARIABLE_NAME}
    rows = []
    for position, row in enumerate(raw):
        what = f"special_variables[{position}]"
        check.fields(what, row, _SPECIAL_FIELDS)
        guid = check.guid(what, row["guid"])
        # The engine matches these rows by GUID alone: a row with the GUID of
        # "Setup" would turn every question of the setup variable special.
        if guid in setup_guids:
            check.fail(what, 'carries the GUID of "Setup"')
        rows.append({"guid": guid, "name": check.variable_name(what, row["name"]),
                     "flags": check.integer(what, row["flags"], 32), "kind": check.integer(what, row["kind"], 32)})
    return rows


def _screen_strings(check, raw, string_ids):
    check.fields("screen_strings", raw, {"setup_title", "version_line", "banner_line"})
    resolved = {}
    for field, name in raw.items():
        if name not in string_ids:
            check.fail(f"screen_strings.{field}", f"no string named {name!r}")
        resolved[field] = string_ids[name]
    return resolved


def load_description(path, string_ids):
    """Parses the description at `path`; string names resolve through `string_ids`."""
    check = _Checker(path)
    try:
        with open(path, "rb") as stream:
            raw = tomllib.load(stream)
    except tomllib.TOMLDecodeError as error:
        raise SourceError(path, 0, f"not valid TOML: {error}") from None
    check.fields("description", raw, {"root_form_set_guid", "screen_strings", "form_sets", "pages",
                                      "variables", "special_variables"})
    root_guid = check.guid("root_form_set_guid", raw["root_form_set_guid"])
    if root_guid == bytes(16):
        check.fail("root_form_set_guid", "must not be zero")
    form_sets = _form_sets(check, raw["form_sets"], root_guid)
    variables = _variables(check, raw["variables"])
    return Description(
        root_form_set_guid=root_guid,
        screen_strings=_screen_strings(check, raw["screen_strings"], string_ids),
        form_sets=form_sets,
        pages=_pages(check, raw["pages"], form_sets),
        variables=variables,
        special_variables=_special_variables(check, raw["special_variables"], variables),
    )
