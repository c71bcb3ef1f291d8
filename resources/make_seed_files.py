#!/usr/bin/env python3
"""Writes the seed files of the malt and style reference lists, ZYMSMALT.SDF and ZYMSAHA.SDF.

Both are fixed-width text in the field order of their tables, one record per line ended by CR LF,
numbers right-aligned with their field's decimals, logicals as T or F, texts padded with blanks:

  ZYMSMALT.SDF, 36 characters: NAM_MALT C25, QTY_OG N5.3, QTY_LOV N5.1, SWT_MASH L1
  ZYMSAHA.SDF, 59 characters:  NAM_STYLE C25, MIN_GRAV N5.3, MAX_GRAV N5.3, MIN_ALC N4.1,
                               MAX_ALC N4.1, MIN_IBU N3, MAX_IBU N3, MIN_SRM N5.1, MAX_SRM N5.1

Malt gravities are the specific gravity that one pound gives in one US gallon of wort at full
extraction (points per pound per gallon); colours are degrees Lovibond; "mash" says whether the
grain's starch must be converted in a mash (crystal and roasted malts, extracts and sugars can
simply be steeped or dissolved). Style ranges are original gravity, alcohol by volume in percent,
bitterness in IBU and colour in SRM, after the classic homebrew competition style guidelines.

Run from this folder: python3 make_seed_files.py
"""

import os

# name, gravity of 1 lb in 1 US gal, degrees Lovibond, must be mashed
MALTS = [
    ("Pale 2-Row", 1.037, 1.8, True),
    ("Pale 6-Row", 1.035, 1.8, True),
    ("Pale Ale Malt", 1.038, 3.0, True),
    ("Maris Otter", 1.038, 3.0, True),
    ("Pilsner Malt", 1.037, 1.6, True),
    ("Vienna Malt", 1.035, 3.5, True),
    ("Munich Malt 10L", 1.035, 10.0, True),
    ("Munich Malt 20L", 1.034, 20.0, True),
    ("Mild Ale Malt", 1.037, 4.0, True),
    ("Wheat Malt", 1.038, 2.0, True),
    ("Rye Malt", 1.029, 3.7, True),
    ("Oat Malt", 1.028, 1.5, True),
    ("Aromatic Malt", 1.036, 20.0, True),
    ("Melanoidin Malt", 1.037, 20.0, True),
    ("Biscuit Malt", 1.035, 25.0, True),
    ("Victory Malt", 1.034, 25.0, True),
    ("Honey Malt", 1.037, 25.0, True),
    ("Amber Malt", 1.032, 22.0, True),
    ("Brown Malt", 1.032, 65.0, True),
    ("Smoked Malt", 1.037, 9.0, True),
    ("Peat Smoked Malt", 1.034, 2.8, True),
    ("Acidulated Malt", 1.027, 3.0, True),
    ("Carapils (Dextrin)", 1.033, 1.5, False),
    ("Crystal 10L", 1.035, 10.0, False),
    ("Crystal 20L", 1.035, 20.0, False),
    ("Crystal 40L", 1.034, 40.0, False),
    ("Crystal 60L", 1.034, 60.0, False),
    ("Crystal 80L", 1.034, 80.0, False),
    ("Crystal 120L", 1.033, 120.0, False),
    ("Caramunich", 1.033, 56.0, False),
    ("Special B", 1.030, 180.0, False),
    ("Pale Chocolate Malt", 1.033, 200.0, False),
    ("Chocolate Malt", 1.034, 350.0, False),
    ("Carafa Special", 1.032, 425.0, False),
    ("Black Patent Malt", 1.025, 500.0, False),
    ("Roasted Barley", 1.025, 300.0, False),
    ("Black Barley", 1.025, 500.0, False),
    ("Flaked Maize", 1.037, 0.5, True),
    ("Flaked Barley", 1.032, 1.7, True),
    ("Flaked Oats", 1.033, 1.0, True),
    ("Flaked Wheat", 1.036, 2.0, True),
    ("Flaked Rice", 1.040, 1.0, True),
    ("Torrified Wheat", 1.036, 1.5, True),
    ("Light Dry Extract", 1.044, 4.0, False),
    ("Amber Dry Extract", 1.044, 10.0, False),
    ("Dark Dry Extract", 1.044, 30.0, False),
    ("Wheat Dry Extract", 1.044, 3.0, False),
    ("Light Liquid Extract", 1.037, 4.0, False),
    ("Amber Liquid Extract", 1.037, 10.0, False),
    ("Dark Liquid Extract", 1.037, 30.0, False),
    ("Wheat Liquid Extract", 1.037, 3.0, False),
    ("Rice Syrup Solids", 1.040, 1.0, False),
    ("Corn Sugar (Dextrose)", 1.042, 0.0, False),
    ("Cane Sugar (Sucrose)", 1.046, 0.0, False),
    ("Light Brown Sugar", 1.045, 8.0, False),
    ("Dark Brown Sugar", 1.045, 50.0, False),
    ("Belgian Candi Sugar", 1.036, 1.0, False),
    ("Dark Candi Syrup", 1.032, 80.0, False),
    ("Honey", 1.035, 1.0, False),
    ("Maple Syrup", 1.030, 35.0, False),
    ("Molasses", 1.036, 80.0, False),
    ("Lactose", 1.035, 0.0, False),
    ("Maltodextrin", 1.040, 0.0, False),
]

