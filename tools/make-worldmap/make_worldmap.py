#!/usr/bin/env python3
"""Draws the built-in world map of the world trip ("BMP_MAP") from real
coastlines, and places the points of the built-in map text ("TXT_MAP").

The coastlines are the GSHHG shorelines that Debian ships in gmt-gshhg-low,
read through GMT: `gmt grdlandmask` gives the land of every pixel and
`gmt coast -M -W` dumps the shorelines as polylines for the coast line.
Only this script needs GMT and the data; its result, worldmap.png, is
committed beside it, so a build of the program needs neither.

The picture is equirectangular, 8/3 pixels a degree, 960 x 435 pixels,
centred on 150 degrees east (both edges at 30 degrees west), its top at
78 degrees north. Sea is blue (lighter near the coast), land green or ochre
by a rough climate, ice pale, with a darker coast line and a faint grid of
30 degrees on the sea.

Usage:
  make_worldmap.py [--out worldmap.png] [--map ../../src/trip/resources/TXT_MAP.txt]
    draws the picture; with --map also writes the header's three sea points
    and the 62 place points into field 0 of the map text (UTF-8), after
    checking that each place lies on land (or on a small island drawn as a
    dot where the data has none) and each sea point on open sea.
"""
import argparse
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib
from collections import deque

W, H = 960, 435
PX_PER_DEG = 8.0 / 3.0
WEST = -30.0   # longitude of the left edge
NORTH = 78.0   # latitude of the top edge

# The 62 places of the trip in travel order: (longitude, latitude, island).
# An island place may lie up to 5 px from land; a dot is drawn for it when
# the low-resolution data holds no land that near.
PLACES = [
    (139.69, 35.69, False),   # 0 東京
    (126.98, 37.57, False),   # 1 ソウル
    (116.40, 39.90, False),   # 2 北京
    (108.94, 34.34, False),   # 3 西安
    (110.29, 25.27, False),   # 4 桂林
    (105.85, 21.03, False),   # 5 ハノイ
    (103.87, 13.41, False),   # 6 アンコールワット
    (100.50, 14.75, False),   # 7 バンコク (a little north: the city lies on the gulf)
    (101.69, 3.14, False),    # 8 クアラルンプール
    (103.82, 1.35, True),     # 9 シンガポール
    (96.16, 16.84, False),    # 10 ヤンゴン
    (85.32, 27.72, False),    # 11 カトマンズ
    (78.04, 27.18, False),    # 12 アグラ
    (73.30, 19.08, False),    # 13 ムンバイ
    (66.98, 39.65, False),    # 14 サマルカンド
    (55.27, 24.70, False),    # 15 ドバイ
    (35.44, 30.33, False),    # 16 ペトラ
    (31.13, 29.98, False),    # 17 ギザ
    (38.75, 9.03, False),     # 18 アディスアベバ
    (36.82, -1.29, False),    # 19 ナイロビ
    (37.36, -3.07, False),    # 20 キリマンジャロ
    (46.87, -19.5, True),     # 21 マダガスカル
    (25.86, -17.92, False),   # 22 ビクトリアの滝
    (18.90, -33.92, False),   # 23 ケープタウン
    (15.80, -24.70, False),   # 24 ナミブ砂漠
    (-0.19, 6.20, False),     # 25 アクラ
    (-16.90, 14.69, False),   # 26 ダカール
    (-3.00, 16.77, False),    # 27 トンブクトゥ
    (-7.99, 31.63, False),    # 28 マラケシュ
    (-3.59, 37.18, False),    # 29 グラナダ
    (1.90, 41.60, False),     # 30 バルセロナ
    (12.50, 41.90, False),    # 31 ローマ
    (23.10, 38.40, False),    # 32 アテネ
    (12.00, 45.60, False),    # 33 ベネチア
    (7.75, 46.02, False),     # 34 マッターホルン
    (2.35, 48.86, False),     # 35 パリ
    (5.40, 52.37, False),     # 36 アムステルダム
    (-1.00, 51.51, False),    # 37 ロンドン
    (7.80, 61.80, False),     # 38 フィヨルド
    (-20.50, 64.40, True),    # 39 レイキャビク
    (-74.50, 41.00, False),   # 40 ニューヨーク
    (-79.07, 43.08, False),   # 41 ナイアガラの滝
    (-80.50, 22.70, True),    # 42 ハバナ
    (-88.57, 20.68, False),   # 43 チチェン・イッツァ
    (-79.90, 9.10, False),    # 44 パナマ運河
    (-60.02, -3.12, False),   # 45 マナウス
    (-43.60, -22.60, False),  # 46 リオデジャネイロ
    (-54.44, -25.69, False),  # 47 イグアスの滝
    (-59.00, -34.60, False),  # 48 ブエノスアイレス
    (-71.00, -49.50, False),  # 49 パタゴニア
    (-67.49, -20.13, False),  # 50 ウユニ塩湖
    (-72.54, -13.16, False),  # 51 マチュピチュ
    (-90.50, -0.70, True),    # 52 ガラパゴス諸島
    (-109.35, -27.11, True),  # 53 イースター島
    (-112.11, 36.11, False),  # 54 グランドキャニオン
    (-122.00, 37.77, False),  # 55 サンフランシスコ
    (-155.50, 19.60, True),   # 56 ハワイ
    (-149.43, -17.65, True),  # 57 タヒチ
    (176.25, -38.14, True),   # 58 ロトルア
    (150.70, -33.87, False),  # 59 シドニー
    (131.04, -25.34, False),  # 60 ウルル
    (145.40, -17.20, False),  # 61 ケアンズ
]

