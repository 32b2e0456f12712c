#!/usr/bin/env python3
"""Draws the facility's floor plan, assets/facility.png: one pixel per 3 x 3 cell.

Legend (only red and blue decide what a cell is; green is free for tinting):

    colour (r, g, b)      cell
    (  0,   0,   0)       outer wall block
    (  0,  64, 255)       inner wall
    (255,   0,   0)       door (needs inner walls on both sides along x or along z)
    (255,   0, 255)       spawn position for the staff (open floor)
    any other red/blue    open floor: grey corridors, tinted rooms (keep red or blue
                          strictly between 0 and 255, or the cell becomes one of the above)

Wings: south-west the creature's containment chamber (start cell (9, 6)) with its control
room and offices; south-east the laboratories; north-west the D-Class dormitory; north-east
the canteen, labs, archive and the secret room, whose one door is cell (39, 42).

Column i runs from the left edge and row j from the bottom edge; the cell's centre is at
world (3i, 2.5, 3j).

Drawing rules, because a wall cell only joins inner-wall neighbours:
  * no inner wall touches the outer ring; a service corridor runs all round inside it,
  * doors sit in straight wall runs, never right next to a corner,
  * nothing touches a door across its wall.

Run:  python3 src/content/facility/draw_facility.py [--ascii]
(--ascii prints the plan as text instead of writing the picture.)
"""

import os
import struct
import sys
import zlib

WIDTH = 48
HEIGHT = 48

OUTER = (0, 0, 0)
INNER = (0, 64, 255)
DOOR = (255, 0, 0)
SPAWN = (255, 0, 255)
CORRIDOR = (190, 190, 190)
ROOM = (222, 222, 214)
CONTAINMENT = (230, 196, 160)
SECRET = (176, 214, 176)

START_CELL = (9, 6)
SECRET_DOOR = (39, 42)

grid = [[CORRIDOR] * WIDTH for _ in range(HEIGHT)]  # grid[j][i], j from the bottom


def put(i, j, colour):
    grid[j][i] = colour


def hwall(i0, i1, j):
    for i in range(i0, i1 + 1):
        put(i, j, INNER)


def vwall(i, j0, j1):
    for j in range(j0, j1 + 1):
        put(i, j, INNER)


def outline(i0, j0, i1, j1):
    hwall(i0, i1, j0)
    hwall(i0, i1, j1)
    vwall(i0, j0, j1)
    vwall(i1, j0, j1)


def floor(i0, j0, i1, j1, colour):
    for j in range(j0, j1 + 1):
        for i in range(i0, i1 + 1):
            put(i, j, colour)


def doors(*cells):
    for i, j in cells:
        put(i, j, DOOR)


def staffed_room(i0, j0, i1, j1):
    """A room's floor with a spawn position on every other cell of every other row."""
    floor(i0, j0, i1, j1, ROOM)
    for j in range(j0, j1 + 1):
        for i in range(i0, i1 + 1):
            if (i - i0) % 2 == 0 and (j - j0) % 2 == 0:
                put(i, j, SPAWN)


def draw_ring():
    for i in range(WIDTH):
        put(i, 0, OUTER)
        put(i, HEIGHT - 1, OUTER)
    for j in range(HEIGHT):
        put(0, j, OUTER)
        put(WIDTH - 1, j, OUTER)


def draw_containment_wing():
    """South-west: the creature's containment chamber, its control room and offices."""
    outline(2, 2, 22, 22)
    hwall(2, 22, 11)
    hwall(2, 22, 14)
    vwall(14, 2, 11)
    vwall(8, 14, 22)
    vwall(14, 14, 22)
    floor(3, 3, 13, 10, CONTAINMENT)
    staffed_room(15, 3, 21, 10)
    staffed_room(3, 15, 7, 21)
    staffed_room(9, 15, 13, 21)
    staffed_room(15, 15, 21, 21)
    doors((8, 11), (14, 6), (18, 11), (5, 14), (11, 14), (18, 14), (2, 12), (22, 13),
          (2, 18), (22, 18), (11, 22))


