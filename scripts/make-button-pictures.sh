#!/bin/sh
# Draws the address-book and mail dialogs' button pictures with ImageMagick
# (light grey is the button face). Run from the source tree; the results are
# kept in resources/buttons/ and built in.
set -e
out=resources/buttons
mkdir -p "$out"
grey='rgb(192,192,192)'
ink='stroke rgb(52,73,94) stroke-width 1.5'
pic() { convert -size 24x24 "xc:$grey" -draw "$2" "$out/$1.png"; }
funnel="fill rgb(47,127,193) $ink polygon 3,4 21,4 14,12 14,20 10,22 10,12"
# 768 the address book, 769 filter, 2493 filter removed, 2492 edit, 771 add a contact.
pic 768 "fill rgb(220,233,246) $ink rectangle 5,2 19,22  fill rgb(47,127,193) stroke none rectangle 5,2 8,22  fill none $ink circle 13,10 13,7  path 'M9,18 Q13,12 17,18'"
pic 769 "$funnel"
pic 2493 "$funnel  fill none stroke rgb(214,69,65) stroke-width 2.5 line 14,14 22,22 line 22,14 14,22"
pic 2492 "fill rgb(242,182,50) $ink polygon 4,20 6,14 17,3 21,7 10,18  fill none line 6,14 10,18  fill rgb(52,73,94) stroke none polygon 4,20 5,17 7,19"
pic 771 "fill rgb(220,233,246) $ink circle 9,8 9,4  path 'M2,21 Q9,9 16,21 Z'  fill none stroke rgb(60,157,93) stroke-width 2.5 line 18,9 18,19 line 13,14 23,14"
{
  echo '<RCC>'
  echo '  <qresource prefix="/pavonel/bitmaps">'
  for f in 768 769 771 2492 2493; do echo "    <file alias=\"$f.png\">buttons/$f.png</file>"; done
  echo '  </qresource>'
  echo '</RCC>'
} >resources/buttons.qrc
