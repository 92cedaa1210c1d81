#!/usr/bin/python3
"""Regenerate every standard database file in data/ and resources/fitting-symbols.md.

Run from anywhere with Debian's interpreter (python3-fluids, python3-iapws, python3-numpy):
    /usr/bin/python3 tools/data/generate_all.py
then check the result against published figures:
    /usr/bin/python3 tools/data/check_published.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import fitting_symbols  # noqa: E402
import gen_fittings  # noqa: E402
import gen_gas_tables  # noqa: E402
import gen_gases  # noqa: E402
import gen_liquids  # noqa: E402
import gen_pipes  # noqa: E402
import qmkdata  # noqa: E402


def generate(output_root=None):
    """Write every file; under output_root (a folder) in place of data/ when given."""
    if output_root is not None:
        qmkdata.set_output(output_root)
    for folder in (qmkdata.PIPE_DIR, qmkdata.FITTING_DIR, qmkdata.FLUID_DIR,
                   os.path.dirname(qmkdata.SYMBOLS_MD)):
        os.makedirs(folder, exist_ok=True)
    results = {}
    for module in (gen_pipes, gen_fittings, gen_liquids, gen_gases, gen_gas_tables):
        results.update(module.generate())
    with open(qmkdata.SYMBOLS_MD, "w", encoding="utf-8", newline="\n") as f:
        f.write(fitting_symbols.markdown())
    return results


def main():
    for name, count in generate().items():
        print(f"{name}: {count} records")


if __name__ == "__main__":
    main()