def draw_lab_wing():
    """South-east: the main laboratory, two store rooms and three small labs."""
    outline(25, 2, 45, 22)
    vwall(37, 2, 14)
    hwall(25, 45, 14)
    hwall(37, 45, 8)
    hwall(25, 45, 17)
    vwall(31, 17, 22)
    vwall(38, 17, 22)
    staffed_room(26, 3, 36, 13)
    staffed_room(38, 3, 44, 7)
    staffed_room(38, 9, 44, 13)
    staffed_room(26, 18, 30, 21)
    staffed_room(32, 18, 37, 21)
    staffed_room(39, 18, 44, 21)
    doors((31, 14), (25, 8), (37, 5), (37, 11), (45, 4), (28, 17), (34, 17), (41, 17),
          (34, 22), (25, 15), (45, 16))


def draw_dormitory_wing():
    """North-west: a row of D-Class cells, a corridor, four small offices and a common room."""
    outline(2, 25, 22, 45)
    hwall(2, 22, 33)
    hwall(2, 22, 36)
    for i in (6, 10, 14, 18):
        vwall(i, 25, 33)
    vwall(9, 36, 45)
    vwall(16, 36, 45)
    hwall(2, 16, 40)
    for i0 in (3, 7, 11, 15, 19):
        staffed_room(i0, 26, i0 + 2, 32)
    staffed_room(3, 37, 8, 39)
    staffed_room(10, 37, 15, 39)
    staffed_room(3, 41, 8, 44)
    staffed_room(10, 41, 15, 44)
    staffed_room(17, 37, 21, 44)
    doors((4, 33), (8, 33), (12, 33), (16, 33), (20, 33), (5, 36), (12, 36), (19, 36),
          (22, 34), (2, 35), (12, 25), (5, 40), (12, 40))


def draw_research_wing():
    """North-east: the canteen, two labs, the records office, the archive and the
    secret room behind the archive's one locked door."""
    outline(25, 25, 45, 45)
    vwall(36, 25, 36)
    hwall(25, 45, 36)
    hwall(36, 45, 31)
    vwall(33, 36, 45)
    vwall(39, 39, 45)
    hwall(39, 45, 39)
    staffed_room(26, 26, 35, 35)
    staffed_room(37, 26, 44, 30)
    staffed_room(37, 32, 44, 35)
    staffed_room(26, 37, 32, 44)
    staffed_room(34, 37, 38, 44)
    staffed_room(39, 37, 44, 38)
    floor(40, 40, 44, 44, SECRET)
    doors((25, 30), (30, 25), (36, 28), (36, 33), (45, 28), (29, 36), (25, 40), (38, 36),
          (33, 40), SECRET_DOOR)


def keep_doorways_clear():
    """Staff spawning in a doorway would stand in the door's way when it closes."""
    for j in range(HEIGHT):
        for i in range(WIDTH):
            if grid[j][i] != DOOR:
                continue
            for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if grid[j + dj][i + di] == SPAWN:
                    put(i + di, j + dj, ROOM)


def draw():
    draw_ring()
    draw_containment_wing()
    draw_lab_wing()
    draw_dormitory_wing()
    draw_research_wing()
    keep_doorways_clear()


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_png():
    raw = bytearray()
    for j in reversed(range(HEIGHT)):  # PNG rows run from the top
        raw.append(0)
        for i in range(WIDTH):
            raw.extend(grid[j][i])
            raw.append(255)
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))


def ascii_plan():
    symbols = {OUTER: "#", INNER: "+", DOOR: "D", SPAWN: "s"}
    lines = []
    for j in reversed(range(HEIGHT)):
        row = "".join(symbols.get(grid[j][i], ".") for i in range(WIDTH))
        lines.append(f"{j:2d} {row}")
    return "\n".join(lines)


def main():
    draw()
    if "--ascii" in sys.argv:
        print(ascii_plan())
        return
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
    with open(os.path.join(root, "assets", "facility.png"), "wb") as out:
        out.write(encode_png())


if __name__ == "__main__":
    main()
