#!/usr/bin/env python3
"""Checks that what karvon-calc-cli writes with --format json is what
docs/cli-json.schema.json says: every document kind, on standard output and,
for a failed command, on standard error, and that the schema refuses what the
program must not write."""
import json
import subprocess
import sys
import tempfile
import unittest

import jsonschema

CLI, SCHEMA = sys.argv[1], sys.argv[2]


def run(arguments, cwd):
    return subprocess.run([CLI] + arguments.split(), cwd=cwd, capture_output=True, text=True)


class JsonSchema(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(SCHEMA, encoding="utf-8") as f:
            schema = json.load(f)
        jsonschema.Draft202012Validator.check_schema(schema)
        cls.validator = jsonschema.Draft202012Validator(schema)
        cls.folder = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def assertValid(self, document, kind):
        errors = list(self.validator.iter_errors(document))
        self.assertEqual(errors, [], kind)
        # The document is of that kind and of no other.
        self.assertTrue(jsonschema.Draft202012Validator(
            {"$ref": "#/$defs/" + kind, **self.validator.schema}).is_valid(document), kind)

    def test_output_of_every_command_validates(self):
        cases = [
            ("buses --family dorna --osc 1", "list"),
            ("table --family karvon --osc 2.2", "list"),  # FDIV warnings and N/A below 1 MHz
            ("find --family karvon --osc 3.579545 --target 23.8636333 --count 3", "search"),
            ("find --family karvon --target 33.333 --catalogue --count 3", "search"),
            ("find --family dorna --target 0.5 --count 50 --refdv 0", "search"),
            ("settings --family karvon --osc 2.2 --bus 24.2", "entry"),
            ("settings --family karvon --osc 4 --index 0", "entry"),
        ]
        for arguments, kind in cases:
            with self.subTest(arguments):
                result = run(arguments + " --format json", self.folder.name)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertValid(json.loads(result.stdout), kind)

    def test_errors_are_json_with_the_exit_code(self):
        cases = [
            ("find --family karvon --osc 2.2 --target 24.21 --tolerance 0", 1),
            ("settings --family karvon --osc 16 --bus 24.1", 1),
            ("settings --family karvon --osc 16 --index 99999", 1),
            ("find --family karvon --target 24 --count 0", 2),
            ("table --family nowhere --osc 16", 2),
            ("buses --family karvon --osc 16 --bogus", 2),
            ("table --family karvon --osc 16 -o missing/table.json", 3),
        ]
        for arguments, code in cases:
            for spelling in (" --format json", " --format=JSON"):
                with self.subTest(arguments + spelling):
                    result = run(arguments + spelling, self.folder.name)
                    self.assertEqual(result.returncode, code, result.stderr)
                    self.assertEqual(result.stdout, "")
                    lines = result.stderr.splitlines()
                    errors = [json.loads(line) for line in lines if line.startswith("{")]
                    self.assertEqual(len(errors), 1, result.stderr)
                    self.assertValid(errors[0], "error")
                    self.assertEqual(errors[0]["code"], code)
                    # The same message as the text form's error line.
                    text = run(arguments, self.folder.name).stderr.splitlines()
                    self.assertIn("error: " + errors[0]["error"], text)

    def test_schema_refuses_what_the_program_must_not_write(self):
        good = json.loads(run("find --family karvon --osc 16 --target 40 --count 1 --format json",
                              self.folder.name).stdout)
        self.assertValid(good, "search")
        wrong = {
            "a bare array of rows": good["rows"],
            "no target": {k: v for k, v in good.items() if k != "target"},
            "a row without exact_ppm": {**good, "rows": [{k: v for k, v in good["rows"][0].items()
                                                          if k != "exact_ppm"}]},
            "a register as text": {**good, "rows": [{**good["rows"][0], "synr_register": "0x44"}]},
            "an unknown family": {**good, "family": "karvon"},
            "an exit code of no kind": {"error": "x", "code": 0},
        }
        for name, document in wrong.items():
            with self.subTest(name):
                self.assertFalse(self.validator.is_valid(document))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