# name, OG min, OG max, ABV min, ABV max, IBU min, IBU max, SRM min, SRM max
STYLES = [
    ("English Pale Ale", 1.044, 1.056, 4.5, 5.5, 20, 40, 5, 14),
    ("India Pale Ale", 1.050, 1.070, 5.0, 7.5, 40, 60, 8, 14),
    ("American Pale Ale", 1.045, 1.056, 4.5, 5.7, 20, 40, 4, 11),
    ("American Amber Ale", 1.044, 1.056, 4.5, 5.7, 20, 40, 11, 18),
    ("Blonde Ale", 1.038, 1.054, 3.8, 5.5, 15, 28, 3, 6),
    ("Cream Ale", 1.044, 1.055, 4.2, 5.6, 10, 22, 2, 4),
    ("Ordinary Bitter", 1.035, 1.038, 3.0, 3.7, 20, 35, 8, 12),
    ("Special Bitter", 1.038, 1.045, 3.7, 4.8, 28, 46, 12, 14),
    ("Extra Special Bitter", 1.046, 1.060, 4.8, 5.8, 30, 55, 12, 14),
    ("Light Mild", 1.030, 1.038, 2.5, 3.6, 10, 24, 8, 17),
    ("Dark Mild", 1.030, 1.038, 2.5, 3.6, 10, 24, 17, 34),
    ("English Brown Ale", 1.040, 1.050, 4.0, 5.5, 15, 25, 15, 22),
    ("American Brown Ale", 1.040, 1.055, 4.0, 5.9, 25, 60, 15, 22),
    ("Scottish Light 60/-", 1.030, 1.035, 3.0, 4.0, 9, 15, 8, 17),
    ("Scottish Heavy 70/-", 1.035, 1.040, 3.5, 4.0, 12, 17, 10, 19),
    ("Scottish Export 80/-", 1.040, 1.050, 4.0, 4.5, 15, 20, 10, 19),
    ("Strong Scotch Ale", 1.072, 1.085, 6.2, 8.0, 25, 35, 10, 47),
    ("Irish Red Ale", 1.044, 1.060, 4.0, 6.0, 17, 28, 9, 18),
    ("Old Ale", 1.055, 1.075, 6.0, 8.0, 30, 40, 10, 16),
    ("English Barleywine", 1.090, 1.120, 8.4, 12.0, 50, 100, 14, 22),
    ("American Barleywine", 1.090, 1.120, 8.4, 12.0, 65, 100, 11, 22),
    ("Brown Porter", 1.040, 1.050, 4.5, 6.0, 20, 30, 20, 35),
    ("Robust Porter", 1.045, 1.060, 5.0, 6.0, 25, 45, 30, 40),
    ("Baltic Porter", 1.060, 1.090, 5.5, 9.5, 20, 40, 17, 30),
    ("Dry Stout", 1.038, 1.048, 3.8, 5.0, 30, 40, 40, 70),
    ("Sweet Stout", 1.045, 1.056, 3.0, 6.0, 15, 25, 40, 70),
    ("Oatmeal Stout", 1.038, 1.056, 3.3, 6.1, 20, 40, 20, 40),
    ("Foreign Extra Stout", 1.050, 1.075, 6.0, 7.5, 35, 70, 40, 70),
    ("Imperial Stout", 1.075, 1.095, 7.0, 9.0, 50, 80, 20, 40),
    ("Belgian Pale Ale", 1.040, 1.055, 3.9, 5.6, 20, 30, 3.5, 12),
    ("Belgian White (Wit)", 1.044, 1.050, 4.5, 5.2, 15, 25, 2, 4),
    ("Saison", 1.052, 1.080, 4.5, 8.1, 20, 30, 3.5, 10),
    ("Biere de Garde", 1.060, 1.080, 4.5, 8.0, 25, 30, 8, 12),
    ("Belgian Dubbel", 1.050, 1.070, 6.0, 7.5, 18, 25, 10, 14),
    ("Belgian Tripel", 1.070, 1.095, 7.0, 10.0, 20, 25, 3.5, 5.5),
    ("Belgian Strong Ale", 1.063, 1.095, 7.0, 11.0, 20, 50, 3.5, 20),
    ("Flanders Red Ale", 1.042, 1.060, 4.0, 5.8, 14, 25, 10, 16),
    ("Flanders Brown/Oud Bruin", 1.045, 1.056, 4.8, 5.2, 15, 25, 12, 18),
    ("Straight Lambic", 1.044, 1.056, 5.0, 6.0, 11, 23, 6, 13),
    ("Gueuze", 1.044, 1.056, 5.0, 6.0, 11, 23, 6, 13),
    ("Fruit Lambic", 1.040, 1.072, 5.0, 7.0, 15, 21, 6, 25),
    ("German Pilsener", 1.044, 1.050, 4.0, 5.0, 30, 40, 2.5, 4.5),
    ("Bohemian Pilsener", 1.044, 1.056, 4.0, 5.0, 35, 45, 3, 5),
    ("Classic American Pilsner", 1.044, 1.060, 4.5, 6.0, 25, 40, 3, 6),
    ("American Light Lager", 1.024, 1.040, 3.5, 4.4, 8, 15, 2, 4),
    ("American Standard Lager", 1.040, 1.046, 3.8, 4.5, 5, 17, 2, 4),
    ("American Premium Lager", 1.046, 1.050, 4.3, 5.0, 13, 23, 2, 6),
    ("American Dark Lager", 1.040, 1.050, 4.0, 5.5, 14, 20, 10, 20),
    ("Munich Helles", 1.044, 1.050, 4.5, 5.5, 18, 25, 3, 5),
    ("Dortmund/Export", 1.048, 1.056, 4.8, 6.0, 23, 29, 4, 6),
    ("Munich Dunkel", 1.052, 1.056, 4.5, 5.0, 16, 25, 17, 23),
    ("Schwarzbier", 1.044, 1.052, 3.8, 5.0, 22, 30, 25, 30),
    ("Vienna Lager", 1.046, 1.052, 4.6, 5.5, 22, 28, 8, 12),
    ("Oktoberfest/Maerzen", 1.050, 1.056, 5.3, 5.9, 22, 28, 7, 14),
    ("Traditional Bock", 1.066, 1.074, 6.0, 7.5, 20, 30, 20, 30),
    ("Helles Bock (Maibock)", 1.066, 1.068, 6.0, 7.5, 20, 35, 4.5, 6),
    ("Doppelbock", 1.074, 1.080, 6.5, 8.0, 17, 27, 12, 30),
    ("Eisbock", 1.092, 1.116, 8.6, 14.4, 26, 33, 18, 50),
    ("California Common", 1.040, 1.055, 3.6, 5.0, 35, 45, 8, 17),
    ("Koelsch", 1.042, 1.046, 4.4, 5.0, 20, 30, 3.5, 5),
    ("Duesseldorf Altbier", 1.044, 1.048, 4.3, 5.0, 25, 48, 11, 19),
    ("American Wheat", 1.030, 1.050, 3.5, 5.0, 10, 20, 2, 8),
    ("Berliner Weisse", 1.028, 1.032, 2.8, 3.4, 3, 6, 2, 4),
    ("German Weizen", 1.046, 1.056, 4.9, 5.5, 10, 15, 3, 9),
    ("Dunkelweizen", 1.048, 1.056, 4.8, 5.4, 10, 15, 17, 23),
    ("Weizenbock", 1.066, 1.080, 6.9, 9.3, 15, 25, 7, 30),
    ("Rauchbier", 1.048, 1.052, 4.3, 4.8, 20, 30, 10, 20),
    ("Fruit Beer", 1.030, 1.110, 2.5, 12.0, 5, 70, 5, 50),
    ("Herb and Spice Beer", 1.030, 1.110, 2.5, 12.0, 5, 70, 5, 50),
]


