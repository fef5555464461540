#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Works out Puzzle layouts from the written rules alone, without the game's code, for the exact-layout
tests in BoardPuzzleTest.cpp. Prints, for a seed and a skill, the grid rows 0..14 after the first
level's set-up ('.' empty, '0'..'4' a coin of that colour, 'B' a moneybag).

Usage: puzzle_layouts.py SKILL SEED [SEED ...]
"""
import math
import sys

COLUMNS, ROWS = 14, 15


class SharedRand:
    """The process-wide generator: s = s * 214013 + 2531011, draws (s >> 16) & 0x7FFF."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def __call__(self):
        self.s = (self.s * 214013 + 2531011) & 0xFFFFFFFF
        return (self.s >> 16) & 0x7FFF


class Twister:
    """MT19937 with the older seeding (state[i] = 69069 * state[i - 1], 4357 for seed 0) and
    31-bit draws (the tempered word with its top bit cleared)."""

    N, M = 624, 397

    def __init__(self, seed):
        self.mt = [0] * self.N
        self.mt[0] = (seed or 4357) & 0xFFFFFFFF
        for i in range(1, self.N):
            self.mt[i] = (69069 * self.mt[i - 1]) & 0xFFFFFFFF
        self.index = self.N

    def draw(self):
        if self.index >= self.N:
            for i in range(self.N):
                y = (self.mt[i] & 0x80000000) | (self.mt[(i + 1) % self.N] & 0x7FFFFFFF)
                self.mt[i] = self.mt[(i + self.M) % self.N] ^ (y >> 1) ^ (0x9908B0DF if y & 1 else 0)
            self.index = 0
        y = self.mt[self.index]
        self.index += 1
        y ^= y >> 11
        y ^= (y << 7) & 0x9D2C5680
        y ^= (y << 15) & 0xEFC60000
        y ^= y >> 18
        return y & 0x7FFFFFFF

    def next(self, n):
        return self.draw() % n


def level_zero(skill):
    """Colours in play, bags needed and bags on the board for the first Puzzle level."""
    effective = (0, 4, 7)[skill - 1]
    colours = 5 - (1 if effective < 2 else 0)
    needed = max(1, min(8, int(0.26 * effective + 1.9)))
    return colours, needed, needed + 4 - skill


def generate(mt, colours, max_passes=100000):
    grid = [[None] * COLUMNS for _ in range(ROWS)]  # [row][col] = [colour, in_group]
    inside = lambda x, y: 0 <= x < COLUMNS and 0 <= y < ROWS

    def foreign(x, y, c):
        return inside(x, y) and grid[y][x] is not None and grid[y][x][0] == c and not grid[y][x][1]

    def member(x, y):
        return inside(x, y) and grid[y][x] is not None and grid[y][x][1]

    def accepted(x, y, c):
        if not inside(x, y):
            return False
        if y != ROWS - 1 and grid[y + 1][x] is None:
            return False
        if any(foreign(cx, cy, c) for cx, cy in ((x, y), (x - 1, y), (x + 1, y), (x, y + 1))):
            return False
        row = y
        while row >= 0 and member(x, row):
            if any(foreign(cx, row - 1, c) for cx in (x - 1, x, x + 1)):
                return False
            row -= 1
        return grid[2][x] is None

    def group():
        return [(x, y) for y in range(ROWS) for x in range(COLUMNS) if member(x, y)]

    passes = 0
    while not all(grid[6][x] is not None for x in range(COLUMNS)):
        passes += 1
        if passes > max_passes:
            raise RuntimeError("no layout within %d passes" % max_passes)
        candidates = [x for x in range(COLUMNS) if grid[6][x] is None and any(
            inside(n, 14) and grid[14][n] is not None for n in (x - 1, x, x + 1))]
        column = candidates[mt.next(len(candidates))] if candidates else mt.next(COLUMNS)
        top = next((y for y in range(ROWS) if grid[y][column] is not None), 15)
        if top < 2:
            continue
        for row in grid:
            for p in row:
                if p is not None:
                    p[1] = False
        u = mt.next(100000) / 200000
        y0 = math.ceil(14 - (15 - top) * 4 * u * u)
        c = mt.next(colours)
        u = mt.next(100000) / 200000
        target = int(15 * 16 * u ** 4)
        attempt = 0
        while True:
            members = group()
            if not members:
                if attempt > 4:
                    y0 = min(14, y0 + 1)
                x, y = column, y0
                c = mt.next(colours)
            else:
                gx, gy = members[mt.next(len(members))]
                dx, dy = ((0, 0), (-1, 0), (1, 0), (0, 1))[mt.next(4)]
                x, y = gx + dx, gy + dy
            if accepted(x, y, c):
                for row in range(1, y + 1):
                    grid[row - 1][x] = grid[row][x]
                grid[y][x] = [c, True]
            size = len(group())
            if attempt >= target and size >= 2:
                break
            if attempt >= 9 and size == 1:
                gx, gy = group()[0]
                for row in range(gy, 0, -1):
                    grid[row][gx] = grid[row - 1][gx]
                grid[0][gx] = None
                break
            attempt += 1
    return grid


def layout(skill, seed):
    rand = SharedRand(seed)
    mt = Twister((rand() * 65535) & 0xFFFFFFFF)
    colours, _, bags = level_zero(skill)
    grid = generate(mt, colours)
    columns = list(range(COLUMNS))
    for _ in range(COLUMNS - bags):
        del columns[rand() % len(columns)]
    rows = [['.' if p is None else str(p[0]) for p in row] for row in grid]
    for x in columns:
        y = next((y for y in range(ROWS - 1, -1, -1) if grid[y][x] is None), None)
        if y is not None:
            rows[y][x] = 'B'
    return [''.join(r) for r in rows]


if __name__ == "__main__":
    skill = int(sys.argv[1])
    for seed in map(int, sys.argv[2:]):
        print("skill %d seed %d" % (skill, seed))
        for row in layout(skill, seed):
            print('    "%s",' % row)
