"""Checks the JSON on standard input against the JSON Schema file named
by the one argument (itself checked as a Draft 2020-12 schema); prints
each error and exits 1 on any."""
import json
import sys

import jsonschema

schema = json.load(open(sys.argv[1], encoding="utf-8"))
jsonschema.Draft202012Validator.check_schema(schema)
doc = json.load(sys.stdin)
errors = sorted(jsonschema.Draft202012Validator(schema).iter_errors(doc),
                key=lambda e: list(e.absolute_path))
for e in errors:
    print("/".join(str(p) for p in e.absolute_path) + ": " + e.message[:400])
sys.exit(1 if errors else 0)
