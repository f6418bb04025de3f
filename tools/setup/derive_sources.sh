#!/bin/sh
# Prints deb-src lines for the suites of RELEASE that the machine's apt
# sources name, in both the one-line and the deb822 formats.
set -eu
release=${1:?usage: derive_sources.sh RELEASE}

one_line_sources() {
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\{1,\}/deb-src /p' "$file"
  done
}

deb822_sources() {
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk '
      function flush() {
        if (types ~ /deb/ && uris != "" && enabled != "no") {
          n = split(uris, u, " "); m = split(suites, s, " ")
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
            printf "deb-src%s %s %s %s\n", (signed != "" ? " [signed-by=" signed "]" : ""), u[i], s[j], comps
        }
        types = uris = suites = comps = signed = enabled = ""
      }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      { key = $1; sub(/:$/, "", key); $1 = ""; sub(/^ /, "") }
      key == "Types" { types = $0 }
      key == "URIs" { uris = $0 }
      key == "Suites" { suites = $0 }
      key == "Components" { comps = $0 }
      key == "Signed-By" { signed = $0 }
      key == "Enabled" { enabled = $0 }
      END { flush() }
    ' "$file"
  done
}

{ one_line_sources; deb822_sources; } | awk -v release="$release" '
  { for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /=/) { uri = i; break } }
  $(uri + 1) ~ "^" release && !seen[$0]++
'
