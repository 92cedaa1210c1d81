#!/usr/bin/env python3
"""Names that two sources of one unity unit both keep to themselves.

A unity build compiles a target's sources 8 at a time in one translation unit
(cmake/QmkUnityBuild.cmake). What a source declares in an unnamed namespace, or `static` at
namespace scope, is then seen by the sources after it: two such declarations of one name either
fail to compile or, worse, compile, with a later source's call taken by an earlier source's
helper of a better-matching signature. So no two sources of a target that share a unit may
declare one such name; a source that would is compiled alone (QMK_UNITY_ALONE). Checked over
the whole target, not only its groups of 8: a source added later moves the others between groups.

    unity_clashes.py <list>     the list: per line, a target, a colon, and the target's sources
                                compiled in units (';'-separated); written by the configuration
Prints each clash and exits 1 when there is one, 0 otherwise.
"""
import re
import sys

KEYWORDS = {
    "if", "for", "while", "switch", "return", "sizeof", "alignof", "decltype", "noexcept",
    "static_assert", "operator", "template", "typename", "const", "constexpr", "static",
    "inline", "struct", "class", "enum", "union", "using", "namespace", "extern", "auto",
}


def strip(text):
    """The source without comments, string and character literals, and preprocessor lines."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            i = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""')
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            out.append('""' if c == '"' else "0")
        elif c == "#" and (i == 0 or text[text.rfind("\n", 0, i) + 1:i].strip() == ""):
            while True:
                j = text.find("\n", i)
                if j < 0:
                    i = n
                    break
                if text[j - 1] != "\\":
                    i = j
                    break
                i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def declared_name(head):
    """The name a namespace-scope declaration (its text up to ';', '=' or its body) declares."""
    head = re.sub(r"\s+", " ", head).strip()
    head = re.sub(r"^template ?<.*?> ?(?=[A-Za-z_])", "", head)
    m = re.match(r"(?:typedef .*\b|using )(\w+)\b", head)
    if m and head.startswith("using ") and "=" not in head:
        return None  # using-declaration or using-directive: declares nothing of its own
    if m:
        return m.group(1)
    m = re.match(r"(?:(?:struct|class|union|enum(?: class| struct)?) )(\w+)", head)
    if m:
        return m.group(1)
    # A function or a variable: the unqualified identifier before '(', '[', '{', '=' or the end.
    cut = len(head)
    depth = 0
    for k, ch in enumerate(head):
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        elif depth == 0 and ch in "([{=":
            cut = k
            break
    before = head[:cut].rstrip()
    m = re.search(r"(operator\s*\S+|~?\w+)$", before)
    if not m:
        return None
    name = m.group(1)
    qualified = before[: m.start()].rstrip().endswith("::")
    if qualified or name in KEYWORDS or name.isdigit():
        return None
    if before == name and re.fullmatch(r"[A-Z0-9_]+", name) and cut < len(head) and head[cut] == "(":
        return None  # a macro's use at namespace scope: TEST(...), Q_DECLARE_METATYPE(...)
    return name


def local_names(path):
    """Names the source declares in an unnamed namespace or `static` at namespace scope."""
    text = strip(open(path, encoding="utf-8", errors="replace").read())
    names = set()
    scopes = []  # per open brace: "anon", "named" or "body"
    head = ""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        at_namespace_scope = all(s != "body" for s in scopes)
        if c == "{":
            h = head.strip()
            m = re.search(r"\bnamespace\s*([\w:]*)\s*$", h)
            if m and at_namespace_scope:
                scopes.append("named" if m.group(1) else "anon")
            elif at_namespace_scope and re.match(r"(?:typedef )?enum\b(?! class| struct)", h):
                # An unscoped enumeration: its enumerators are names of the namespace too.
                end = text.find("}", i)
                if "anon" in scopes or h.startswith("static"):
                    for item in text[i + 1:end].split(","):
                        m = re.match(r"\s*(\w+)", item)
                        if m:
                            names.add(m.group(1))
                record(h, scopes, names)
                scopes.append("body")
            else:
                if at_namespace_scope and h:
                    record(h, scopes, names)
                scopes.append("body")
            head = ""
        elif c == "}":
            if scopes:
                scopes.pop()
            head = ""
        elif c == ";":
            if at_namespace_scope and head.strip():
                record(head.strip(), scopes, names)
            head = ""
        elif at_namespace_scope:
            head += c
        i += 1
    return names


def record(head, scopes, names):
    if re.match(r"namespace \w+ ?=", re.sub(r"\s+", " ", head)):
        return  # a namespace alias: declared again, it must name the same namespace
    in_unnamed = "anon" in scopes
    is_static = re.match(r"(?:template ?<.*?> ?)?(?:inline |constexpr )*static\b", re.sub(r"\s+", " ", head))
    if not (in_unnamed or is_static):
        return
    name = declared_name(head)
    if name:
        names.add(name)


def main():
    clashes = []
    for line in open(sys.argv[1], encoding="utf-8"):
        target, _, sources = line.strip().partition(":")
        seen = {}
        for source in filter(None, sources.split(";")):
            for name in sorted(local_names(source)):
                if name in seen:
                    clashes.append(f"{target}: {name} in {seen[name]} and {source}")
                else:
                    seen[name] = source
    for clash in clashes:
        print(clash)
    if clashes:
        print(f"\n{len(clashes)} clashes: rename the later source's helper, or list the source in "
              "QMK_UNITY_ALONE (cmake/QmkUnityBuild.cmake) to compile it alone")
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main())
