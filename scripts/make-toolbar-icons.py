#!/usr/bin/env python3
"""Draws the tool-bar icons (resources/toolbar/<command>.svg, the mode bar's
large images in resources/modebar/) and writes resources/toolbar.qrc.
One style: a 16-unit grid, slate outlines, a few flat accent colours."""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources')
INK, BLUE, PALE, SUN, RED, GREEN, GREY = '#34495e', '#2f7fc1', '#dce9f6', '#f2b632', '#d64541', '#3c9d5d', '#9aa5b1'


def svg(body, size=16, w=None):
    w = w or size
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {size}" width="{w}" height="{size}">'
            f'<g fill="none" stroke="{INK}" stroke-width="1" stroke-linejoin="round" stroke-linecap="round">'
            f'{body}</g></svg>\n')


# --- primitives ---------------------------------------------------------------
def page(x=3.5, y=1.5, w=9, h=13, fill='#fff'):
    f = 3
    return (f'<path d="M{x} {y}h{w-f}l{f} {f}v{h-f}h-{w}z" fill="{fill}"/>'
            f'<path d="M{x+w-f} {y}v{f}h{f}"/>')

def lines(x, y, w, n=3, gap=2, colour=GREY):
    return ''.join(f'<path d="M{x} {y+i*gap}h{w}" stroke="{colour}"/>' for i in range(n))

def rect(x, y, w, h, fill='none', stroke=INK, rx=0):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" stroke="{stroke}"/>'

def circle(cx, cy, r, fill='none', stroke=INK):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{stroke}"/>'

def path(d, fill='none', stroke=INK, width=1):
    return f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{width}"/>'

def text(s, x=8, y=12.5, size=11, fill=INK, weight='bold', style='normal', family='sans-serif'):
    return (f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" font-weight="{weight}" '
            f'font-style="{style}" fill="{fill}" stroke="none" text-anchor="middle">{s}</text>')

def plus(x, y, colour=GREEN):
    return path(f'M{x-2.5} {y}h5M{x} {y-2.5}v5', stroke=colour, width=1.6)

def minus(x, y, colour=RED):
    return path(f'M{x-2.5} {y}h5', stroke=colour, width=1.6)

def cross(x, y, colour=RED):
    return path(f'M{x-2} {y-2}l4 4M{x+2} {y-2}l-4 4', stroke=colour, width=1.6)

def arrow(d, head, colour=BLUE):
    return path(d, stroke=colour, width=1.4) + path(head, stroke=colour, width=1.4)

def picture(x=1.5, y=3.5, w=13, h=10):
    return (rect(x, y, w, h, fill=PALE) + circle(x + w - 3.5, y + 3, 1.5, fill=SUN, stroke='none') +
            path(f'M{x} {y+h}l{w*0.35} {-h*0.55}l{w*0.25} {h*0.3}l{w*0.15} {-h*0.15}l{w*0.25} {h*0.4}z',
                 fill=GREEN, stroke='none'))

def magnifier(x=6.5, y=6.5, sign=None):
    s = circle(x, y, 4.2, fill='#fff') + path(f'M{x+3} {y+3}l4 4', width=2)
    if sign == '+':
        s += plus(x, y, INK)
    elif sign == '-':
        s += minus(x, y, INK)
    return s

def lock(open_=False):
    shackle = 'M5 7V5a3 3 0 0 1 6 0' + ('' if open_ else 'v2')
    return path(shackle) + rect(3.5, 7.5, 9, 7, fill=SUN)

def align_bars(kind):
    """Two bars aligned on an edge, with the guide line."""
    g = {'left': ('M2.5 1v14', [(3, 3, 9, 3), (3, 9, 6, 3)]),
         'right': ('M13.5 1v14', [(4, 3, 9, 3), (7, 9, 6, 3)]),
         'hcenter': ('M8 1v14', [(3.5, 3, 9, 3), (5, 9, 6, 3)]),
         'top': ('M1 2.5h14', [(3, 3, 3, 9), (9, 3, 3, 6)]),
         'bottom': ('M1 13.5h14', [(3, 4, 3, 9), (9, 7, 3, 6)]),
         'vcenter': ('M1 8h14', [(3, 3.5, 3, 9), (9, 5, 3, 6)])}[kind]
    return ''.join(rect(x, y, w, h, fill=PALE) for x, y, w, h in g[1]) + path(g[0], stroke=RED)

def text_align(kind):
    widths = {'left': [(2, 12), (2, 8), (2, 11), (2, 7)], 'center': [(2, 12), (4, 8), (2.5, 11), (4.5, 7)],
              'right': [(2, 12), (6, 8), (3, 11), (7, 7)], 'justify': [(2, 12), (2, 12), (2, 12), (2, 8)]}[kind]
    return ''.join(path(f'M{x} {3+i*3}h{w}', width=1.3) for i, (x, w) in enumerate(widths))

def vert_align(kind):
    y = {'top': 3, 'center': 6.5, 'bottom': 10, 'justify': 3}[kind]
    body = rect(1.5, 1.5, 13, 13)
    if kind == 'justify':
        return body + ''.join(path(f'M4 {4+i*2.7}h8', stroke=BLUE, width=1.3) for i in range(4))
    return body + ''.join(path(f'M4 {y+i*2}h8', stroke=BLUE, width=1.3) for i in range(2))

def table(highlight=None):
    s = rect(1.5, 2.5, 13, 11, fill='#fff') + path('M1.5 6.5h13M1.5 10h13M6 2.5v11M10.5 2.5v11')
    if highlight == 'row':
        s += rect(1.5, 6.5, 13, 3.5, fill=SUN, stroke=INK)
    elif highlight == 'col':
        s += rect(6, 2.5, 4.5, 11, fill=SUN, stroke=INK)
    return s

def stack(front):
    back = rect(6.5, 6.5, 8, 8, fill=PALE)
    top = rect(1.5, 1.5, 8, 8, fill=BLUE if front else '#fff')
    return back + top if front else top + back

def swatch(body, colour):
    return body + rect(1, 12.5, 14, 3, fill=colour, stroke='none')

def envelope():
    return rect(1.5, 3.5, 13, 9, fill='#fff') + path('M1.5 3.5l6.5 5l6.5-5')

def record_nav(kind):
    bar = {'first': 'M3.5 4v8', 'last': 'M12.5 4v8'}.get(kind, '')
    tri = {'first': 'M12 4l-6 4l6 4z', 'prev': 'M11 4l-6 4l6 4z', 'next': 'M5 4l6 4l-6 4z',
           'last': 'M4 4l6 4l-6 4z'}[kind]
    return path(bar, width=1.6) + path(tri, fill=BLUE, stroke=BLUE)

def database():
    return (path('M3 3.5v9c0 1.4 2.2 2 5 2s5-.6 5-2v-9', fill=PALE) +
            '<ellipse cx="8" cy="3.5" rx="5" ry="1.8" fill="#fff"/>')

