"""Shared writers and number formats for the standard database files.

Every database file is Windows-1252 ("ANSI") text with CR LF line ends. Line 1 is the
header line: version, "~|~", file name, "~|~", file date (empty). Records follow, one
per line, fields joined by "~|~". Numbers are written with "." as decimal separator.

Development-time tool: run with Debian's /usr/bin/python3 (python3-fluids, python3-iapws,
python3-numpy).
"""

import os

SEP = "~|~"
REPO_ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA_DIR = os.path.join(REPO_ROOT, "data")
PIPE_DIR = os.path.join(DATA_DIR, "PipeTables")
FITTING_DIR = os.path.join(DATA_DIR, "FittingTables")
FLUID_DIR = os.path.join(DATA_DIR, "FluidTables")

SYMBOLS_MD = os.path.join(REPO_ROOT, "resources", "fitting-symbols.md")


def set_output(root):
    """Write the database files under `root` (its PipeTables, FittingTables, FluidTables and
    resources/fitting-symbols.md) in place of the repository's data/."""
    global DATA_DIR, PIPE_DIR, FITTING_DIR, FLUID_DIR, SYMBOLS_MD
    DATA_DIR = root
    PIPE_DIR = os.path.join(root, "PipeTables")
    FITTING_DIR = os.path.join(root, "FittingTables")
    FLUID_DIR = os.path.join(root, "FluidTables")
    SYMBOLS_MD = os.path.join(root, "resources", "fitting-symbols.md")


INCH_M = 0.0254
# lb/ft -> kg/m is 0.45359237 / 0.3048 (international pound and foot).
KG_PER_M_PER_LB_PER_FT = 0.45359237 / 0.3048
ATM_BAR = 1.01325
ZERO_C_K = 273.15


def header_line(version, filename="", filedate=""):
    return SEP.join([version, filename, filedate])


def write_text_file(path, lines):
    """Write lines as Windows-1252 text with CR LF after every line (also the last).

    Raises if a character does not fit the code page, so that no file is ever written
    with a character the program would read differently.
    """
    text = "".join(line + "\r\n" for line in lines)
    data = text.encode("cp1252")
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def fixed(value, decimals):
    """Fixed notation with the given decimals; never "-0.000"."""
    s = f"{value:.{decimals}f}"
    if s.startswith("-") and float(s) == 0.0:
        s = s[1:]
    return s


def fixed_trimmed(value, decimals, min_decimals):
    """Fixed notation with `decimals` decimals, then without the zeros that end it beyond
    `min_decimals`: the form in which the program itself writes a fluid line's numbers."""
    s = fixed(value, decimals)
    keep = len(s) - (decimals - min_decimals)
    while len(s) > keep and s.endswith("0"):
        s = s[:-1]
    return s


def sig_fixed(value, significant, decimals):
    """Round to `significant` digits, then write with exactly `decimals` decimals."""
    rounded = float(f"{value:.{significant}g}")
    return fixed(rounded, decimals)


def diameter_real(value):
    """A real of a diameter-data line: 9 significant digits, exactly 9 decimals."""
    return sig_fixed(value, 9, 9)


def check_field(text):
    if SEP in text or "\r" in text or "\n" in text:
        raise ValueError(f"field may not hold the separator or a line end: {text!r}")
    return text
