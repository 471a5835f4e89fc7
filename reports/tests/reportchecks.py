"""What the report checks share: the failed checks, running a program (stopping on a failure), and
the pages of a PDF as pdfinfo and pdftotext read them."""
import re
import subprocess

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


def run(args, env=None):
    p = subprocess.run(args, capture_output=True, text=True, env=env)
    if p.returncode != 0:
        print(p.stdout, p.stderr)
        raise SystemExit("%s failed (%d)" % (args[0], p.returncode))
    return p.stdout


def pdf_pages(path):
    """Pages and page size in points."""
    info = run(["pdfinfo", path])
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    size = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+) pts", info, re.M)
    return pages, float(size.group(1)), float(size.group(2))


def page_texts(path):
    """The text of each page, laid out as printed."""
    text = run(["pdftotext", "-layout", path, "-"])
    return text.split("\f")[:-1] if text.endswith("\f") else text.split("\f")


def finish(summary):
    if failures:
        raise SystemExit("%d checks failed" % len(failures))
    print(summary)
