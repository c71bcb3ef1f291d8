#!/bin/sh
# Makes the screenshots that figures.txt is read from: the recipes of figures-recipes.xml are
# imported into a fresh DiduV data directory and exported again as BeerXML (the file Brewtarget
# gets from us), Brewtarget 3.0.6 imports that file into a user directory of its own, and then its
# main window is shown under Xvfb once for each recipe and each pair of methods (Tinseth and
# Morey, Rager and Daniel), the recipe chosen through Brewtarget's own setting of the recipe it
# shows at start. The screenshots are left in the directory printed at the end; the OG, IBU and
# colour figures of each are read off its recipe panel into figures.txt.
#
# Needs the built program (build/bin/diduv, or $DIDUV), brewtarget, sqlite3, xvfb-run, import
# (imagemagick) and python3 with the X11 and XTest libraries (libx11-6, libxtst6). Nothing is
# written outside a new temporary directory.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
diduv=${DIDUV:-$here/../../../build/bin/diduv}
work=$(mktemp -d)
"$diduv" import "$here/figures-recipes.xml" --data-dir "$work/data" >/dev/null
"$diduv" export --beerxml "$work/ours.xml" --data-dir "$work/data" >/dev/null

bt=$work/brewtarget
mkdir -p "$bt/.config/brewtarget" "$bt/runtime"
chmod 700 "$bt/runtime"
brewtarget_env() {
  env HOME="$bt" XDG_CONFIG_HOME="$bt/.config" XDG_DATA_HOME="$bt/.local/share" \
      XDG_RUNTIME_DIR="$bt/runtime" TMPDIR="$bt" LC_ALL=C.UTF-8 "$@"
}
brewtarget_env QT_QPA_PLATFORM=offscreen brewtarget --user-dir "$bt" --from-xml "$work/ours.xml" \
  >"$bt/import.log" 2>&1

# Presses Escape (Brewtarget asks whether to merge its new default ingredients) and gives the
# main window the whole screen: there is no window manager under Xvfb.
cat >"$work/drive.py" <<'PY'
import ctypes, time
x11 = ctypes.CDLL("libX11.so.6"); xtst = ctypes.CDLL("libXtst.so.6")
W = ctypes.c_ulong
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = W
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XStringToKeysym.restype = W
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, W]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, W]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, W, ctypes.POINTER(W), ctypes.POINTER(W),
                           ctypes.POINTER(ctypes.POINTER(W)), ctypes.POINTER(ctypes.c_uint)]
U = ctypes.POINTER(ctypes.c_uint); I = ctypes.POINTER(ctypes.c_int)
x11.XGetGeometry.argtypes = [ctypes.c_void_p, W, ctypes.POINTER(W), I, I, U, U, U, U]
x11.XMoveResizeWindow.argtypes = [ctypes.c_void_p, W, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint]
d = x11.XOpenDisplay(None)
code = x11.XKeysymToKeycode(d, x11.XStringToKeysym(b"Escape"))
xtst.XTestFakeKeyEvent(d, code, 1, 0); x11.XFlush(d); time.sleep(0.1)
xtst.XTestFakeKeyEvent(d, code, 0, 0); x11.XFlush(d); time.sleep(2)
root = x11.XDefaultRootWindow(d)
r = W(); p = W(); kids = ctypes.POINTER(W)(); n = ctypes.c_uint()
x11.XQueryTree(d, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(kids), ctypes.byref(n))
for i in range(n.value):
    g = [W(), ctypes.c_int(), ctypes.c_int()] + [ctypes.c_uint() for _ in range(4)]
    x11.XGetGeometry(d, kids[i], *[ctypes.byref(v) for v in g])
    if g[3].value > 300 and g[4].value > 200:
        x11.XMoveResizeWindow(d, kids[i], 0, 0, 1600, 1000)
x11.XFlush(d)
PY

shots=$work/screenshots
mkdir -p "$shots"
for name in "Late Hopped Pale Ale" "Oatmeal Stout" "Barley Wine"; do
  id=$(sqlite3 "$bt/database.sqlite" \
    "SELECT id FROM recipe WHERE name = '$name' AND deleted = 0 ORDER BY id DESC LIMIT 1")
  slug=$(echo "$name" | tr 'A-Z ' 'a-z-')
  for methods in "tinseth morey" "rager daniel"; do
    set -- $methods
    printf '[General]\nrecipeKey=%s\nibu_formula=%s\ncolor_formula=%s\n' "$id" "$1" "$2" \
      >"$bt/.config/brewtarget/brewtargetPersistentSettings.conf"
    brewtarget_env xvfb-run -a -s "-screen 0 1600x1000x24" sh -c \
      "brewtarget --user-dir '$bt' >'$bt/gui.log' 2>&1 & sleep 10; python3 '$work/drive.py';
       sleep 3; import -window root '$shots/$slug-$1-$2.png'; kill \$!"
  done
done
echo "$shots"