def star(cx=8, cy=8, r=6.5, n=5, fill=SUN):
    import math
    pts = []
    for i in range(2 * n):
        rr = r if i % 2 == 0 else r * 0.45
        a = -math.pi / 2 + i * math.pi / n
        pts.append(f'{cx + rr*math.cos(a):.2f} {cy + rr*math.sin(a):.2f}')
    return path('M' + 'L'.join(pts) + 'z', fill=fill)

def polygon(n=6, cx=8, cy=8, r=6.5):
    import math
    pts = [f'{cx + r*math.cos(-math.pi/2 + i*2*math.pi/n):.2f} {cy + r*math.sin(-math.pi/2 + i*2*math.pi/n):.2f}'
           for i in range(n)]
    return path('M' + 'L'.join(pts) + 'z', fill=PALE)

def label(s, size=8):
    return text(s, y=11, size=size)


# --- the buttons: command -> (prompt, tool tip, drawing) --------------------------
B = {}
def b(ids, prompt, tip, body):
    for i in (ids if isinstance(ids, (list, tuple, range)) else [ids]):
        B[i] = (prompt, tip, body)

# Main bar
b(57600, 'Crée un nouveau document', 'Nouveau', page(fill='#fff') + plus(12, 12))
b(57601, 'Ouvre un document existant', 'Ouvrir', path('M1.5 4.5h4l1.5 1.5h7.5v8h-13z', fill=SUN) + path('M3 14.5l2.5-6h10l-2.5 6', fill='#f7d27a'))
b(57603, 'Enregistre le document actif', 'Enregistrer', rect(2, 2, 12, 12, fill=BLUE, rx=1) + rect(4.5, 2, 7, 4.5, fill='#fff') + rect(4, 9.5, 8, 4.5, fill=PALE))
b(57607, 'Imprime le document actif', 'Imprimer', rect(4.5, 1.5, 7, 5, fill='#fff') + rect(1.5, 6.5, 13, 6, fill=GREY, rx=1) + rect(4.5, 10.5, 7, 4, fill='#fff'))
b(57608, 'Imprime le document actif sans dialogue', 'Imprimer directement', rect(4.5, 1.5, 7, 5, fill='#fff') + rect(1.5, 6.5, 13, 6, fill=GREY, rx=1) + rect(4.5, 10.5, 7, 4, fill='#fff') + circle(12.5, 8.5, 0.8, fill=GREEN, stroke='none'))
b(57609, 'Affiche la page telle qu’elle sera imprimée', 'Aperçu avant impression', page(2.5, 1.5, 9, 13) + magnifier(9, 9))
b(57635, 'Coupe la sélection et la place dans le Presse-papiers', 'Couper', circle(4.5, 12, 2.2) + circle(11.5, 12, 2.2) + path('M6 10.5l6-9M10 10.5l-6-9', stroke=INK, width=1.2))
b(57634, 'Copie la sélection dans le Presse-papiers', 'Copier', page(1.5, 1.5, 8, 10) + page(6.5, 4.5, 8, 10, fill=PALE))
b(57637, 'Colle le contenu du Presse-papiers', 'Coller', rect(2.5, 2.5, 10, 12, fill=SUN, rx=1) + rect(5.5, 1.5, 4, 2.5, fill=GREY) + page(7.5, 6.5, 7, 8))
b(32913, 'Copie le format de l’objet sélectionné', 'Copier le format', path('M2.5 2.5h9v4h-9z', fill=SUN) + path('M11.5 4.5h2v4h-6v2', stroke=INK) + rect(6.5, 10.5, 2, 4.5, fill=INK))
b(57643, 'Annule la dernière action', 'Annuler', arrow('M13 12c0-5-3-7-8-7', 'M7.5 2l-3 3l3 3'))
b(57644, 'Rétablit l’action annulée', 'Refaire', arrow('M3 12c0-5 3-7 8-7', 'M8.5 2l3 3l-3 3'))
b(32806, 'Choisit le facteur de zoom (Ctrl : page entière)', 'Zoom', magnifier() + path('M12.5 1.5l1.5 2l1.5-2', stroke=INK))
b(123, 'Modifie le facteur de zoom en cours', 'Facteur de zoom', rect(1.5, 4.5, 13, 7, fill='#fff') + text('%', y=10.5, size=7))
b(108, 'Paramètres de la grille', 'Grille', ''.join(circle(3 + 3.3*i, 3 + 3.3*j, 0.7, fill=INK, stroke='none') for i in range(4) for j in range(4)))
b(32790, 'Fait tourner la page', 'Rotation de la page', page(4.5, 3.5, 8, 11) + arrow('M2 6a6 6 0 0 1 6-5', 'M6 -0.5l2 1.5l-2 2'))
b(32789, 'Affiche une carte', 'Afficher une carte', path('M1.5 3.5l4-2l5 2l4-2v11l-4 2l-5-2l-4 2z', fill=PALE) + path('M5.5 1.5v11M10.5 3.5v11'))
b(32798, 'Affiche les caractères spéciaux', 'Caractères spéciaux', text('¶', y=13, size=13))
b(33012, 'Gestion des objets de la page', 'Gestion des objets', rect(1.5, 1.5, 13, 13, fill='#fff') + ''.join(rect(3.5, 3.5 + 3.5*i, 2, 2, fill=BLUE, stroke='none') + path(f'M7 {4.5+3.5*i}h5.5', stroke=GREY) for i in range(3)))
b(32773, 'Modifie les préférences du programme', 'Préférences', circle(8, 8, 3, fill=PALE) + path('M8 1.5v3M8 11.5v3M1.5 8h3M11.5 8h3M3.4 3.4l2.1 2.1M10.5 10.5l2.1 2.1M3.4 12.6l2.1-2.1M10.5 5.5l2.1-2.1', width=1.8))
b(57669, 'Affiche l’aide sur un bouton, un menu ou une fenêtre', 'Aide contextuelle', path('M2 2l0 11l3-3l2 4.5l1.6-.7l-2-4.4h4z', fill='#fff') + text('?', x=12.5, y=9, size=9, fill=BLUE))
b(124, 'Applique les fonctions d’alignement aux marges de la page', 'Marges de la page', page(3.5, 1.5, 9, 13) + rect(5.5, 4.5, 5, 8, stroke=RED))
b(125, 'Applique la fonction d’alignement aux repères', 'Repères', path('M1 5.5h14M10.5 1v14', stroke=BLUE) + path('M1 5.5h14', stroke=BLUE))
b(126, 'Applique les fonctions d’alignement aux zones d’alignement préférentiel', 'Z.A.P.', rect(2.5, 2.5, 11, 11, stroke=GREEN) + rect(5.5, 5.5, 5, 5, fill=PALE, stroke=GREEN))
b(132, 'Applique les fonctions d’alignement à la grille', 'Grille', path('M1.5 4.5h13M1.5 8h13M1.5 11.5h13M4.5 1.5v13M8 1.5v13M11.5 1.5v13', stroke=GREY) + rect(4.5, 4.5, 3.5, 3.5, fill=BLUE, stroke='none'))
b(33003, 'Applique la fonction d’alignement au pli', 'Pli', page(2.5, 1.5, 11, 13) + path('M8 1.5v13', stroke=RED))

