"""The parts of a text that the program fills in or interprets: print
placeholders ("%s", "%d", "%02x", ...) and ESC "[" colour sequences. A
translation must carry the same ones in the same order, or the program would
read the wrong arguments or paint the wrong colours."""

import re

_PRINT_PLACEHOLDER = re.compile(r"%(?:%|[-+ 0#,]*(?:\*|[0-9]+)?(?:\.(?:\*|[0-9]+))?[lLhH]?[a-zA-Z])")
_COLOUR_SEQUENCE = re.compile(r"\x1b\[[0-9;]*m")


def _shown(token):
    return token.replace("\x1b", "ESC")


def placeholders_of(text):
    """Print placeholders in order ('%%' is a literal percent sign)."""
    return [token for token in _PRINT_PLACEHOLDER.findall(text) if token != "%%"]


def colour_sequences_of(text):
    return [_shown(token) for token in _COLOUR_SEQUENCE.findall(text)]


def placeholder_difference(reference, translation):
    """None when both texts agree, else a sentence that says how they differ."""
    for kind, extract in (("placeholders", placeholders_of), ("colour sequences", colour_sequences_of)):
        expected, found = extract(reference), extract(translation)
        if expected != found:
            return f"{kind} {found or 'none'} differ from the reference's {expected or 'none'}"
    return None