# The header's three points in open sea: Pacific, Indian, Atlantic.
SEA_POINTS = [(-150.0, 5.0), (80.0, -25.0), (-38.0, 25.0)]


def to_xy(lon, lat):
    x = ((lon - WEST) % 360.0) * PX_PER_DEG
    y = (NORTH - lat) * PX_PER_DEG
    return int(math.floor(x)), int(math.floor(y))


def run(args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def land_mask(tmp):
    grid = os.path.join(tmp, "mask.nc")
    region = "-R%g/%g/%g/%g" % (WEST, WEST + 360, NORTH - H / PX_PER_DEG, NORTH)
    run(["gmt", "grdlandmask", region, "-I0.375", "-r", "-Dl", "-N0/1/0/1/0", "-A300/0/2", "-G" + grid])
    values = run(["gmt", "grd2xyz", grid, "-ZTLa"]).split()
    if len(values) != W * H:
        sys.exit("unexpected grid size %d" % len(values))
    return bytearray(1 if float(v) > 0.5 else 0 for v in values)


def shorelines():
    """The shoreline polylines, each a list of (x, y) floats, split where
    they cross the picture's seam."""
    text = run(["gmt", "coast", "-Rd", "-Dl", "-W1", "-W2", "-M", "-A300/0/2"])
    lines, current = [], []
    for row in text.splitlines():
        if row.startswith(">"):
            if len(current) > 1:
                lines.append(current)
            current = []
            continue
        parts = row.split()
        if len(parts) < 2:
            continue
        lon, lat = float(parts[0]), float(parts[1])
        x = ((lon - WEST) % 360.0) * PX_PER_DEG
        y = (NORTH - lat) * PX_PER_DEG
        if current and abs(x - current[-1][0]) > W / 2:
            if len(current) > 1:
                lines.append(current)
            current = []
        current.append((x, y))
    if len(current) > 1:
        lines.append(current)
    return lines


def smooth(v):
    v = max(0.0, min(1.0, v))
    return v * v * (3 - 2 * v)


def box(lon, lat, lon0, lon1, lat0, lat1, soft=4.0):
    """1 inside a longitude/latitude box, fading to 0 over `soft` degrees."""
    fx = min(smooth((lon - lon0) / soft + 0.5), smooth((lon1 - lon) / soft + 0.5))
    fy = min(smooth((lat - lat0) / soft + 0.5), smooth((lat1 - lat) / soft + 0.5))
    return min(fx, fy)


# Deserts and dry grassland, and rain forests, as soft ellipses:
# (centre longitude, centre latitude, half width, half height) in degrees.
DRY = [
    (8, 23, 26, 8), (45, 23, 10, 8), (60, 31, 10, 5), (90, 41, 22, 4), (63, 44, 9, 3),
    (20, -24, 7, 6), (132, -25, 14, 6), (-111, 32, 7, 5), (-69, -22, 2.5, 6), (-68, -45, 3, 6),
    (47, 5, 5, 5),
]
WET = [(-62, -4, 12, 7), (20, 0, 9, 4), (112, 2, 12, 6), (145, -6, 5, 3)]


def ellipse(lon, lat, cx, cy, rx, ry, noise):
    d = math.hypot((lon - cx) / rx, (lat - cy) / ry)
    return smooth((1.25 + 0.25 * noise - d) / 0.5)


def land_colour(lon, lat):
    lon = (lon + 180.0) % 360.0 - 180.0
    if lat < -60 or (-74 < lon < -11 and lat > 60) or lat > 76:
        return (236, 238, 226)  # ice: pale, warm
    n1 = math.sin(lon * 0.31 + lat * 0.17) * math.sin(lat * 0.43 - lon * 0.11)
    n2 = math.sin(lon * 0.9 + 1.3) * math.cos(lat * 0.8 - 0.4)
    noise = 0.5 + 0.35 * n1 + 0.15 * n2
    dry = max(ellipse(lon, lat, *e, n2) for e in DRY)
    wet = max(ellipse(lon, lat, *e, n1) for e in WET)
    green = (112 + int(34 * noise), 184 + int(20 * noise), 88 + int(22 * noise))
    forest = (66, 148, 76)
    ochre = (224, 192 - int(14 * n1), 116)
    north = smooth((abs(lat) - 52) / 18.0)  # cooler lands greyer
    tundra = (150, 178, 132)
    g = tuple(int(green[i] * (1 - north) + tundra[i] * north) for i in range(3))
    g = tuple(int(g[i] * (1 - wet) + forest[i] * wet) for i in range(3))
    return tuple(int(g[i] * (1 - dry) + ochre[i] * dry) for i in range(3))


def sea_distance(mask):
    """Chamfer distance (3-4 steps) from land, in thirds of a pixel."""
    limit = 3 * 40
    dist = [0 if v else limit for v in mask]
    for sweep in range(2):
        ys = range(H) if sweep == 0 else range(H - 1, -1, -1)
        xs = list(range(W)) if sweep == 0 else list(range(W - 1, -1, -1))
        back = -1 if sweep == 0 else 1
        for y in ys:
            row = y * W
            prev = (y + back) * W if 0 <= y + back < H else None
            for x in xs:
                i = row + x
                d = dist[i]
                if d == 0:
                    continue
                xb = (x + back) % W
                xf = (x - back) % W
                d = min(d, dist[row + xb] + 3)
                if prev is not None:
                    d = min(d, dist[prev + x] + 3, dist[prev + xb] + 4, dist[prev + xf] + 4)
                dist[i] = d
    return [d // 3 for d in dist]


def draw(mask, lines, island_dots):
    pix = bytearray(W * H * 3)
    dist = sea_distance(mask)
    shallow, deep = (150, 206, 244), (64, 128, 206)
    for y in range(H):
        lat = NORTH - (y + 0.5) / PX_PER_DEG
        for x in range(W):
            i = y * W + x
            if mask[i]:
                lon = WEST + (x + 0.5) / PX_PER_DEG
                c = land_colour(lon, lat)
            else:
                t = smooth(min(dist[i], 16) / 16.0)
                c = tuple(int(shallow[k] * (1 - t) + deep[k] * t) for k in range(3))
                lon = WEST + x / PX_PER_DEG
                if (abs((lon + 180) % 30) < 0.37 or abs((lat + 90) % 30) < 0.37):
                    c = tuple(min(255, int(c[k] * 0.85 + 255 * 0.15)) for k in range(3))
            pix[i * 3:i * 3 + 3] = bytes(c)

    coast = (58, 96, 70)

    def blend(x, y, a):
        x %= W
        if not (0 <= y < H) or a <= 0:
            return
        i = (y * W + x) * 3
        for k in range(3):
            pix[i + k] = int(pix[i + k] * (1 - a) + coast[k] * a)

    # Wu's anti-aliased lines for the shorelines.
    for line in lines:
        for (x0, y0), (x1, y1) in zip(line, line[1:]):
            steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
            for s in range(steps + 1):
                t = s / steps
                x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
                ix, iy = int(math.floor(x - 0.5)), int(math.floor(y - 0.5))
                fx, fy = x - 0.5 - ix, y - 0.5 - iy
                a = 0.45
                blend(ix, iy, a * (1 - fx) * (1 - fy))
                blend(ix + 1, iy, a * fx * (1 - fy))
                blend(ix, iy + 1, a * (1 - fx) * fy)
                blend(ix + 1, iy + 1, a * fx * fy)

    # Small islands the data is too coarse for: a dot of land with its coast.
    for (cx, cy) in island_dots:
        for dy in range(-2, 3):
            for dx in range(-2, 3):
                d2 = dx * dx + dy * dy
                if d2 > 5:
                    continue
                x, y = (cx + dx) % W, cy + dy
                i = (y * W + x) * 3
                c = land_colour(WEST + x / PX_PER_DEG, NORTH - y / PX_PER_DEG) if d2 <= 2 else coast
                pix[i:i + 3] = bytes(c)
                if d2 <= 2:
                    mask[y * W + x] = 1
    return pix


def write_png(path, pix):
    raw = bytearray()
    for y in range(H):
        raw.append(0)
        raw += pix[y * W * 3:(y + 1) * W * 3]

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def nearest_land(mask, x, y, radius):
    best = None
    for dy in range(-radius, radius + 1):
        for dx in range(-radius, radius + 1):
            if dx * dx + dy * dy > radius * radius:
                continue
            nx, ny = (x + dx) % W, y + dy
            if 0 <= ny < H and mask[ny * W + nx]:
                d = dx * dx + dy * dy
                if best is None or d < best[0]:
                    best = (d, nx, ny)
    return best


def place_points(mask):
    """The final pixel of every place and the island dots needed."""
    points, dots = [], []
    for n, (lon, lat, island) in enumerate(PLACES):
        x, y = to_xy(lon, lat)
        if mask[y * W + x]:
            points.append((x, y))
            continue
        near = nearest_land(mask, x, y, 5)
        if island:
            if near is None:
                dots.append((x, y))
            points.append((x, y))  # an island place keeps its own point
            continue
        if near is None:
            sys.exit("place %d (%g, %g) is not on land" % (n, lon, lat))
        points.append((near[1], near[2]))
    return points, dots


def update_map_text(path, points, mask):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    header = lines[0].split(",", 6)
    sea = []
    for lon, lat in SEA_POINTS:
        x, y = to_xy(lon, lat)
        if nearest_land(mask, x, y, 20) is not None:
            sys.exit("sea point (%g, %g) is near land" % (lon, lat))
        sea.append('"%d,%d"' % (x, y))
    # The header's first six comma fields are the three quoted points.
    rest = lines[0].split('",', 3)[3] if lines[0].count('"') >= 6 else ",".join(header[3:])
    lines[0] = ",".join(sea) + "," + rest
    for n, (x, y) in enumerate(points):
        line = lines[1 + n]
        after = line.split('",', 1)[1] if line.startswith('"') else line.split(",", 2)[2]
        lines[1 + n] = '"%d,%d",%s' % (x, y, after)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(here, "worldmap.png"))
    ap.add_argument("--map")
    a = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        mask = land_mask(tmp)
    lines = shorelines()
    points, dots = place_points(mask)
    pix = draw(mask, lines, dots)
    write_png(a.out, pix)
    for n, (x, y) in enumerate(points):
        print("place%d=%d,%d%s" % (n, x, y, " (island dot)" if (x, y) in dots else ""))
    if a.map:
        update_map_text(a.map, points, mask)


if __name__ == "__main__":
    main()