# Zoom palette
b(51212, 'Zoom avant', 'Zoom avant', magnifier(sign='+'))
b(51213, 'Zoom arrière', 'Zoom arrière', magnifier(sign='-'))
b(51214, 'Montre la figure à la taille réelle', 'Taille réelle', magnifier() + text('1', x=6.5, y=9, size=7))
b(51211, 'Montre la page entière', 'Page entière', page(4.5, 1.5, 8, 12) + path('M2 14.5h12', stroke=BLUE))
b(109, 'Agrandit les objets', 'Zoom sur les objets', rect(4.5, 4.5, 7, 7, fill=PALE) + path('M1.5 4.5v-3h3M11.5 1.5h3v3M14.5 11.5v3h-3M4.5 14.5h-3v-3', stroke=BLUE))
b(106, 'Agrandit les objets sélectionnés', 'Zoom sur la sélection', rect(4.5, 4.5, 7, 7, stroke=BLUE) + path('M4.5 4.5h7v7h-7z', fill=PALE) + path('M1.5 1.5l3 3M14.5 1.5l-3 3M1.5 14.5l3-3M14.5 14.5l-3-3', stroke=BLUE))

# Picture bar
b(32917, 'Ajuste les couleurs de l’image', 'Ajuster les couleurs', picture() + path('M14 1v4', stroke=RED, width=1.5))
b(2327, 'Met l’image en noir et blanc', 'Noir et blanc', rect(1.5, 3.5, 13, 10, fill='#fff') + path('M8 3.5h6.5v10H8z', fill=INK))
b(33101, 'Colorise l\'image', 'Coloriser', rect(1.5, 3.5, 13, 10, fill='#fff') + rect(1.5, 3.5, 4.3, 10, fill=RED, stroke='none') + rect(5.8, 3.5, 4.3, 10, fill=SUN, stroke='none') + rect(10.1, 3.5, 4.4, 10, fill=BLUE, stroke='none'))
b(33010, 'Donne une transparence à l\'image', 'Transparence', rect(1.5, 1.5, 13, 13, fill='#fff') + ''.join(rect(1.5 + 3.25*i, 1.5 + 3.25*j, 3.25, 3.25, fill=GREY, stroke='none') for i in range(4) for j in range(4) if (i + j) % 2 == 0))
b(33284, 'Encadre l’image', 'Cadre', rect(1.5, 1.5, 13, 13, fill=SUN) + rect(4.5, 4.5, 7, 7, fill=PALE))
b(33114, 'Recadre l’image', 'Recadrer', path('M4.5 1v10.5H15M1 4.5h10.5V15', width=1.6))
b(33115, 'Annule le recadrage', 'Annuler le recadrage', path('M4.5 1v10.5H15M1 4.5h10.5V15', stroke=GREY, width=1.6) + cross(12, 4))
b(32793, 'Importe une image pour remplacer l\'actuelle', 'Changer l\'image', picture(1.5, 1.5, 10, 8) + arrow('M13 8v5H6', 'M8 11l-2 2l2 2'))
b(32911, 'Diminue la résolution de l\'image', 'Résolution', ''.join(rect(1.5 + 4.5*i, 1.5 + 4.5*j, 4, 4, fill=BLUE if (i + j) % 2 else PALE, stroke='none') for i in range(3) for j in range(3)))

# Insert bar
b(183, 'Informations sur le papier', 'Informations sur le papier', page() + text('i', y=12, size=9, fill=BLUE))
b(51196, 'Format de la page', 'Format de la page', page() + path('M5 12l5-5M5 12h3M5 12v-3', stroke=BLUE))
b(32768, 'Insère une image', 'Image', picture())
b(33013, 'Insère un tableau', 'Tableau', table())
b(51193, 'Insère un symbole', 'Symbole', text('Ω', y=13, size=12))
b(32804, 'Insère un fichier QVS', 'Fichier QVS', page() + text('Q', y=12, size=7, fill=BLUE))
b(32884, 'Insère un objet OLE', 'Objet OLE', rect(1.5, 3.5, 13, 10, fill=PALE) + circle(6, 8.5, 2.5, fill=SUN) + rect(8.5, 6.5, 4, 4, fill=BLUE, stroke='none'))
b(32919, 'Insère un code barre', 'Code barre', ''.join(rect(2 + i*1.5, 3, 0.5 if i % 3 else 1, 10, fill=INK, stroke='none') for i in range(8)))
b(33203, 'Insère un phylactère', 'Phylactère', path('M2.5 2.5h11v8h-6l-3 3v-3h-2z', fill='#fff') + lines(5, 5.5, 6, 2, 2.5))
b(33286, 'Insère une arborescence de dossiers et de fichiers', 'Arborescence', path('M3 2.5v10h4M3 7.5h4', stroke=INK) + rect(7.5, 5.5, 6, 4, fill=SUN) + rect(7.5, 10.5, 6, 4, fill=SUN) + rect(1.5, 0.5, 4, 3, fill=SUN))
b(33287, 'Insère une liste de fichiers', 'Liste de fichiers', ''.join(rect(2, 2 + 4*i, 3, 3, fill=PALE) + path(f'M7 {3.5+4*i}h7', stroke=GREY) for i in range(3)))

