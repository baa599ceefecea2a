#!/usr/bin/python3
"""Reads each case's JUnit file under the folder with Debian's junitparser, as a CI would, and
holds the testcases and results it finds (counted from the elements, never from the counts the
file states) against summary.json, what the comparison or the tour found itself."""
import json
import os
import sys

from junitparser import Error, Failure, JUnitXml


def xml_safe(text):
    """The text as a file that carries only XML 1.0 characters must give it back."""
    def allowed(ch):
        c = ord(ch)
        return (c in (0x9, 0xA, 0xD) or 0x20 <= c <= 0xD7FF or 0xE000 <= c <= 0xFFFD
                or 0x10000 <= c <= 0x10FFFF)
    return "".join(ch if allowed(ch) else "\uFFFD" for ch in text)


def read_cases(path):
    found = {}
    xml = JUnitXml.fromfile(path)
    for suite in xml:
        for case in suite:
            key = (case.classname, case.name)
            if key in found:
                raise AssertionError(f"{path}: testcase {key} twice")
            results = list(case.result)
            found[key] = {
                "failures": sorted(r.type for r in results if isinstance(r, Failure)),
                "errors": sum(1 for r in results if isinstance(r, Error)),
                "out": case.system_out or "",
                "time": case.time,
                "texts": [(r.message or "") + "\n" + (r.text or "") for r in results],
            }
    return found


def check(folder):
    summary = json.load(open(os.path.join(folder, "summary.json"), encoding="utf-8"))
    found = read_cases(os.path.join(folder, "junit.xml"))
    expected = summary["cases"]
    problems = []
    if len(found) != len(expected):
        problems.append(f"{len(found)} testcases, the comparison has {len(expected)}")
    for case in expected:
        key = (xml_safe(case["classname"]), xml_safe(case["name"]))
        got = found.get(key)
        if got is None:
            problems.append(f"no testcase {key}")
            continue
        if "failures" in case and got["failures"] != sorted(case["failures"]):
            problems.append(f"{key}: failures {got['failures']}, expected {sorted(case['failures'])}")
        if got["errors"] != case.get("errors", 0):
            problems.append(f"{key}: {got['errors']} errors, expected {case.get('errors', 0)}")
        if not got["out"].startswith(xml_safe(case["title"])):
            problems.append(f"{key}: the output does not open with the title: {got['out'][:80]!r}")
        if "time" in case and (got["time"] is None or abs(got["time"] - case["time"]) > 0.0005):
            problems.append(f"{key}: time {got['time']}, expected {case['time']}")
        for box in case.get("boxes", []):
            if xml_safe(box["text"]) not in got["out"]:
                problems.append(f"{key}: a box's text is not in the output")
    failing = sum(1 for c in expected if c.get("failures") or c.get("errors"))
    if "outcome" in summary and (failing == 0) != (summary["outcome"] == 0):
        problems.append(f"outcome {summary['outcome']} with {failing} failing testcases")
    return problems, len(found), failing


def main():
    root = sys.argv[1]
    cases = sorted(d for d in os.listdir(root) if os.path.isfile(os.path.join(root, d, "summary.json")))
    if not cases:
        print(f"no cases under {root}")
        return 1
    failed = False
    for name in cases:
        problems, count, failing = check(os.path.join(root, name))
        print(f"{name}: {count} testcases, {failing} failing" + ("" if not problems else ": " + "; ".join(problems)))
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