def text(value, width):
    assert len(value) <= width, value
    return value.ljust(width)


def number(value, width, decimals):
    s = f"{value:{width}.{decimals}f}"
    assert len(s) == width, (value, width, decimals)
    return s


def malt_line(row):
    name, og, lov, mash = row
    return text(name, 25) + number(og, 5, 3) + number(lov, 5, 1) + ("T" if mash else "F")


def style_line(row):
    name, og_min, og_max, abv_min, abv_max, ibu_min, ibu_max, srm_min, srm_max = row
    assert og_min <= og_max and abv_min <= abv_max and ibu_min <= ibu_max and srm_min <= srm_max
    return (text(name, 25) + number(og_min, 5, 3) + number(og_max, 5, 3) + number(abv_min, 4, 1) +
            number(abv_max, 4, 1) + number(ibu_min, 3, 0) + number(ibu_max, 3, 0) +
            number(srm_min, 5, 1) + number(srm_max, 5, 1))


def write(path, lines, width):
    for line in lines:
        assert len(line) == width, line
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("ascii"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assert len({m[0].upper() for m in MALTS}) == len(MALTS), "malt names must differ"
    assert len({s[0].upper() for s in STYLES}) == len(STYLES), "style names must differ"
    write(os.path.join(here, "ZYMSMALT.SDF"), [malt_line(m) for m in MALTS], 36)
    write(os.path.join(here, "ZYMSAHA.SDF"), [style_line(s) for s in STYLES], 59)


if __name__ == "__main__":
    main()