# Alignment palettes and selection bar
b(51286, None, None, align_bars('left')); b(51287, None, None, align_bars('hcenter')); b(51288, None, None, align_bars('right'))
b(51289, None, None, align_bars('top')); b(51291, None, None, align_bars('vcenter')); b(51290, None, None, align_bars('bottom'))
b(32925, None, None, rect(1.5, 4.5, 4, 7, fill=PALE) + rect(6, 4.5, 4, 7, fill=PALE) + rect(10.5, 4.5, 4, 7, fill=PALE))
b(32926, None, None, rect(4.5, 1.5, 7, 4, fill=PALE) + rect(4.5, 6, 7, 4, fill=PALE) + rect(4.5, 10.5, 7, 4, fill=PALE))
b(51423, None, None, align_bars('left') + rect(0.5, 0.5, 15, 15, stroke=GREEN)); b(51425, None, None, align_bars('hcenter') + rect(0.5, 0.5, 15, 15, stroke=GREEN))
b(51424, None, None, align_bars('right') + rect(0.5, 0.5, 15, 15, stroke=GREEN)); b(51421, None, None, align_bars('top') + rect(0.5, 0.5, 15, 15, stroke=GREEN))
b(51426, None, None, align_bars('vcenter') + rect(0.5, 0.5, 15, 15, stroke=GREEN)); b(51422, None, None, align_bars('bottom') + rect(0.5, 0.5, 15, 15, stroke=GREEN))
b(158, 'Style du contour courant', 'Style du contour', rect(2.5, 2.5, 11, 11, stroke=BLUE) + path('M2.5 2.5h11v11h-11z', stroke=INK, width=2))
b(157, 'Style courant de remplissage', 'Style du remplissage', rect(2.5, 2.5, 11, 11, fill=BLUE) + path('M2.5 13.5l11-11', stroke='#fff'))
b(160, 'Ombre et extrusion de l’objet sélectionné', 'Ombre et extrusion', rect(5.5, 5.5, 9, 9, fill=GREY, stroke='none') + rect(1.5, 1.5, 9, 9, fill=SUN))
b(33220, 'Couleur de la bordure', 'Couleur de la bordure', swatch(rect(2.5, 1.5, 11, 9, stroke=INK), BLUE))
b(33221, 'Couleur du remplissage', 'Couleur du remplissage', swatch(path('M3 6l5-5l5 5l-5 5z', fill=PALE) + path('M13 7c.8 1.5 1.5 2.3 1.5 3a1.5 1.5 0 0 1-3 0c0-.7.7-1.5 1.5-3z', fill=BLUE, stroke='none'), SUN))
b(33222, 'Deuxième couleur de l’arrière-plan', 'Deuxième couleur', swatch(rect(2.5, 1.5, 11, 9, fill=PALE) + path('M2.5 10.5l11-9v9z', fill=BLUE, stroke='none'), GREEN))
b(33223, "Couleur de l’ombre et de l'extrusion", 'Couleur de l’ombre', swatch(rect(5, 4, 8, 7, fill=GREY, stroke='none') + rect(2.5, 1.5, 8, 7, fill='#fff'), GREY))
b(33224, 'Couleur des caractères', 'Couleur des caractères', swatch(text('A', y=10.5, size=11), RED))
b(33225, 'Couleur du surlignage', 'Couleur du surlignage', swatch(path('M4 10l6-8l3 2l-6 8h-3z', fill=SUN), SUN))
b(33314, 'Taille de l’objet sélectionné', 'Taille', rect(3.5, 3.5, 9, 9, stroke=GREY) + arrow('M1.5 14.5l12-12', 'M9.5 2.5h4v4'))
b(33313, 'Position de l’objet sélectionné', 'Position', rect(5.5, 5.5, 9, 9, fill=PALE) + path('M1 5.5h4M5.5 1v4', stroke=RED) + circle(5.5, 5.5, 1, fill=RED, stroke='none'))
b(33324, 'Transformations de l’objet sélectionné', 'Transformations', rect(3, 5, 8, 8, stroke=GREY) + path('M6 2l8 3l-3 8l-8-3z', fill=PALE, stroke=BLUE))
b(33325, 'Aligne les objets sélectionnés dans une zone', 'Aligner dans la zone', align_bars('left') + rect(0.5, 0.5, 15, 15, stroke=GREEN) + path('M12.5 13l2 2l2-2', stroke=INK))
b(33326, 'Aligne les objets sélectionnés sur le premier', 'Aligner sur le premier', align_bars('left') + path('M12.5 13l2 2l2-2', stroke=INK))
b(51292, None, None, rect(1.5, 2.5, 13, 4, fill=BLUE) + rect(1.5, 9.5, 8, 4, fill=PALE) + arrow('M9.5 11.5h5', 'M12.5 9.5l2 2l-2 2'))
b(51293, None, None, rect(2.5, 1.5, 4, 13, fill=BLUE) + rect(9.5, 1.5, 4, 8, fill=PALE) + arrow('M11.5 9.5v5', 'M9.5 12.5l2 2l2-2'))
b(51294, None, None, rect(1.5, 1.5, 7, 7, fill=BLUE) + rect(9.5, 9.5, 5, 5, fill=PALE) + arrow('M9.5 9.5l5 5', 'M14.5 11.5v3h-3'))
b(51420, None, None, rect(1.5, 4.5, 3, 7, fill=PALE) + rect(6.5, 4.5, 3, 7, fill=PALE) + rect(11.5, 4.5, 3, 7, fill=PALE) + path('M1.5 14.5h13', stroke=RED))
b(51419, None, None, rect(4.5, 1.5, 7, 3, fill=PALE) + rect(4.5, 6.5, 7, 3, fill=PALE) + rect(4.5, 11.5, 7, 3, fill=PALE) + path('M14.5 1.5v13', stroke=RED))
b(51296, 'Reproduit l’objet sélectionné en ligne ou en grille', 'Réplication', ''.join(rect(1.5 + 5*i, 1.5 + 5*j, 3.5, 3.5, fill=BLUE if i == j == 0 else PALE) for i in range(3) for j in range(3)))

# Text style bars
b(33329, 'Applique un style', 'Style', text('¶', x=5, y=13, size=12, fill=BLUE) + lines(9, 5, 5, 3, 3, INK))
b(112, None, None, text('F', x=6, y=13, size=12, family='serif') + path('M11 13l2-8l2 8M11.8 10.5h2.4', width=1))
b(114, None, None, text('A', x=5, y=13, size=12) + text('a', x=12, y=13, size=8))
b(51231, None, None, text('G', y=12.5, size=12, weight='bold'))
b(51232, None, None, text('I', y=12.5, size=12, weight='normal', style='italic', family='serif'))
b(51233, None, None, text('S', y=11.5, size=11, weight='normal') + path('M3.5 14h9', width=1.4))
b(51216, 'Aligne le texte à gauche', 'Aligné à gauche', text_align('left'))
b(51219, 'Centre le texte', 'Centré', text_align('center'))
b(51217, 'Aligne le texte à droite', 'Aligné à droite', text_align('right'))
b(51218, 'Justifie le texte', 'Justifié', text_align('justify'))
b(121, 'Insère un symbole dans le texte', 'Insérer un symbole', text('Ω', y=13, size=12, fill=BLUE))
b(122, 'Caractéristiques du texte', 'Caractéristiques du texte', text('A', x=6, y=12, size=11) + path('M10 4h5M10 7h5M10 10h5', stroke=GREY))
b(33210, None, None, rect(1, 4, 14, 8, fill=SUN, stroke='none') + text('ab', y=11, size=8, weight='normal'))
b(51440, None, None, ''.join(circle(3, 3.5 + 4*i, 1.2, fill=BLUE, stroke='none') + path(f'M6 {3.5+4*i}h8') for i in range(3)))
b(51441, None, None, ''.join(text(str(i + 1), x=3, y=5.5 + 4*i, size=5) + path(f'M6 {3.5+4*i}h8') for i in range(3)))
b(33331, 'Diminue le retrait du paragraphe', 'Diminuer le retrait', lines(7, 3, 7, 4, 3, INK) + arrow('M5 8h-4', 'M3 6l-2 2l2 2'))
b(33332, 'Augmente le retrait du paragraphe', 'Augmenter le retrait', lines(7, 3, 7, 4, 3, INK) + arrow('M1 8h4', 'M3 6l2 2l-2 2'))
b(33020, 'Cherche et remplace du texte', 'Chercher et remplacer', magnifier(6, 6) + text('ab', x=12, y=15.5, size=6, fill=BLUE))
b(33288, None, None, path('M3 2.5v10h4M3 7.5h4') + rect(7.5, 5.5, 6, 4, fill=SUN) + rect(7.5, 10.5, 6, 4, fill=SUN) + path('M12 1l3 3l-5 5h-3v-3z', fill='#fff', stroke=BLUE))
b(33370, None, None, page() + text('.ext', y=12, size=5))

