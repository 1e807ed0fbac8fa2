#!/usr/bin/env python3
"""Reads a workbook with openpyxl, a reader independent of the one that
wrote it, and prints what a test compares, one item per line, fields
separated by tabulators:

  sheet NAME KIND                 KIND: worksheet or chartsheet
  freeze REF | filter REF         of the worksheet above
  width COLUMN WIDTH
  cell REF TYPE VALUE [FORMAT]    TYPE n: number (Python's shortest text;
                                  its number format unless General),
                                  d: date-time to the millisecond
                                  (yyyy-mm-ddThh:mm:ss.zzz) and its number
                                  format, s: text
  chart KIND TITLE                of the chartsheet above
  series NAME-REF X-REF Y-REF

Texts have backslash, tabulator, line feed and carriage return written as
\\\\, \\t, \\n, \\r. Usage: xlsxlesen.py WORKBOOK (exit 3 without openpyxl).
"""
import datetime
import sys

try:
    import openpyxl
except ImportError:
    sys.exit(3)


def text(s):
    return (s.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r"))


def zeit(dt):
    dt = dt + datetime.timedelta(microseconds=500)
    return dt.strftime("%Y-%m-%dT%H:%M:%S") + ".%03d" % (dt.microsecond // 1000)


def rich(t):
    if t is None or t.tx is None or t.tx.rich is None:
        return ""
    zeilen = []
    for p in t.tx.rich.p:
        zeilen.append("".join(r.t for r in (p.r or [])))
    return "\n".join(zeilen)


def main():
    wb = openpyxl.load_workbook(sys.argv[1])
    aus = []
    for name in wb.sheetnames:
        ws = wb[name]
        if isinstance(ws, openpyxl.chartsheet.Chartsheet):
            aus.append("sheet\t%s\tchartsheet" % text(name))
            for c in ws._charts:
                aus.append("chart\t%s\t%s\t%s" % (type(c).__name__, getattr(c, "scatterStyle", ""), text(rich(c.title))))
                for s in c.series:
                    aus.append("series\t%s\t%s\t%s" % (s.tx.strRef.f, s.xVal.numRef.f, s.yVal.numRef.f))
            continue
        aus.append("sheet\t%s\tworksheet" % text(name))
        aus.append("freeze\t%s" % ws.freeze_panes)
        aus.append("filter\t%s" % ws.auto_filter.ref)
        for spalte, d in sorted(ws.column_dimensions.items()):
            if d.width:
                aus.append("width\t%s\t%g" % (spalte, d.width))
        for zeile in ws.iter_rows():
            for c in zeile:
                v = c.value
                if v is None:
                    continue
                if isinstance(v, datetime.datetime):
                    aus.append("cell\t%s\td\t%s\t%s" % (c.coordinate, zeit(v), c.number_format))
                elif isinstance(v, bool):
                    aus.append("cell\t%s\tb\t%s" % (c.coordinate, v))
                elif isinstance(v, (int, float)):
                    f = "" if c.number_format == "General" else "\t" + c.number_format
                    aus.append("cell\t%s\tn\t%s%s" % (c.coordinate, repr(float(v)), f))
                else:
                    aus.append("cell\t%s\ts\t%s" % (c.coordinate, text(str(v))))
    sys.stdout.write("\n".join(aus) + "\n")


main()
