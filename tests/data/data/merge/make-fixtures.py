#!/usr/bin/python3
# Writes the workbooks of the merge-source tests (Debian's python3-openpyxl
# and python3-xlwt). Run from this folder; the outputs are committed.
import datetime

import openpyxl
import xlwt

HEADER = ["Nom", "Code", "Entier", "Negatif", "Reel", "Vide", "Booleen", "Montant", "Date"]
ROWS = [
    ["Chloé", "A1", 70000, -5, 3.14159, None, True, 1995.5, datetime.date(2021, 12, 2)],
    ["Zoé", "B2", 1, 2, 0.5, None, False, 3, datetime.date(1999, 1, 31)],
]

book = openpyxl.Workbook()
sheet = book.active
sheet.title = "Valeurs"
sheet.append(HEADER)
for row in ROWS:
    sheet.append(row)
for r in range(2, 2 + len(ROWS)):
    sheet.cell(row=r, column=8).number_format = '#,##0.00 "€"'
    sheet.cell(row=r, column=9).number_format = "DD/MM/YYYY"
book.save("values.xlsx")

book = openpyxl.Workbook()
book.active.title = "Clients"
book.create_sheet("Produits")
ventes = book.create_sheet("Ventes")
ventes.append(["Article", "Prix"])
ventes.append(["Stylo", 2.5])
book.save("three.xlsx")

# The records of the query, move and search tests (also written there as a
# CSV file and an SQLite table).
book = openpyxl.Workbook()
sheet = book.active
sheet.title = "Clients"
sheet.append(["Nom", "Ville", "Note", "a]b", "Actif"])
for row in [["O'Brien", "Paris", 12, "x", True], ["Dupont", "paris", 5, "50%", False],
            ["Martin", None, 7, "a_b", True], ["Durand", "Lyon", 20, "axb", False],
            ["Petit", "Nom", 3, "y", True], ["Leroy", None, 9, "z", False]]:
    sheet.append(row)
book.save("clients.xlsx")

# The thirty people of the filter, choice and search dialogs' tests (also
# written there as a CSV file): text Nom, Prénom, Ville, a number Age and a
# Boolean Actif; Ville is empty on every seventh.
TOWNS = ["Paris", "Lyon", "Nantes", "Lille", "Paris", "Brest"]
NAMES = ["Martin", "Bernard", "Dupont", "Thomas", "Petit", "Robert", "Richard", "Durand", "Dubois", "Moreau",
         "Laurent", "Simon", "Michel", "Lefebvre", "Leroy", "Roux", "David", "Bertrand", "Morel", "Fournier",
         "Girard", "Bonnet", "O'Brien", "Dupuis", "Lambert", "Fontaine", "Rousseau", "Vincent", "Muller", "Faure"]
book = openpyxl.Workbook()
sheet = book.active
sheet.title = "Personnes"
sheet.append(["Nom", "Prénom", "Ville", "Age", "Actif"])
for i, name in enumerate(NAMES):
    sheet.append([name, "P%d" % (i + 1), None if i % 7 == 6 else TOWNS[i % 6], 20 + i, i % 2 == 0])
book.save("people.xlsx")

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Valeurs")
date_style = xlwt.easyxf(num_format_str="DD/MM/YYYY")
for c, name in enumerate(HEADER):
    sheet.write(0, c, name)
for r, row in enumerate(ROWS, start=1):
    for c, value in enumerate(row):
        if value is None:
            continue
        if isinstance(value, datetime.date):
            sheet.write(r, c, value, date_style)
        else:
            sheet.write(r, c, value)
book.add_sheet("Vide")
book.save("values.xls")