# Table and cell bars
b(33216, 'Insère une ligne avant', 'Insérer une ligne avant', table('row') + plus(13, 2.5))
b(33389, 'Insère une ligne après', 'Insérer une ligne après', table('row') + plus(13, 13.5))
b(33217, 'Insère une colonne avant', 'Insérer une colonne avant', table('col') + plus(2.5, 2.5))
b(33390, 'Insère une colonne après', 'Insérer une colonne après', table('col') + plus(13.5, 2.5))
b(33242, 'Ajoute des lignes et des colonnes', 'Ajouter lignes et colonnes', table() + plus(12.5, 12.5))
b(33291, 'Hauteur de la ligne', 'Hauteur de la ligne', table('row') + arrow('M13.5 5v7', 'M12 6.5l1.5-1.5l1.5 1.5'))
b(33293, 'Largeur de la colonne', 'Largeur de la colonne', table('col') + arrow('M4 14.5h8', 'M10.5 13l1.5 1.5l-1.5 1.5'))
b(33219, 'Espacement des cellules', 'Espacement des cellules', rect(1.5, 1.5, 5.5, 5.5, fill=PALE) + rect(9, 1.5, 5.5, 5.5, fill=PALE) + rect(1.5, 9, 5.5, 5.5, fill=PALE) + rect(9, 9, 5.5, 5.5, fill=PALE))
b(33113, 'Bordure et remplissage', 'Bordure et remplissage', rect(2.5, 2.5, 11, 11, fill=PALE) + path('M2.5 2.5h11v11h-11z', stroke=BLUE, width=2))
b(33256, 'Aligne le contenu en haut de la cellule', 'Aligné en haut', vert_align('top'))
b(33257, 'Centre verticalement le contenu de la cellule', 'Centré', vert_align('center'))
b(33258, 'Aligne le contenu en bas de la cellule', 'Aligné en bas', vert_align('bottom'))
b(33259, 'Répartit le contenu sur la hauteur de la cellule', 'Justifié', vert_align('justify'))
b(33237, 'Supprime la ligne', 'Supprimer la ligne', table('row') + cross(13, 2.5))
b(33238, 'Supprime la colonne', 'Supprimer la colonne', table('col') + cross(13, 2.5))
b(33245, 'Partage la ligne', 'Partager la ligne', rect(1.5, 4.5, 13, 7, fill='#fff') + path('M1.5 8h13', stroke=RED))
b(33246, 'Partage la colonne', 'Partager la colonne', rect(4.5, 1.5, 7, 13, fill='#fff') + path('M8 1.5v13', stroke=RED))
b(33232, 'Fusionne les cellules', 'Fusionner les cellules', rect(1.5, 4.5, 13, 7, fill=PALE) + arrow('M2 8h4', 'M4.5 6.5l1.5 1.5l-1.5 1.5') + arrow('M14 8h-4', 'M11.5 6.5l-1.5 1.5l1.5 1.5'))

# Graphics bar and its palettes
b(51320, 'Choisit les extrémités des lignes', 'Extrémités', path('M2 8h10', width=3) + path('M12 4l3 4l-3 4', fill=INK))
b(51324, 'Choisit les jointures des lignes', 'Jointures', path('M2.5 13.5v-10h10', width=3))
b(51242, 'Sélectionne le style de la ligne de départ', 'Ligne de départ', path('M6 8h9') + path('M6 4l-5 4l5 4z', fill=INK))
b(51243, 'Sélectionne le style de la ligne de fin', 'Ligne de fin', path('M1 8h9') + path('M10 4l5 4l-5 4z', fill=INK))
b(51319, 'Remodèle l’objet sélectionné', 'Remodeler', path('M2 12c3-10 8 4 12-8') + rect(1, 11, 2, 2, fill=BLUE, stroke='none') + rect(7, 5.5, 2, 2, fill=BLUE, stroke='none') + rect(13, 3, 2, 2, fill=BLUE, stroke='none'))
b(51321, 'Extrémité plate', 'Extrémité plate', path('M3 7.5h40', width=7) + path('M3 2v11', stroke=RED), )
b(51322, 'Extrémité carrée', 'Extrémité carrée', path('M6.5 7.5h36', width=7, stroke=INK) + path('M3 4h40v7H3z', stroke=INK) + path('M6.5 2v11', stroke=RED))
b(51323, 'Extrémités arrondies', 'Extrémités arrondies', path('M7 7.5h36', width=7) + path('M7 4a3.5 3.5 0 0 0 0 7', fill=INK) + path('M7 2v11', stroke=RED))
b(51325, 'Jointure en onglet', 'Jointure en onglet', path('M10 13L25 3l15 10', width=4, stroke=INK) + path('M10 13L25 3l15 10', stroke='#fff'))
b(51326, 'Jointure arrondie', 'Jointure arrondie', '<path d="M10 13L25 3l15 10" fill="none" stroke="' + INK + '" stroke-width="4" stroke-linejoin="round"/>')
b(51327, 'Jointure en biseau', 'Jointure en biseau', '<path d="M10 13L25 3l15 10" fill="none" stroke="' + INK + '" stroke-width="4" stroke-linejoin="bevel"/>')
heads = ['', 'M0 0', 'arrow', 'open', 'round', 'square']
def line_end(kind, start):
    x0, x1 = (7, 24) if start else (1, 18)
    tip = 2 if start else 23
    d = {0: '', 1: f'M{tip+ (4 if start else -4)} 3L{tip} 7.5L{tip + (4 if start else -4)} 12z',
         2: f'M{tip + (5 if start else -5)} 3L{tip} 7.5L{tip + (5 if start else -5)} 12',
         3: '', 4: '', 5: ''}[kind]
    s = path(f'M{1 if start else 1} 7.5H24', width=1.5)
    if kind == 1:
        s += path(d, fill=INK)
    elif kind == 2:
        s += path(d, width=1.5)
    elif kind == 3:
        s += circle(tip + (2 if start else -2), 7.5, 2.5, fill=INK)
    elif kind == 4:
        s += rect(tip - 2 + (2 if start else -2), 5.5, 4, 4, fill=INK)
    elif kind == 5:
        s += path(f'M{tip} 3v9', width=1.5)
    return s
