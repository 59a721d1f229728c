#!/bin/sh
# Draws the new-document dialog's pictures with ImageMagick: the ten paper
# kind buttons (light grey is the button face) and the preview's papers.
# Run from the source tree; the results are kept in the tree: the buttons
# in resources/newdoc/ (built in), the previews in the content folder.
set -e
out=resources/newdoc
content=resources
mkdir -p "$out"
grey='rgb(192,192,192)'
sheet='fill white stroke black stroke-width 1'
red='fill none stroke rgb(200,0,0) stroke-width 1'
kind() { convert -size 64x64 "xc:$grey" -draw "$2" "$out/$1.png"; }
kind 2055 "$sheet rectangle 14,4 50,58  fill none stroke gray line 20,14 44,14 line 20,20 44,20 line 20,26 38,26"
kind 2056 "$sheet rectangle 10,4 54,58  $red rectangle 13,7 31,19 rectangle 33,7 51,19 rectangle 13,22 31,34 rectangle 33,22 51,34 rectangle 13,37 31,49 rectangle 33,37 51,49"
kind 2057 "$sheet rectangle 10,4 54,58  $red rectangle 12,6 24,14 rectangle 26,6 38,14 rectangle 40,6 52,14 rectangle 12,17 24,25 rectangle 26,17 38,25 rectangle 40,17 52,25 rectangle 12,28 24,36 rectangle 26,28 38,36 rectangle 40,28 52,36 rectangle 12,39 24,47 rectangle 26,39 38,47 rectangle 40,39 52,47"
kind 2058 "$sheet polygon 8,12 32,6 32,58 8,52  polygon 32,6 56,12 56,52 32,58"
kind 2059 "$sheet rectangle 6,14 58,50  fill none stroke black line 34,18 34,46 rectangle 46,18 54,26 line 38,34 54,34 line 38,40 54,40"
kind 2060 "fill white stroke black circle 32,32 32,6  fill $grey circle 32,32 32,26  fill none stroke gray circle 32,32 32,14"
kind 2061 "$sheet rectangle 24,2 40,62  fill none stroke black rectangle 27,10 37,30 line 28,40 36,40 line 28,44 36,44"
kind 2062 "$sheet polygon 4,12 22,8 22,56 4,52  polygon 22,8 42,12 42,52 22,56  polygon 42,12 60,8 60,56 42,52"
kind 2063 "$sheet rectangle 6,12 58,52  fill rgb(120,170,230) stroke none rectangle 10,16 54,48  fill rgb(60,140,60) polygon 10,48 26,30 38,42 46,34 54,48"
kind 2064 "$sheet rectangle 10,4 54,58  fill black stroke none circle 22,32 22,35 circle 32,32 32,35 circle 42,32 42,35"
# The previews: white paper, the placeholders of a picture not installed,
# and the picture shown when a paper's picture cannot be read.
convert -size 210x297 xc:white -fill none -stroke 'rgb(170,170,170)' -draw 'rectangle 0,0 209,296' "$content/Blanche.png"
convert -size 210x297 xc:white -fill none -stroke 'rgb(170,170,170)' -draw 'rectangle 0,0 209,296' \
  -fill 'rgb(235,235,235)' -stroke 'rgb(120,120,120)' -draw 'circle 105,130 105,60' -fill white -draw 'circle 105,130 105,118' \
  -stroke none -fill 'rgb(90,90,90)' -pointsize 16 -gravity south -annotate +0+40 'Image sur le CD' "$content/CD.png"
convert -size 210x297 xc:white -fill none -stroke 'rgb(170,170,170)' -draw 'rectangle 0,0 209,296' \
  -fill 'rgb(90,140,200)' -stroke none -draw 'rectangle 92,70 118,140 polygon 70,140 140,140 105,185' \
  -draw 'rectangle 60,200 150,208' \
  -fill 'rgb(90,90,90)' -pointsize 16 -gravity south -annotate +0+40 'Image à télécharger' "$content/Download.png"
convert -size 210x297 'gradient:rgb(250,240,220)-rgb(230,190,140)' -fill 'rgb(150,60,30)' \
  -pointsize 28 -gravity center -annotate +0-20 'Pavonel' -pointsize 14 -annotate +0+20 'Brisko Direvizare' "$content/SPLASH.PNG"
