#!/usr/bin/python3
"""Checks the statement model's rendered SQL with programs nobody here wrote.

python3-sqlparse must split every rendered statement into the same clauses as
the original; every portable statement, run on SQLite (Python's sqlite3),
must return the same rows rendered as written (quantified comparisons, CASE
fields and parenthesised UNION blocks are not SQLite syntax, so those stay in
the corpus only). Also checks qxsql's output forms. Usage: outside_check.py QXSQL DATA_DIR
"""
import os
import sqlite3
import subprocess
import sys
import tempfile

import sqlparse

CLAUSES = {"SELECT", "FROM", "WHERE", "GROUP BY", "HAVING", "ORDER BY", "UNION", "UNION ALL", "INTO", "ON"}


def clauses(text):
    stmts = [s for s in sqlparse.parse(text) if str(s).strip()]
    if len(stmts) != 1:
        return None
    out = []
    for tok in stmts[0].flatten():
        if not (tok.is_keyword or tok.ttype in sqlparse.tokens.DML):
            continue
        word = " ".join(tok.value.upper().split())
        if word == "JOIN":
            word = "INNER JOIN"
        if word in CLAUSES or word.endswith(" JOIN"):
            out.append(word)
    return out


def run_qxsql(qxsql, lines, *flags):
    with tempfile.NamedTemporaryFile("w", suffix=".sql", delete=False) as f:
        f.write("\n".join(lines) + "\n")
        name = f.name
    try:
        res = subprocess.run([qxsql, *flags, name], capture_output=True, text=True, check=True)
    finally:
        os.unlink(name)
    return res.stdout.splitlines()


def read(path):
    with open(path, encoding="utf-8") as f:
        return [l.rstrip("\n") for l in f if l.strip()]


def rows(db, sql):
    return db.execute(sql).fetchall()


def main():
    qxsql, data = sys.argv[1], sys.argv[2]
    failures = []
    corpus = read(os.path.join(data, "corpus.sql"))
    portable = read(os.path.join(data, "portable.sql"))
    originals = corpus + portable
    rendered = run_qxsql(qxsql, originals)
    if len(rendered) != len(originals):
        print("qxsql answered %d lines for %d statements" % (len(rendered), len(originals)))
        return 1
    for orig, out in zip(originals, rendered):
        if out.startswith("ERROR"):
            failures.append("refused: %s -> %s" % (orig, out))
            continue
        a, b = clauses(orig), clauses(out)
        if a is None or a != b:
            failures.append("clauses differ: %s\n  %s\n  %s -> %s" % (orig, out, a, b))

    db = sqlite3.connect(":memory:")
    with open(os.path.join(data, "schema.sql"), encoding="utf-8") as f:
        db.executescript(f.read())
    for orig, out in zip(portable, rendered[len(corpus):]):
        try:
            want = rows(db, orig)
            got = rows(db, out)
        except sqlite3.Error as e:
            failures.append("sqlite: %s\n  %s\n  %s" % (orig, out, e))
            continue
        if "order by" not in orig.lower():
            want, got = sorted(want, key=repr), sorted(got, key=repr)
        if want != got:
            failures.append("rows differ: %s\n  %s\n  %s != %s" % (orig, out, want, got))
        if not want:
            failures.append("no rows (a weak check): %s" % orig)

    # The harness's own output forms.
    forms = run_qxsql(qxsql, ["select a from t x y z", "select a from t"])
    if forms != ["ERROR 0x88010005", "SELECT a FROM t"]:
        failures.append("qxsql forms: %r" % forms)
    blocks = run_qxsql(qxsql, ["select a from t inner join u on t.k = u.k where t.x = 1 order by a desc",
                               "select a from t"], "--blocks")
    want_blocks = ["WHERE: t.x = 1", "FROM: FROM t  INNER JOIN  u ON  t.k = u.k", "ORDER BY: a DESC",
                   "WHERE: ", "FROM: ", "ORDER BY: "]
    if blocks != want_blocks:
        failures.append("qxsql --blocks: %r" % blocks)

    for f in failures:
        print(f)
    print("%d statements, %d portable on SQLite %s, %d failures" %
          (len(originals), len(portable), sqlite3.sqlite_version, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