for i in range(6):
    b(51244 + i, 'Sélectionne le style de la ligne de départ', 'Ligne de départ', line_end(i, True))
    b(51251 + i, 'Sélectionne le style de la ligne de fin', 'Ligne de fin', line_end(i, False))

# Drawing bar
b(51197, 'Dessin à main levée', 'Main levée', path('M2 12c2-8 4 2 6-4s3-4 6-5', width=1.4))
b(51198, 'Tracer une ligne', 'Ligne', path('M2.5 13.5l11-11', width=1.4))
b(51200, 'Dessiner une polyligne', 'Polyligne', path('M2 13l3-8l5 5l4-8', width=1.4))
b(51201, 'Dessiner une courbe de Bézier', 'Bézier', path('M2 13C3 3 13 13 14 3', width=1.4) + path('M2 13L3 3M14 3l-1 10', stroke=GREY))
b(51199, 'Dessiner une courbe de type spline', 'Pistolet', path('M2 11c3-8 6-8 8-3s3 3 4 1', width=1.4) + circle(2, 11, 1, fill=BLUE, stroke='none') + circle(10, 8, 1, fill=BLUE, stroke='none'))
b(51207, 'Dessiner un rectangle', 'Rectangle', rect(2.5, 3.5, 11, 9, fill=PALE))
b(51277, 'Dessiner un carré', 'Carré', rect(3, 3, 10, 10, fill=PALE))
b(51278, 'Dessiner un polygone régulier', 'Polygone régulier', polygon())
b(51208, 'Dessiner un rectangle arrondi', 'Rectangle arrondi', rect(2.5, 3.5, 11, 9, fill=PALE, rx=3))
b(51209, 'Dessiner un cercle', 'Cercle', circle(8, 8, 5.5, fill=PALE))
b(51210, 'Dessiner une ellipse', 'Ellipse', '<ellipse cx="8" cy="8" rx="6.5" ry="4.5" fill="' + PALE + '"/>')
b(51279, 'Dessiner une étoile', 'Etoile', star())
b(51343, 'Nombre de côtés du polygone', 'Côtés', polygon(5) + text('n', y=10.5, size=6))
b(51342, 'Nombre de côtés du polygone', 'Côtés', rect(1.5, 4.5, 13, 7, fill='#fff') + text('6', x=6, y=10.5, size=6) + path('M11 7l1.5 2l1.5-2', fill=INK))
b(51344, 'Rapport des rayons de l’étoile', 'r/R', star(fill=PALE) + circle(8, 8, 2, stroke=RED))
b(51345, 'Rapport des rayons de l’étoile', 'r/R', rect(1.5, 4.5, 13, 7, fill='#fff') + text('½', x=6, y=10.5, size=6) + path('M11 7l1.5 2l1.5-2', fill=INK))
b(51346, 'Arrondi des coins', 'Coin', path('M2.5 13.5v-6a5 5 0 0 1 5-5h6', width=1.4))
b(51347, 'Arrondi des coins', 'Coin', rect(1.5, 4.5, 13, 7, fill='#fff') + text('3', x=6, y=10.5, size=6) + path('M11 7l1.5 2l1.5-2', fill=INK))

# Reshaping bar
b(33007, 'Valide le remodelage', 'Valider', path('M2.5 8.5l3.5 3.5l7.5-8', stroke=GREEN, width=2))
b(33008, 'Annule le remodelage', 'Annuler', cross(8, 8) + cross(8, 8))
b(51411, 'Ajouter un point de remodelage', 'Ajouter un point', path('M1.5 12c4-9 9-9 13 0') + rect(7, 4.5, 2, 2, fill=BLUE, stroke='none') + plus(12.5, 3.5))
b(51412, 'Supprimer le(s) point(s) selectionné(s)', 'Supprimer des points', path('M1.5 12c4-9 9-9 13 0') + rect(7, 4.5, 2, 2, fill=BLUE, stroke='none') + minus(12.5, 3.5))
b(51415, 'Convertir en ligne', 'Convertir en ligne', path('M2 13l6-10l6 10', width=1.4) + rect(7, 2, 2, 2, fill=BLUE, stroke='none'))
b(51416, 'Convertir en courbe', 'Convertir en courbe', path('M2 13c2-14 10-14 12 0', width=1.4) + rect(7, 2.5, 2, 2, fill=BLUE, stroke='none'))
b(51417, 'Tangentes indépendantes', 'Tangentes indépendantes', path('M2 10l6-4l6 6', stroke=GREY) + circle(8, 6, 1.3, fill=BLUE, stroke='none') + path('M2 14c3-8 6-8 6-8s4 1 6 7', width=1.2))
b(51418, 'Tangentes symétriques', 'Tangentes symétriques', path('M2 6h12', stroke=GREY) + circle(8, 6, 1.3, fill=BLUE, stroke='none') + path('M2 13c2-7 10-7 12 0', width=1.2))
b(51413, 'Joindre les extrémités', 'Joindre', path('M2 12c0-8 5-8 5-2M9 10c0-6 5-6 5 2', width=1.3) + path('M6 11h4', stroke=GREEN, width=1.6))
b(51414, 'Couper la figure au point sélectionné', 'Couper', path('M2 12c3-9 9-9 12 0', width=1.3) + path('M6 2l4 5M10 2l-4 5', stroke=RED, width=1.4))
b(33355, 'Aligner horizontalement', 'Aligner horizontalement', path('M1 8h14', stroke=RED) + ''.join(rect(x, 7, 2, 2, fill=BLUE, stroke='none') for x in (2, 7, 12)))
b(33356, 'Aligner verticalement', 'Aligner verticalement', path('M8 1v14', stroke=RED) + ''.join(rect(7, y, 2, 2, fill=BLUE, stroke='none') for y in (2, 7, 12)))
b(33364, 'Symétrie horizontale', 'Symétrie horizontale', path('M8 1v14', stroke=RED) + path('M6.5 3v10l-5-5z', fill=BLUE) + path('M9.5 3v10l5-5z', fill='#fff'))
b(33365, 'Symétrie verticale', 'Symétrie verticale', path('M1 8h14', stroke=RED) + path('M3 6.5h10l-5-5z', fill=BLUE) + path('M3 9.5h10l-5 5z', fill='#fff'))

