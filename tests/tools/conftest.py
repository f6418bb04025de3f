"""What the resource compiler's tests share: run the compiler as the
build does and read what it wrote."""

import subprocess
import sys
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
RESCOMP = ROOT / "tools" / "rescomp" / "rescomp.py"
STRINGS = ROOT / "resources" / "strings"
TRANSLATIONS = ["fr-FR", "de-DE", "es-ES", "ru-RU", "ja-JP", "ko-KR", "zh-Hans", "zh-Hant"]


def run_rescomp(*args):
    return subprocess.run([sys.executable, str(RESCOMP), *map(str, args)], capture_output=True, text=True)


@pytest.fixture
def compile_strings(tmp_path):
    """Compiles a reference file and translations; returns (result, hii, header)."""

    def compile(reference, translations):
        hii, header = tmp_path / "strings.hii", tmp_path / "string_ids.h"
        result = run_rescomp("strings", "--reference", reference, "--translations", *translations,
                             "--hii", hii, "--header", header)
        return result, hii, header

    return compile
