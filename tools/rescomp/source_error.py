"""The one error type of the resource compiler: it names the file and line."""


class SourceError(Exception):
    """A malformed resource description; the build stops with this message."""

    def __init__(self, path, line, message):
        self.path = path
        self.line = line
        location = f"{path}:{line}" if line else str(path)
        super().__init__(f"{location}: {message}")