# Transformation palette
b(51224, 'Redimensionne l’objet sélectionné', 'Redimensionnement', rect(1.5, 5.5, 9, 9, fill=PALE) + arrow('M8 8l6.5-6.5', 'M10.5 1.5h4v4'))
b(51222, 'Fait tourner l’objet sélectionné', 'Rotation', rect(4.5, 4.5, 7, 7, fill=PALE) + arrow('M2 9a6 6 0 0 1 10-6', 'M9.5 2l2.5 1l-1 2.5'))
b(51228, 'Retourne l’objet sélectionné', 'Miroir', path('M8 1v14', stroke=RED) + path('M6.5 3v10l-5-5z', fill=BLUE) + path('M9.5 3v10l5-5z', fill='#fff'))
b(51223, 'Incline l’objet sélectionné', 'Inclinaison', path('M5.5 3.5h9l-4 9h-9z', fill=PALE))
b(113, 'Supprime les transformations de l’objet sélectionné', 'Supprimer les transformations', rect(3.5, 3.5, 9, 9, fill=PALE) + cross(12.5, 3.5))

# Mail-merge bar
b(32866, 'Choisit la base de données du publipostage', 'Sélection base de données', database())
b(32877, 'Insère un champ de fusion', 'Champ de fusion', rect(1.5, 4.5, 13, 7, fill='#fff') + text('«»', y=10.5, size=8, fill=BLUE))
b(32867, 'Affiche les valeurs des champs', 'Affichage valeurs', rect(1.5, 4.5, 13, 7, fill=PALE) + text('abc', y=10.5, size=6))
b(32868, 'Premier enregistrement', 'Premier enregistrement', record_nav('first'))
b(32869, 'Enregistrement précédent', 'Enregistrement précédent', record_nav('prev'))
b(32870, 'Numéro de l’enregistrement courant', 'Enregistrement courant', rect(1.5, 4.5, 13, 7, fill='#fff') + text('#', y=10.5, size=7))
b(32879, 'Nombre d’enregistrements', 'Nombre d’enregistrements', text('/n', y=11, size=8, fill=GREY))
b(32871, 'Enregistrement suivant', 'Enregistrement suivant', record_nav('next'))
b(32872, 'Dernier enregistrement', 'Dernier enregistrement', record_nav('last'))
b(32873, 'Fusionne vers un nouveau document', 'Fusion vers nouveau document', page(1.5, 1.5, 8, 11) + page(6.5, 3.5, 8, 11, fill=PALE) + arrow('M4 14h5', 'M7.5 12.5l1.5 1.5l-1.5 1.5'))
b(32874, 'Fusionne vers l’imprimante', 'Fusion vers imprimante', rect(4.5, 1.5, 7, 5, fill=PALE) + rect(1.5, 6.5, 13, 6, fill=GREY, rx=1) + rect(4.5, 10.5, 7, 4, fill='#fff'))
b(32875, 'Recherche un enregistrement', 'Recherche', database() + magnifier(10, 10))
b(32876, 'Filtre et trie les enregistrements', 'Filtre et tri', path('M1.5 2.5h13l-5 6v5l-3 1.5v-6.5z', fill=PALE))

# Deformation end bar, deformation palette
b(32846, 'Conserve les déformations', 'Conserver les déformations', path('M30 8.5l3.5 3.5l7.5-8', stroke=GREEN, width=2) + text('OK', x=60, y=12, size=10))
b(32845, 'Annule les déformations', 'Annuler les déformations', path('M31 4l7 7M38 4l-7 7', stroke=RED, width=2) + text('Annuler', x=62, y=12, size=9))
shapes = ['M2 11c4-8 8-8 12 0', 'M2 5c4 8 8 8 12 0', 'M2 8c2-6 4-6 6 0s4 6 6 0', 'M2 4l6 8l6-8',
          'M2 12l6-8l6 8', 'M2 4h12l-4 8H6z', 'M6 4h4l4 8H2z', 'M2 2l12 4v4L2 14z', 'M14 2L2 6v4l12 4z',
          'M2 6c4-4 8-4 12 0v4c-4 4-8 4-12 0z', 'M2 4c4 4 8 4 12 0v8c-4-4-8-4-12 0z', 'M8 2a6 6 0 1 1 0 12a6 6 0 1 1 0-12z',
          'M2 12a6 6 0 0 1 12 0', 'M2 4a6 6 0 0 0 12 0', 'M2 10l4-6l4 6l4-6', 'M2 6l4 6l4-6l4 6',
          'M2 3h12v4c-4 3-8-3-12 0z', 'M2 13h12v-4c-4-3-8 3-12 0z', 'M2 8l12-6v12z', 'M14 8L2 2v12z']
for i, d in enumerate(shapes):
    b(32886 + i, 'Déforme le texte suivant la forme choisie', 'Forme prédéfinie', path(d, fill=PALE, stroke=BLUE))

# Object and clone bars
b(32916, 'Verrouille l’objet sélectionné', 'Verrouiller', lock())
b(32785, 'Crée un clone de l’objet sélectionné', 'Créer un clone', rect(1.5, 1.5, 8, 8, fill=BLUE) + rect(6.5, 6.5, 8, 8, fill=PALE, stroke=BLUE) + path('M6.5 6.5l3 3', stroke=INK))
b(51284, 'Met l’objet au premier plan', 'Avant-plan', rect(6.5, 6.5, 8, 8, fill=PALE) + rect(3.5, 3.5, 8, 8, fill=PALE) + rect(1.5, 1.5, 6, 6, fill=BLUE))
b(51299, 'Met l’objet à l’arrière-plan', 'Arrière-plan', rect(1.5, 1.5, 6, 6, fill=BLUE) + rect(3.5, 3.5, 8, 8, fill=PALE) + rect(6.5, 6.5, 8, 8, fill=PALE))
b(32802, 'Avance l’objet d’un plan', 'Vers l’avant', stack(True))
b(32803, 'Recule l’objet d’un plan', 'Vers l’arrière', stack(False))
b(51301, 'Groupe les objets sélectionnés', 'Grouper', rect(1.5, 1.5, 13, 13, stroke=BLUE) + rect(3.5, 3.5, 5, 5, fill=PALE) + circle(10.5, 10.5, 2.5, fill=SUN))
b(51302, 'Dégroupe le groupe sélectionné', 'Dégrouper', rect(1.5, 1.5, 6, 6, fill=PALE) + circle(11.5, 11.5, 2.8, fill=SUN) + path('M9 2h5v5', stroke=GREY))
b(139, 'Convertit le clone en objet original', 'Convertir en original', rect(6.5, 6.5, 8, 8, fill=BLUE) + rect(1.5, 1.5, 8, 8, fill='#fff', stroke=GREY) + arrow('M4 12l3 0', 'M5.5 10.5l1.5 1.5l-1.5 1.5'))

# Mode bar (16-unit images; the large ones are drawn below)
b(51191, 'Revenir au mode sélection', 'Sélection (F2)', path('M4 2l0 11l3-3l2 4.5l1.6-.7l-2-4.4h4z', fill='#fff'))
b(32828, 'Permet de saisir du texte (type traitement de texte)', 'Bloc de texte (Ctrl+F3)', rect(1.5, 1.5, 13, 13, fill='#fff') + lines(4, 5, 8, 3, 3, INK))
b(51192, 'Crée ou modifie du texte graphique', 'Texte graphique (F3)', text('T', y=13, size=14, fill=BLUE, family='serif'))
b(51194, 'Dessine des figures', 'Dessin (F4)', path('M3 13l1-4l8-8l3 3l-8 8z', fill=SUN) + path('M3 13l1-4l3 3z', fill=INK))

