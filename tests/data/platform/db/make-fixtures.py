#!/usr/bin/python3
# Writes the damaged and edge-case workbooks of the reader tests: minimal
# .xlsx zips written by hand, each with one fault. Outputs are committed.
import zipfile

RELS = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')
BOOK = ('<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
        '<sheets><sheet name="Feuil1" sheetId="1" r:id="rId1"/></sheets></workbook>')


def sheet(cells):
    return ('<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
            + cells + '</sheetData></worksheet>')


def write(name, cells, strings=None):
    with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("xl/_rels/workbook.xml.rels", RELS)
        z.writestr("xl/workbook.xml", BOOK)
        z.writestr("xl/worksheets/sheet1.xml", sheet(cells))
        if strings is not None:
            z.writestr("xl/sharedStrings.xml",
                       '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                       + "".join("<si><t>%s</t></si>" % s for s in strings) + "</sst>")


HEADER = '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>Deux</t></is></c></row>'
write("inline.xlsx", HEADER + '<row r="3"><c r="A3" t="inlineStr"><is><r><t>a</t></r><r><t>b</t></r></is></c>'
      '<c r="B3" t="b"><v>1</v></c></row>', ["Un"])
write("bad-string-index.xlsx", HEADER + '<row r="2"><c r="A2" t="s"><v>7</v></c></row>', ["Un"])
write("negative-string-index.xlsx", HEADER + '<row r="2"><c r="A2" t="s"><v>-1</v></c></row>', ["Un"])
write("bad-reference.xlsx", HEADER + '<row r="2"><c r="AAAA2"><v>1</v></c></row>', ["Un"])
write("far-column.xlsx", HEADER + '<row r="2"><c r="XFD2"><v>1</v></c><c r="A2"><v>5</v></c></row>', ["Un"])
write("truncated-xml.xlsx", HEADER + '<row r="2"><c r="A2"><v>1', ["Un"])
