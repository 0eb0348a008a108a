#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Validates JSON documents against the command line's schema: valida_esquema.py ESQUEMA ARQUIVO...

Checks the schema itself first (draft 2020-12), then each file; prints every error with its path and
exits 1 when any document fails.
"""
import json
import sys

import jsonschema


def main(argv):
    with open(argv[1], encoding="utf-8") as f:
        esquema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(esquema)
    validador = jsonschema.Draft202012Validator(esquema, format_checker=jsonschema.FormatChecker())
    erros = 0
    for caminho in argv[2:]:
        with open(caminho, encoding="utf-8") as f:
            documento = json.load(f)
        for erro in validador.iter_errors(documento):
            erros += 1
            onde = "/".join(str(p) for p in erro.absolute_path) or "(raiz)"
            print(f"{caminho}: {onde}: {erro.message}")
    return 1 if erros else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