# Menu icon sources (no bar): the page and object menus, the bar layout and the e-mail items
b(32775, None, None, cross(8, 8) + cross(8, 8))
b(32996, None, None, page() + lock())
b(33011, None, None, lock(True))
b(32997, None, None, page() + lock(True))
b(33095, None, None, text('T', x=6, y=13, size=12, family='serif') + path('M10 14l1-3l4-4l2 2l-4 4z', fill=SUN))
b(57666, None, None, circle(8, 8, 6.5, fill=BLUE) + text('?', y=12, size=10, fill='#fff'))
b(32777, None, None, page() + plus(12, 12))
b(32778, None, None, page() + cross(12, 12))
b(32780, None, None, page(1.5, 1.5, 8, 10) + page(6.5, 4.5, 8, 10, fill=PALE) + plus(11, 10))
b(32906, None, None, page() + path('M8 1.5v13', stroke=RED))
b(32907, None, None, page() + path('M3.5 6h9M3.5 10h9M8 1.5v13', stroke=RED))
b(57650, None, None, rect(1.5, 1.5, 9, 7, fill=PALE) + rect(3.5, 4, 9, 7, fill=PALE) + rect(5.5, 6.5, 9, 7, fill='#fff'))
b(57651, None, None, rect(1.5, 1.5, 13, 6, fill=PALE) + rect(1.5, 8.5, 13, 6, fill='#fff'))
b(32920, None, None, text('abc', y=9, size=7) + path('M4 11l3 3l6-6', stroke=GREEN, width=1.6))
b(32981, None, None, page() + circle(8, 9, 2.5, stroke=BLUE))
b(57664, None, None, circle(8, 8, 6.5, fill=PALE) + text('i', y=12, size=10, fill=BLUE))
b(33395, None, None, path('M7 9.5l2-3M5.5 7.5l-2 2a2.5 2.5 0 0 0 3.5 3.5l2-2M10.5 8.5l2-2A2.5 2.5 0 0 0 9 3l-2 2', stroke=BLUE, width=1.5))
b(33358, None, None, page(1.5, 1.5, 8, 11) + arrow('M10 9h5', 'M13 7l2 2l-2 2'))
b(32998, None, None, lock())
b(59392, None, None, rect(1.5, 3.5, 13, 9, fill='#fff') + ''.join(rect(3 + 3.5*i, 6, 2.5, 2.5, fill=BLUE, stroke='none') for i in range(3)))
b(32812, None, None, rect(4.5, 1.5, 7, 13, fill='#fff') + ''.join(rect(6.5, 3 + 3.5*i, 3, 2.5, fill=BLUE, stroke='none') for i in range(3)))
b(32772, None, None, rect(1.5, 4.5, 13, 7, fill=SUN) + path('M4 4.5v3M7 4.5v2M10 4.5v3M13 4.5v2'))
b(33200, None, None, rect(1.5, 9.5, 6, 5, fill='#fff') + rect(7.5, 9.5, 7, 5, fill=PALE) + page(3.5, 1.5, 9, 8))
b(32771, None, None, rect(1.5, 1.5, 13, 13, fill='#fff') + path('M1.5 4.5h13M4.5 1.5v13', stroke=SUN, width=2))
b(33201, None, None, rect(1.5, 1.5, 13, 13, fill='#fff') + path('M12.5 1.5v13', stroke=GREY, width=2))
b(33202, None, None, rect(1.5, 1.5, 13, 13, fill='#fff') + path('M1.5 12.5h13', stroke=GREY, width=2))
b(32783, None, None, envelope() + database())
b(33397, None, None, rect(2.5, 1.5, 11, 13, fill=PALE) + circle(8, 6, 2) + path('M4.5 12c0-3 7-3 7 0'))
b(33386, None, None, page() + text('&lt;/&gt;', y=12, size=5, fill=BLUE))
b(33393, None, None, envelope())
b(33394, None, None, envelope() + circle(12.5, 12.5, 2.5, fill=BLUE, stroke='none'))

SIZES = {51321: 50, 51322: 50, 51323: 50, 51325: 50, 51326: 50, 51327: 50, 32846: 90, 32845: 90}
SIZES.update({i: 25 for i in list(range(51244, 51250)) + list(range(51251, 51257))})


def big_mode(cmd):
    """The mode bar's 40 by 40 images (bitmap 723)."""
    inner = B[cmd][2]
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 40" width="40" height="40">'
            f'<rect x="1" y="1" width="38" height="38" rx="6" fill="{PALE}" stroke="{BLUE}"/>'
            f'<g transform="translate(6 6) scale(1.75)" fill="none" stroke="{INK}" stroke-width="1" '
            f'stroke-linejoin="round" stroke-linecap="round">{inner}</g></svg>\n')


def program_icon():
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48" width="48" height="48">'
            f'<rect x="4" y="2" width="34" height="44" rx="3" fill="#fff" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M10 34c6-14 14-20 26-24c-4 10-10 20-26 24z" fill="{BLUE}"/>'
            f'<circle cx="32" cy="34" r="7" fill="{SUN}" stroke="{INK}" stroke-width="1.5"/>'
            f'<path d="M10 12h14M10 17h10" stroke="{GREY}" stroke-width="2"/></svg>\n')


def main():
    files = []
    for cmd, (_, _, body) in sorted(B.items()):
        w = SIZES.get(cmd, 16)
        name = f'toolbar/{cmd}.svg'
        open(os.path.join(ROOT, name), 'w').write(svg(body, 16 if w == 16 else 15, w))
        files.append(name)
    for cmd in (51191, 32828, 51192, 51194):
        name = f'modebar/{cmd}.svg'
        open(os.path.join(ROOT, name), 'w').write(big_mode(cmd))
        files.append(name)
    open(os.path.join(ROOT, 'toolbar/program.svg'), 'w').write(program_icon())
    files.append('toolbar/program.svg')
    with open(os.path.join(ROOT, 'toolbar.qrc'), 'w') as qrc:
        qrc.write('<RCC>\n  <qresource prefix="/pavonel">\n')
        for f in files:
            qrc.write(f'    <file>{f}</file>\n')
        qrc.write('  </qresource>\n</RCC>\n')
    # The prompts and tool tips, for the string table.
    with open(os.environ.get('PAVO_TOOLTIPS_OUT', os.devnull), 'w') as out:
        for cmd, (prompt, tip, _) in sorted(B.items()):
            if prompt:
                out.write(f'{cmd} {prompt}\\n{tip}\n')


if __name__ == '__main__':
    main()
