#!/usr/bin/env python3
"""The checker of plain UTF-8 text: what it rewrites and what it must leave."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from plain_utf8 import rewrite_source  # noqa: E402

CASES = [
    # (what, source, expected after rewriting, whether it is a finding)
    ('Spanish text', r'f("acci\xC3\xB3n");', 'f("acción");', True),
    ('literal split to end an escape', r'"gr\xC3\xA1""fico"', '"gráfico"', True),
    ('split with a blank', r'"car\xC3\xA1" "cter"', '"carácter"', True),
    ('u8 literal', r'u8"a\xC3\xB1o"', 'u8"año"', True),
    ('byte-order mark', r'"\xEF\xBB\xBF"', r'"\xEF\xBB\xBF"', False),
    ('non-breaking space', r'"\xC2\xA0" "B"', r'"\xC2\xA0" "B"', False),
    ('Windows-1252 byte', r'"O\x92Neill"', r'"O\x92Neill"', False),
    ('cut sequence', r'"\xE2\x82("', r'"\xE2\x82("', False),
    ('wide literal: one code unit per escape', r'L"\xC3\xA1"', r'L"\xC3\xA1"', False),
    ('raw literal', r'R"(\xC3\xA1)"', r'R"(\xC3\xA1)"', False),
    ('comment', r'// \xC3\xA1', r'// \xC3\xA1', False),
    ('char literal before a string', "c == '\"' ? \"a\" : \"b\"", "c == '\"' ? \"a\" : \"b\"", False),
    ('digit separator', "1'000 + f(\"\\xC3\\xA1\")", "1'000 + f(\"á\")", True),
]


class RewriteSource(unittest.TestCase):
    def test_cases(self):
        for what, source, expected, finding in CASES:
            with self.subTest(what):
                self.assertEqual(rewrite_source(source), (expected, finding))


if __name__ == '__main__':
    unittest.main()
