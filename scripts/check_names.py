#!/usr/bin/env python3
"""Refuses a misspelled word in the game's identifiers.

Every identifier of the game's C++ and JavaScript (comments and string
literals left out) is split into words at underscores, digits and case
changes (`PaletteBehavior` -> palette, behavior; `HTTPServer` -> http,
server). Each word must be in the system's word list (Debian's wamerican,
/usr/share/dict/american-english) or in scripts/names_allowed.txt: the
technical words, the library and platform names, and the stored names the
game keeps as written (docs/engine.md "Names kept as they are").

Prints file:line and the word for each unknown word and exits 1; exits 0
when every identifier is made of known words.

    scripts/check_names.py [project root] [--list]

--list prints each unknown word once with how often it appears instead.
"""
import os
import re
import subprocess
import sys

DICTIONARIES = ("/usr/share/dict/american-english", "/usr/share/dict/words")
SOURCE_SUFFIXES = (".cpp", ".h", ".mjs", ".js")

# Numbers (0xFFu, 1e-3f, 255u) are not names.
IDENTIFIER = re.compile(r"(?<![0-9A-Za-z_.])[A-Za-z_][A-Za-z0-9_]*|[0-9][0-9A-Za-z_.']*")
# Upper-case runs stay one word (HTTP, RGBA), a capital starts a new word,
# digits split.
WORD = re.compile(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+")


def strip_cpp(text):
    """Blanks comments, string and character literals, keeping line breaks."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^()\\ ]{0,16})\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = ")" + m.group(1) + '"'
            j = text.find(end, i + m.end())
            j = n if j < 0 else j + len(end)
            out.append('""' + "\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'`":
            # A digit separator (1'000) is not a literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum() and text[i - 1].isdigit():
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c:
                if text[j] == "\\":
                    j += 1
                elif text[j] == "\n" and c != "`":
                    break
                j += 1
            out.append(c + c + "\n" * text.count("\n", i, j))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


# A JavaScript regular expression literal after an operator or a bracket.
JS_REGEX = re.compile(r"([(=:?,!&|]\s*)/(?![/*])(?:[^/\\\n]|\\.)+/[a-z]*")


def words_of(identifier):
    for part in re.split(r"[_0-9]+", identifier):
        for word in WORD.findall(part):
            yield word


def load_words(root):
    known = set()
    for path in DICTIONARIES:
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    word = line.strip()
                    if word and "'" not in word:
                        known.add(word.lower())
            break
    else:
        sys.exit("check_names: no word list (install wamerican: scripts/deps.sh)")
    allowed = os.path.join(root, "scripts", "names_allowed.txt")
    with open(allowed, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            for word in line.split():
                known.add(word.lower())
    return known


def source_files(root):
    listed = subprocess.run(["git", "-C", root, "ls-files", "-z"], capture_output=True, check=False)
    if listed.returncode == 0 and listed.stdout:
        names = [p for p in listed.stdout.decode().split("\0") if p]
    else:
        names = []
        for folder, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith(".") and d not in ("build", "node_modules")]
            names += [os.path.relpath(os.path.join(folder, f), root) for f in files]
    return sorted(p for p in names if p.endswith(SOURCE_SUFFIXES) and not p.startswith("tests/fuzz/corpus/"))


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    root = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    listing = "--list" in argv
    known = load_words(root)
    faults = []
    counts = {}
    for path in source_files(root):
        full = os.path.join(root, path)
        if not os.path.exists(full):
            continue
        with open(full, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if path.endswith((".mjs", ".js")):
            text = JS_REGEX.sub(lambda m: m.group(1) + '""', text)
        code = strip_cpp(text)
        for number, line in enumerate(code.split("\n"), 1):
            for identifier in IDENTIFIER.findall(line):
                if identifier[0].isdigit():
                    continue
                for word in words_of(identifier):
                    if len(word) < 3 or word.lower() in known:
                        continue
                    faults.append(f"{path}:{number}: '{word}' in {identifier}")
                    counts[word.lower()] = counts.get(word.lower(), 0) + 1
    if listing:
        for word, count in sorted(counts.items(), key=lambda kv: (-kv[1], kv[0])):
            print(f"{count:5} {word}")
        return 0
    for fault in faults:
        print(fault)
    if faults:
        print(f"check_names: {len(faults)} unknown words in identifiers; rename them, or add a real technical word to scripts/names_allowed.txt", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
